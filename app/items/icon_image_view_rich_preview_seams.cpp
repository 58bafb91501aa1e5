// Videos, folders and stacks have no preview of their own yet: a video
// shows its thumbnail, a folder or a stack its name. Cloud placeholders hold
// no preview back yet.

#include "app/items/icon_image_view.h"

namespace kestrup {

void IconImageView::showVideoPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

void IconImageView::showFolderContentsPreview(const QUrl& folderURL, QWidget* positioningView,
                                              quint64 generation) {
    Q_UNUSED(positioningView);
    showFileNamePopover(generation, folderURL);
}

void IconImageView::showStackMemberPreview(const QList<QUrl>& memberURLs, QWidget* positioningView,
                                           quint64 generation, const QUrl& stackURL) {
    Q_UNUSED(memberURLs);
    Q_UNUSED(positioningView);
    showFileNamePopover(generation, stackURL);
}

} // namespace kestrup
