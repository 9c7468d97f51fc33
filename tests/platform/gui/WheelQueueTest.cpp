// The join rule of the summed wheel turns: which turn adds to the waiting
// sum and which makes it go first.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/WheelQueue.h"

namespace {
// Each n gives a distinct handle value (0x1000, 0x2000, ...). The tests only compare these handles
// and never use them as real windows.
HWND Window(int n) { return reinterpret_cast<HWND>(std::uintptr_t(0x1000 * n)); }

// A turn joins the waiting sum only when window, keys, place and direction all match. The sum must
// also stay within 16 bits: -120 plus -32700 is -32820, which is below -32768, so that turn goes
// first instead of joining.
TEST(WheelQueueTest, ATurnJoinsOnlyTheSumOfItsWindowKeysPlaceAndDirection) {
  const TWheelQueue::TTurn first{Window(1), -120, 0, TPoint(5, 6)};
  struct TCase {
    const char* what;
    TWheelQueue::TTurn next;
    bool joins;
  } cases[] = {
      {"the same again", first, true},
      {"a partial notch", {Window(1), -7, 0, TPoint(5, 6)}, true},
      {"another window", {Window(2), -120, 0, TPoint(5, 6)}, false},
      {"other keys", {Window(1), -120, MK_CONTROL, TPoint(5, 6)}, false},
      {"another place", {Window(1), -120, 0, TPoint(5, 7)}, false},
      {"the other direction", {Window(1), 120, 0, TPoint(5, 6)}, false},
      {"a sum past 16 bits", {Window(1), -32700, 0, TPoint(5, 6)}, false},
  };
  for (const TCase& c : cases) {
    // Each case gets a fresh queue holding only `first`, so no case depends on the ones before it.
    TWheelQueue q;
    q.Add(first);
    EXPECT_EQ(q.Joins(c.next), c.joins) << c.what;
  }
}

// Take hands back the joined sum, here -120 plus -60 giving -180, and leaves the queue empty.
// Forget drops a waiting turn only when the turn came from the named window.
TEST(WheelQueueTest, TakeEmptiesAndAGoingWindowTakesItsSumAlong) {
  TWheelQueue q;
  EXPECT_FALSE(q.Waiting());
  q.Add({Window(1), -120, 0, TPoint(1, 1)});
  q.Add({Window(1), -60, 0, TPoint(1, 1)});
  const TWheelQueue::TTurn sum = q.Take();
  EXPECT_EQ(sum.From, Window(1));
  EXPECT_EQ(sum.Delta, -180);
  EXPECT_FALSE(q.Waiting());
  q.Add({Window(1), 120, 0, TPoint(1, 1)});
  q.Forget(Window(2));
  EXPECT_TRUE(q.Waiting());
  q.Forget(Window(1));
  EXPECT_FALSE(q.Waiting());
}
}  // namespace
