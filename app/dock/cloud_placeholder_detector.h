#pragma once

// Whether a file is a cloud-storage placeholder: a file whose contents are
// not on this computer yet, so that previews and thumbnails must not open it.
// Linux has no system cloud folders: only a path that contains
// "CloudStorage" (a folder the user or a sync client named so) is tested, so
// a file elsewhere is never taken for a placeholder, however empty.

#include <QUrl>

#include <functional>
#include <memory>

namespace kestrup {

namespace detail {
struct CloudPlaceholderDetectorState;
}

// True when something exists at the URL's path (symbolic links followed), is
// a regular file and has no blocks allocated on disk: the contents are
// elsewhere (or the file is empty). False for a missing file, a folder or
// anything else.
bool isCloudPlaceholderFile(const QUrl& fileURL);

class KestrupCloudPlaceholderDetector {
public:
    using Completion = std::function<void(bool)>;
    using FileTest = std::function<bool(const QUrl&)>;

    // Seconds an answer is served without testing the file again.
    static constexpr double cacheTTL = 20.0;

    // The one detector of the process, made on first use and never destroyed.
    static KestrupCloudPlaceholderDetector& shared();

    // `fileTest` is isCloudPlaceholderFile except in tests.
    explicit KestrupCloudPlaceholderDetector(FileTest fileTest = isCloudPlaceholderFile);
    // Completions still waiting are dropped.
    ~KestrupCloudPlaceholderDetector();
    KestrupCloudPlaceholderDetector(const KestrupCloudPlaceholderDetector&) = delete;
    KestrupCloudPlaceholderDetector& operator=(const KestrupCloudPlaceholderDetector&) = delete;

    // Returns at once and calls `completion` on the main queue with the
    // answer. A path without "CloudStorage" is false without touching the
    // file system; otherwise an answer younger than cacheTTL is reused, and
    // requests for a path whose test is running wait for that test and are
    // answered in the order they came. At most two tests run at a time, off
    // the main thread. Any thread.
    void isCloudPlaceholder(const QUrl& fileURL, Completion completion);

    // Asks for the file's contents to be fetched by reading its first byte
    // (readFirstByte), off the main thread since a placeholder's first read
    // lasts as long as its download; then `completion`, when given, runs on
    // the main queue. Any thread.
    void requestDownload(const QUrl& fileURL, std::function<void()> completion = {});

private:
    std::shared_ptr<detail::CloudPlaceholderDetectorState> m_state;
};

} // namespace kestrup
