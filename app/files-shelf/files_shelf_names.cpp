#include "app/files-shelf/files_shelf_names.h"

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/foundation/localized.h"
#include "app/foundation/string_format.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/files/hidden_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>

namespace kestrup {

namespace {

struct FolderDisplayNameCache {
    QMutex lock;
    // Sorted by path, so the pruning drops from the front.
    QMap<QString, QString> names;
};

FolderDisplayNameCache& displayNameCache() {
    static FolderDisplayNameCache cache;
    return cache;
}

void pruneLocked(QMap<QString, QString>& names) {
    while (names.size() > folderDisplayNameCacheLimit)
        names.erase(names.begin());
}

QString lastPathComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool isMountRoot(const QString& path) {
    if (path == QLatin1String("/"))
        return true;
    struct stat item {};
    struct stat parent {};
    if (::stat(QFile::encodeName(path).constData(), &item) != 0 || !S_ISDIR(item.st_mode))
        return false;
    const QString parentPath = QFileInfo(path).path();
    if (::stat(QFile::encodeName(parentPath).constData(), &parent) != 0)
        return false;
    return item.st_dev != parent.st_dev;
}

// The name a file manager shows: the volume's for a volume's root (which has
// no file name of its own), the file name otherwise.
QString fileManagerDisplayName(const QString& path) {
    if (isMountRoot(path)) {
        const QStorageInfo volume(path);
        const QString name = volume.name();
        if (volume.isValid() && !name.trimmed().isEmpty())
            return name;
        return path;
    }
    return lastPathComponent(path);
}

QDateTime dateOf(const struct statx_timestamp& stamp) {
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

std::optional<struct statx> statItem(const QUrl& url, unsigned int mask) {
    const QString path = standardizedURLPath(url);
    if (path.isEmpty())
        return std::nullopt;
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, mask, &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

QString standardizedURLPath(const QUrl& url) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(path);
}

QString folderDisplayName(const QUrl& url) {
    const QString key = standardizedURLPath(url);
    FolderDisplayNameCache& cache = displayNameCache();
    {
        QMutexLocker guard(&cache.lock);
        const auto found = cache.names.constFind(key);
        if (found != cache.names.constEnd())
            return *found;
    }
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    const bool excluded =
        isFolderNavigationExcludedPath(url, settingValues().folderNavigationExcludedRootPathsPref.get());
    QString name = excluded || key.isEmpty() ? QString() : fileManagerDisplayName(key);
    if (name.trimmed().isEmpty()) {
        const QString last = lastPathComponent(key);
        name = last.isEmpty() ? path : last;
    }
    QMutexLocker guard(&cache.lock);
    cache.names.insert(key, name);
    pruneLocked(cache.names);
    return name;
}

void pruneFolderDisplayNameCache() {
    FolderDisplayNameCache& cache = displayNameCache();
    QMutexLocker guard(&cache.lock);
    pruneLocked(cache.names);
}

QStringList folderDisplayNameCachedPaths() {
    FolderDisplayNameCache& cache = displayNameCache();
    QMutexLocker guard(&cache.lock);
    return cache.names.keys();
}

void clearFolderDisplayNameCache() {
    FolderDisplayNameCache& cache = displayNameCache();
    QMutexLocker guard(&cache.lock);
    cache.names.clear();
}

QString localizedShelfSectionTitle(const QString& title) {
    const QString trimmed = title.trimmed();
    for (const char* known : {"Files", "Folders", "Shelf"}) {
        if (trimmed == QLatin1String(known))
            return localized(trimmed);
    }
    static const QRegularExpression areaTitle(QStringLiteral("^Area\\s+(\\d+)$"));
    if (!areaTitle.match(trimmed).hasMatch())
        return trimmed;
    QString number = trimmed;
    number.remove(QStringLiteral("Area"));
    qsizetype start = 0;
    qsizetype end = number.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && isBlank(number.at(start)))
        ++start;
    while (end > start && isBlank(number.at(end - 1)))
        --end;
    // Other blanks (a line break) between the word and the number are left in
    // and make the number unreadable, as are numbers beyond 64 bits.
    qint64 value = 0;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return trimmed;
        const int digit = c.unicode() - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return trimmed;
        value = value * 10 + digit;
    }
    if (start == end)
        return trimmed;
    // The translated text's "%d" reads 32 bits; the number is read whole.
    static const QRegularExpression integerConversion(QStringLiteral("%(\\d+\\$)?d"));
    QString format = localized(QStringLiteral("Area %d"));
    format.replace(integerConversion, QStringLiteral("%\\1lld"));
    return formatPrintf(format, {value});
}

QString filesShelfAreaMenuTitle(std::optional<int> index) {
    const QStringList titles = filesShelfAreaTitles();
    if (index && *index >= 0 && *index < titles.size())
        return localizedShelfSectionTitle(titles.at(*index));
    return localized(QStringLiteral("Files"));
}

bool isSingleDistinctFile(const QList<QUrl>& urls) {
    QSet<QString> paths;
    for (const QUrl& url : urls)
        paths.insert(standardizedURLPath(url));
    return paths.size() == 1;
}

std::optional<ShelfFileFacts> shelfFileFacts(const QUrl& url) {
    const std::optional<struct statx> info =
        statItem(url, STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME);
    if (!info)
        return std::nullopt;
    const QString path = standardizedURLPath(url);
    const QFileInfo fileInfo(path);
    const QString name = fileInfo.fileName();
    ShelfFileFacts facts;
    facts.m_isDirectory = S_ISDIR(info->stx_mode);
    facts.m_isHidden = name.startsWith(QLatin1Char('.')) ||
                       (!name.isEmpty() && files::hiddenFileNames(fileInfo.path()).contains(name));
    facts.m_contentModificationDate = dateOf(info->stx_mtime);
    facts.m_creationDate =
        (info->stx_mask & STATX_BTIME) ? dateOf(info->stx_btime) : facts.m_contentModificationDate;
    facts.m_fileSize = qint64(info->stx_size);
    facts.m_allocatedSize = qint64(info->stx_blocks) * 512;
    facts.m_volumeIdentifier = (quint64(info->stx_dev_major) << 32) | info->stx_dev_minor;
    return facts;
}

std::optional<QDateTime> shelfFileDate(const QUrl& url, ShelfFileDate which) {
    const std::optional<struct statx> info = statItem(url, STATX_MTIME | STATX_BTIME);
    if (!info || !(info->stx_mask & STATX_MTIME))
        return std::nullopt;
    if (which == ShelfFileDate::creation && (info->stx_mask & STATX_BTIME))
        return dateOf(info->stx_btime);
    return dateOf(info->stx_mtime);
}

} // namespace kestrup
