// The hover previews' content: the thumbnail, the file type's icon, the
// picture itself and the pages of a document.

#include "app/items/icon_image_view.h"
#include "app/preferences/runtime_values.h"

#include <algorithm>

namespace kestrup {

double IconImageView::clampedPreviewMultiplier() {
    return std::clamp(RuntimeValues::shared().previewSizeMultiplier(), 0.75, 2.0);
}

void IconImageView::requestQuickLookThumbnailPreview(QWidget* positioningView, quint64 generation,
                                                     const QUrl& fileURL) {
    Q_UNUSED(positioningView);
    Q_UNUSED(generation);
    log(QStringLiteral("requestQuickLookThumbnailPreview: no thumbnail preview for ") + fileURL.fileName());
}

void IconImageView::showWorkspaceIconPreview(QWidget* positioningView, quint64 generation,
                                             const QUrl& fileURL) {
    requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

void IconImageView::showImagePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

void IconImageView::showSpreadsheetPreview(const QUrl& fileURL, QWidget* positioningView,
                                           quint64 generation) {
    requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

void IconImageView::showPDFKitPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

} // namespace kestrup
