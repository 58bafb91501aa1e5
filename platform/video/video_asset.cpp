#include "platform/video/video_asset.h"

#include "platform/dispatch/dispatch.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QImage>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace kestrup::video {

namespace {

// Paints the player's latest frame, scaled to fit with its aspect kept, on
// black. A plain widget fed by a video sink shows in window grabs and on
// any platform plugin, unlike a native video surface.
class PlayerView : public QWidget {
public:
    explicit PlayerView(std::shared_ptr<VideoAsset> asset, QVideoSink* sink) : m_asset(std::move(asset)) {
        setObjectName(QStringLiteral("kestrup.preview.video.player"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            if (image.isNull())
                return;
            m_frame = image;
            update();
        });
    }

    // Nothing shows the player any more: it stops rather than play on unseen.
    ~PlayerView() override { m_asset->stop(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_frame.isNull())
            return;
        QSizeF fitted = QSizeF(m_frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                            fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_frame);
    }

private:
    std::shared_ptr<VideoAsset> m_asset;
    QImage m_frame;
};

QSizeF pictureSize(const QMediaPlayer& player, const QVideoSink& sink) {
    QSize size = player.metaData().value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() || size.isEmpty()) {
        const QList<QMediaMetaData> tracks = player.videoTracks();
        const int active = player.activeVideoTrack();
        if (!tracks.isEmpty())
            size = tracks.value(active >= 0 ? active : 0).value(QMediaMetaData::Resolution).toSize();
    }
    if (!size.isValid() || size.isEmpty())
        size = sink.videoSize();
    // Qt reports no rotation of the track, so a turned phone video keeps the
    // stored orientation of its pixels.
    if (!size.isValid() || size.isEmpty())
        return {16, 9};
    return QSizeF(size);
}

} // namespace

struct VideoAsset::Impl {
    QUrl m_url;
    QVideoSink m_sink; // outlives the player that feeds it
    QMediaPlayer m_player;
    QAudioOutput* m_audio = nullptr;
    std::function<void(const VideoInspection&)> m_done;
    dispatch::WorkItem m_timeout;
    bool m_loading = false;
    int m_frames = 0;
};

VideoAsset::VideoAsset(const QUrl& url, QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->m_url = url;
    d->m_player.setVideoSink(&d->m_sink);
    // Muted; without a sound device there is nothing to mute.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        d->m_audio = new QAudioOutput(this);
        d->m_audio->setMuted(true);
        d->m_player.setAudioOutput(d->m_audio);
    }
    connect(&d->m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid())
            ++d->m_frames;
    });
}

VideoAsset::~VideoAsset() {
    d->m_timeout.cancel();
    d->m_player.disconnect(this);
    d->m_player.stop();
}

QUrl VideoAsset::url() const {
    return d->m_url;
}

void VideoAsset::load(std::function<void(const VideoInspection&)> done, double timeoutSeconds) {
    d->m_done = std::move(done);
    d->m_loading = true;
    const auto finish = [this](VideoInspection inspection) {
        if (!d->m_loading)
            return;
        d->m_loading = false;
        d->m_timeout.cancel();
        d->m_player.disconnect(this);
        const auto callback = std::move(d->m_done);
        d->m_done = nullptr;
        if (callback)
            callback(inspection);
    };
    connect(&d->m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this, finish](QMediaPlayer::MediaStatus status) {
                switch (status) {
                case QMediaPlayer::LoadedMedia:
                case QMediaPlayer::BufferedMedia:
                case QMediaPlayer::BufferingMedia:
                case QMediaPlayer::EndOfMedia:
                    if (!d->m_player.hasVideo()) {
                        finish({VideoInspection::Outcome::notPlayable, {}, {}});
                        return;
                    }
                    finish({VideoInspection::Outcome::playable, pictureSize(d->m_player, d->m_sink), {}});
                    return;
                case QMediaPlayer::InvalidMedia:
                    finish({VideoInspection::Outcome::notPlayable, {}, d->m_player.errorString()});
                    return;
                default:
                    return;
                }
            });
    connect(&d->m_player, &QMediaPlayer::errorOccurred, this,
            [this, finish](QMediaPlayer::Error error, const QString& text) {
                // A readable file that nothing can decode is not playable;
                // a file that cannot be read (or no file) is a failure.
                const QFileInfo file(d->m_url.toLocalFile());
                if (error == QMediaPlayer::FormatError || (file.isFile() && file.isReadable()))
                    finish({VideoInspection::Outcome::notPlayable, {}, text});
                else
                    finish({VideoInspection::Outcome::failed, {}, text});
            });
    QPointer<VideoAsset> self(this);
    d->m_timeout = dispatch::runAfter(timeoutSeconds, [self, finish] {
        if (self)
            finish({VideoInspection::Outcome::failed, {}, QStringLiteral("The movie did not load in time.")});
    });
    d->m_player.setSource(d->m_url);
}

void VideoAsset::cancelLoading() {
    if (!d->m_loading)
        return;
    d->m_loading = false;
    d->m_timeout.cancel();
    d->m_player.disconnect(this);
    d->m_player.stop();
    d->m_player.setSource(QUrl());
    auto callback = std::move(d->m_done);
    d->m_done = nullptr;
    if (callback)
        dispatch::runSoon([callback] { callback({VideoInspection::Outcome::cancelled, {}, {}}); });
}

bool VideoAsset::isLoading() const {
    return d->m_loading;
}

QWidget* VideoAsset::makePlayerView(const std::shared_ptr<VideoAsset>& asset) {
    if (!asset)
        return nullptr;
    return new PlayerView(asset, &asset->d->m_sink);
}

void VideoAsset::play() {
    d->m_player.play();
}

bool VideoAsset::isPlaying() const {
    return d->m_player.playbackState() == QMediaPlayer::PlayingState;
}

void VideoAsset::stop() {
    d->m_player.stop();
    d->m_player.setSource(QUrl());
}

int VideoAsset::framesDelivered() const {
    return d->m_frames;
}

} // namespace kestrup::video
