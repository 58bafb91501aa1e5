// Least forms of the preview popover and the thumbnail preview, until the
// popover and the content builders land: the popover shows the content in a
// plain borderless window above the positioning view; the thumbnail preview
// shows nothing.

#include "app/items/icon_image_view.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kestrup {

// least form until the preview popover lands
void IconImageView::presentPreviewPopover(QWidget* contentView, QWidget* positioningView,
                                          Qt::Edge preferredEdge, std::optional<QSizeF> contentSize,
                                          std::optional<QString> title, bool showsHeader,
                                          bool keepsHoverAliveWhilePointerInside,
                                          std::optional<quint64> expectedGeneration,
                                          std::optional<QUrl> fileURL) {
    Q_UNUSED(preferredEdge);
    Q_UNUSED(title);
    Q_UNUSED(showsHeader);
    if (!contentView)
        return;
    if (!positioningView || !positioningView->window() ||
        (expectedGeneration && previewRejectionReason(*expectedGeneration, fileURL))) {
        delete contentView;
        return;
    }
    hidePreview();
    const QSizeF size = contentSize.value_or(QSizeF(contentView->size()));
    auto* popover = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popover->setAttribute(Qt::WA_ShowWithoutActivating);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setObjectName(QStringLiteral("kestrup.preview.popover"));
    contentView->setParent(popover);
    contentView->setGeometry(3, 3, int(std::ceil(size.width())), int(std::ceil(size.height())));
    popover->resize(contentView->width() + 6, contentView->height() + 6);
    const QPoint top = positioningView->mapToGlobal(QPoint(positioningView->width() / 2, 0));
    popover->move(top.x() - popover->width() / 2, top.y() - popover->height() - int(m_previewAnchorYOffset));
    popover->show();
    m_previewPopover = popover;
    m_previewKeepsHoverAliveWhilePointerInside = keepsHoverAliveWhilePointerInside;
    iconviews::openPreviewPopovers().append(popover);
}

// least form until the content builders land
void IconImageView::requestQuickLookThumbnailPreview(QWidget* positioningView, quint64 generation,
                                                     const QUrl& fileURL) {
    Q_UNUSED(positioningView);
    Q_UNUSED(generation);
    log(QStringLiteral("requestQuickLookThumbnailPreview: no thumbnail preview for ") + fileURL.fileName());
}

} // namespace kestrup
