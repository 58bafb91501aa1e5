#include "platform/preview/preview_window.h"

#include "platform/preview/preview_decode.h"

#include "platform/dispatch/dispatch.h"
#include "platform/symbols/symbols.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWindow>

namespace kestrup::preview {

namespace {

constexpr int kMargin = 10;
constexpr int kSpacing = 8;
constexpr int kMinimumContentWidth = 260;
constexpr int kIconSide = 128;
const QSize kTextContentSize(560, 400);

QSize maximumContentSize() {
    return QSize(kPreviewMaximumWidth, kPreviewMaximumHeight);
}

QImage fileIcon(const QString& path, qreal ratio) {
    const QSize side(kIconSide, kIconSide);
    const bool folder = QFileInfo(path).isDir();
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (!icon.isNull()) {
        QImage image = icon.pixmap(side, ratio).toImage();
        if (!image.isNull())
            return image;
    }
    // No icon theme (or no icon in it): the program's own file and folder symbols.
    QColor colour = QApplication::palette().color(QPalette::WindowText);
    colour.setAlphaF(0.55f);
    return symbols::symbolImage(folder ? QStringLiteral("folder") : QStringLiteral("doc"), side, colour,
                                ratio);
}

} // namespace

PreviewContentKind previewContentKind(const QString& filePath) {
    const QFileInfo info(filePath);
    if (!info.isFile())
        return PreviewContentKind::iconAndName;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    if (mime.inherits(QStringLiteral("application/pdf")))
        return PreviewContentKind::pdfPage;
    if (isReadableImageType(mime))
        return PreviewContentKind::image;
    if (mime.inherits(QStringLiteral("text/plain")))
        return PreviewContentKind::text;
    return PreviewContentKind::iconAndName;
}

QString previewTextOf(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kPreviewTextLimit);
    // A stateful decoder keeps a sequence cut at the limit to itself instead
    // of showing it as a replacement character.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

PreviewWindow* PreviewWindow::shared() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    static QPointer<PreviewWindow> window;
    if (!window)
        window = new PreviewWindow;
    return window;
}

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("KestrupPreviewWindow"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(13);
    nameFont.setWeight(QFont::DemiBold);
    m_nameLabel->setFont(nameFont);
    layout->addWidget(m_nameLabel);

    m_content = new QStackedLayout;
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFocusPolicy(Qt::NoFocus);
    m_textView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_content->addWidget(m_pictureLabel);
    m_content->addWidget(m_textView);
    layout->addLayout(m_content, 1);
}

PreviewWindow::~PreviewWindow() {
    qApp->removeEventFilter(this);
}

void PreviewWindow::setDataSource(std::weak_ptr<PreviewItemSource> source) {
    m_dataSource = std::move(source);
}

void PreviewWindow::reloadData() {
    const std::shared_ptr<PreviewItemSource> source = m_dataSource.lock();
    if (!source || source->numberOfPreviewItems() < 1) {
        close();
        return;
    }
    showFile(source->previewItemAt(0));
}

void PreviewWindow::showFile(const QUrl& url) {
    m_url = url;
    m_image = {};
    m_text.clear();
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    const qreal ratio = devicePixelRatioF();
    const QSize maximumPixels = maximumContentSize() * ratio;

    m_kind = path.isEmpty() ? PreviewContentKind::iconAndName : previewContentKind(path);
    QImage shown;
    if (m_kind == PreviewContentKind::image)
        shown = decodeScaledImage(path, maximumPixels);
    else if (m_kind == PreviewContentKind::pdfPage)
        shown = renderFirstPdfPage(path, maximumPixels);
    if ((m_kind == PreviewContentKind::image || m_kind == PreviewContentKind::pdfPage) && shown.isNull())
        m_kind = PreviewContentKind::iconAndName; // unreadable content shows what any other file shows

    QSize contentSize;
    switch (m_kind) {
    case PreviewContentKind::image:
    case PreviewContentKind::pdfPage:
        shown.setDevicePixelRatio(ratio);
        m_image = shown;
        contentSize = shown.deviceIndependentSize().toSize();
        showImage(shown);
        break;
    case PreviewContentKind::text:
        m_pictureLabel->clear();
        m_text = previewTextOf(path);
        m_textView->setPlainText(m_text);
        m_content->setCurrentWidget(m_textView);
        contentSize = kTextContentSize;
        break;
    case PreviewContentKind::iconAndName:
        showIcon(path);
        contentSize = QSize(kIconSide, kIconSide + 2 * kMargin);
        break;
    }

    const int contentWidth = qMax(contentSize.width(), kMinimumContentWidth);
    m_nameLabel->setFixedWidth(contentWidth);
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(displayedName(), Qt::ElideMiddle, contentWidth));
    // The window takes the size of what it shows now, whatever it showed before.
    const QSize content(contentWidth, contentSize.height());
    for (int i = 0; i < m_content->count(); ++i) {
        QWidget* widget = m_content->widget(i);
        if (widget == m_content->currentWidget()) {
            widget->setFixedSize(content);
        } else {
            widget->setMinimumSize(0, 0);
            widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    const QSize window(content.width() + 2 * kMargin,
                       kMargin + m_nameLabel->sizeHint().height() + kSpacing + content.height() + kMargin);
    // A window on screen keeps its centre as its content changes size.
    const QPoint centre = geometry().center();
    setFixedSize(window);
    if (isVisible())
        move(centre - QPoint(window.width() / 2, window.height() / 2));
}

QString PreviewWindow::displayedName() const {
    if (m_url.isLocalFile())
        return QFileInfo(m_url.toLocalFile()).fileName();
    return m_url.fileName().isEmpty() ? m_url.toDisplayString() : m_url.fileName();
}

void PreviewWindow::showImage(const QImage& image) {
    m_pictureLabel->setPixmap(QPixmap::fromImage(image));
    m_content->setCurrentWidget(m_pictureLabel);
}

void PreviewWindow::showIcon(const QString& filePath) {
    m_image = fileIcon(filePath, devicePixelRatioF());
    showImage(m_image);
}

void PreviewWindow::makeKeyAndOrderFront() {
    if (!isVisible()) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame(QPoint(), sizeHint());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    raise();
    // The window takes the keyboard once it exists on screen, for Escape.
    dispatch::runSoon([window = QPointer<PreviewWindow>(this)] {
        if (window && window->isVisible())
            window->activateWindow();
    });
}

// A hairline frame, since the window has no title bar to set it apart.
void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A press in another of the program's windows closes the preview, as a click
// outside the panel does; the press itself goes on to that window.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType() && watched != windowHandle())
        close();
    return QWidget::eventFilter(watched, event);
}

bool PreviewWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        qApp->installEventFilter(this);
        break;
    case QEvent::Hide:
        qApp->removeEventFilter(this);
        break;
    case QEvent::WindowDeactivate:
        // Another window took the keyboard: the user clicked somewhere else.
        if (isVisible())
            close();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace kestrup::preview
