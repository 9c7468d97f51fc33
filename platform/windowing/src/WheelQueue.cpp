#include "platform/WheelQueue.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

bool TWheelQueue::Joins(const TTurn& turn) const {
  // Turns of one direction add up exactly (notches and their remainders);
  // the sum must still fit the message's 16-bit delta.
  return FSum.From == turn.From && FSum.Keys == turn.Keys && FSum.Screen == turn.Screen &&
         (FSum.Delta < 0) == (turn.Delta < 0) && std::abs(std::int64_t(FSum.Delta) + turn.Delta) <= INT16_MAX;
}

void TWheelQueue::Add(const TTurn& turn) {
  if (Waiting())
    FSum.Delta += turn.Delta;
  else
    FSum = turn;
}

TWheelQueue::TTurn TWheelQueue::Take() { return std::exchange(FSum, TTurn()); }

void TWheelQueue::Forget(HWND wnd) {
  if (FSum.From == wnd) FSum = TTurn();
}
