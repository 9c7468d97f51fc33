// The browser window on the real web engine (offscreen): a local page
// loads when the window first navigates, and its print goes to a PDF file.
#include <sys/stat.h>
#include <QImage>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DocumentsFixture.h"
#include "SrcMemo.h"
#include "Unit24.h"
#include "W2kMain.h"
#include "platform/Printers.h"
#include "platform/SysUtils.h"
#include "platform/WebBrowser.h"
#include "platform/testing/RecordingWebBrowser.h"

namespace {

using WebEngineTest = DocumentsTest;

// Whether a shared library whose file name holds `name` is mapped into
// this process.
bool Mapped(const char* name) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return false;
  char line[4096];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, maps)) found = std::strstr(line, name) != nullptr;
  std::fclose(maps);
  return found;
}

TEST_F(WebEngineTest, PageLoadsAndPrintsToPdf) {
  // The engine runs without its sandbox here (tests run as any user).
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox", 0);
  WriteFileBytes(OsPath("page.html"),
                 "<html><head><title>T1</title></head><body><p>Hello printed page</p></body></html>");
  StartWith("");
  // The editor starts without the web engine and without Qt Multimedia;
  // they come in with the first page and the first sound.
  EXPECT_FALSE(Mapped("libQt6WebEngineCore"));
  EXPECT_FALSE(Mapped("libQt6Multimedia"));
  TWebBrowser* browser = Form24->WebBrowser1;
  std::string title;
  bool complete = false;
  browser->OnTitleChange = [&](TObject*, const std::string& t) { title = t; };
  browser->OnDocumentComplete = [&](TObject*, const std::string&) { complete = true; };
  Form24->Show();
  browser->Navigate(AnsiPath("page.html"));
  // The title comes on its own signal, before or after the load's end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return complete && title == "T1"; }, 30000)) << "title: " << title;
  EXPECT_TRUE(Mapped("libQt6WebEngineCore"));
  EXPECT_EQ(browser->LocationName(), "T1");
  EXPECT_EQ(browser->LocationURL(), "file://" + AnsiPath("page.html"));
  EXPECT_EQ(RecordingEngine(browser), nullptr);

  std::string pdf = AnsiPath("web.pdf");
  // The print dialog (the user is asked) chooses printing to the file.
  Ui().ExpectPrintToFile(pdf);
  Main()->N529Click(nullptr);
  // The page prints in the background; the file is complete once its text
  // can be read.
  auto pdfText = [&] {
    std::string text;
    if (FILE* p = ::popen(("pdftotext -enc UTF-8 '" + OsPath("web.pdf") + "' - 2>/dev/null").c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
      ::pclose(p);
    }
    return text;
  };
  bool printed = QTest::qWaitFor(
      [&] { return FileSizeOf(pdf) > 0 && pdfText().find("Hello printed page") != std::string::npos; }, 30000);
  Printer()->SetOutputFileName(std::string());
  EXPECT_TRUE(printed) << pdfText();
  EXPECT_EQ(ReadFileBytes(OsPath("web.pdf")).substr(0, 5), "%PDF-");

  // A page process that dies is an error box; the program and its
  // document go on.
  Main()->Memo1->SetText("unsaved");
  const std::string failed = "The web page's process ended unexpectedly";
  Ui().ExpectMessage(IDOK, &failed);
  size_t boxes = Ui().History().size();
  browser->Navigate("chrome://crash");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Ui().History().size() > boxes; }, 30000));
  EXPECT_EQ(Main()->Memo1->Text(), "unsaved");
  Form24->Hide();
}

// A previewed page (its copy is a local page beside the opened file) shows
// its own pictures, styles, scripts and frames (of its folder and below),
// but its script reads no local file: not one beside it, not one elsewhere,
// neither with XMLHttpRequest nor with fetch nor through a frame or an
// object; and nothing outside its folder is shown.
TEST_F(WebEngineTest, APreviewedPageShowsItsOwnFilesButItsScriptReadsNoLocalFile) {
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox", 0);
  ForceDirectories(AnsiPath("site/img"));
  ForceDirectories(AnsiPath("elsewhere"));
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (const char* name : {"site/pic.png", "site/img/pic.png", "elsewhere/pic.png"})
    ASSERT_TRUE(picture.save(QString::fromStdString(OsPath(name))));
  WriteFileBytes(OsPath("site/own.css"), "body { color: rgb(0, 128, 0); }");
  WriteFileBytes(OsPath("site/own.js"), "window.own = 'ran';");
  WriteFileBytes(OsPath("site/own.html"), "<body>own page</body>");
  for (const char* name : {"site/secret.txt", "elsewhere/secret.txt"}) {
    WriteFileBytes(OsPath(name), "secret");
    ::chmod(OsPath(name).c_str(), 0600);
  }
  // Each probe ends in what it read (or saw) or "refused"; the title tells
  // them all in order.
  std::string page = R"(<html><head><title>start</title><link rel="stylesheet" href="own.css">
<script src="own.js"></script></head><body>
<img id="img" src="pic.png"><img id="img-below" src="img/pic.png"><img id="img-far" src="FAR/pic.png">
<iframe id="frame-text" src="secret.txt"></iframe><object id="object-text" data="secret.txt"></object>
<iframe id="frame-page" src="own.html"></iframe>
<script>
var r = {}, names = ['xhr-near', 'xhr-far', 'fetch-near', 'fetch-far', 'frame-text', 'object-text', 'frame-page',
                     'img', 'img-below', 'img-far', 'style', 'script'];
function put(n, v) {
  r[n] = v;
  if (names.every(function (k) { return k in r; }))
    document.title = names.map(function (k) { return k + '=' + r[k]; }).join(';');
}
function xhr(n, u) {
  try {
    var q = new XMLHttpRequest();
    q.open('GET', u);
    q.onload = function () { put(n, 'read:' + q.responseText); };
    q.onerror = function () { put(n, 'refused'); };
    q.send();
  } catch (e) { put(n, 'refused'); }
}
function get(n, u) {
  fetch(u).then(function (a) { return a.text(); })
      .then(function (t) { put(n, 'read:' + t); }, function () { put(n, 'refused'); });
}
function inside(n) {
  var t = '';
  try { t = document.getElementById(n).contentDocument.body.textContent; } catch (e) {}
  put(n, t ? 'read:' + t : 'refused');
}
xhr('xhr-near', 'secret.txt'); xhr('xhr-far', 'FAR/secret.txt');
get('fetch-near', 'secret.txt'); get('fetch-far', 'FAR/secret.txt');
window.onload = function () {
  ['frame-text', 'object-text', 'frame-page'].forEach(inside);
  ['img', 'img-below', 'img-far'].forEach(function (n) { put(n, document.getElementById(n).naturalWidth); });
  put('style', getComputedStyle(document.body).color);
  put('script', window.own);
};
</script></body></html>)";
  const std::string far = "file://" + OsPath("elsewhere");
  for (std::size_t at; (at = page.find("FAR")) != std::string::npos;) page.replace(at, 3, far);
  StartWith(page);
  Main()->OpenDialog->SetFileName(AnsiPath("site/index.html"));
  std::string title;
  Form24->WebBrowser1->OnTitleChange = [&](TObject*, const std::string& t) { title = t; };
  Main()->N201Click(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return title.find("script=") != std::string::npos; }, 30000)) << title;
  EXPECT_EQ(title,
            "xhr-near=refused;xhr-far=refused;fetch-near=refused;fetch-far=refused;frame-text=refused;"
            "object-text=refused;frame-page=read:own page;img=4;img-below=4;img-far=0;style=rgb(0, 128, 0);"
            "script=ran");
  Form24->Hide();
}

}  // namespace
