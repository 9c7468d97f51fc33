#pragma once

// Who a top-level window belongs to. An owned window stays above its owner
// (and only above it), goes on screen after it, and belongs to nobody once
// the owner is destroyed. Two questions are answered here and nowhere else:
// the owner of a form as it comes on screen, and the owner of a box or
// dialog; IWidgetset::SetWindowOwner is the one place that records an owner
// and tells the window's backend. See docs/WINDOWING.md.

#include "platform/Messages.h"

class TCustomForm;

// The window a top-level form belongs to from the moment it comes on
// screen: the active form when it is on screen (the one the user opened it
// from), else the main form. The main form belongs to nobody.
HWND ActiveOrMainFormWindow(const TCustomForm& form);

// Records ActiveOrMainFormWindow as the owner of the form's window; a form
// inside another (a parent control) keeps none.
void AssignFormOwner(TCustomForm& form);

// The window a box or dialog belongs to, is centred on and stays above: the
// top-level window of `owner` when it is on screen, else the active form,
// else the main form (when none is on screen, the owner as given).
HWND DialogOwnerWindow(HWND owner);
