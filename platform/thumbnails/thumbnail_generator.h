#pragma once

// Thumbnails of files: the asynchronous generator the shelves' thumbnail
// cache asks. A request names a file, a box in points and the screen scale;
// its one completion carries the best picture found (a real thumbnail, or
// only the file type's icon) or nothing, and a request can be cancelled.

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kestrup::thumbnails {

enum class RepresentationType {
    icon,                // the file type's icon: no picture of the content
    lowQualityThumbnail, // a picture of the content, not at full quality
    thumbnail,           // a picture of the content
};

struct Representation {
    RepresentationType type = RepresentationType::icon;
    QImage image;
};

// One request. Every representation type is always asked for; the answer is
// the best one found.
class Request {
public:
    Request(QUrl fileURL, QSizeF size, double scale);

    QUrl fileURL() const { return m_fileURL; }
    QSizeF size() const { return m_size; }
    double scale() const { return m_scale; }
    // The box in pixels: each side ceil(points x scale), at least 1.
    QSize pixelBox() const;

    bool isCancelled() const { return m_cancelled->load(); }
    // The flag a cancellation sets, for work that watches it (a child process).
    std::shared_ptr<const std::atomic<bool>> cancellationFlag() const { return m_cancelled; }
    void markCancelled() { m_cancelled->store(true); }

private:
    QUrl m_fileURL;
    QSizeF m_size;
    double m_scale;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

// Called once per request, on a worker thread; none when nothing could be
// made (and after a cancellation).
using Completion = std::function<void(std::optional<Representation>)>;

class Generator {
public:
    virtual ~Generator() = default;
    // Starts the request; returns at once.
    virtual void generateBestRepresentation(const std::shared_ptr<Request>& request,
                                            Completion completion) = 0;
    // A running decode finishes and its result is dropped; a child process
    // making the thumbnail is stopped.
    virtual void cancelRequest(const std::shared_ptr<Request>& request) = 0;
};

// The program's generator (see thumbnail_sources.h for where pictures come
// from), made on first use.
Generator& sharedGenerator();

} // namespace kestrup::thumbnails
