#pragma once

// A movie file inspected for a preview and played muted: whether it can be
// played, the size of its picture, and a view that shows its frames. Qt
// Multimedia (GStreamer) stands behind it; no Multimedia header leaks out.
// Main thread only; the media framework decodes on threads of its own.

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace kestrup::video {

struct VideoInspection {
    enum class Outcome { playable, notPlayable, failed, cancelled };
    Outcome m_outcome = Outcome::failed;
    // The picture's size in pixels; 16 × 9 when the media reports none.
    QSizeF m_videoSize;
    // Why loading failed, as the media framework words it.
    QString m_errorDescription;
};

class VideoAsset : public QObject {
    Q_OBJECT

public:
    explicit VideoAsset(const QUrl& url, QObject* parent = nullptr);
    ~VideoAsset() override;

    QUrl url() const;
    // Starts inspecting the file; `done` runs once, on the main thread, with
    // the outcome: playable when the media loads and holds a video stream.
    // A load that reports nothing within `timeoutSeconds` fails.
    void load(std::function<void(const VideoInspection&)> done, double timeoutSeconds = 15.0);
    // Ends a load still running: the player lets the file go and `done`
    // runs with "cancelled" on the next turn. A finished load is left alone.
    void cancelLoading();
    bool isLoading() const;
    // A view that shows the player's frames, fitted to its bounds with the
    // aspect kept; it keeps this asset alive while it exists.
    static QWidget* makePlayerView(const std::shared_ptr<VideoAsset>& asset);
    // Playback; the player is muted and stops at the end.
    void play();
    bool isPlaying() const;
    // Stops for good: the player pauses and lets its media go.
    void stop();
    // Frames the player has handed to its views so far.
    int framesDelivered() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup::video
