// The hover preview popover of an icon: the container with the item's header
// and close button around a preview's content, where it opens beside the
// icon, and how every preview of the icon is taken down again.
//
// The container's layout is worked out in its own y-up space (origin at its
// bottom left) and placed through `flippedFrame`, the one conversion to Qt's
// top-left frames.

#include "app/foundation/localized.h"
#include "app/foundation/memory_trace.h"
#include "app/foundation/views/theme_colours.h"
#include "app/items/cloud_placeholder_state.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/overlay_views.h"
#include "app/items/preview_support.h"
#include "app/preferences/shelf_limits.h"
#include "platform/popover/popover.h"
#include "platform/preview/preview_window.h"
#include "platform/symbols/symbols.h"
#include "platform/text/text_measurer.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr double kHeaderHeight = 54;
constexpr double kContentInset = 3;
constexpr double kCloseButtonSide = 14;
constexpr double kHeaderLineStep = 14;
constexpr double kMultiSelectionPopoverLift = 54;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A frame given in a parent's y-up space (origin bottom left, `parentHeight`
// tall) as Qt's top-left frame.
QRect flippedFrame(double x, double y, double width, double height, double parentHeight) {
    return QRectF(x, parentHeight - y - height, width, height).toRect();
}

QFont systemFont(double pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setWeight(weight);
    return font;
}

QString edgeName(Qt::Edge edge) {
    switch (edge) {
    case Qt::TopEdge:
        return QStringLiteral("maxY");
    case Qt::BottomEdge:
        return QStringLiteral("minY");
    case Qt::LeftEdge:
        return QStringLiteral("minX");
    case Qt::RightEdge:
        return QStringLiteral("maxX");
    }
    return QStringLiteral("maxY");
}

// A header label: one line, not editable or selectable, clear background.
QLabel* makeHeaderLabel(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode elide,
                        QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    label->setWordWrap(false);
    label->setProperty("kestrup.fullText", text);
    label->setProperty("kestrup.elideMode", int(elide));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(text);
    return label;
}

// Fits a label's text to its width on one line with its elision mode.
void elideToWidth(QLabel* label) {
    const QString text = label->property("kestrup.fullText").toString();
    const auto mode = Qt::TextElideMode(label->property("kestrup.elideMode").toInt());
    label->setText(QFontMetricsF(label->font()).elidedText(text, mode, label->width()));
}

QColor labelColor(bool dark, double alpha) {
    QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(float(alpha));
    return color;
}

// The info line: modification date and (for files) size of the item, and
// the shelf's source label.
QString infoLineText(const std::optional<QUrl>& displayURL, const IconShelfContext* shelf,
                     const std::optional<QString>& scopeKey) {
    QStringList parts;
    if (displayURL) {
        const QFileInfo info(displayURL->toLocalFile());
        if (info.exists()) {
            const QDateTime modified = info.lastModified();
            if (modified.isValid())
                parts.append(QLocale().toString(modified, QLocale::ShortFormat));
            if (!info.isDir())
                parts.append(QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat));
        }
        if (shelf && shelf->shelfKind() == IconShelfContext::ShelfKind::screenshotsAndDownloads) {
            if (const std::optional<QString> source = shelf->itemSourceLabel(*displayURL, scopeKey))
                parts.append(localized(QStringLiteral("Source: %@"), {*source}));
        }
    }
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace

// --- finding and closing popovers ------------------------------------------------------------

Popover* IconImageView::popoverOfWindow(const QWidget* window) {
    return Popover::ofWindow(window);
}

void IconImageView::tearDownPopover(QWidget* popover) {
    if (!popover)
        return;
    QPointer<QWidget> guard(popover);
    QPointer<Popover> owner(popoverOfWindow(popover));
    releasePreviewContent(popover);
    if (owner)
        owner->close();
    else if (guard)
        guard->close();
    // The popover owns its window; both go once the current event is done.
    if (owner)
        owner->deleteLater();
}

// --- the close button -------------------------------------------------------------------------

PopoverCloseButton* IconImageView::makePopoverCloseButton(QWidget* popover, double size) {
    auto* button = new PopoverCloseButton();
    button->setObjectName(QStringLiteral("kestrup.popover.close"));
    button->setFocusPolicy(Qt::NoFocus);
    QColor background(Qt::darkGray);
    background.setAlphaF(0.96f);
    button->setProperty("backgroundColor", background);
    const double symbolSide = std::max(0.56 * size, 7.0);
    button->setIcon(symbols::symbolIcon(QStringLiteral("xmark"), Qt::white));
    button->setIconSize(QSize(int(std::lround(symbolSide)), int(std::lround(symbolSide))));
    button->setAccessibleDescription(localized(QStringLiteral("Close")));
    button->setAccessibleName(localized(QStringLiteral("Close")));
    button->m_attachedPopover = popover;
    QPointer<IconImageView> weak(this);
    button->m_onForceClose = [weak] {
        if (IconImageView* icon = weak.data())
            icon->forceClosePreview();
    };
    return button;
}

// --- where popovers open ----------------------------------------------------------------------

Qt::Edge IconImageView::previewPreferredEdge(Qt::Edge defaultEdge) const {
    if (m_previewPreferredEdgeOverride)
        return *m_previewPreferredEdgeOverride;
    if (defaultEdge != Qt::TopEdge)
        return defaultEdge;
    if (!shelfContext())
        return Qt::TopEdge;
    const QString edge = currentShelfEdgeName();
    if (edge == QStringLiteral("Right"))
        return Qt::LeftEdge;
    if (edge == QStringLiteral("Left"))
        return Qt::RightEdge;
    return Qt::TopEdge;
}

// --- presenting -------------------------------------------------------------------------------

void IconImageView::presentPreviewPopover(QWidget* contentView, QWidget* positioningView,
                                          Qt::Edge preferredEdge, const std::optional<QSizeF>& contentSize,
                                          const std::optional<QString>& title, bool showsHeader,
                                          bool keepsHoverAliveWhilePointerInside,
                                          std::optional<quint64> expectedGeneration,
                                          const std::optional<QUrl>& fileURL) {
    if (!contentView || !positioningView)
        return;
    // The content is this popover's from here on; a preview dropped on the
    // way takes its content with it.
    std::unique_ptr<QWidget> content(contentView);
    if (expectedGeneration && previewRejectionReason(*expectedGeneration, fileURL))
        return;

    QString name = QStringLiteral("nil");
    if (fileURL)
        name = fileURL->fileName();
    else if (!m_associatedFileURL.isEmpty())
        name = m_associatedFileURL.fileName();
    const QString generationText =
        expectedGeneration ? QString::number(*expectedGeneration) : QStringLiteral("nil");
    logMemoryTrace(QStringLiteral("iconPreview.popover.create.begin"),
                   QStringLiteral("file:%1 generation:%2 content:%3x%4")
                       .arg(name, generationText)
                       .arg(std::lround(contentView->width()))
                       .arg(std::lround(contentView->height())));
    QWidget* superview = positioningView->parentWidget();
    if (!superview)
        return;

    for (QPointer<QWidget>* field : {&m_previewPopover, &m_popover}) {
        if (QWidget* previous = field->data()) {
            iconviews::openPreviewPopovers().removeAll(previous);
            tearDownPopover(previous);
        }
        *field = nullptr;
    }
    m_fullFileNameLabel = nullptr;

    auto popover = std::make_unique<Popover>();
    m_previewKeepsHoverAliveWhilePointerInside = keepsHoverAliveWhilePointerInside;

    const double a = showsHeader ? kHeaderHeight : 0;
    const double W = contentSize ? contentSize->width() : contentView->width();
    const double H = contentSize ? contentSize->height() : contentView->height() + a + 2 * kContentInset;

    auto* container = new PreviewPassthroughContainerView();
    container->setObjectName(QStringLiteral("kestrup.preview.container"));
    container->resize(int(std::lround(W)), int(std::lround(H)));
    container->m_iconView = this;

    QWidget* lookSource =
        m_previewAppearanceSourceView ? m_previewAppearanceSourceView.data() : positioningView;
    const bool dark = shelfThemeIsDark(lookSource);
    popover->setDarkAppearance(dark);

    if (showsHeader) {
        const QString titleText = title                           ? *title
                                  : m_associatedFileURL.isEmpty() ? QStringLiteral("Unknown File")
                                                                  : m_associatedFileURL.fileName();
        const std::optional<QUrl> displayURL =
            fileURL ? fileURL
                    : (m_associatedFileURL.isEmpty() ? std::nullopt : std::optional(m_associatedFileURL));
        const double T = std::max(W - 32, 40.0);
        const QFont titleFont = systemFont(11, QFont::Medium);
        QLabel* titleLabel =
            makeHeaderLabel(titleText, titleFont, labelColor(dark, 0.85), Qt::ElideMiddle, container);
        titleLabel->setObjectName(QStringLiteral("kestrup.preview.title"));
        titleLabel->setGeometry(flippedFrame(8, H - 21.5, T, 17.5, H));
        if (TextMeasurer::shared().size(titleText, titleFont).width() > T) {
            const QString shortened = shortenFileName(titleText, maxCharactersFitting(titleLabel, T));
            titleLabel->setProperty("kestrup.fullText", shortened);
            titleLabel->setText(shortened);
        }
        elideToWidth(titleLabel);

        const QFont detailFont = systemFont(9);
        double y = H - 35.5;
        const QString info = infoLineText(displayURL, shelfContext(), m_associatedShelfTagScopeKey);
        if (!info.isEmpty()) {
            QLabel* line =
                makeHeaderLabel(info, detailFont, labelColor(dark, 0.55), Qt::ElideMiddle, container);
            line->setObjectName(QStringLiteral("kestrup.preview.info"));
            line->setGeometry(flippedFrame(8, y, T, 12, H));
            elideToWidth(line);
            y -= kHeaderLineStep;
        }
        if (m_shelfAddedDate) {
            QLabel* line =
                makeHeaderLabel(shelfAddedDateText(*m_shelfAddedDate, QDateTime::currentDateTime()),
                                detailFont, labelColor(dark, 0.3), Qt::ElideRight, container);
            line->setObjectName(QStringLiteral("kestrup.preview.added"));
            line->setGeometry(flippedFrame(8, y, T, 12, H));
            elideToWidth(line);
            y -= kHeaderLineStep;
        }
        if (displayURL && cloud::isCloudPlaceholderFile(*displayURL)) {
            QLabel* line =
                makeHeaderLabel(localized(QStringLiteral("File is in the cloud (not available locally)")),
                                detailFont, QColor(255, 149, 0), Qt::ElideRight, container);
            line->setObjectName(QStringLiteral("kestrup.preview.cloud"));
            line->setGeometry(flippedFrame(8, y, T, 12, H));
            elideToWidth(line);
        }
    }

    PopoverCloseButton* close = nullptr;
    if (!m_suppressSelectionAndDeleteButtons) {
        close = makePopoverCloseButton(nullptr, kCloseButtonSide);
        if (IconShelfContext* shelf = shelfContext())
            close->m_windowController = dynamic_cast<QObject*>(shelf);
        const double closeY = showsHeader ? (a - 17.5) / 2 + (H - a) + 3.5 - 7 : H - 21;
        close->setParent(container);
        close->setGeometry(flippedFrame(W - 30, closeY, kCloseButtonSide, kCloseButtonSide, H));
        container->m_passthroughExclusionView = close;
    }

    const double contentHeight = std::min(H - 2 * kContentInset - a, double(contentView->height()));
    content->setParent(container);
    content->setGeometry(flippedFrame(kContentInset, kContentInset, contentView->width(), contentHeight, H));
    content.release()->show();
    if (close)
        close->raise();

    // The popover's content is the container grown by the inset on each
    // side; what it holds keeps its place from the container's bottom left,
    // so the content has the inset all round.
    const int grow = int(2 * kContentInset);
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + grow);
    container->setFixedSize(int(std::lround(W)) + grow, int(std::lround(H)) + grow);
    popover->setContentWidget(container);
    popover->setBehaviour(PopoverBehaviour::semitransient);
    const IconShelfContext* owningShelf = shelfContext();
    popover->setAnimates(!(owningShelf && owningShelf->isScreenshotsShelfExpanded()));
    QWidget* popoverWindow = popover->window();
    if (close)
        close->m_attachedPopover = popoverWindow;
    iconviews::openPreviewPopovers().append(popoverWindow);

    const Qt::Edge edge = previewPreferredEdge(preferredEdge);
    QRectF anchor = positioningView->geometry();
    if (m_externalPreviewAnchorRectInPositioningView) {
        anchor =
            QRectF(positioningView->mapTo(superview, m_externalPreviewAnchorRectInPositioningView->topLeft()),
                   m_externalPreviewAnchorRectInPositioningView->size());
    } else if (edge == Qt::TopEdge) {
        double lift = m_previewAnchorYOffset;
        const IconShelfContext* shelf = shelfContext();
        if (shelf && shelf->shelfKind() == IconShelfContext::ShelfKind::files &&
            shelf->isMultiSelectionActionsPopoverShown())
            lift += kMultiSelectionPopoverLift;
        // Up on screen is y down in the superview.
        anchor.translate(0, -lift);
    }

    if (expectedGeneration && previewRejectionReason(*expectedGeneration, fileURL)) {
        iconviews::openPreviewPopovers().removeAll(popoverWindow);
        return;
    }
    m_lastPreviewEdge = edge;
    m_lastPreviewAnchor = anchor;
    popover->showRelativeTo(anchor, *superview, Popover::edgeFromQt(edge));
    const QSizeF shownSize = popover->contentSize();
    logMemoryTrace(QStringLiteral("iconPreview.popover.show"),
                   QStringLiteral("file:%1 generation:%2 edge:%3 contentSize:%4x%5")
                       .arg(name, generationText, edgeName(edge))
                       .arg(std::lround(shownSize.width()))
                       .arg(std::lround(shownSize.height())));

    // Listed with the shelf without activating it: a hover never takes the
    // keyboard from the user's window.
    if (IconShelfContext* shelf = shelfContext())
        shelf->registerActivePopover(popoverWindow);
    // The popover lives as long as its window is this icon's.
    Popover* kept = popover.release();
    kept->setParent(this);
    m_previewPopover = popoverWindow;
    logMemoryTrace(QStringLiteral("iconPreview.popover.stored"),
                   QStringLiteral("file:%1 generation:%2 isShown:%3")
                       .arg(name, generationText, boolText(kept->isShown())));
    if (keepsHoverAliveWhilePointerInside) {
        updateHoverActionButtons();
        updateStackUngroupButtonVisibility();
    }
    if (expectedGeneration)
        schedulePreviewValidation(*expectedGeneration, fileURL);
}

// --- taking previews down ---------------------------------------------------------------------

void IconImageView::hidePreview() {
    const QString name =
        m_associatedFileURL.isEmpty() ? QStringLiteral("nil") : m_associatedFileURL.fileName();
    const bool hadPopover =
        (m_previewPopover && m_previewPopover->isVisible()) || (m_popover && m_popover->isVisible());
    const bool hadWindow = !m_previewWindow.isNull();
    m_previewValidationWorkItem.cancel();
    m_previewValidationWorkItem = dispatch::WorkItem();
    m_interactivePreviewHoverResetWorkItem.cancel();
    m_interactivePreviewHoverResetWorkItem = dispatch::WorkItem();
    m_previewKeepsHoverAliveWhilePointerInside = false;
    m_activeLinkMetadataProvider = nullptr;
    cancelVideoPreviewLoad();
    if (hadPopover || hadWindow) {
        log(QStringLiteral("👁️ hidePreview: hiding preview (hadPopover=%1, hadWindow=%2), file=%3, "
                           "isContextMenuActive=%4")
                .arg(boolText(hadPopover), boolText(hadWindow), name, boolText(m_isContextMenuActive)));
        logMemoryTrace(QStringLiteral("iconPreview.hide"),
                       QStringLiteral("file:%1 hadPopover:%2 hadWindow:%3")
                           .arg(name, boolText(hadPopover), boolText(hadWindow)));
    }
    for (QPointer<QWidget>* field : {&m_previewPopover, &m_popover}) {
        if (QWidget* popover = field->data()) {
            if (IconShelfContext* shelf = shelfContext())
                shelf->unregisterActivePopover(popover);
            iconviews::openPreviewPopovers().removeAll(popover);
            tearDownPopover(popover);
        }
        *field = nullptr;
    }
    m_fullFileNameLabel = nullptr;
    if (QWidget* window = m_previewWindow.data()) {
        releasePreviewContent(window);
        window->hide();
        window->close();
        m_previewWindow = nullptr;
    }
}

void IconImageView::hideQuickLookPanelIfOwned() {
    preview::PreviewWindow* panel = preview::PreviewWindow::shared();
    if (!panel)
        return;
    if (panel->isVisible())
        panel->hide();
    logMemoryTrace(QStringLiteral("quickLook.icon.hide"),
                   QStringLiteral("file:%1").arg(m_associatedFileURL.isEmpty()
                                                     ? QStringLiteral("nil")
                                                     : m_associatedFileURL.fileName()));
}

} // namespace kestrup
