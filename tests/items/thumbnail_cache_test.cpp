// The shared thumbnail cache against a generator the test answers by hand.

#include "app/items/thumbnail_cache.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/held_thumbnail_generator.h"
#include "tests/support/kestrup_test.h"

#include <QFile>
#include <QImage>

#include <sys/stat.h>
#include <utime.h>

namespace kestrup {
namespace {

using thumbnails::RepresentationType;

// What the callbacks received, in the order they ran.
struct Received {
    QList<std::optional<QImage>> images;
    QList<int> order;
    ThumbnailCache::Completion callback(int tag) {
        return [this, tag](std::optional<QImage> image) {
            images.append(std::move(image));
            order.append(tag);
        };
    }
};

class ThumbnailCacheTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_cache = std::make_unique<ThumbnailCache>(m_generator);
    }
    void TearDown() override {
        m_cache.reset();
        KestrupTest::TearDown();
    }

    QUrl file(const QString& name, const QByteArray& contents = "picture") {
        return QUrl::fromLocalFile(writeFile(name, contents));
    }
    ThumbnailCache::RequestContext context(const QUrl& url, QSizeF size = QSizeF(64, 64),
                                           bool natural = false) {
        return m_cache->makeRequestContext(url, size, natural, 2.0);
    }
    bool waitForRequests(int count) {
        return test::waitUntil([&] { return m_generator.count() >= count; });
    }

    test::HeldThumbnailGenerator m_generator;
    std::unique_ptr<ThumbnailCache> m_cache;
};

TEST_F(ThumbnailCacheTest, EqualContextsShareOneGenerationAndImageInOrder) {
    const QUrl url = file("a.png");
    const auto first = context(url);
    const auto second = context(url);
    ASSERT_EQ(first.cacheKey, second.cacheKey);
    ASSERT_NE(first.requestID, second.requestID);

    Received received;
    m_cache->requestThumbnail(first, received.callback(1));
    m_cache->requestThumbnail(second, received.callback(2));
    ASSERT_TRUE(waitForRequests(1));
    test::processEvents();
    EXPECT_EQ(m_generator.count(), 1);
    EXPECT_EQ(m_generator.request(0)->pixelBox(), QSize(128, 128));

    m_generator.answer(0, QSize(64, 64));
    // Never inline: the callbacks wait for the main queue.
    EXPECT_TRUE(received.images.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == 2; }));
    EXPECT_EQ(received.order, (QList<int>{1, 2}));
    ASSERT_TRUE(received.images[0] && received.images[1]);
    EXPECT_EQ(received.images[0]->cacheKey(), received.images[1]->cacheKey());
    // Framed into the 64-point square at scale 2.
    EXPECT_EQ(received.images[0]->size(), QSize(128, 128));
    EXPECT_EQ(received.images[0]->devicePixelRatio(), 2.0);

    const auto stored = m_cache->cachedImage(first.cacheKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cacheKey(), received.images[0]->cacheKey());
    EXPECT_EQ(m_cache->totalCost(), 4 * 128 * 128);
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:1 thumbnailKeys:1 thumbnailInFlight:0 thumbnailURLVersions:0");
}

TEST_F(ThumbnailCacheTest, KeyFollowsSizeScaleSignatureAndCanvas) {
    const QString path = writeFile("dir/photo|1.png", "12345");
    struct utimbuf times {};
    // 2001-01-01 00:00:10 UTC, and one second before the reference date.
    times.modtime = 978307210;
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    const QUrl url = QUrl::fromLocalFile(path);
    const QUrl dotted = QUrl::fromLocalFile(home() + "/dir/./sub/../photo|1.png");

    struct Case {
        const char* name;
        QUrl url;
        QSizeF size;
        double scale;
        bool natural;
        QString key;
    };
    const QString p = path;
    const Case cases[] = {
        {"point four", url, {0.4, 0.4}, 2.0, false, p + "|1x1|200|10000-5|square"},
        {"half rounds away", url, {63.5, 63.5}, 1.0, false, p + "|64x64|100|10000-5|square"},
        {"scale one and a half", url, {64, 32}, 1.5, true, p + "|64x32|150|10000-5|natural"},
        {"dots resolved", dotted, {10, 10}, 2.0, false, p + "|10x10|200|10000-5|square"},
        {"missing file",
         QUrl::fromLocalFile(home() + "/gone.png"),
         {10, 10},
         2.0,
         false,
         home() + "/gone.png|10x10|200|0-0|square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = m_cache->makeRequestContext(c.url, c.size, c.natural, c.scale);
        EXPECT_EQ(built.cacheKey, c.key);
    }

    times.modtime = 978307199;
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    EXPECT_EQ(ThumbnailCache::fileSignature(url), "-1000-5");
    EXPECT_EQ(ThumbnailCache::thumbnailCost(QSizeF(64, 64), 2.0), 65536);
    EXPECT_EQ(ThumbnailCache::thumbnailCost(QSizeF(0.2, 10.1), 1.0), 4 * 1 * 11);
}

TEST_F(ThumbnailCacheTest, FileTouchedMidRunDeliversNothingAndStoresNothing) {
    const QUrl url = file("a.png");
    const auto built = context(url);
    Received received;
    m_cache->requestThumbnail(built, received.callback(1));
    ASSERT_TRUE(waitForRequests(1));

    QFile changed(url.toLocalFile());
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("more");
    changed.close();

    m_generator.answer(0, QSize(64, 64));
    ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == 1; }));
    EXPECT_FALSE(received.images[0]);
    EXPECT_FALSE(m_cache->cachedImage(built.cacheKey));
    EXPECT_EQ(m_cache->count(), 0);
}

TEST_F(ThumbnailCacheTest, IconOrNothingDeliversNothing) {
    const QUrl url = file("a.txt");
    Received received;
    m_cache->requestThumbnail(context(url, {32, 32}), received.callback(1));
    m_cache->requestThumbnail(context(url, {48, 48}), received.callback(2));
    ASSERT_TRUE(waitForRequests(2));
    m_generator.answer(0, QSize(32, 32), Qt::red, RepresentationType::icon);
    m_generator.completion(1)(std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == 2; }));
    EXPECT_FALSE(received.images[0]);
    EXPECT_FALSE(received.images[1]);
    EXPECT_EQ(m_cache->count(), 0);
}

TEST_F(ThumbnailCacheTest, ClearAllMidRunServesWaitersAtOnceAndIgnoresLateCompletion) {
    auto& clock = virtualClock();
    const QUrl url = file("a.png");
    const auto built = context(url);
    Received received;
    m_cache->requestThumbnail(built, received.callback(1));
    m_cache->requestThumbnail(context(url), received.callback(2));
    ASSERT_TRUE(waitForRequests(1));

    test::DebugLogCapture log;
    m_cache->clearAll();
    ASSERT_TRUE(
        test::waitUntil([&] { return received.images.size() == 2 && m_generator.cancelCount() == 1; }));
    EXPECT_FALSE(received.images[0]);
    EXPECT_FALSE(received.images[1]);
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:0 thumbnailKeys:0 thumbnailInFlight:0 thumbnailURLVersions:0");
    EXPECT_EQ(log.linesContaining("MEMORY_TRACE | event:thumbnailCache.clearAll rssMB:").size(), 1);
    EXPECT_EQ(log.linesContaining("Warning: Removed all thumbnails...").size(), 1);

    m_generator.answer(0, QSize(64, 64));
    clock.advance(1);
    test::processEvents();
    EXPECT_EQ(received.images.size(), 2);
    EXPECT_FALSE(m_cache->cachedImage(built.cacheKey));
}

TEST_F(ThumbnailCacheTest, ContextBuiltBeforeClearAllGetsNothing) {
    const QUrl url = file("a.png");
    const auto built = context(url);
    m_cache->clearAll();
    Received received;
    m_cache->requestThumbnail(built, received.callback(1));
    ASSERT_TRUE(waitForRequests(1));
    m_generator.answer(0, QSize(64, 64));
    ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == 1; }));
    EXPECT_FALSE(received.images[0]);
    EXPECT_EQ(m_cache->count(), 0);
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:0 thumbnailKeys:0 thumbnailInFlight:0 thumbnailURLVersions:0");
}

TEST_F(ThumbnailCacheTest, RemovalsForgetEveryKeyOfTheFileAndLeaveNoVersions) {
    const QUrl url = file("a.png");
    const QUrl other = file("b.png");
    Received received;
    const auto small = context(url, {32, 32});
    const auto natural = context(url, {32, 32}, true);
    const auto kept = context(other);
    m_cache->requestThumbnail(small, received.callback(1));
    m_cache->requestThumbnail(natural, received.callback(2));
    m_cache->requestThumbnail(kept, received.callback(3));
    ASSERT_TRUE(waitForRequests(3));
    for (int i = 0; i < 3; ++i)
        m_generator.answer(i, QSize(64, 64));
    ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == 3; }));
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:2 thumbnailKeys:3 thumbnailInFlight:0 thumbnailURLVersions:0");

    test::DebugLogCapture log;
    const QUrl unusual = QUrl::fromLocalFile(home() + "/./a.png");
    m_cache->removeThumbnail(unusual);
    EXPECT_FALSE(m_cache->cachedImage(small.cacheKey));
    EXPECT_FALSE(m_cache->cachedImage(natural.cacheKey));
    EXPECT_TRUE(m_cache->cachedImage(kept.cacheKey));
    EXPECT_EQ(log.linesContaining("Removed thumbnail for " + unusual.toString()).size(), 1);

    // Never cached: only the log line, and no version entry is left behind.
    m_cache->removeThumbnail(QUrl::fromLocalFile(home() + "/never.png"));
    m_cache->removeThumbnail(std::nullopt);
    m_cache->removeThumbnails(QList<QUrl>{});
    m_cache->removeThumbnailsAsync(QList<QUrl>{});
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:1 thumbnailKeys:1 thumbnailInFlight:0 thumbnailURLVersions:0");
    EXPECT_EQ(log.linesContaining("Warning: Attempted to clear thumbnail for nil URL").size(), 1);
    EXPECT_EQ(log.linesContaining("Warning: Attempted to clear thumbnails for nil or empty URL set").size(),
              1);

    m_cache->removeThumbnailsAsync(QList<QUrl>{other});
    ASSERT_TRUE(test::waitUntil([&] { return !m_cache->cachedImage(kept.cacheKey); }));
    ASSERT_TRUE(test::waitUntil([&] {
        return !log.linesContaining("Removed set of thumbnails asynchronously: {(" + other.toString())
                    .isEmpty();
    }));
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:0 thumbnailKeys:0 thumbnailInFlight:0 thumbnailURLVersions:0");
}

TEST_F(ThumbnailCacheTest, RemovalMidRunServesWaitersAndDropsTheLateResult) {
    const QUrl url = file("a.png");
    const auto built = context(url);
    Received received;
    m_cache->requestThumbnail(built, received.callback(1));
    ASSERT_TRUE(waitForRequests(1));
    m_cache->removeThumbnails(QList<QUrl>{url});
    ASSERT_TRUE(
        test::waitUntil([&] { return received.images.size() == 1 && m_generator.cancelCount() == 1; }));
    EXPECT_FALSE(received.images[0]);
    m_generator.answer(0, QSize(64, 64));
    test::processEvents();
    EXPECT_EQ(received.images.size(), 1);
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:0 thumbnailKeys:0 thumbnailInFlight:0 thumbnailURLVersions:0");
}

TEST_F(ThumbnailCacheTest, ItemPastTheCountLimitEvictsTheLeastRecentlyUsedAndPruningFollows) {
    constexpr int kFiles = ThumbnailCache::kCountLimit + 1;
    QList<ThumbnailCache::RequestContext> contexts;
    Received received;
    for (int i = 0; i < kFiles; ++i) {
        contexts.append(context(file(QStringLiteral("f%1.png").arg(i)), {4, 4}));
        m_cache->requestThumbnail(contexts.last(), received.callback(i));
        ASSERT_TRUE(waitForRequests(i + 1));
        m_generator.answer(i, QSize(8, 8));
        ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == i + 1; }));
        // The first one is used again just before the last arrives, so the
        // second is the least recently used.
        if (i == kFiles - 2) {
            ASSERT_TRUE(m_cache->cachedImage(contexts.first().cacheKey));
        }
    }
    EXPECT_EQ(m_cache->count(), ThumbnailCache::kCountLimit);
    EXPECT_TRUE(m_cache->cachedImage(contexts[0].cacheKey));
    EXPECT_FALSE(m_cache->cachedImage(contexts[1].cacheKey));
    EXPECT_TRUE(m_cache->cachedImage(contexts[2].cacheKey));
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:200 thumbnailKeys:200 thumbnailInFlight:0 thumbnailURLVersions:0");
}

TEST_F(ThumbnailCacheTest, CostLimitEvictsOldestFirst) {
    // 1024 x 1024 points at scale 2 cost 16 MiB each: three fit in 48 MiB.
    Received received;
    QList<ThumbnailCache::RequestContext> contexts;
    for (int i = 0; i < 4; ++i) {
        contexts.append(context(file(QStringLiteral("big%1.png").arg(i)), {1024, 1024}));
        m_cache->requestThumbnail(contexts.last(), received.callback(i));
        ASSERT_TRUE(waitForRequests(i + 1));
        m_generator.answer(i, QSize(16, 16));
        ASSERT_TRUE(test::waitUntil([&] { return received.images.size() == i + 1; }));
    }
    EXPECT_EQ(m_cache->count(), 3);
    EXPECT_EQ(m_cache->totalCost(), 3 * 4 * 2048 * 2048);
    EXPECT_FALSE(m_cache->cachedImage(contexts[0].cacheKey));
    EXPECT_TRUE(m_cache->cachedImage(contexts[3].cacheKey));
}

TEST_F(ThumbnailCacheTest, DestroyedCacheIgnoresALateCompletion) {
    const QUrl url = file("a.png");
    Received received;
    m_cache->requestThumbnail(context(url), received.callback(1));
    ASSERT_TRUE(waitForRequests(1));
    m_cache.reset();
    m_generator.answer(0, QSize(64, 64));
    test::processEvents();
    EXPECT_TRUE(received.images.isEmpty());
}

} // namespace
} // namespace kestrup
