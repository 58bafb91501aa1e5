// A small window on the test display that starts a real drag when the left
// button is pressed and moved in it: a file (as a URI list) with
// "--file PATH", PNG data and nothing else with "--png". It prints "ready"
// once shown, and "result N" (the drop action the target answered) when the
// drag ends, then exits.

#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    DragSource(QString file, bool png) : m_file(std::move(file)), m_png(png) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(600, 300, 120, 120);
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::darkCyan);
        setPalette(palette);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->button() == Qt::LeftButton; }
    void mouseMoveEvent(QMouseEvent*) override {
        if (!m_pressed || m_dragging)
            return;
        m_dragging = true;
        auto* mimeData = new QMimeData;
        if (m_png) {
            QImage image(24, 24, QImage::Format_ARGB32);
            image.fill(Qt::magenta);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            mimeData->setData(QStringLiteral("image/png"), bytes);
        } else {
            mimeData->setUrls({QUrl::fromLocalFile(m_file)});
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(mimeData);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("result %d\n", int(action));
        std::fflush(stdout);
        // The drag returns once the drop was sent; the target reads the data
        // afterwards, so the source stays a while to answer it.
        QTimer::singleShot(5000, qApp, &QApplication::quit);
    }
    // Ready once the X server has the window on screen: its first paint
    // follows the server's exposure of it.
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (m_announced)
            return;
        m_announced = true;
        QTimer::singleShot(200, this, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
    }

private:
    QString m_file;
    bool m_png = false;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_announced = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype fileIndex = arguments.indexOf(QStringLiteral("--file"));
    DragSource source(fileIndex >= 0 ? arguments.value(fileIndex + 1) : QString(),
                      arguments.contains(QStringLiteral("--png")));
    source.show();
    return application.exec();
}
