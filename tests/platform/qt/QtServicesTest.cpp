// The Qt side of the kit's platform services: sizing a child window by its
// edge from Qt mouse events, program cursors as pixmap cursors, and wave
// resources through Qt Multimedia.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <iterator>

#include <sys/inotify.h>
#include <unistd.h>

#include "QtTestEnv.h"
#include "platform/CodePage.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/FontList.h"
#include "platform/Sound.h"
#include "platform/qt/QtApplication.h"

namespace {

// Answers the bottom-right sizing code in its lower right corner.
class TCornered : public TCustomControl {
 public:
  explicit TCornered(TComponent* owner) : TCustomControl(owner) {}
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_NCHITTEST) {
      TPoint p = ScreenToClient(TPoint(GetXLParam(m.LParam), GetYLParam(m.LParam)));
      m.Result = p.X >= Width() - 5 && p.Y >= Height() - 5 ? HTBOTTOMRIGHT : HTCLIENT;
      return;
    }
    TCustomControl::Dispatch(m);
  }
};

class QtServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws = &TestWidgetset();
    form = new TWinControl(nullptr);
    form->SetBounds(10, 10, 300, 200);
    form->HandleNeeded();
    ctl = new TCornered(form);
    ctl->SetBounds(5, 5, 100, 80);
    ctl->SetParent(form);
    ws->ProcessMessages();
  }
  void TearDown() override { delete form; }
  QtWindowPeer* Peer() { return static_cast<QtWindowPeer*>(ctl->Handle()); }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QWidget* client = Peer()->Client();
    QMouseEvent e(type, at, client->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(client, &e);
  }
  QtWidgetset* ws = nullptr;
  TWinControl* form = nullptr;
  TCornered* ctl = nullptr;
};

TEST_F(QtServicesTest, DraggingTheSizingCornerResizesTheChildWindow) {
  Mouse(QEvent::MouseButtonPress, QPointF(98, 78), Qt::LeftButton);
  ASSERT_TRUE(Peer()->FrameDragging());
  Mouse(QEvent::MouseMove, QPointF(118, 88), Qt::LeftButton);
  EXPECT_EQ(ctl->BoundsRect(), TRect(5, 5, 125, 95));
  EXPECT_EQ(Peer()->Outer()->geometry(), QRect(5, 5, 120, 90));
  Mouse(QEvent::MouseButtonRelease, QPointF(118, 88), Qt::NoButton);
  EXPECT_FALSE(Peer()->FrameDragging());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QtServicesTest, ProgramCursorsBecomePixmapCursorsWithTheirHotSpot) {
  TCursorImage image;
  image.Width = 8;
  image.Height = 6;
  image.Pixels.assign(48, 0xFF000000u);
  image.Pixels[0] = 0;
  image.HotSpot = TPoint(3, 2);
  const HCURSOR own = CreateProgramCursor(image);
  Peer()->SetCursorShape(own);
  QCursor shown = Peer()->Client()->cursor();
  EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(3, 2));
  EXPECT_EQ(shown.pixmap().size(), QSize(8, 6));
  Peer()->SetCursorShape(IDC_SIZEWE);
  EXPECT_EQ(Peer()->Client()->cursor().shape(), Qt::SizeHorCursor);
  Peer()->SetCursorShape(0x7777);  // unknown: the arrow
  EXPECT_EQ(Peer()->Client()->cursor().shape(), Qt::ArrowCursor);
}

// The sound module's copies of wave bytes go to the temporary folder
// (QDir::tempPath(), which follows TMPDIR): a fresh one while the test
// runs, watched for the copies the sound effects open and read.
class TSoundFolder {
 public:
  TSoundFolder() : FOldTmp(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", FDir.path().toLocal8Bit());
    FWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FWatch >= 0) inotify_add_watch(FWatch, FDir.path().toLocal8Bit().constData(), IN_CLOSE_NOWRITE);
  }
  ~TSoundFolder() {
    if (FWatch >= 0) close(FWatch);
    qputenv("TMPDIR", FOldTmp);
  }
  bool Watching() const { return FDir.isValid() && FWatch >= 0; }
  // The files in the folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const QString& name : QDir(FDir.path()).entryList(QDir::Files, QDir::Name))
      names.push_back(name.toStdString());
    return names;
  }
  std::string Path(const std::string& name) const {
    return (FDir.path() + "/" + QString::fromStdString(name)).toStdString();
  }
  // Runs the event loop until a file of the folder has been opened for
  // reading and closed (by whoever reads it: only the sound effects do
  // while the test waits).
  bool WaitRead(const std::string& name) {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
      alignas(inotify_event) char buffer[4096];
      const ssize_t n = read(FWatch, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && name == e->name) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
  }

 private:
  QTemporaryDir FDir;
  QByteArray FOldTmp;
  int FWatch = -1;
};

// Runs the event loop until Play reports the sound failed.
bool PlayFails(QtSoundBackend& sound, const std::string& name, const std::string& wave) {
  QDeadlineTimer deadline(30000);
  while (sound.Play(name, wave)) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(QtServicesTest, SoundsReachTheSoundEffectAndAFailureIsReported) {
  TSoundFolder folder;
  ASSERT_TRUE(folder.Watching());
  QtSoundBackend sound;
  std::vector<int16_t> samples(2205, 3000);
  const std::string wave = MakeWave16Mono(22050, samples.data(), samples.size());
  // The wave's bytes go to a file the effect reads, whether or not there
  // is a device to hear them on.
  ASSERT_TRUE(sound.Play("TEST_CHIME", wave));
  const std::vector<std::string> chime = folder.Files();
  ASSERT_EQ(chime.size(), 1u);
  EXPECT_TRUE(folder.WaitRead(chime[0]));
  EXPECT_EQ(FileBytes(folder.Path(chime[0])), wave);
  // Played again: the same copy, not another.
  EXPECT_TRUE(sound.Play("TEST_CHIME", wave));
  EXPECT_EQ(folder.Files(), chime);
  // Bytes that are no wave: the effect fails, and Play says so.
  const std::string junk(256, 'x');
  sound.Play("TEST_JUNK", junk);
  EXPECT_TRUE(PlayFails(sound, "TEST_JUNK", junk));
  // The effects decode one after the other: once the junk has failed, the
  // chime, read before it, has loaded.
  EXPECT_TRUE(sound.Play("TEST_CHIME", wave));
  // A copy for each sound played, none for another.
  EXPECT_EQ(folder.Files().size(), 2u);
}

// Font lists name families alone, each once, whatever foundries make them:
// Qt's "C059 [UKWN]" is the font C059.
TEST(QtFontListTest, FamiliesWithoutFoundryTags) {
  TestWidgetset();
  QtFontListBackend backend;
  const std::vector<std::string> names = InstalledFontNames(backend.Families());
  for (const std::string& name : names) EXPECT_EQ(name.find(" ["), std::string::npos) << name;
  int tagged = 0;
  for (const QString& family : QFontDatabase::families()) {
    const int tag = family.indexOf(" [");
    if (tag < 0 || !family.endsWith(']')) continue;
    ++tagged;
    const std::string bare = QStringToAnsi(family.left(tag));
    EXPECT_EQ(std::count(names.begin(), names.end(), bare), 1) << bare;
  }
  if (tagged == 0) GTEST_SKIP() << "no family comes from several foundries here";
}

}  // namespace
