// The file-name popover: the item's full name in a small popover beside the
// icon, shown when no hover preview is wanted or possible.

#include "app/foundation/views/theme_colours.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_outward_services.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/overlay_views.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/popover/popover.h"
#include "platform/text/text_measurer.h"

#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr double kNameFontSize = 11;
constexpr double kMinimumWidth = 130;
constexpr double kHorizontalPadding = 20;
constexpr double kContentHeight = 26;
constexpr double kTopEdgeLift = 10;

} // namespace

void IconOutwardServices::showFileNamePopover(IconImageView& icon, quint64 generation, const QUrl& url) {
    icon.presentFileNamePopover(generation, url);
}

void IconImageView::presentFileNamePopover(quint64 generation, const QUrl& url) {
    if (m_isContextMenuActive || m_activeContextMenu || iconviews::previewsTemporarilyDisabled)
        return;
    if (!isPreviewStillValid(generation, url))
        return;
    QWidget* superview = parentWidget();
    if (m_associatedFileURL.isEmpty() || !superview)
        return;

    QString name;
    if (m_displayNameOverride)
        name = *m_displayNameOverride;
    else if (isStackFile(url))
        name = stackDisplayName(url);
    else
        name = url.fileName();
    QFont font;
    font.setPixelSize(int(kNameFontSize));
    const double textWidth = TextMeasurer::shared().size(name, font).width();

    if (!settingValues().disableFilePreviewsPref.get() && !m_forceDisablePreviewsForIcon &&
        m_previewPopover && m_previewPopover->isVisible())
        return;
    hidePreview();

    QWidget* lookSource = m_previewAppearanceSourceView ? m_previewAppearanceSourceView.data() : superview;
    const bool dark = shelfThemeIsDark(lookSource);

    auto popover = std::make_unique<Popover>();
    popover->setDarkAppearance(dark);
    const double width = std::min(std::max(kMinimumWidth, textWidth + kHorizontalPadding),
                                  superview->width() - kHorizontalPadding);
    const int contentWidth = int(std::lround(std::max(width, 0.0)));

    auto* container = new PreviewPassthroughContainerView();
    container->setObjectName(QStringLiteral("kestrup.fileName.container"));
    container->resize(contentWidth, int(kContentHeight));
    container->m_iconView = this;
    auto* label = new QLabel(container);
    label->setObjectName(QStringLiteral("kestrup.fileName.label"));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(0.95f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Label frame (10, 5) from the bottom left, 16 high: 5 from the top too.
    const int labelWidth = std::max(contentWidth - int(kHorizontalPadding), 0);
    label->setGeometry(10, int(kContentHeight) - 5 - 16, labelWidth, 16);
    label->setToolTip(QString());
    label->setProperty("kestrup.fullText", name);
    label->setText(QFontMetricsF(font).elidedText(name, Qt::ElideMiddle, labelWidth));

    popover->setContentWidget(container);
    popover->setBehaviour(PopoverBehaviour::semitransient);
    QWidget* popoverWindow = popover->window();
    Popover* kept = popover.release();
    kept->setParent(this);
    m_popover = popoverWindow;
    m_fullFileNameLabel = label;
    iconviews::openPreviewPopovers().append(popoverWindow);

    Qt::Edge edge = Qt::TopEdge;
    QRectF anchor = geometry();
    if (m_previewPreferredEdgeOverride) {
        edge = *m_previewPreferredEdgeOverride;
        if (edge == Qt::TopEdge)
            anchor.translate(0, -kTopEdgeLift);
    } else {
        const QString shelfEdge = currentShelfEdgeName();
        if (shelfEdge == QStringLiteral("Right")) {
            edge = Qt::LeftEdge;
        } else if (shelfEdge == QStringLiteral("Left")) {
            edge = Qt::RightEdge;
        } else {
            // Up on screen is y down in the superview.
            anchor.translate(0, -kTopEdgeLift);
        }
    }

    if (!isPreviewStillValid(generation, url))
        return;
    m_lastPreviewEdge = edge;
    m_lastPreviewAnchor = anchor;
    kept->showRelativeTo(anchor, *superview, Popover::edgeFromQt(edge));
    // Listed with the shelf without activating it: a hover never takes the
    // keyboard from the user's window.
    if (IconShelfContext* shelf = shelfContext())
        shelf->registerActivePopover(popoverWindow);
    schedulePreviewValidation(generation, url);
}

void IconImageView::closeFileNamePopover() {
    if (QWidget* popover = m_popover.data()) {
        iconviews::openPreviewPopovers().removeAll(popover);
        tearDownPopover(popover);
    } else if (QWidget* label = m_fullFileNameLabel.data()) {
        // A name shown by other means than this view's own popover.
        QWidget* window = label->window();
        if (window && window != this->window()) {
            iconviews::openPreviewPopovers().removeAll(window);
            window->close();
        }
    }
    m_popover = nullptr;
    m_fullFileNameLabel = nullptr;
}

} // namespace kestrup
