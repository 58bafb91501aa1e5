#pragma once

// The fixed orders and prunes of the Files shelf's lists: which paging
// section comes first, how files, folder entries and recent files line up in
// menus, in which order monitor configurations enter their signatures, which
// area a point belongs to, and which remembered entries outlive the shelf's
// items. Every sort is stable (what the rule does not order keeps its
// relative order) and works in place.

#include "app/files-shelf/files_shelf_names.h"
#include "app/files-shelf/files_window_controller.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

using FilesShelfPagingSection = FilesWindowController::FilesShelfPagingSection;
using FilesShelfPagingSectionCount = QPair<FilesShelfPagingSection, int>;

// --- orderings -----------------------------------------------------------------------

// The larger count first; on equal counts the notes before any area, and
// the lower area index between areas.
void sortByPagingSectionPageCount(QList<FilesShelfPagingSectionCount>& sections);
// The section paging acts on: the first of `sections` in that order, after
// dropping those of one page or less when `multiplePagesOnly`; none when
// nothing is left.
std::optional<FilesShelfPagingSection> preferredPagingSection(QList<FilesShelfPagingSectionCount> sections,
                                                              bool multiplePagesOnly);

// The later date first; a file whose date cannot be read counts as the
// distant past and goes last. Each file is asked once.
void sortByResourceDateNewestFirst(QList<QUrl>& urls, ShelfFileDate which);

// Negative, zero or positive as the first name sorts before, with or after
// the second.
using NameComparison = std::function<int(const QString&, const QString&)>;
// The file manager's order (numbers inside names by value), in the user's
// language.
int localizedStandardCompare(const QString& a, const QString& b);
// The user's language's order, letter case ignored.
int localizedCaseInsensitiveCompare(const QString& a, const QString& b);
// By the last path component, ascending under `compare`.
void sortByLastPathComponent(QList<QUrl>& urls, const NameComparison& compare);

// Navigable folders first, then by display name in the file manager's order.
void sortFilesFoldersMenuEntries(QList<FilesWindowController::FilesFoldersMenuEntry>& entries);

using DatedURL = QPair<QUrl, QDateTime>;
// The later date first.
void sortRecentFilesByDate(QList<DatedURL>& files);

// By the stored name of the trigger source, ascending as text.
void sortAutoTriggerConfigsBySourceName(
    QList<FilesWindowController::DropZoneAutoTriggerMonitorRuntimeConfig>& configs);
// By area index, ascending.
void sortAreaMonitorConfigsByIndex(QList<FilesWindowController::FilesShelfAreaMonitorRuntimeConfig>& configs);

using IndexedAreaFrame = QPair<int, QRectF>;
// By area index, ascending.
void sortAreaFramesByIndex(QList<IndexedAreaFrame>& frames);
// The area whose frame holds `point` (in the theme view's coordinates); the
// lower index where frames overlap; none when no frame holds it.
std::optional<int> filesShelfAreaIndexAtPoint(const QMap<int, QRectF>& areaFrames, const QPointF& point);

// One selected item to duplicate, where its copy goes and into which areas.
struct DuplicateSelectionItem {
    QUrl m_sourceURL;
    int m_insertionIndex = 0;
    QList<int> m_areaIndices;
    friend bool operator==(const DuplicateSelectionItem&, const DuplicateSelectionItem&) = default;
};
// The highest insertion index first, so earlier insertions do not shift
// later ones.
void sortDuplicateItemsByInsertionIndex(QList<DuplicateSelectionItem>& items);

// --- prunes ----------------------------------------------------------------------------

// The text a URL is remembered under in the shelf's maps.
QString urlStringKey(const QUrl& url);

// Keeps the added dates whose key is the URL string of a stored file.
void pruneAddedDatesToStoredFiles(QHash<QString, double>& addedDates, const QList<QUrl>& storedFiles);
// Keeps the entries of a map keyed by URL string whose key is in `keep`.
template <typename T> void pruneToURLStrings(QHash<QString, T>& map, const QSet<QString>& keep) {
    map.removeIf([&keep](const auto& entry) { return !keep.contains(entry.key()); });
}
// Keeps the snapshots of the trigger sources active now.
void pruneAutoTriggerSnapshotsToActiveSources(
    QMap<FilesShelfDropZoneConfig::AutoTriggerSource, QSet<QUrl>>& snapshots,
    const QList<FilesShelfDropZoneConfig::AutoTriggerSource>& activeSources);
// Keeps the animated URLs whose URL string is that of a stored file.
void pruneAnimatedAddedURLsToStoredFiles(QSet<QUrl>& animated, const QList<QUrl>& storedFiles);

} // namespace kestrup
