#pragma once

// The wheel turns read while more input waits, summed into one
// WM_MOUSEWHEEL: a burst of notches scrolls and paints once, to where the
// single notches would have led.
//
// The flush rule, kept by IWidgetset and nowhere else (docs/WINDOWING.md):
// the sum is delivered before anything that would have come after its
// turns, that is
// - before a turn that does not join it (another window, other keys or
//   place, the other direction, or a sum past the message's 16 bits);
// - before any other input (IWidgetset::InputArrives: every input entry of
//   TWindowPeer, a key or button going up or down, a focus change, and
//   whatever a backend delivers to a window by itself);
// - before the posted messages.
// A destroyed window's sum goes with it.

#include "platform/Messages.h"
#include "platform/Types.h"

class TWheelQueue {
 public:
  struct TTurn {
    HWND From = nullptr;  // null: no turn
    int Delta = 0;
    WPARAM Keys = 0;
    TPoint Screen;
  };

  bool Waiting() const { return FSum.From != nullptr; }
  // Whether `turn` adds to the waiting sum.
  bool Joins(const TTurn& turn) const;
  // Adds a turn that joins, or starts a sum when none waits; the caller
  // delivers a sum the turn does not join first (Take).
  void Add(const TTurn& turn);
  // The waiting sum, leaving the queue empty.
  TTurn Take();
  // A window going: its sum is dropped.
  void Forget(HWND wnd);

 private:
  TTurn FSum;
};
