// Cloud placeholders hold no preview back yet.

#include "app/items/icon_image_view.h"

namespace kestrup {

bool IconImageView::holdPreviewForCloudPlaceholder(quint64 generation, const QUrl& url) {
    Q_UNUSED(generation);
    Q_UNUSED(url);
    return false;
}

} // namespace kestrup
