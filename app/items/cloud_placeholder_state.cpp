#include "app/items/cloud_placeholder_state.h"

#include "app/items/preview_support.h"
#include "app/preferences/runtime_values.h"
#include "platform/files/files.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace kestrup {

namespace {

std::atomic<CloudResourceValuesProvider*> installedProvider{nullptr};

bool containsCloudStorage(const QString& path) {
    return path.contains(QLatin1String("CloudStorage"));
}

// A cloud item lies in a folder a sync client keeps: one named "CloudStorage"
// or inside one.
bool liesInCloudStorageFolder(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i) == QLatin1String("CloudStorage"))
            return true;
    }
    return false;
}

} // namespace

CloudResourceValuesProvider& CloudResourceValuesProvider::shared() {
    static CloudResourceValuesProvider linuxReading;
    CloudResourceValuesProvider* installed = installedProvider.load();
    return installed ? *installed : linuxReading;
}

void CloudResourceValuesProvider::setShared(CloudResourceValuesProvider* provider) {
    installedProvider.store(provider);
}

std::optional<CloudResourceValues> CloudResourceValuesProvider::resourceValues(const QUrl& fileURL) const {
    const QString path = cloud::standardizedPath(fileURL);
    if (path.isEmpty())
        return std::nullopt;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    CloudResourceValues values;
    values.m_isUbiquitous = liesInCloudStorageFolder(path);
    values.m_fileSize = qint64(info.st_size);
    if (values.m_isUbiquitous) {
        // Contents never fetched occupy no blocks; a folder is always there.
        const bool local = !S_ISREG(info.st_mode) || info.st_blocks > 0;
        values.m_downloadingStatus =
            local ? CloudDownloadingStatus::current : CloudDownloadingStatus::notDownloaded;
    }
    return values;
}

namespace cloud {

QString standardizedPath(const QUrl& fileURL) {
    const QString path = fileURL.isLocalFile() ? fileURL.toLocalFile() : fileURL.path();
    return path.isEmpty() ? QString() : files::cleanPath(path);
}

QList<QUrl>& pendingCloudPlaceholderURLs() {
    return RuntimeValues::shared().cloudPlaceholderFiles();
}

namespace {

qsizetype pendingIndex(const QString& path) {
    if (path.isEmpty())
        return -1;
    const QList<QUrl>& list = pendingCloudPlaceholderURLs();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (standardizedPath(list.at(i)) == path)
            return i;
    }
    return -1;
}

} // namespace

bool addPendingCloudPlaceholder(const QUrl& fileURL) {
    const QString path = standardizedPath(fileURL);
    if (path.isEmpty() || pendingIndex(path) >= 0)
        return false;
    pendingCloudPlaceholderURLs().append(QUrl::fromLocalFile(path));
    return true;
}

bool removePendingCloudPlaceholder(const QUrl& fileURL) {
    const qsizetype index = pendingIndex(standardizedPath(fileURL));
    if (index < 0)
        return false;
    pendingCloudPlaceholderURLs().removeAt(index);
    return true;
}

bool isPendingCloudPlaceholder(const QUrl& fileURL) {
    return pendingIndex(standardizedPath(fileURL)) >= 0;
}

bool resolvePendingCloudDownload(const QUrl& fileURL) {
    const QString path = standardizedPath(fileURL);
    const qsizetype index = pendingIndex(path);
    if (index < 0)
        return false;
    if (containsCloudStorage(path)) {
        const std::optional<CloudResourceValues> values =
            CloudResourceValuesProvider::shared().resourceValues(fileURL);
        if (!values)
            return false;
        const bool complete = !values->m_isUbiquitous ||
                              values->m_downloadingStatus == CloudDownloadingStatus::current ||
                              (values->m_fileSize && *values->m_fileSize >= 1);
        if (!complete)
            return false;
    }
    pendingCloudPlaceholderURLs().removeAt(index);
    return true;
}

bool isCloudPlaceholderFile(const QUrl& fileURL) {
    if (resolvePendingCloudDownload(fileURL))
        return false;
    if (isPendingCloudPlaceholder(fileURL))
        return true;
    const std::optional<CloudResourceValues> values =
        CloudResourceValuesProvider::shared().resourceValues(fileURL);
    if (!values || !values->m_isUbiquitous || values->m_downloadingStatus == CloudDownloadingStatus::current)
        return false;
    return !values->m_fileSize || *values->m_fileSize < 1;
}

bool isCloudDownloadInProgress(const QUrl& fileURL) {
    const std::optional<CloudResourceValues> values =
        CloudResourceValuesProvider::shared().resourceValues(fileURL);
    return values && values->m_isUbiquitous && values->m_downloadingStatus != CloudDownloadingStatus::current;
}

bool PlaceholderDownloadCooldowns::isCoolingDown(const QString& path, double now) const {
    const auto found = m_dates.constFind(path);
    return found != m_dates.constEnd() && now - *found < kCooldown;
}

void PlaceholderDownloadCooldowns::record(const QString& path, double now) {
    m_dates.insert(path, now);
    m_dates.removeIf(
        [now](const QHash<QString, double>::iterator& entry) { return now - entry.value() >= kRetention; });
    if (m_dates.size() <= kMaximumEntries)
        return;
    std::vector<std::pair<QString, QDateTime>> dated;
    dated.reserve(size_t(m_dates.size()));
    for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it)
        dated.emplace_back(it.key(), QDateTime::fromMSecsSinceEpoch(qint64(it.value() * 1000.0)));
    std::stable_sort(dated.begin(), dated.end(), isDatedEarlier);
    const size_t surplus = dated.size() - size_t(kMaximumEntries);
    for (size_t i = 0; i < surplus; ++i)
        m_dates.remove(dated[i].first);
}

PlaceholderDownloadCooldowns& placeholderDownloadCooldowns() {
    static PlaceholderDownloadCooldowns table;
    return table;
}

} // namespace cloud

} // namespace kestrup
