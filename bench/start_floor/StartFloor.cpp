// A bare Qt 6 window that draws one line of text: what any Qt widget
// program pays to start, the editor's floor in bench/start-on-xvfb.py.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class OneLine : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawText(10, 20, QStringLiteral("<p>The floor of the start</p>"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  OneLine w;
  w.setWindowTitle(QStringLiteral("bqs-start-floor"));
  w.resize(895, 681);
  w.show();
  return app.exec();
}
