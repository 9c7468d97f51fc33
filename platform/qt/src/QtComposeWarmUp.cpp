// Qt's compose input context (dead keys, the Compose key) reads the
// locale's table of compose sequences at the first key press: a few
// milliseconds of parsing, more on a busy machine, that the user's first key
// would wait for. Handed a key press without a symbol while the program is
// idle, the context reads the table then; the press is made inside the
// program, no window-system event (the window manager would take it for the
// user's input), and composes nothing.
#include "platform/qt/QtComposeWarmUp.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {
// The core protocol's KeyPress (xcb's XCB_KEY_PRESS).
constexpr uint8_t XcbKeyPress = 2;
// Long enough for the first screen to be painted, short beside a user's
// first key after the window appears.
constexpr int WarmUpDelayMs = 300;

QPlatformInputContext* PlatformInputContext() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration ? integration->inputContext() : nullptr;
}
}  // namespace

// Notes a key press from the window system: the context has read its table
// for it, and a press without a symbol now could cut a sequence short.
class QtComposeWarmUp::TKeyWatch : public QAbstractNativeEventFilter {
 public:
  bool Pressed = false;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "xcb_generic_event_t" && (static_cast<const uint8_t*>(message)[0] & 0x7F) == XcbKeyPress)
      Pressed = true;
    return false;
  }
};

QtComposeWarmUp::QtComposeWarmUp() {
  // Only the compose context: an input method's context would pass the
  // press on to its server.
  QPlatformInputContext* context = PlatformInputContext();
  if (QGuiApplication::platformName() != "xcb" || !context ||
      qstrcmp(context->metaObject()->className(), "QComposeInputContext") != 0)
    return;
  FKeys = std::make_unique<TKeyWatch>();
  QCoreApplication::instance()->installNativeEventFilter(FKeys.get());
  FTimer = std::make_unique<QTimer>();
  FTimer->setSingleShot(true);
  FTimer->setInterval(WarmUpDelayMs);
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Run(); });
}

QtComposeWarmUp::~QtComposeWarmUp() { Finish(); }

void QtComposeWarmUp::FocusArrived() {
  if (FKeys && !FTimer->isActive()) FTimer->start();
}

void QtComposeWarmUp::Run() {
  if (FKeys->Pressed) return Finish();
  QPlatformInputContext* context = PlatformInputContext();
  if (!context) return Finish();
  // The context looks at no key while the focused control takes no input
  // method: the next focus tries again.
  if (!context->inputMethodAccepted()) return;
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0);
  context->filterEvent(&press);
  Finish();
}

void QtComposeWarmUp::Finish() {
  if (FKeys && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(FKeys.get());
  FKeys.reset();
}
