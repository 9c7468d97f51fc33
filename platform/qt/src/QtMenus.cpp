// Menus on Qt: menu bars and popup menus built from the toolkit's menus.
// Shortcuts are shown as text only: the toolkit's key handler finds them.
#include "platform/qt/QtMenus.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cmath>
#include <cstring>

#include "platform/ActnList.h"
#include "platform/Graphics.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtWidgetset.h"

namespace {

// The hosts remember the action whose style option they build, so that
// the style can ask the item behind it.
template <typename Base>
class QtViewHost : public Base {
 public:
  // The wrapped widget's parent is passed through unchanged; the host adds only the two fields
  // below and the initStyleOption override.
  explicit QtViewHost(QWidget* parent) : Base(parent) {}
  // The view that fills this widget; OwnerDrawnItem asks it to map an action to its menu item.
  // QtMenuView sets it and resets it to null in its destructor, so a host that outlives its view
  // falls back to the system's look.
  QtMenuView* View = nullptr;
  // Mutable because it is written from the const initStyleOption; it holds the last action whose
  // option was built, which the style reads while measuring or drawing that same item.
  mutable const QAction* Current = nullptr;

 protected:
  // The base fills the option first; recording the action afterwards lets OwnerDrawnItem, called
  // from the style with this widget, find the item behind the option.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    Base::initStyleOption(option, action);
    Current = action;
  }
};

using QtViewMenu = QtViewHost<QMenu>;
using QtViewMenuBar = QtViewHost<QMenuBar>;

// Yields null for widgets not made here, a host with no view, an action the view does not know, or
// an item without owner draw; every null makes the style keep the system's measuring and painting.
TMenuItem* OwnerDrawnItem(const QWidget* widget) {
  TMenuItem* item = nullptr;
  if (auto* m = dynamic_cast<const QtViewMenu*>(widget)) {
    if (m->View && m->Current) item = m->View->ItemOf(const_cast<QAction*>(m->Current));
  } else if (auto* b = dynamic_cast<const QtViewMenuBar*>(widget)) {
    if (b->View && b->Current) item = b->View->ItemOf(const_cast<QAction*>(b->Current));
  }
  return item && item->HasOwnerDraw() ? item : nullptr;
}

// Added to the width of an owner-measured submenu item; the arrow drawn in that room is at most 16
// - 4 = 12 pixels square.
constexpr int SubMenuArrowRoom = 16;

class QtOwnerDrawStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuItem) return s;
    // Popup items are measured by the program only when they have an OnMeasureItem handler.
    TMenuItem* item = OwnerDrawnItem(widget);
    // Menu-bar items keep the system's measuring.
    if (!item || item->IsMenuBarItem() || !item->OnMeasureItem) return s;
    int w = s.width();
    int h = s.height();
    // The handler starts from the system's size and may change it; the 1x1 bitmap only supplies a
    // canvas to measure text with.
    GuardEvent([&] {
      TBitmap bmp(1, 1);
      item->DoMeasureItem(bmp.Canvas(), w, h);
    });
    // Room for the submenu arrow the system draws beside the item.
    auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // A handler that returns 100 x 20 for a submenu item gets 116 x 20; negative results are
    // clamped to 0 below.
    if (mi && mi->menuItemType == QStyleOptionMenuItem::SubMenu) w += SubMenuArrowRoom;
    return QSize(std::max(0, w), std::max(0, h));
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // Only menu and menu-bar items are candidates; every other element goes straight to the system
    // style.
    TMenuItem* item = (element == CE_MenuItem || element == CE_MenuBarItem) ? OwnerDrawnItem(widget) : nullptr;
    // The system draws the item when it has no draw handler or its rectangle is empty, which would
    // make a zero-sized bitmap.
    if (!item || (!item->OnAdvancedDrawItem && !item->OnDrawItem) || option->rect.isEmpty()) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QRect r = option->rect;
    TOwnerDrawState state;
    bool selected = option->state & State_Selected;
    // On the menu bar, a sunken item (its menu open) counts as selected and a merely highlighted
    // one as hot-lit; in a popup, highlighted means selected.
    if (element == CE_MenuBarItem) {
      if (option->state & State_Sunken)
        state.Include(odSelected);
      else if (selected)
        state.Include(odHotLight);
    } else if (selected) {
      state.Include(odSelected);
    }
    if (!(option->state & State_Enabled)) state.Include(odDisabled).Include(odGrayed);
    if (item->Checked()) state.Include(odChecked);
    if (item->Default()) state.Include(odDefault);
    // The handler paints into an offscreen bitmap with its origin at 0,0, and the result is copied
    // onto the item's rectangle on screen.
    GuardEvent([&] {
      TBitmap bmp(r.width(), r.height());
      item->DoDrawItem(bmp.Canvas(), TRect(0, 0, r.width(), r.height()), state);
      painter->drawImage(r.topLeft(), BitmapImage(bmp.Handle()));
    });
    // The system adds the submenu arrow to an owner-drawn item.
    auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && mi && mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
      QStyleOption arrow(*option);
      // For an item 20 pixels high, size is min(20, 12) = 12, placed 14 pixels in from the right
      // edge and (20 - 12) / 2 = 4 pixels down; black keeps the arrow visible on the program's own
      // background.
      int size = std::min(r.height(), SubMenuArrowRoom - 4);
      arrow.rect = QRect(r.right() - size - 2, r.top() + (r.height() - size) / 2, size, size);
      arrow.palette.setColor(QPalette::ButtonText, Qt::black);
      arrow.palette.setColor(QPalette::WindowText, Qt::black);
      arrow.palette.setColor(QPalette::Text, Qt::black);
      QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
  }
};

// One instance, made on first use, serves every menu and menu bar created here.
QStyle* OwnerDrawStyle() {
  static QtOwnerDrawStyle* style = new QtOwnerDrawStyle;
  return style;
}

// Menu-bar items show only the caption; popup items add a tab and the shortcut's text, which QMenu
// shows in its shortcut column without binding the key.
QString ActionText(TMenuItem* item, bool inBar) {
  QString text = AnsiToQString(item->Caption());
  if (!inBar && item->ShortCut() != scNone) text += "\t" + AnsiToQString(ShortCutToText(item->ShortCut()));
  return text;
}

// Returns an empty icon when the menu has no image list or the index is out of range, such as -1.
QIcon ImageFor(TMenu* menu, int index) {
  TImageList* images = menu ? menu->Images() : nullptr;
  if (!images || index < 0 || index >= images->Count()) return QIcon();
  TBitmap bmp;
  images->GetBitmap(index, &bmp);
  QImage img = BitmapImage(bmp.Handle());
  // copy() gives the icon its own pixels, independent of bmp, which is destroyed on return.
  return QIcon(QPixmap::fromImage(img.copy()));
}
}  // namespace

namespace {

// A menu bar left lit by Escape keeps the keys; a key it does not use (a
// command key: F1 to F12, one with Ctrl, the editing keys) ends that and
// goes on to the window's focus, as the first key after the menu.
class QtMenuBarKeys : public QObject {
 public:
  using QObject::QObject;
  // Acts only while the bar has a lit item and no popup is open, so keys in an open dropdown take
  // their normal path.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* bar = qobject_cast<QMenuBar*>(watched);
    auto* k = static_cast<QKeyEvent*>(e);
    if (!bar || bar->activeAction() == nullptr || QApplication::activePopupWidget()) return false;
    if (!BarIgnores(k)) return false;
    // Escape ends the bar's key mode and gives the focus back.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
    if (bar->hasFocus()) bar->clearFocus();
    QWidget* target = QApplication::focusWidget();
    // With no other focus widget the original key goes on to the bar unchanged.
    if (!target || target == bar) return false;
    // A fresh event with the same key data is sent to the focus widget, and true is returned so
    // the bar never sees the original.
    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                   k->nativeModifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
    QApplication::sendEvent(target, &copy);
    return true;
  }

 private:
  // F5, Ctrl+S and Delete return true; letters and arrow keys return false and stay with the bar
  // for its mnemonics and movement.
  static bool BarIgnores(const QKeyEvent* k) {
    const int key = k->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return true;
    if (k->modifiers() & Qt::ControlModifier) return true;
    switch (key) {
      case Qt::Key_Insert:
      case Qt::Key_Delete:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Backspace:
      case Qt::Key_Tab: return true;
      default: return false;
    }
  }
};

}  // namespace

QMenuBar* NewViewMenuBar(QWidget* parent) {
  auto* bar = new QtViewMenuBar(parent);
  bar->setStyle(OwnerDrawStyle());
  // The filter is a child of the bar and is destroyed with it.
  bar->installEventFilter(new QtMenuBarKeys(bar));
  return bar;
}

QMenu* NewViewMenu(QWidget* parent) {
  auto* menu = new QtViewMenu(parent);
  menu->setStyle(OwnerDrawStyle());
  return menu;
}

// The view registers itself on its host so the style can map actions back, subscribes to the
// menu's changes, and builds the actions at once.
QtMenuView::QtMenuView(TMenu* menu, QWidget* host, bool clickItems)
    : FMenu(menu), FHost(host), FClickItems(clickItems) {
  if (auto* m = dynamic_cast<QtViewMenu*>(host)) m->View = this;
  if (auto* b = dynamic_cast<QtViewMenuBar*>(host)) b->View = this;
  if (FMenu) FMenu->AddChangeHandler(this, [this](TMenu*, const TMenuChange& c) { Changed(c); });
  Rebuild();
}

// The change handler goes first; then every host this view filled loses its back pointer, so
// neither the style nor a submenu's pending aboutToShow reaches the destroyed view.
QtMenuView::~QtMenuView() {
  if (FMenu) FMenu->RemoveChangeHandler(this);
  if (auto* m = dynamic_cast<QtViewMenu*>(FHost.data())) m->View = nullptr;
  if (auto* b = dynamic_cast<QtViewMenuBar*>(FHost.data())) b->View = nullptr;
  for (QPointer<QObject>& o : FOwned)
    if (auto* sub = dynamic_cast<QtViewMenu*>(o.data())) sub->View = nullptr;
  // The submenus inside them too: one may still come up and fill itself.
  if (FHost)
    for (QMenu* menu : FHost->findChildren<QMenu*>())
      if (auto* sub = dynamic_cast<QtViewMenu*>(menu); sub && sub->View == this) sub->View = nullptr;
}

TMenuItem* QtMenuView::ItemOf(QAction* action) const {
  auto it = FItems.find(action);
  return it == FItems.end() ? nullptr : it->second;
}

QAction* QtMenuView::ActionOf(TMenuItem* item) const {
  auto it = FActions.find(item);
  return it == FActions.end() ? nullptr : it->second;
}

// A destroyed menu empties the host; a structural change, or one with no item, queues a full
// rebuild; a change to one item updates its action in place unless a rebuild is already queued.
void QtMenuView::Changed(const TMenuChange& c) {
  if (c.Destroyed) {
    FMenu = nullptr;
    FItems.clear();
    FActions.clear();
    if (FHost) {
      if (auto* bar = qobject_cast<QMenuBar*>(FHost.data())) bar->clear();
      if (auto* m = qobject_cast<QMenu*>(FHost.data())) m->clear();
    }
    return;
  }
  if (c.Rebuild || !c.Item) {
    ScheduleRebuild();
    return;
  }
  if (FRebuildPending) return;
  if (QAction* a = ActionOf(c.Item)) UpdateAction(a, c.Item);
}

// Coalesces: ten notifications in one pass of the event loop queue a single Rebuild, which clears
// the flag.
void QtMenuView::ScheduleRebuild() {
  if (FRebuildPending) return;
  FRebuildPending = true;
  QMetaObject::invokeMethod(
      this, [this] { GuardEvent([this] { Rebuild(); }); }, Qt::QueuedConnection);
}

void QtMenuView::UpdateAction(QAction* a, TMenuItem* item) {
  if (a->isSeparator()) return;
  bool inBar = item->IsMenuBarItem();
  a->setText(ActionText(item, inBar));
  a->setEnabled(item->Enabled());
  // An unchecked plain item is not made checkable, so no empty check box is shown beside it.
  bool checkable = item->Checked() || item->RadioItem() || item->AutoCheck();
  a->setCheckable(checkable);
  if (checkable) a->setChecked(item->Checked());
  QFont f = a->font();
  f.setBold(item->Default());
  a->setFont(f);
  if (!inBar) a->setIcon(ImageFor(FMenu, item->ImageIndex()));
  if (!item->Hint().empty()) a->setStatusTip(AnsiToQString(item->Hint()));
}

// Hidden items get no action. Every action is recorded in both maps; only objects added directly
// to the host go into FOwned, as the others belong to their submenus.
void QtMenuView::AddItems(QWidget* parent, TMenuItem* item) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* child = item->Items(i);
    if (!child->Visible()) continue;
    QAction* a = nullptr;
    QObject* owned = nullptr;
    if (child->IsLine()) {
      // Separators are items too: an owner-drawn menu paints them.
      a = new QAction(parent);
      a->setSeparator(true);
      parent->addAction(a);
      if (parent == FHost) FOwned.emplace_back(a);
      FItems[a] = child;
      FActions[child] = a;
      continue;
    }
    if (child->Count() > 0) {
      auto* sub = static_cast<QtViewMenu*>(NewViewMenu(parent));
      sub->View = this;
      owned = sub;
      a = sub->menuAction();
      // A submenu gets its actions when it first comes up: a program's
      // menus hold far more items than a start should wait for.
      QPointer<QtViewMenu> guard(sub);
      // On each show the items' actions update and OnClick runs, since either may change the
      // items; the submenu is filled only while it is still empty, still alive and still served by
      // this view.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [this, guard, child] {
        GuardEvent([this, guard, child] {
          // The actions of the items about to show update first.
          for (int k = 0; k < child->Count(); ++k)
            if (TBasicAction* act = child->Items(k)->Action()) act->Update();
          if (child->OnClick) child->OnClick(child);
          if (guard && guard->View == this && guard->actions().isEmpty()) AddItems(guard, child);
        });
      });
    } else {
      a = new QAction(parent);
      owned = a;
      // Without FClickItems a triggered action clicks nothing; TrackPopup returns the chosen item
      // instead.
      if (FClickItems)
        QObject::connect(a, &QAction::triggered, a, [child] { GuardEvent([child] { child->Click(); }); });
    }
    UpdateAction(a, child);
    parent->addAction(a);
    if (parent == FHost) FOwned.emplace_back(owned);
    FItems[a] = child;
    FActions[child] = a;
  }
}

// The maps and the host are emptied first; the old top-level objects are deleted later, as a
// rebuild may run while one of them is still delivering a signal.
void QtMenuView::Rebuild() {
  FRebuildPending = false;
  if (!FHost) return;
  FItems.clear();
  FActions.clear();
  if (auto* bar = qobject_cast<QMenuBar*>(FHost.data())) {
    bar->clear();
  } else if (auto* m = qobject_cast<QMenu*>(FHost.data())) {
    m->clear();
  }
  for (QPointer<QObject>& o : FOwned)
    if (o) o->deleteLater();
  FOwned.clear();
  if (FMenu) AddItems(FHost, FMenu->Items());
}

// The view is declared after qmenu, so it is destroyed first while its host still exists; exec
// blocks until an item is chosen, and dismissing yields null.
TMenuItem* QtMenuBackend::TrackPopup(TPopupMenu* menu, TPoint screenPos) {
  std::unique_ptr<QMenu> qmenu(NewViewMenu(nullptr));
  QtMenuView view(menu, qmenu.get(), false);
  for (int k = 0; k < menu->Items()->Count(); ++k)
    if (TBasicAction* act = menu->Items()->Items(k)->Action()) act->Update();
  QAction* chosen = qmenu->exec(QPoint(screenPos.X, screenPos.Y));
  return chosen ? view.ItemOf(chosen) : nullptr;
}

namespace {

// The icon of a menu bar's overflow button, read from the style only when
// it is first drawn or asked about: every menu bar makes the button at once,
// and reading the icon loads Qt's image readers, seldom needed otherwise.
class QtStyleIconOnDemand : public QIconEngine {
 public:
  // Holds the style through QPointer: if that style is gone, the icon reads as empty.
  QtStyleIconOnDemand(QStyle* style, QStyle::StandardPixmap which) : FStyle(style), FWhich(which) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }
  QString key() const override { return QStringLiteral("QtStyleIconOnDemand"); }
  QIconEngine* clone() const override { return new QtStyleIconOnDemand(*this); }

 private:
  // FRead is set even when the style returns a null icon, so the style is asked at most once per
  // engine.
  const QIcon& Icon() {
    if (!FRead) {
      FIcon = FStyle ? FStyle->standardIcon(FWhich) : QIcon();
      FRead = true;
    }
    return FIcon;
  }
  QPointer<QStyle> FStyle;
  QStyle::StandardPixmap FWhich;
  QIcon FIcon;
  bool FRead = false;
};

class QtMenuBarIconsOnDemand : public QProxyStyle {
 public:
  // Only the menu bar's two overflow-button icons are deferred; every other icon comes from the
  // base style at once.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
      return QIcon(new QtStyleIconOnDemand(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

void InstallQtMenuBarStyle() {
  // The program draws its own menu bars in its windows: never the
  // desktop's global one (asking for it also opens the session bus).
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication::setStyle(new QtMenuBarIconsOnDemand);
}

// Converts the toolkit's menu font into the system menu font the program's own code reads.
void InstallQtMenuFont() {
  QFont f = QApplication::font("QMenu");
  LOGFONT lf{};
  // Truncated to LF_FACESIZE - 1 characters, so the zero-initialised lf keeps a terminating zero.
  std::string face = QStringToAnsi(f.family()).substr(0, LF_FACESIZE - 1);
  std::memcpy(lf.lfFaceName, face.data(), face.size());
  int px = f.pixelSize();
  // A font sized in points is converted: 9 pt at 96 pixels per inch gives round(9 * 96 / 72) = 12
  // pixels.
  if (px <= 0) px = int(std::lround(f.pointSizeF() * ScreenPixelsPerInch() / 72.0));
  // Negative, so the height is taken as the character height; at least 1 pixel.
  lf.lfHeight = -std::max(1, px);
  lf.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic() ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  SetSystemMenuFont(lf);
}
