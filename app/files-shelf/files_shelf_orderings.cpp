#include "app/files-shelf/files_shelf_orderings.h"

#include "app/foundation/geometry.h"
#include "app/foundation/natural_order.h"
#include "app/preferences/preference_enums.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace kestrup {

namespace {

bool pagingSectionBefore(const FilesShelfPagingSectionCount& x, const FilesShelfPagingSectionCount& y) {
    if (x.second != y.second)
        return x.second > y.second;
    const bool xNotes = x.first.m_kind == FilesShelfPagingSection::Kind::notes;
    const bool yNotes = y.first.m_kind == FilesShelfPagingSection::Kind::notes;
    if (xNotes != yNotes)
        return xNotes;
    if (!xNotes)
        return x.first.m_areaIndex < y.first.m_areaIndex;
    return false;
}

QString lastComponent(const QUrl& url) {
    const QString path = standardizedURLPath(url);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QSet<QString> urlStrings(const QList<QUrl>& urls) {
    QSet<QString> strings;
    strings.reserve(urls.size());
    for (const QUrl& url : urls)
        strings.insert(urlStringKey(url));
    return strings;
}

} // namespace

void sortByPagingSectionPageCount(QList<FilesShelfPagingSectionCount>& sections) {
    std::stable_sort(sections.begin(), sections.end(), pagingSectionBefore);
}

std::optional<FilesShelfPagingSection> preferredPagingSection(QList<FilesShelfPagingSectionCount> sections,
                                                              bool multiplePagesOnly) {
    if (multiplePagesOnly)
        sections.removeIf([](const FilesShelfPagingSectionCount& entry) { return entry.second <= 1; });
    if (sections.isEmpty())
        return std::nullopt;
    sortByPagingSectionPageCount(sections);
    return sections.first().first;
}

void sortByResourceDateNewestFirst(QList<QUrl>& urls, ShelfFileDate which) {
    struct Dated {
        QUrl url;
        std::optional<QDateTime> date;
    };
    QList<Dated> dated;
    dated.reserve(urls.size());
    for (const QUrl& url : urls)
        dated.append({url, shelfFileDate(url, which)});
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& x, const Dated& y) {
        if (!y.date)
            return bool(x.date);
        return x.date && *x.date > *y.date;
    });
    for (qsizetype i = 0; i < dated.size(); ++i)
        urls[i] = dated.at(i).url;
}

int localizedStandardCompare(const QString& a, const QString& b) {
    return naturalCompare(a, b);
}

int localizedCaseInsensitiveCompare(const QString& a, const QString& b) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a, b);
}

void sortByLastPathComponent(QList<QUrl>& urls, const NameComparison& compare) {
    std::stable_sort(urls.begin(), urls.end(), [&compare](const QUrl& x, const QUrl& y) {
        return compare(lastComponent(x), lastComponent(y)) < 0;
    });
}

void sortFilesFoldersMenuEntries(QList<FilesWindowController::FilesFoldersMenuEntry>& entries) {
    using Entry = FilesWindowController::FilesFoldersMenuEntry;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.m_isNavigableFolder != y.m_isNavigableFolder)
            return x.m_isNavigableFolder;
        return naturalCompare(x.m_displayName, y.m_displayName) < 0;
    });
}

void sortRecentFilesByDate(QList<DatedURL>& files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const DatedURL& x, const DatedURL& y) { return x.second > y.second; });
}

void sortAutoTriggerConfigsBySourceName(
    QList<FilesWindowController::DropZoneAutoTriggerMonitorRuntimeConfig>& configs) {
    using Config = FilesWindowController::DropZoneAutoTriggerMonitorRuntimeConfig;
    std::stable_sort(configs.begin(), configs.end(), [](const Config& x, const Config& y) {
        return rawValue(x.m_source) < rawValue(y.m_source);
    });
}

void sortAreaMonitorConfigsByIndex(
    QList<FilesWindowController::FilesShelfAreaMonitorRuntimeConfig>& configs) {
    using Config = FilesWindowController::FilesShelfAreaMonitorRuntimeConfig;
    std::stable_sort(configs.begin(), configs.end(),
                     [](const Config& x, const Config& y) { return x.m_areaIndex < y.m_areaIndex; });
}

void sortAreaFramesByIndex(QList<IndexedAreaFrame>& frames) {
    std::stable_sort(frames.begin(), frames.end(),
                     [](const IndexedAreaFrame& x, const IndexedAreaFrame& y) { return x.first < y.first; });
}

std::optional<int> filesShelfAreaIndexAtPoint(const QMap<int, QRectF>& areaFrames, const QPointF& point) {
    // A map walks its keys in ascending order already.
    for (auto it = areaFrames.constBegin(); it != areaFrames.constEnd(); ++it) {
        if (rectContains(it.value(), point))
            return it.key();
    }
    return std::nullopt;
}

void sortDuplicateItemsByInsertionIndex(QList<DuplicateSelectionItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DuplicateSelectionItem& x, const DuplicateSelectionItem& y) {
                         return x.m_insertionIndex > y.m_insertionIndex;
                     });
}

QString urlStringKey(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

void pruneAddedDatesToStoredFiles(QHash<QString, double>& addedDates, const QList<QUrl>& storedFiles) {
    pruneToURLStrings(addedDates, urlStrings(storedFiles));
}

void pruneAutoTriggerSnapshotsToActiveSources(
    QMap<FilesShelfDropZoneConfig::AutoTriggerSource, QSet<QUrl>>& snapshots,
    const QList<FilesShelfDropZoneConfig::AutoTriggerSource>& activeSources) {
    snapshots.removeIf([&activeSources](const auto& entry) { return !activeSources.contains(entry.key()); });
}

void pruneAnimatedAddedURLsToStoredFiles(QSet<QUrl>& animated, const QList<QUrl>& storedFiles) {
    const QSet<QString> keep = urlStrings(storedFiles);
    animated.removeIf([&keep](const QUrl& url) { return !keep.contains(urlStringKey(url)); });
}

} // namespace kestrup
