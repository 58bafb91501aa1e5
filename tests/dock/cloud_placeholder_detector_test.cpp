#include "app/dock/cloud_placeholder_detector.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrup {
namespace {

class CloudPlaceholderDetectorTest : public test::KestrupTest {
protected:
    // A file test that counts its runs, answers `m_answer` and, while
    // `m_hold` is set, waits until the test lets it go.
    KestrupCloudPlaceholderDetector::FileTest countingTest() {
        return [this](const QUrl& url) {
            m_tested.fetch_add(1);
            m_lastTested = url;
            if (m_hold.load())
                m_release.wait();
            return m_answer.load();
        };
    }

    QUrl cloudFile(const QString& name) const {
        return QUrl::fromLocalFile(home() + QStringLiteral("/Library/CloudStorage/Drive/") + name);
    }

    std::atomic<int> m_tested{0};
    std::atomic<bool> m_answer{true};
    std::atomic<bool> m_hold{false};
    dispatch::Semaphore m_release;
    QUrl m_lastTested;
};

TEST_F(CloudPlaceholderDetectorTest, RequestsForAPathUnderTestShareOneTestAndAreAnsweredInOrder) {
    KestrupCloudPlaceholderDetector detector(countingTest());
    m_hold.store(true);
    QList<int> order;
    for (int request = 1; request <= 3; ++request) {
        detector.isCloudPlaceholder(cloudFile(QStringLiteral("a.pdf")), [&order, request](bool answer) {
            EXPECT_TRUE(answer);
            EXPECT_TRUE(dispatch::isMainThread());
            order.append(request);
        });
    }
    test::processEvents();
    EXPECT_TRUE(order.isEmpty()) << "nothing is answered before the test ends";
    m_hold.store(false);
    m_release.signal();
    ASSERT_TRUE(test::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_EQ(m_tested.load(), 1);
    EXPECT_EQ(m_lastTested, cloudFile(QStringLiteral("a.pdf")));
}

TEST_F(CloudPlaceholderDetectorTest, AnAnswerIsReusedForTwentySeconds) {
    dispatch::VirtualClock& clock = virtualClock();
    KestrupCloudPlaceholderDetector detector(countingTest());
    const QUrl file = cloudFile(QStringLiteral("b.pdf"));
    std::optional<bool> answer;
    const auto ask = [&] {
        answer.reset();
        detector.isCloudPlaceholder(file, [&answer](bool placeholder) { answer = placeholder; });
        return test::waitUntil([&] { return answer.has_value(); });
    };

    ASSERT_TRUE(ask());
    EXPECT_TRUE(*answer);
    m_answer.store(false); // the download has happened meanwhile
    clock.advance(10);
    ASSERT_TRUE(ask());
    EXPECT_TRUE(*answer) << "served from the cache";
    EXPECT_EQ(m_tested.load(), 1);

    clock.advance(15);
    ASSERT_TRUE(ask());
    EXPECT_FALSE(*answer) << "25 s after the answer the file is tested again";
    EXPECT_EQ(m_tested.load(), 2);

    // The same file spelt another way is the same cache entry.
    clock.advance(1);
    answer.reset();
    detector.isCloudPlaceholder(
        QUrl::fromLocalFile(home() + QStringLiteral("/Library/CloudStorage/Drive/../Drive/./b.pdf")),
        [&answer](bool placeholder) { answer = placeholder; });
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(m_tested.load(), 2);
}

TEST_F(CloudPlaceholderDetectorTest, APathOutsideCloudStorageIsNeverTested) {
    KestrupCloudPlaceholderDetector detector(countingTest());
    std::optional<bool> answer;
    detector.isCloudPlaceholder(QUrl::fromLocalFile(writeFile(QStringLiteral("Documents/empty.txt"))),
                                [&answer](bool placeholder) { answer = placeholder; });
    EXPECT_FALSE(answer.has_value()) << "answered asynchronously";
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(m_tested.load(), 0);
}

// Files inside and outside a cloud folder, through the shared detector's own
// file test.
TEST_F(CloudPlaceholderDetectorTest, EmptyAndSparseFilesCountOnlyInsideCloudStorage) {
    const QString cloud = QStringLiteral("Library/CloudStorage/Drive/");
    const QString local = QStringLiteral("Documents/");
    for (const QString& folder : {cloud, local}) {
        writeFile(folder + QStringLiteral("empty.txt"));
        writeFile(folder + QStringLiteral("whole.txt"), QByteArray(8192, 'x'));
        QDir().mkpath(makePath(folder + QStringLiteral("folder")));
        const QString sparse = writeFile(folder + QStringLiteral("sparse.bin"));
        ASSERT_EQ(::truncate(QFile::encodeName(sparse).constData(), 1024 * 1024), 0);
    }
    struct stat info {};
    ASSERT_EQ(
        ::stat(
            QFile::encodeName(home() + QLatin1Char('/') + cloud + QStringLiteral("sparse.bin")).constData(),
            &info),
        0);
    const bool sparseHasNoBlocks = info.st_blocks == 0;

    const struct {
        QString name;
        bool placeholder;
    } cases[] = {
        {QStringLiteral("empty.txt"), true},    {QStringLiteral("sparse.bin"), true},
        {QStringLiteral("whole.txt"), false},   {QStringLiteral("folder"), false},
        {QStringLiteral("missing.txt"), false},
    };
    KestrupCloudPlaceholderDetector detector;
    for (const QString& folder : {cloud, local}) {
        for (const auto& c : cases) {
            if (c.name == QLatin1String("sparse.bin") && !sparseHasNoBlocks)
                continue; // checked below, once
            const QUrl url = QUrl::fromLocalFile(home() + QLatin1Char('/') + folder + c.name);
            std::optional<bool> answer;
            detector.isCloudPlaceholder(url, [&answer](bool placeholder) { answer = placeholder; });
            ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
            EXPECT_EQ(*answer, c.placeholder && folder == cloud) << (folder + c.name).toStdString();
            EXPECT_EQ(isCloudPlaceholderFile(url), c.placeholder) << (folder + c.name).toStdString();
        }
    }
    if (!sparseHasNoBlocks)
        GTEST_SKIP() << "the temporary file system allocates blocks for a file extended with truncate";
}

TEST_F(CloudPlaceholderDetectorTest, ADownloadRequestReadsTheFirstByteOffTheMainThread) {
    // A FIFO stands for a placeholder whose first read lasts until the
    // contents arrive: the main thread must go on meanwhile.
    const QString path = makePath(QStringLiteral("Library/CloudStorage/Drive/slow.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    KestrupCloudPlaceholderDetector detector;
    bool done = false;
    detector.requestDownload(QUrl::fromLocalFile(path), [&done] { done = true; });
    test::processEvents();
    EXPECT_FALSE(done);

    // The reader opens the FIFO first; until then a writer cannot.
    int writer = -1;
    ASSERT_TRUE(test::waitUntil([&] {
        writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    }));
    ASSERT_EQ(::write(writer, "ab", 2), 2);
    ::close(writer);
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
}

} // namespace
} // namespace kestrup
