#include "app/items/thumbnail_cache.h"

#include "app/foundation/log.h"
#include "app/foundation/memory_trace.h"
#include "app/items/thumbnail_framing.h"
#include "platform/dispatch/dispatch.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <cmath>
#include <list>
#include <mutex>
#include <sys/stat.h>

namespace kestrup {

namespace {

// One running generation and everyone waiting for it, the starter first.
struct InFlightRequest {
    QUuid id;
    QUrl url;
    std::shared_ptr<thumbnails::Request> request;
    QList<ThumbnailCache::Completion> callbacks;
};

qint64 roundedHalfAway(double value) {
    return qint64(std::llround(value));
}

QString describeURLSet(const QList<QUrl>& urls) {
    QStringList parts;
    parts.reserve(urls.size());
    for (const QUrl& url : urls)
        parts.append(url.toString());
    return QStringLiteral("{(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")}");
}

// The screen scale the thumbnails are made for.
double screenScale() {
    if (dispatch::isMainThread() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->devicePixelRatio();
    }
    return 2.0;
}

} // namespace

struct ThumbnailCache::State {
    explicit State(thumbnails::Generator& g) : generator(g) {}

    thumbnails::Generator& generator;
    // Guards everything below. Nothing waits on another queue while holding
    // it: work for the generation queue and the main queue is only queued.
    std::mutex mutex;
    dispatch::SerialQueue* stateQueue = nullptr;      // null once the cache is gone
    dispatch::SerialQueue* generationQueue = nullptr; // null once the cache is gone

    struct Stored {
        CachedThumbnail thumbnail;
        qint64 cost = 0;
        std::list<QString>::iterator recency;
    };
    QHash<QString, Stored> cache;
    std::list<QString> recency; // most recently used first
    qint64 totalCost = 0;

    QHash<QUrl, QSet<QString>> keysByURL;
    QHash<QString, InFlightRequest> inFlightRequests;
    quint64 globalInvalidationVersion = 0;
    QHash<QUrl, quint64> urlInvalidationVersions;

    // --- the tables, with the mutex held ---

    void store(const QString& key, const QImage& image, qint64 cost) {
        removeStored(key);
        recency.push_front(key);
        cache.insert(key,
                     Stored{CachedThumbnail{image, QDateTime::currentDateTimeUtc()}, cost, recency.begin()});
        totalCost += cost;
        while (!recency.empty() && (cache.size() > kCountLimit || totalCost > kTotalCostLimit))
            removeStored(recency.back());
    }

    void removeStored(const QString& key) {
        const auto it = cache.find(key);
        if (it == cache.end())
            return;
        totalCost -= it->cost;
        recency.erase(it->recency);
        cache.erase(it);
    }

    void clearStored() {
        cache.clear();
        recency.clear();
        totalCost = 0;
    }

    void pruneTracking() {
        for (auto it = keysByURL.begin(); it != keysByURL.end();) {
            for (auto key = it->begin(); key != it->end();)
                key = cache.contains(*key) ? std::next(key) : it->erase(key);
            it = it->isEmpty() ? keysByURL.erase(it) : std::next(it);
        }
        QSet<QUrl> inFlightURLs;
        for (const InFlightRequest& entry : std::as_const(inFlightRequests))
            inFlightURLs.insert(entry.url);
        for (auto it = urlInvalidationVersions.begin(); it != urlInvalidationVersions.end();) {
            const bool keep = keysByURL.contains(it.key()) || inFlightURLs.contains(it.key());
            it = keep ? std::next(it) : urlInvalidationVersions.erase(it);
        }
    }

    // Serves the waiters of the selected generations with nothing and
    // cancels their requests; `urls` none selects all.
    void cancelInFlightRequests(const std::optional<QSet<QUrl>>& urls) {
        QList<InFlightRequest> removed;
        for (auto it = inFlightRequests.begin(); it != inFlightRequests.end();) {
            if (!urls || urls->contains(it->url)) {
                removed.append(std::move(*it));
                it = inFlightRequests.erase(it);
            } else {
                ++it;
            }
        }
        if (removed.isEmpty())
            return;
        QList<std::shared_ptr<thumbnails::Request>> requests;
        QList<Completion> callbacks;
        for (const InFlightRequest& entry : std::as_const(removed)) {
            requests.append(entry.request);
            callbacks.append(entry.callbacks);
        }
        if (generationQueue) {
            generationQueue->async([generator = &generator, requests] {
                for (const auto& request : requests)
                    generator->cancelRequest(request);
            });
        }
        dispatch::runSoon([callbacks] {
            for (const Completion& callback : callbacks)
                callback(std::nullopt);
        });
    }

    quint64 versionOf(const QUrl& url) const { return urlInvalidationVersions.value(url, 0); }

    void forget(const QUrl& url) {
        const QSet<QString> keys = keysByURL.take(url);
        for (const QString& key : keys)
            removeStored(key);
    }

    void removeURLs(const QSet<QUrl>& urls) {
        cancelInFlightRequests(urls);
        for (const QUrl& url : urls) {
            urlInvalidationVersions[url] = versionOf(url) + 1;
            forget(url);
        }
        pruneTracking();
    }

    // --- generation ---

    static void startGeneration(const std::weak_ptr<State>& weak, const RequestContext& context,
                                const std::shared_ptr<thumbnails::Request>& request) {
        const std::shared_ptr<State> self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->mutex);
            const auto it = self->inFlightRequests.constFind(context.cacheKey);
            if (it == self->inFlightRequests.cend() || it->id != context.requestID)
                return; // cancelled or replaced: its waiters were served already
        }
        self->generator.generateBestRepresentation(
            request, [weak, context](std::optional<thumbnails::Representation> representation) {
                handleCompletion(weak, context, std::move(representation));
            });
    }

    static void handleCompletion(const std::weak_ptr<State>& weak, const RequestContext& context,
                                 std::optional<thumbnails::Representation> representation) {
        const std::shared_ptr<State> self = weak.lock();
        if (!self)
            return;
        const bool usable = representation && representation->type != thumbnails::RepresentationType::icon &&
                            !representation->image.isNull();
        if (usable && self->isContextStillValid(context)) {
            QImage picture = representation->image;
            // The generator's pixels are for the request's scale.
            picture.setDevicePixelRatio(context.scale);
            self->finishRequest(
                context, framedThumbnailImage(picture, context.preserveAspectCanvas, context.canvasSize),
                true);
        } else {
            self->finishRequest(context, std::nullopt, false);
        }
    }

    bool isContextStillValid(const RequestContext& context) {
        {
            std::lock_guard guard(mutex);
            const auto it = inFlightRequests.constFind(context.cacheKey);
            if (it == inFlightRequests.cend() || it->id != context.requestID ||
                context.globalVersion != globalInvalidationVersion ||
                context.urlVersion != versionOf(context.normalizedURL))
                return false;
        }
        return fileSignature(context.normalizedURL) == context.fileSignature;
    }

    void finishRequest(const RequestContext& context, const std::optional<QImage>& image, bool success) {
        QList<Completion> callbacks;
        {
            std::lock_guard guard(mutex);
            const auto it = inFlightRequests.find(context.cacheKey);
            if (it != inFlightRequests.end() && it->id == context.requestID) {
                callbacks = std::move(it->callbacks);
                inFlightRequests.erase(it);
                if (success && image && context.globalVersion == globalInvalidationVersion &&
                    context.urlVersion == versionOf(context.normalizedURL)) {
                    store(context.cacheKey, *image,
                          thumbnailCost(image->deviceIndependentSize(), context.scale));
                    keysByURL[context.normalizedURL].insert(context.cacheKey);
                }
                pruneTracking();
            }
        }
        if (callbacks.isEmpty())
            return;
        const std::optional<QImage> delivered = success ? image : std::nullopt;
        dispatch::runSoon([callbacks = std::move(callbacks), delivered] {
            for (const Completion& callback : callbacks)
                callback(delivered);
        });
    }
};

// The queues are the cache's own: the state only points at them, so that the
// last owner of the state is never a block waiting on its own queue.
struct ThumbnailCache::Queues {
    dispatch::SerialQueue stateQueue{QStringLiteral("com.wrenfold.thumbnailCacheQueue")};
    dispatch::SerialQueue generationQueue{QStringLiteral("com.wrenfold.thumbnailGenerationQueue")};
};

ThumbnailCache& ThumbnailCache::shared() {
    // Kept for the life of the process, never destroyed at exit while
    // generations may still call back.
    static ThumbnailCache* instance = new ThumbnailCache(thumbnails::sharedGenerator());
    return *instance;
}

ThumbnailCache::ThumbnailCache(thumbnails::Generator& generator)
    : m_queues(std::make_unique<Queues>()), d(std::make_shared<State>(generator)) {
    d->stateQueue = &m_queues->stateQueue;
    d->generationQueue = &m_queues->generationQueue;
}

ThumbnailCache::~ThumbnailCache() {
    {
        std::lock_guard guard(d->mutex);
        d->stateQueue = nullptr;
        d->generationQueue = nullptr;
    }
    m_queues.reset(); // waits for a running block; the pending ones are dropped
}

QUrl ThumbnailCache::normalizedFileURL(const QUrl& fileURL) {
    if (fileURL.isLocalFile()) {
        const QString path = fileURL.toLocalFile();
        QString clean = QDir::cleanPath(path);
        if (path.endsWith(QLatin1Char('/')) && !clean.endsWith(QLatin1Char('/')))
            clean += QLatin1Char('/');
        return QUrl::fromLocalFile(clean);
    }
    return fileURL.adjusted(QUrl::NormalizePathSegments);
}

QString ThumbnailCache::fileSignature(const QUrl& fileURL) {
    struct stat info {};
    if (!fileURL.isLocalFile() || ::stat(QFile::encodeName(fileURL.toLocalFile()).constData(), &info) != 0)
        return QStringLiteral("0-0");
    const double seconds = double(info.st_mtim.tv_sec - qint64(dispatch::kReferenceDateOffset)) +
                           double(info.st_mtim.tv_nsec) / 1e9;
    const qint64 milliseconds = qint64(std::trunc(seconds * 1000.0));
    return QString::number(milliseconds) + QLatin1Char('-') + QString::number(qint64(info.st_size));
}

qint64 ThumbnailCache::thumbnailCost(QSizeF pointSize, double scale) {
    const qint64 width = std::max<qint64>(1, qint64(std::ceil(pointSize.width() * scale)));
    const qint64 height = std::max<qint64>(1, qint64(std::ceil(pointSize.height() * scale)));
    return 4 * width * height;
}

QString ThumbnailCache::cacheKeyFor(const QUrl& normalizedURL, QSizeF canvasSize, double scale,
                                    const QString& signature, bool preserveAspectCanvas) {
    const QString path = normalizedURL.isLocalFile() ? normalizedURL.toLocalFile() : normalizedURL.path();
    return path + QLatin1Char('|') + QString::number(qint64(canvasSize.width())) + QLatin1Char('x') +
           QString::number(qint64(canvasSize.height())) + QLatin1Char('|') +
           QString::number(roundedHalfAway(scale * 100)) + QLatin1Char('|') + signature + QLatin1Char('|') +
           (preserveAspectCanvas ? QStringLiteral("natural") : QStringLiteral("square"));
}

ThumbnailCache::RequestContext ThumbnailCache::makeRequestContext(const QUrl& fileURL, QSizeF size,
                                                                  bool preserveAspectCanvas) {
    return makeRequestContext(fileURL, size, preserveAspectCanvas, screenScale());
}

ThumbnailCache::RequestContext ThumbnailCache::makeRequestContext(const QUrl& fileURL, QSizeF size,
                                                                  bool preserveAspectCanvas, double scale) {
    RequestContext context;
    context.normalizedURL = normalizedFileURL(fileURL);
    context.scale = scale;
    context.fileSignature = fileSignature(context.normalizedURL);
    {
        std::lock_guard guard(d->mutex);
        context.globalVersion = d->globalInvalidationVersion;
        context.urlVersion = d->versionOf(context.normalizedURL);
    }
    context.canvasSize = QSizeF(double(std::max<qint64>(1, roundedHalfAway(size.width()))),
                                double(std::max<qint64>(1, roundedHalfAway(size.height()))));
    context.preserveAspectCanvas = preserveAspectCanvas;
    context.cacheKey = cacheKeyFor(context.normalizedURL, context.canvasSize, scale, context.fileSignature,
                                   preserveAspectCanvas);
    context.requestID = QUuid::createUuid();
    return context;
}

std::optional<QImage> ThumbnailCache::cachedImage(const QString& cacheKey) {
    std::lock_guard guard(d->mutex);
    const auto it = d->cache.find(cacheKey);
    if (it == d->cache.end())
        return std::nullopt;
    d->recency.splice(d->recency.begin(), d->recency, it->recency);
    return it->thumbnail.image;
}

void ThumbnailCache::requestThumbnail(const RequestContext& context, Completion completion) {
    std::lock_guard guard(d->mutex);
    const auto it = d->inFlightRequests.find(context.cacheKey);
    if (it != d->inFlightRequests.end()) {
        it->callbacks.append(std::move(completion));
        return;
    }
    auto request =
        std::make_shared<thumbnails::Request>(context.normalizedURL, context.canvasSize, context.scale);
    d->inFlightRequests.insert(
        context.cacheKey, InFlightRequest{context.requestID, context.normalizedURL, request, {completion}});
    if (d->generationQueue) {
        d->generationQueue->async([weak = std::weak_ptr<State>(d), context, request] {
            State::startGeneration(weak, context, request);
        });
    }
}

void ThumbnailCache::removeThumbnail(const std::optional<QUrl>& fileURL) {
    if (!fileURL) {
        logMessage(QStringLiteral("Warning: Attempted to clear thumbnail for nil URL"));
        return;
    }
    {
        std::lock_guard guard(d->mutex);
        d->removeURLs({normalizedFileURL(*fileURL)});
    }
    logMessage(QStringLiteral("Removed thumbnail for ") + fileURL->toString());
}

void ThumbnailCache::removeThumbnails(const std::optional<QList<QUrl>>& fileURLs) {
    if (!fileURLs || fileURLs->isEmpty()) {
        logMessage(QStringLiteral("Warning: Attempted to clear thumbnails for nil or empty URL set"));
        return;
    }
    QSet<QUrl> normalized;
    for (const QUrl& url : *fileURLs)
        normalized.insert(normalizedFileURL(url));
    {
        std::lock_guard guard(d->mutex);
        d->removeURLs(normalized);
    }
    logMessage(QStringLiteral("Removed set of thumbnails: ") + describeURLSet(*fileURLs));
}

void ThumbnailCache::removeThumbnailsAsync(const std::optional<QList<QUrl>>& fileURLs) {
    if (!fileURLs || fileURLs->isEmpty())
        return;
    QSet<QUrl> normalized;
    for (const QUrl& url : *fileURLs)
        normalized.insert(normalizedFileURL(url));
    m_queues->stateQueue.async([weak = std::weak_ptr<State>(d), normalized] {
        const std::shared_ptr<State> self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->mutex);
            self->removeURLs(normalized);
        }
        logMessage(QStringLiteral("Removed set of thumbnails asynchronously: ") +
                   describeURLSet(QList<QUrl>(normalized.cbegin(), normalized.cend())));
    });
}

void ThumbnailCache::clearAll() {
    {
        std::lock_guard guard(d->mutex);
        ++d->globalInvalidationVersion;
        d->clearStored();
        d->keysByURL.clear();
        d->cancelInFlightRequests(std::nullopt);
        d->urlInvalidationVersions.clear();
    }
    logMemoryTrace(QStringLiteral("thumbnailCache.clearAll"), QString());
    logMessage(QStringLiteral("Warning: Removed all thumbnails..."));
}

QString ThumbnailCache::debugSummary() {
    std::lock_guard guard(d->mutex);
    qsizetype keys = 0;
    for (const QSet<QString>& set : std::as_const(d->keysByURL))
        keys += set.size();
    return QStringLiteral("thumbnailURLs:%1 thumbnailKeys:%2 thumbnailInFlight:%3 thumbnailURLVersions:%4")
        .arg(d->keysByURL.size())
        .arg(keys)
        .arg(d->inFlightRequests.size())
        .arg(d->urlInvalidationVersions.size());
}

qint64 ThumbnailCache::totalCost() {
    std::lock_guard guard(d->mutex);
    return d->totalCost;
}

int ThumbnailCache::count() {
    std::lock_guard guard(d->mutex);
    return int(d->cache.size());
}

} // namespace kestrup
