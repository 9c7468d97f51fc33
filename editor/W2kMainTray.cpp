// The main window in the notification area: going there and coming back.
// The palette and the advertisement window never stay on screen without
// the main window; the palette comes back with it when it was on screen.
#include <algorithm>
#include <utility>

#include "Unit14.h"
#include "Unit9.h"
#include "W2kMain.h"

namespace {
std::vector<TForm*> ToolWindows() { return {Form9, Form14}; }
}  // namespace

void TZod2uAppForm::TrayIcon1MinimizeToTray(TObject*) {
  TrayIcon1->SetHint(Caption());
  // A modal window's run ends when it is hidden: only the others can come
  // back.
  FBackFromTray.clear();
  for (TForm* w : ToolWindows())
    if (w && w->Visible() && !w->Modal()) FBackFromTray.push_back(w);
  for (TForm* w : ToolWindows())
    if (w) w->Hide();
}

void TZod2uAppForm::TrayIcon1Click(TObject*) {
  // Hidden on the way to the tray, or minimised with the application
  // (Ctrl+F10 goes there without the event).
  std::vector<TForm*> back = std::exchange(FBackFromTray, {});
  for (TForm* w : ToolWindows())
    if (w && w->Visible() && !w->Modal()) back.push_back(w);
  TrayIcon1->RestoreMainForm();
  TrayIcon1->SetIconVisible(false);
  // The main window's show may have shown the palette by the settings
  // box: the tool windows are as the user left them.
  for (TForm* w : ToolWindows()) {
    if (!w) continue;
    if (std::find(back.begin(), back.end(), w) != back.end())
      w->Show();
    else
      w->Hide();
  }
}
