#pragma once

// The asset a video preview loads and, once shown, plays: the icon keeps it
// in its video fields and cancels it through them.

#include "app/items/icon_image_view.h"
#include "platform/video/video_asset.h"

#include <memory>

namespace kestrup {

class IconImageView::VideoPreviewPlayer : public VideoPreviewAsset {
public:
    explicit VideoPreviewPlayer(const QUrl& url) : m_asset(std::make_shared<video::VideoAsset>(url)) {}

    QUrl url() const override { return m_asset->url(); }
    void cancelLoading() override { m_asset->cancelLoading(); }

    std::shared_ptr<video::VideoAsset> m_asset;
};

} // namespace kestrup
