// The icon's text previews, the middle cut of long names and the icon's log.

#include "app/foundation/log.h"
#include "app/foundation/views/theme_colours.h"
#include "app/items/icon_image_view.h"
#include "app/items/preview_support.h"
#include "app/preferences/runtime_values.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace kestrup {

namespace {

// The user-perceived characters of `text`, as offsets where each begins.
QList<qsizetype> graphemeStarts(const QString& text) {
    QList<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary())
        starts.append(at);
    return starts;
}

} // namespace

// --- text previews --------------------------------------------------------------------------------

void IconImageView::showTextFilePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    // Read off the main thread; the hover may have moved on by the time the
    // text is there, so the checks run again before anything shows.
    QPointer<IconImageView> self(this);
    QPointer<QWidget> anchor(positioningView);
    const QString path = fileURL.toLocalFile();
    dispatch::concurrent([self, anchor, path, fileURL, generation] {
        std::optional<QString> text = readTextPreviewFile(path);
        dispatch::runSoon([self, anchor, fileURL, generation, text = std::move(text)] {
            IconImageView* icon = self.data();
            if (!icon || !anchor || icon->previewRejectionReason(generation, fileURL))
                return;
            if (!text) {
                icon->requestQuickLookThumbnailPreview(anchor, generation, fileURL);
                return;
            }
            icon->showTextPreview(*text, fileURL, anchor, generation);
        });
    });
}

void IconImageView::showTextClippingPreview(const QUrl& fileURL, QWidget* positioningView,
                                            quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    const std::optional<QString> text = textClippingTextSource()(fileURL);
    if (text && !text->isEmpty())
        showTextPreview(*text, fileURL, positioningView, generation);
    else
        requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

QSizeF IconImageView::textPreviewSize() {
    const double t = std::clamp(RuntimeValues::shared().previewSizeMultiplier(), 0.75, 2.0);
    return {300 * t, 350 * t};
}

QWidget* IconImageView::makeTextPreviewContent(const QString& text, bool dark) {
    const QSizeF size = textPreviewSize();
    const QSize frame(int(std::ceil(size.width())), int(std::ceil(size.height())));
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("kestrup.preview.text"));
    container->resize(frame);

    // The text edit is its own scroll area: vertical scroller only, lines
    // wrapped at the view's width.
    auto* view = new QPlainTextEdit(container);
    view->setObjectName(QStringLiteral("kestrup.preview.text.view"));
    view->setGeometry(0, 0, frame.width(), frame.height());
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFrameShape(QFrame::NoFrame);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8);
    view->setFont(font);
    // The text sits 10 points in from every edge.
    view->document()->setDocumentMargin(10);
    const QColor background = dark ? QColor::fromRgbF(0, 0, 0, 0.97f) : QColor::fromRgbF(1, 1, 1, 0.97f);
    const QColor foreground = dark ? Qt::white : Qt::black;
    QPalette palette = view->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        palette.setColor(role, background);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(role, foreground);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    view->viewport()->setAutoFillBackground(true);
    // A light knob on a dark shelf, a dark one otherwise.
    view->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,0.5)") : QStringLiteral("rgba(0,0,0,0.5)")));
    view->setPlainText(text);
    applyPreviewCornerRounding(view, 7);
    return container;
}

void IconImageView::showTextPreview(const QString& text, const QUrl& fileURL, QWidget* positioningView,
                                    quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    QWidget* source = m_previewAppearanceSourceView ? m_previewAppearanceSourceView.data() : positioningView;
    QWidget* content = makeTextPreviewContent(text, shelfThemeIsDark(source));
    presentPreviewPopover(content, positioningView, Qt::TopEdge, std::nullopt, std::nullopt, true, false,
                          generation, fileURL);
}

// --- names ------------------------------------------------------------------------------------------

QString IconImageView::shortenFileName(const QString& name, int maxLength) const {
    log(QStringLiteral("shortenFileName max length: ") + QString::number(maxLength));
    if (maxLength < 10)
        return name;
    const QList<qsizetype> starts = graphemeStarts(name);
    if (starts.size() <= maxLength)
        return name;
    const int keep = (maxLength - 3) / 2;
    const QString head = name.left(starts.at(keep));
    const QString tail = name.mid(starts.at(starts.size() - keep));
    return head + QStringLiteral("...") + tail;
}

// --- log ----------------------------------------------------------------------------------------------

void IconImageView::log(const QString& message, LogMessageType level) const {
    static const syslog::Logger logger(QString(syslog::programSubsystem),
                                       QString::fromLatin1(kLoggerCategory));
    const LogMessageType effective = effectiveLogMessageType(message, level);
    const bool debugMode = debugModeEnabled.load(std::memory_order_relaxed);
    if (effective == LogMessageType::error ||
        (debugMode && shouldEmitConsoleLog(logMessageTypeName(effective))))
        logger.write(message, syslog::Type::error);
    if (debugMode)
        appendToDebugLogFile(message, logMessageTypeName(effective));
}

} // namespace kestrup
