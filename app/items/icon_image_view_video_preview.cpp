// The video hover preview: a small muted player that starts by itself. The
// movie is inspected first; one that cannot be played falls back to the
// thumbnail preview. Every step checks the load's token, so a load that a
// newer one or the pointer leaving overtook never shows or plays anything.

#include "app/items/icon_image_view.h"
#include "app/items/preview_support.h"
#include "app/items/video_preview_player.h"
#include "platform/dispatch/dispatch.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

bool ownsLoad(const IconImageView* icon, const QUuid& token) {
    return icon && icon->m_activeVideoPreviewLoadToken == token;
}

struct VideoLoad {
    QPointer<IconImageView> m_icon;
    QUuid m_token;
    QPointer<QWidget> m_positioningView;
    quint64 m_generation = 0;
    QUrl m_fileURL;
    double m_multiplier = 1.0;
    std::weak_ptr<IconImageView::VideoPreviewPlayer> m_player;
};

void finishVideoLoad(const VideoLoad& load, const video::VideoInspection& inspection) {
    using Outcome = video::VideoInspection::Outcome;
    auto presented = std::make_shared<std::atomic_bool>(false);
    IconImageView* icon = load.m_icon.data();
    const QString name = load.m_fileURL.fileName();
    const bool current = ownsLoad(icon, load.m_token);
    const auto stillWanted = [&] {
        return icon && load.m_positioningView &&
               !icon->previewRejectionReason(load.m_generation, load.m_fileURL);
    };
    switch (inspection.m_outcome) {
    case Outcome::cancelled:
        break;
    case Outcome::notPlayable:
        if (current) {
            icon->log(QStringLiteral("🎞️ Video asset not playable for ") + name +
                      QStringLiteral(". Falling back to Quick Look preview."));
            if (stillWanted())
                icon->requestQuickLookThumbnailPreview(load.m_positioningView, load.m_generation,
                                                       load.m_fileURL);
        }
        break;
    case Outcome::failed:
        if (current) {
            icon->log(QStringLiteral("🎞️ Async video preview failed for ") + name +
                      QStringLiteral(": ") + inspection.m_errorDescription);
            if (stillWanted())
                icon->requestQuickLookThumbnailPreview(load.m_positioningView, load.m_generation,
                                                       load.m_fileURL);
        }
        break;
    case Outcome::playable: {
        const std::shared_ptr<IconImageView::VideoPreviewPlayer> player = load.m_player.lock();
        if (current && player && stillWanted()) {
            const QSizeF size = IconImageView::videoPreviewSize(inspection.m_videoSize, load.m_multiplier);
            QWidget* view = video::VideoAsset::makePlayerView(player->m_asset);
            view->resize(int(std::lround(size.width())), int(std::lround(size.height())));
            applyPreviewCornerRounding(view, 7);
            icon->presentPreviewPopover(view, load.m_positioningView, Qt::TopEdge, size, std::nullopt, true,
                                        false, load.m_generation, load.m_fileURL);
            presented->store(true);
        }
        if (presented->load()) {
            dispatch::runSoon([load, player] {
                IconImageView::startVideoPreviewPlayback(load.m_icon, load.m_token, load.m_generation,
                                                         load.m_fileURL, player);
            });
        }
        break;
    }
    }
    IconImageView::scheduleVideoPreviewCleanup(load.m_icon, load.m_token, presented);
}

} // namespace

QSizeF IconImageView::videoPreviewSize(const QSizeF& videoSize, double multiplier) {
    const double m = std::clamp(multiplier, 0.75, 2.0);
    const double maximumWidth = 520 * m;
    const double minimumWidth = 260 * m;
    const double maximumHeight = 340 * m;
    const double minimumHeight = 180 * m;
    // A picture without a size is laid out as 16 × 9.
    const QSizeF video = videoSize.width() > 0 && videoSize.height() > 0 ? videoSize : QSizeF(16, 9);
    double aspect = video.height() <= 1 ? video.width() : video.width() / video.height();
    aspect = std::max(aspect, 0.1);
    double width = std::clamp(video.width() * m, minimumWidth, maximumWidth);
    double height = width / aspect;
    if (height > maximumHeight) {
        height = maximumHeight;
        width = aspect * maximumHeight;
    }
    return {std::max(width, minimumWidth), std::max(height, minimumHeight)};
}

void IconImageView::showVideoPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    cancelVideoPreviewLoad();

    auto player = std::make_shared<VideoPreviewPlayer>(fileURL);
    const QUuid token = QUuid::createUuid();
    m_activeVideoPreviewAsset = player;
    m_activeVideoPreviewLoadToken = token;
    log(QStringLiteral("🎞️ Starting async video preview load for ") + fileURL.fileName());

    VideoLoad load{this, token, positioningView, generation, fileURL, clampedPreviewMultiplier(), player};
    // The load starts on the next turn; a hover that moves on before then
    // cancels it unstarted.
    m_activeVideoPreviewTask = dispatch::runSoon([load] {
        const std::shared_ptr<VideoPreviewPlayer> started = load.m_player.lock();
        if (!started || !ownsLoad(load.m_icon.data(), load.m_token))
            return;
        started->m_asset->load(
            [load](const video::VideoInspection& inspection) { finishVideoLoad(load, inspection); });
    });
}

void IconImageView::scheduleVideoPreviewCleanup(QPointer<IconImageView> icon, std::optional<QUuid> token,
                                                std::shared_ptr<std::atomic_bool> presented) {
    dispatch::runSoon([icon, token, presented] { finishVideoPreviewLoad(icon, token, presented); });
}

void IconImageView::startVideoPreviewPlayback(QPointer<IconImageView> icon, QUuid token, quint64 generation,
                                              const QUrl& fileURL,
                                              std::shared_ptr<VideoPreviewPlayer> player) {
    if (!player)
        return;
    IconImageView* view = icon.data();
    if (ownsLoad(view, token) && !view->previewRejectionReason(generation, fileURL)) {
        player->m_asset->play();
        return;
    }
    // Went stale between showing and playing: the player stops for good.
    player->m_asset->stop();
}

} // namespace kestrup
