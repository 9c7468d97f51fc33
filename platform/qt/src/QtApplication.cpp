// Starting a program on Qt.
#include "platform/qt/QtApplication.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>

#include <cstdlib>

#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/qt/QtWidgetset.h"

// Builds the QApplication before anything else, since the widget set needs one, and sets the menu
// bar style before any window exists; each service is handed to the toolkit only after its object
// exists.
TQtPlatform::TQtPlatform(int& argc, char** argv) {
  if (!QApplication::instance()) {
    FOwnApp = std::make_unique<QApplication>(argc, argv);
  }
  InstallQtMenuBarStyle();
  InstallRussianDialogs();
  // Closing the last window does not end the event loop; ending it is left to the program.
  QApplication::setQuitOnLastWindowClosed(false);
  FWidgetset = std::make_unique<QtWidgetset>();
  RegisterQtForms(*FWidgetset);
  RegisterQtStdControls(*FWidgetset);
  SetWidgetset(FWidgetset.get());
  SetUiService(&FUi);
  SetMenuBackend(&FMenus);
  SetShellBackend(&FShell);
  SetFontListBackend(&FFontList);
  SetSoundBackend(&FSound);
  SetLockKeysBackend(&FLockKeys);
  FNotifyIcons = std::make_unique<QtNotifyIconBackend>();
  SetNotifyIconBackend(FNotifyIcons.get());
  InstallQtMenuFont();
  RegisterQtWebBrowser(true);
  InstallQtPrinters(true);
  // An exception that reaches an event handler: the application's error box
  // (or its OnException).
  SetErrorBoxHook([](const std::string& message) {
    // The message is thrown and caught so that the application's handler runs with it as the
    // exception in flight.
    try {
      throw Exception(message);
    } catch (...) {
      if (Application) {
        Application->HandleException(nullptr);
      } else {
        ::MessageBox(nullptr, message, std::string(), MB_OK | MB_ICONSTOP);
      }
    }
  });
}

// Undoes the constructor in reverse: each service is unset before its object goes, and the widget
// set goes before the application.
TQtPlatform::~TQtPlatform() {
  SetErrorBoxHook(nullptr);
  InstallQtPrinters(false);
  RegisterQtWebBrowser(false);
  SetSoundBackend(nullptr);
  SetLockKeysBackend(nullptr);
  SetNotifyIconBackend(nullptr);
  FNotifyIcons.reset();
  SetShellBackend(nullptr);
  SetFontListBackend(nullptr);
  SetMenuBackend(nullptr);
  SetUiService(nullptr);
  SetWidgetset(nullptr);
  FWidgetset.reset();
  // This is null when the QApplication was made elsewhere, and then it is left alone.
  FOwnApp.reset();
}

int RunQtProgram(int argc, char** argv, const std::function<int()>& program) {
  SetCommandLine(argc, argv);
  // The platform lives for exactly the duration of `program` and is torn down after it returns.
  TQtPlatform platform(argc, argv);
  return program();
}

QString QtFamilyName(const QString& listed) {
  // A family several foundries make is listed once per foundry, as
  // "Family [Foundry]"; a font is named by its family alone.
  static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
  // The listed name is copied, then a trailing bracket is dropped: "C059 [UKWN]" becomes "C059",
  // and a name without one is unchanged.
  return QString(listed).remove(foundry);
}

std::vector<std::string> QtFontListBackend::Families() {
  std::vector<std::string> out;
  // No duplicates are removed: "C059 [A]" and "C059 [B]" both give "C059".
  for (const QString& family : QFontDatabase::families()) out.push_back(QtFamilyName(family).toUtf8().toStdString());
  return out;
}
