// The thumbnail preview that the text previews fall back to: for now it
// shows nothing and says so in the icon's log.

#include "app/items/icon_image_view.h"

#include <QWidget>

namespace kestrup {

void IconImageView::requestQuickLookThumbnailPreview(QWidget* positioningView, quint64 generation,
                                                     const QUrl& fileURL) {
    Q_UNUSED(positioningView);
    Q_UNUSED(generation);
    log(QStringLiteral("requestQuickLookThumbnailPreview: no thumbnail preview for ") + fileURL.fileName());
}

} // namespace kestrup
