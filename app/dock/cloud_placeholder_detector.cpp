#include "app/dock/cloud_placeholder_detector.h"

#include "app/preferences/shelf_support.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <deque>

#include <sys/stat.h>

namespace kestrup {

namespace {

// Files of the sync clients' folders are looked at; everything else is known
// to be whole without asking the file system.
bool mayBeCloudPath(const QString& path) {
    return path.contains(QLatin1String("CloudStorage"));
}

QString standardizedPath(const QUrl& fileURL) {
    return files::cleanPath(fileURL.isLocalFile() ? fileURL.toLocalFile() : fileURL.path());
}

// Tests run off the main thread, at most this many at once.
constexpr int kMaximumConcurrentTests = 2;

} // namespace

bool isCloudPlaceholderFile(const QUrl& fileURL) {
    const QString path = fileURL.isLocalFile() ? fileURL.toLocalFile() : fileURL.path();
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The allocated size stands in for the download state: a file whose
    // contents were never fetched occupies no blocks.
    return S_ISREG(info.st_mode) && info.st_blocks == 0;
}

namespace detail {

struct CloudPlaceholderDetectorState {
    using Completion = KestrupCloudPlaceholderDetector::Completion;
    using FileTest = KestrupCloudPlaceholderDetector::FileTest;

    struct CacheEntry {
        bool isPlaceholder = false;
        double checkedAt = 0; // monotonic seconds
    };

    explicit CloudPlaceholderDetectorState(FileTest test) : fileTest(std::move(test)) {}

    const FileTest fileTest;
    // Guards everything below.
    dispatch::SerialQueue stateQueue{QStringLiteral("com.wrenfold.Kestrup.cloud-placeholder-detector.state")};
    QHash<QString, CacheEntry> cache;
    QHash<QString, QList<Completion>> pending;
    // The work queue: paths waiting for a free test slot, and the tests running.
    std::deque<QString> queuedTests;
    int runningTests = 0;
};

} // namespace detail

namespace {

using State = detail::CloudPlaceholderDetectorState;

void startQueuedTests(const std::shared_ptr<State>& state);

void finishTest(const std::weak_ptr<State>& weakState, const QString& path, bool isPlaceholder) {
    const std::shared_ptr<State> owner = weakState.lock();
    if (!owner)
        return;
    owner->stateQueue.async([weakState, path, isPlaceholder] {
        const std::shared_ptr<State> state = weakState.lock();
        if (!state)
            return;
        --state->runningTests;
        QList<State::Completion> completions = state->pending.take(path);
        state->cache.insert(path, {isPlaceholder, dispatch::uptime()});
        dispatch::runSoon([completions = std::move(completions), isPlaceholder] {
            for (const auto& completion : completions)
                completion(isPlaceholder);
        });
        startQueuedTests(state);
    });
}

// On the state queue.
void startQueuedTests(const std::shared_ptr<State>& state) {
    while (state->runningTests < kMaximumConcurrentTests && !state->queuedTests.empty()) {
        const QString path = state->queuedTests.front();
        state->queuedTests.pop_front();
        ++state->runningTests;
        dispatch::concurrent([weakState = std::weak_ptr<State>(state), test = state->fileTest, path] {
            const bool isPlaceholder = test(QUrl::fromLocalFile(path));
            finishTest(weakState, path, isPlaceholder);
        });
    }
}

} // namespace

KestrupCloudPlaceholderDetector& KestrupCloudPlaceholderDetector::shared() {
    // Never destroyed: tests may still be running while the process exits.
    static auto* detector = new KestrupCloudPlaceholderDetector();
    return *detector;
}

KestrupCloudPlaceholderDetector::KestrupCloudPlaceholderDetector(FileTest fileTest)
    : m_state(std::make_shared<State>(std::move(fileTest))) {}

KestrupCloudPlaceholderDetector::~KestrupCloudPlaceholderDetector() = default;

void KestrupCloudPlaceholderDetector::isCloudPlaceholder(const QUrl& fileURL, Completion completion) {
    const QString path = standardizedPath(fileURL);
    if (!mayBeCloudPath(path)) {
        dispatch::runSoon([completion = std::move(completion)] { completion(false); });
        return;
    }
    m_state->stateQueue.async(
        [weakState = std::weak_ptr<State>(m_state), path, completion = std::move(completion)]() mutable {
            const std::shared_ptr<State> state = weakState.lock();
            if (!state)
                return;
            const auto cached = state->cache.constFind(path);
            // An older answer is only replaced once the new test has finished.
            if (cached != state->cache.cend() && dispatch::uptime() - cached->checkedAt < cacheTTL) {
                dispatch::runSoon([completion = std::move(completion), answer = cached->isPlaceholder] {
                    completion(answer);
                });
                return;
            }
            const auto waiting = state->pending.find(path);
            if (waiting != state->pending.end()) {
                waiting->append(std::move(completion));
                return;
            }
            state->pending.insert(path, {std::move(completion)});
            state->queuedTests.push_back(path);
            startQueuedTests(state);
        });
}

void KestrupCloudPlaceholderDetector::requestDownload(const QUrl& fileURL, std::function<void()> completion) {
    dispatch::concurrent([fileURL, completion = std::move(completion)]() mutable {
        readFirstByte(fileURL);
        if (completion)
            dispatch::runSoon(std::move(completion));
    });
}

} // namespace kestrup
