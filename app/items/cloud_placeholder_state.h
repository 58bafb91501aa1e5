#pragma once

// Which shelf files still count as cloud placeholders: the process-wide list
// of files whose placeholder badge a shelf showed, the file's own cloud
// values, and the table that keeps repeated download requests for one file
// apart. The cloud values come from one provider: on Linux a file counts as a
// cloud item when it lies in a "CloudStorage" folder, and as downloaded once
// it has blocks on disk. On most desktops no such folder exists, so nothing
// here ever finds a placeholder. Main thread only, except the provider.

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

// Whether the local copy of a cloud item is the latest one; only current
// matters to the placeholder tests.
enum class CloudDownloadingStatus { current, notDownloaded };

struct CloudResourceValues {
    bool m_isUbiquitous = false;
    std::optional<CloudDownloadingStatus> m_downloadingStatus;
    std::optional<qint64> m_fileSize;
};

class CloudResourceValuesProvider {
public:
    virtual ~CloudResourceValuesProvider() = default;

    // The provider in use: the installed one, else the Linux reading.
    static CloudResourceValuesProvider& shared();
    // Installs `provider` (not owned); null puts the Linux reading back.
    static void setShared(CloudResourceValuesProvider* provider);

    // The file's cloud values; none when they cannot be read (a missing
    // file). Any thread.
    virtual std::optional<CloudResourceValues> resourceValues(const QUrl& fileURL) const;
};

namespace cloud {

// The path two URLs are compared by: cleaned, without "." components or a
// trailing slash.
QString standardizedPath(const QUrl& fileURL);

// The files shown with a placeholder badge, as standardised file URLs.
QList<QUrl>& pendingCloudPlaceholderURLs();
// Adds the file once (by standardised path); false when it was listed.
bool addPendingCloudPlaceholder(const QUrl& fileURL);
// Removes the first entry with the file's standardised path; false when none.
bool removePendingCloudPlaceholder(const QUrl& fileURL);
bool isPendingCloudPlaceholder(const QUrl& fileURL);

// True when the file was listed and its download has now completed; the entry
// is then taken off the list. Unreadable values keep the entry.
bool resolvePendingCloudDownload(const QUrl& fileURL);
// True while the file still counts as a placeholder.
bool isCloudPlaceholderFile(const QUrl& fileURL);
// True while a followed download has not finished: the values can be read,
// the file is a cloud item and its local copy is not current.
bool isCloudDownloadInProgress(const QUrl& fileURL);

// When each file's download was last asked for, so that hovering back and
// forth does not ask again and again.
class PlaceholderDownloadCooldowns {
public:
    static constexpr double kCooldown = 4.0;
    static constexpr double kRetention = 16.0;
    static constexpr int kMaximumEntries = 256;

    // Whether a request for `path` was made less than kCooldown before `now`.
    bool isCoolingDown(const QString& path, double now) const;
    // Records a request at `now`, drops the entries kRetention or more old and
    // keeps at most kMaximumEntries, the newest.
    void record(const QString& path, double now);
    qsizetype count() const { return m_dates.size(); }
    bool contains(const QString& path) const { return m_dates.contains(path); }
    void clear() { m_dates.clear(); }

private:
    QHash<QString, double> m_dates;
};

// The process-wide table, made empty on first use.
PlaceholderDownloadCooldowns& placeholderDownloadCooldowns();

} // namespace cloud

} // namespace kestrup
