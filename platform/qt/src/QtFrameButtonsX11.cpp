// A window whose frame has the close button alone (boxes, dialogs, tool
// windows). Qt says so in the Motif hints, which some window managers
// (openbox) leave aside for the minimise and maximise buttons; those keep
// them off the windows of the toolbar type only. The type goes first in
// the window's list, before Qt's own (dialog, utility), which window
// managers that know it take instead. Kept apart, without the toolkit's
// headers: the X11 headers' names clash with them.
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <vector>

void ShowCloseButtonOnly(QWidget* window);
void ShowCloseButtonOnlyWhenShown(QWidget* window);

namespace {
// Marks a Qt dialog as it goes on the screen: its native window is made
// then, and only when the dialog itself is shown (a file dialog may show
// the desktop's own instead).
class TCloseButtonOnlyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched == parent()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->testAttribute(Qt::WA_WState_Created) && !w->testAttribute(Qt::WA_DontShowOnScreen))
        ShowCloseButtonOnly(w);
    }
    return false;
  }
};
}  // namespace

void ShowCloseButtonOnlyWhenShown(QWidget* window) {
  static const char kMarked[] = "bqsCloseButtonOnly";
  if (!window || window->property(kMarked).toBool()) return;
  window->setProperty(kMarked, true);
  window->installEventFilter(new TCloseButtonOnlyFilter(window));
}

#if defined(BQS_HAVE_X11)
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

void ShowCloseButtonOnly(QWidget* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display || !window || !window->isWindow()) return;
  // The window manager reads the type when the window is first mapped.
  const Window id = static_cast<Window>(window->winId());
  const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom toolbar = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False);
  std::vector<Atom> types{toolbar};
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, id, property, 0, 32, False, XA_ATOM, &actualType, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (actualType == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i)
        if (atoms[i] != toolbar) types.push_back(atoms[i]);
    }
    XFree(data);
  }
  XChangeProperty(display, id, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(types.data()), static_cast<int>(types.size()));
}
#else
void ShowCloseButtonOnly(QWidget*) {}
#endif
