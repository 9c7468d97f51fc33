// The Qt UI service: the boxes show the texts as given, with their line
// breaks, and give the user's answer back.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "QtFixture.h"
#include "TempDirQt.h"
#include "platform/CodePage.h"
#include "platform/Printers.h"
#include "platform/SysUtils.h"
#include "platform/qt/QtPrinting.h"
#include "platform/qt/QtWidgetset.h"

namespace {

// Runs `show`, which opens a modal dialog, and `act` on that dialog (the
// first `W` that comes up) once it is up; other dialogs are left to other
// scripts (one around this one answers a box `show` brings after its
// dialog). A dialog that does not come before `show` returns, or within the
// deadline, fails the test; either way the script ends with `show`, so it
// never acts on a later dialog. At the deadline, and when a failed check
// in `act` left its dialog up, the dialog up is closed, so that `show`
// returns.
template <class W = QWidget, class Act, class Show>
auto WithModal(Act act, Show show) -> decltype(show()) {
  const QPointer<QWidget> before = QApplication::activeModalWidget();
  const QDeadlineTimer deadline(30000);
  bool acted = false, gaveUp = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* up = QApplication::activeModalWidget();
    W* w = up != before ? qobject_cast<W*>(up) : nullptr;
    if (!w && !deadline.hasExpired()) return;
    poll.stop();
    if (!w) {
      gaveUp = true;
      ADD_FAILURE() << "no " << W::staticMetaObject.className() << " came within the deadline";
      if (auto* d = up != before ? qobject_cast<QDialog*>(up) : nullptr) d->reject();
      return;
    }
    acted = true;
    const QPointer<QWidget> shown = up;
    act(w);
    if (shown && shown == QApplication::activeModalWidget() && ::testing::Test::HasFatalFailure())
      if (auto* d = qobject_cast<QDialog*>(shown.data())) d->reject();
  });
  poll.start();
  auto done = [&] {
    poll.stop();
    if (!acted && !gaveUp) ADD_FAILURE() << "no " << W::staticMetaObject.className() << " came";
  };
  if constexpr (std::is_void_v<decltype(show())>) {
    show();
    done();
  } else {
    auto result = show();
    done();
    return result;
  }
}

// Types a file's path into the dialog's name field, as the user does
// (selectFile leaves the field as it is once it has the focus, which comes
// when the window is activated: at no set moment).
void TypeFileName(QFileDialog* dlg, const std::string& path) {
  auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromUtf8(path.c_str()));
}

QAbstractButton* ButtonWithText(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

TEST_F(QtFormsTest, MessageBoxShowsTheTextAndReturnsTheChosenButton) {
  SetUiService(&FPlatform->Ui());
  QString shownText, shownTitle;
  QStringList buttons;
  int answer = WithModal<QMessageBox>(
      [&](QMessageBox* box) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        QAbstractButton* no = ButtonWithText(box, QString::fromUtf8("Нет"));
        ASSERT_NE(no, nullptr);
        no->click();
      },
      [] {
        return MessageBox(nullptr, Ansi("Текст:\n\r\n\rдокумент\n\rдалее"), "Brindel Quillet Studio",
                          MB_YESNOCANCEL | MB_ICONINFORMATION);
      });
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(shownText, QString::fromUtf8("Текст:\n\nдокумент\nдалее"));
  EXPECT_EQ(shownTitle, "Brindel Quillet Studio");
  EXPECT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("Да")));
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("Отмена")));
}

TEST_F(QtFormsTest, InputBoxGivesTheTypedTextOrTheDefault) {
  SetUiService(&FPlatform->Ui());
  EXPECT_EQ(WithModal<QInputDialog>(
                [](QInputDialog* dlg) {
                  EXPECT_EQ(dlg->textValue(), "http://");
                  dlg->setTextValue(QString::fromUtf8("http://пример.рф"));
                  dlg->accept();
                },
                [] { return InputBox(Ansi("Открыть сайт..."), Ansi("Введите сюда адрес сайта:"), "http://"); }),
            Ansi("http://пример.рф"));
  EXPECT_EQ(
      WithModal<QInputDialog>([](QInputDialog* dlg) { dlg->reject(); }, [] { return InputBox("C", "P", "http://"); }),
      "http://");
}

TEST_F(QtFormsTest, SaveDialogGivesTheChosenFileAndFilter) {
  SetUiService(&FPlatform->Ui());
  TTempDirQt dir;
  TSaveDialog save(Form);
  save.SetFilter("Text (*.txt)|*.txt|Web (.*htm)|*.htm");
  save.SetFilterIndex(2);
  save.SetInitialDir(AnsiFileName(dir.Path()));
  save.SetDefaultExt("*.htm");
  QStringList filters;
  ASSERT_TRUE(WithModal<QFileDialog>(
      [&](QFileDialog* dlg) {
        filters = dlg->nameFilters();
        // The user picks the first filter.
        dlg->selectNameFilter(dlg->nameFilters()[0]);
        TypeFileName(dlg, dir.Path() + "/страница");
        QMetaObject::invokeMethod(dlg, "accept");
      },
      [&] { return save.Execute(); }));
  EXPECT_EQ(filters, (QStringList{"Text (*.txt) (*.txt)", "Web (.*htm) (*.htm)"}));
  // The name had no extension: the chosen filter's single one is added.
  EXPECT_EQ(save.FileName(), AnsiFileName(dir.Path()) + Ansi("/страница.txt"));
  EXPECT_EQ(save.FilterIndex(), 1);

  // A filter of several extensions, or of all files, leaves the default one;
  // a name with an extension keeps it.
  struct {
    const char* filter;
    const char* typed;
    const char* saved;
  } cases[] = {{"Web (*.html; *.htm)|*.html; *.htm", "page", "page.htm"},
               {"All (*.*)|*.*", "page", "page.htm"},
               {"Text (*.txt)|*.txt", "notes.log", "notes.log"}};
  for (const auto& c : cases) {
    save.SetFilter(c.filter);
    save.SetFilterIndex(1);
    ASSERT_TRUE(WithModal<QFileDialog>(
        [&](QFileDialog* dlg) {
          TypeFileName(dlg, dir.Path() + "/" + c.typed);
          QMetaObject::invokeMethod(dlg, "accept");
        },
        [&] { return save.Execute(); }));
    EXPECT_EQ(save.FileName(), AnsiFileName(dir.Path()) + "/" + c.saved) << c.filter;
  }
}

// Every text of the file dialog the user can read: captions, tips, menu
// entries, column heads and the rows of the folder shown.
QStringList DialogTexts(QFileDialog* dlg) {
  QStringList out{dlg->windowTitle()};
  for (QWidget* w : dlg->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(dlg)) continue;
    out << w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->placeholderText();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      QAbstractItemModel* m = v->model();
      for (int col = 0; col < m->columnCount(v->rootIndex()); ++col) {
        out << m->headerData(col, Qt::Horizontal).toString();
        for (int row = 0; row < m->rowCount(v->rootIndex()); ++row)
          out << m->index(row, col, v->rootIndex()).data().toString();
      }
    }
  }
  for (QAction* a : dlg->findChildren<QAction*>()) out << a->text() << a->toolTip();
  return out;
}

// The standard dialogs speak Russian whatever the user's locale: Qt's own
// captions, the kinds, sizes and dates of the files, in the program's
// dialog font.
TEST_F(QtFormsTest, FileDialogIsRussianWhateverTheLocale) {
  SetUiService(&FPlatform->Ui());
  TTempDirQt dir;
  const QString root = QString::fromUtf8(dir.Path().c_str());
  QDir(root).mkdir(QString::fromUtf8("папка"));
  QFile page(root + QString::fromUtf8("/страница.htm"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write(QByteArray(1500, 'x'));
  page.close();
  TOpenDialog open(Form);
  TSaveDialog save(Form);
  for (TOpenDialog* d : {&open, static_cast<TOpenDialog*>(&save)}) {
    d->SetFilter(Ansi("Все файлы (*.*)|*.*"));
    d->SetInitialDir(AnsiFileName(dir.Path()));
    QStringList texts;
    QString folderDate, expectedDate, pageSize;
    QFont font;
    bool rowsCame = false;
    EXPECT_FALSE(WithModal<QFileDialog>(
        [&](QFileDialog* dlg) {
          auto* view = dlg->findChild<QTreeView*>("treeView");
          ASSERT_NE(view, nullptr);
          QAbstractItemModel* model = view->model();
          auto cell = [&](const QString& name, int column) {
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
              if (model->index(row, 0, view->rootIndex()).data().toString() == name)
                return model->index(row, column, view->rootIndex()).data().toString();
            return QString();
          };
          // Qt's file-information thread brings the rows, their kinds, sizes
          // and dates after the dialog is up.
          const QString folder = QString::fromUtf8("папка"), file = QString::fromUtf8("страница.htm");
          rowsCame = QTest::qWaitFor(
              [&] {
                return !cell(folder, 2).isEmpty() && !cell(folder, 3).isEmpty() && !cell(file, 1).isEmpty() &&
                       !cell(file, 2).isEmpty() && !cell(file, 3).isEmpty();
              },
              30000);
          texts = DialogTexts(dlg);
          font = dlg->font();
          pageSize = cell(file, 1);
          folderDate = cell(folder, 3);
          expectedDate = QLocale(QLocale::Russian, QLocale::Russia)
                             .toString(QFileInfo(root + "/" + folder).lastModified(), QLocale::ShortFormat);
          dlg->reject();
        },
        [&] { return d->Execute(); }));
    ASSERT_TRUE(rowsCame) << "the rows of the folder shown, with their kinds, sizes and dates";
    // Paths and file names are the user's; everything else is Russian.
    QStringList own = root.split('/') + QDir::homePath().split('/') + QStringList{"htm"};
    std::sort(own.begin(), own.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList english;
    for (QString t : texts) {
      for (const QString& o : own)
        if (!o.isEmpty()) t.remove(o);
      // Capitals alone are names such as HTML.
      if (t.contains(QRegularExpression("[A-Za-z]*[a-z][A-Za-z]*"))) english << t;
    }
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    EXPECT_FALSE(folderDate.isEmpty());
    EXPECT_EQ(folderDate.toStdString(), expectedDate.toStdString());
    EXPECT_EQ(pageSize.toStdString(), "2 КБ");
    // In the program's dialog font.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QtDialogFont()).family());
    EXPECT_EQ(QFontInfo(font).pixelSize(), QFontInfo(QtDialogFont()).pixelSize());
  }
}

// Enter in the name field while its completion list is up answers the
// dialog; the list goes with it. Left up, it would hold the keyboard until
// the dialog object goes, after the program has used the answer, and the
// keys typed meanwhile for the window below would be lost.
TEST_F(QtFormsTest, FileDialogClosesItsCompletionListAsItIsAnswered) {
  SetUiService(&FPlatform->Ui());
  TTempDirQt dir;
  const QString root = QString::fromUtf8(dir.Path().c_str());
  for (const char* name : {"pic.jpg", "pic.png"}) {
    QFile f(root + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TOpenDialog open(Form);
  open.SetInitialDir(AnsiFileName(dir.Path()));
  bool listCame = false;
  QStringList popupsAtHide{"never hidden"};
  struct THideWatch : QObject {
    QStringList* Popups;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide) {
        Popups->clear();
        if (QWidget* p = QApplication::activePopupWidget()) *Popups << p->metaObject()->className();
      }
      return false;
    }
  } watch;
  watch.Popups = &popupsAtHide;
  ASSERT_TRUE(WithModal<QFileDialog>(
      [&](QFileDialog* dlg) {
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QCompleter* completer = name->completer();
        ASSERT_NE(completer, nullptr);
        name->setText(root + "/pic.j");
        // The list comes once Qt's file-information thread has the folder.
        listCame = QTest::qWaitFor(
            [&] {
              if (!completer->popup()->isVisible()) {
                completer->setCompletionPrefix(name->text());
                completer->complete();
              }
              return completer->popup()->isVisible();
            },
            30000);
        ASSERT_TRUE(listCame) << "the completion list of the name field";
        name->setText(root + "/pic.jpg");
        dlg->installEventFilter(&watch);
        // While the list is up the keys go to it, Enter among them.
        QTest::keyClick(completer->popup(), Qt::Key_Return);
      },
      [&] { return open.Execute(); }));
  EXPECT_TRUE(listCame);
  EXPECT_EQ(open.FileName(), AnsiFileName(dir.Path()) + "/pic.jpg");
  EXPECT_TRUE(popupsAtHide.isEmpty()) << popupsAtHide.join(", ").toStdString();
}

// A face the user picks in the font dialog is named by its family alone,
// though Qt lists a family several foundries make as "Family [Foundry]".
TEST_F(QtFormsTest, FontDialogGivesTheFamilyWithoutItsFoundry) {
  QString tagged;
  for (const QString& family : QFontDatabase::families())
    if (family.endsWith(']') && family.contains(" [")) tagged = family;
  if (tagged.isEmpty()) GTEST_SKIP() << "no family comes from several foundries here";
  SetUiService(&FPlatform->Ui());
  TFontDialog dialog(Form);
  ASSERT_TRUE(WithModal<QFontDialog>(
      [&](QFontDialog* dlg) {
        dlg->setCurrentFont(QFont(tagged));
        dlg->accept();
      },
      [&] { return dialog.Execute(); }));
  EXPECT_EQ(dialog.Font()->Name(), QStringToAnsi(tagged.left(tagged.indexOf(" ["))));
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A chosen name Windows-1251 cannot hold is refused with a message: its
// conversion ("?" for each such character) would name another file.
TEST_F(QtFormsTest, FileDialogsRefuseANameTheCodePageCannotHold) {
  SetUiService(&FPlatform->Ui());
  TTempDirQt dir;
  const std::string unholdable = dir.Path() + "/\xe4\xb8\xad\xe6\x96\x87.html";  // two Chinese characters
  WriteFileBytes(unholdable, "page");
  WriteFileBytes(dir.Path() + "/??.html", "decoy");
  TOpenDialog open(Form);
  TSaveDialog save(Form);
  for (TOpenDialog* dialog : {&open, static_cast<TOpenDialog*>(&save)}) {
    dialog->SetInitialDir(AnsiFileName(dir.Path()));
    QString shown;
    // The box comes once the file dialog has closed.
    EXPECT_FALSE(WithModal<QMessageBox>(
        [&](QMessageBox* box) {
          shown = box->text();
          box->accept();
        },
        [&] {
          return WithModal<QFileDialog>(
              [&](QFileDialog* dlg) {
                TypeFileName(dlg, unholdable);
                QMetaObject::invokeMethod(dlg, "accept");
              },
              [&] { return dialog->Execute(); });
        }));
    EXPECT_EQ(shown, AnsiToQString(NormalizeLineBreaks(UnholdableFileNameText(unholdable))));
  }
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/??.html"), "decoy");
}

// With no printer installed the print dialogs work on a PDF file: page
// setup opens and its layout goes to the next print, and the print dialog
// gives the file to print to. (On a machine with printers the dialogs
// choose among them; the first part then needs no printer to be absent.)
TEST_F(QtFormsTest, PrintDialogsWorkOnAPdfFileWithoutPrinters) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers are installed";
  SetUiService(&FPlatform->Ui());
  TPrinterSetupDialog setup(Form);
  EXPECT_TRUE(WithModal<QPageSetupDialog>(
      [&](QPageSetupDialog* dlg) {
        auto* landscape = dlg->findChild<QRadioButton*>("landscape");
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        dlg->accept();
      },
      [&] { return setup.Execute(); }));

  TTempDirQt dir;
  std::string pdf = AnsiFileName(dir.Path()) + "/out.pdf";
  QPageLayout::Orientation offered = QPageLayout::Portrait;
  TPrintDialog print(Form);
  EXPECT_TRUE(WithModal<QPrintDialog>(
      [&](QPrintDialog* dlg) {
        EXPECT_EQ(dlg->printer()->outputFormat(), QPrinter::PdfFormat);
        offered = dlg->printer()->pageLayout().orientation();
        auto* file = dlg->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        file->setText(QString::fromStdString(dir.Path() + "/out.pdf"));
        dlg->accept();
      },
      [&] { return print.Execute(); }));
  EXPECT_EQ(offered, QPageLayout::Landscape) << "the page setup's layout";
  EXPECT_EQ(Printer()->OutputFileName(), pdf);
  EXPECT_EQ(SelectedPrinterName(), "");
  // The job prints to that file.
  Printer()->BeginDoc();
  Printer()->Canvas()->TextOut(10, 10, "page");
  Printer()->EndDoc();
  Printer()->SetOutputFileName(std::string());
  QtChosenPageLayout() = QPageLayout();
  EXPECT_TRUE(FileExists(pdf));
}

}  // namespace
