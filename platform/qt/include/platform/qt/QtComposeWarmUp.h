// Has Qt's compose input context read its table of compose sequences while
// the program is idle after a window first has the focus, not at the
// user's first key (QtComposeWarmUp.cpp). Nothing is done under another
// input context, on another platform than X11, or once a key has been
// pressed.
#pragma once

#include <memory>

class QTimer;

class QtComposeWarmUp {
 public:
  // Needs a QGuiApplication.
  QtComposeWarmUp();
  ~QtComposeWarmUp();
  QtComposeWarmUp(const QtComposeWarmUp&) = delete;
  QtComposeWarmUp& operator=(const QtComposeWarmUp&) = delete;

  // A window got the focus: the table is read a moment later, unless it has
  // been read already or a key came first.
  void FocusArrived();

 private:
  class TKeyWatch;
  void Run();
  // No more warm-up: the key watch leaves the event dispatcher.
  void Finish();
  std::unique_ptr<TKeyWatch> FKeys;
  std::unique_ptr<QTimer> FTimer;
};
