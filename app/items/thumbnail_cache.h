#pragma once

// The one thumbnail cache of the program. Every shelf asks it for a file's
// thumbnail in three steps: build a RequestContext, look its key up with
// cachedImage, and on a miss register a completion with requestThumbnail.
// Equal requests share one generation; a result is thrown away when the file
// changed or the cache was cleared while it was made. Thumbnails live in
// memory only, at most 200 and 48 MiB of bitmap bytes, least recently used
// leaving first. Completions always arrive later on the main queue, at most
// once each.

#include "platform/thumbnails/thumbnail_generator.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// A stored thumbnail.
struct CachedThumbnail {
    QImage image;
    QDateTime timestamp; // when it was stored
};

class ThumbnailCache {
public:
    // The description of one request, built before every lookup.
    struct RequestContext {
        QUuid requestID;
        QString cacheKey;
        QUrl normalizedURL;
        QSizeF canvasSize;
        double scale = 2.0;
        QString fileSignature;
        quint64 globalVersion = 0;
        quint64 urlVersion = 0;
        bool preserveAspectCanvas = false;
    };

    using Completion = std::function<void(std::optional<QImage>)>;

    static constexpr int kCountLimit = 200;
    static constexpr qint64 kTotalCostLimit = 50331648;

    // The program's cache, made once on first use (any thread) with the
    // shared generator, and kept for the life of the process.
    static ThumbnailCache& shared();

    explicit ThumbnailCache(thumbnails::Generator& generator);
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // Reads the screen scale (main thread) and the file's signature here.
    RequestContext makeRequestContext(const QUrl& fileURL, QSizeF size, bool preserveAspectCanvas);
    // As above with a given scale, for callers off the main thread.
    RequestContext makeRequestContext(const QUrl& fileURL, QSizeF size, bool preserveAspectCanvas,
                                      double scale);
    // The stored thumbnail under the key; counts as a use for eviction.
    std::optional<QImage> cachedImage(const QString& cacheKey);
    void requestThumbnail(const RequestContext& context, Completion completion);

    // Forgets every thumbnail of the file (or files) and cancels their
    // running generations. A missing URL or set is a warning.
    void removeThumbnail(const std::optional<QUrl>& fileURL);
    void removeThumbnails(const std::optional<QList<QUrl>>& fileURLs);
    // The same without waiting; silent for a missing or empty set.
    void removeThumbnailsAsync(const std::optional<QList<QUrl>>& fileURLs);
    // Forgets everything and invalidates every context built so far.
    void clearAll();

    QString debugSummary();

    // "<ms since 2001 of the modification time>-<size in bytes>"; "0-0" when
    // the file cannot be read.
    static QString fileSignature(const QUrl& fileURL);
    // RGBA bytes of an image of `pointSize` at `scale`.
    static qint64 thumbnailCost(QSizeF pointSize, double scale);
    // The URL with "." and ".." resolved (symbolic links are kept).
    static QUrl normalizedFileURL(const QUrl& fileURL);
    // The key text of a context's parts.
    static QString cacheKeyFor(const QUrl& normalizedURL, QSizeF canvasSize, double scale,
                               const QString& signature, bool preserveAspectCanvas);

    // The total cost and count of what is stored.
    qint64 totalCost();
    int count();

private:
    struct Queues;
    struct State;
    std::unique_ptr<Queues> m_queues;
    std::shared_ptr<State> d;
};

} // namespace kestrup
