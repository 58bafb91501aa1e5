// Duplicating shelf items: a copy of each chosen item's file beside it on
// disk, put on the shelf right after the item and in the same areas. Copies
// are created exclusively under a free name, so no file is ever replaced.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_orderings.h"
#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "platform/files/files.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace kestrup {

namespace {

// Enough for any real folder; a bound keeps a pathological one from spinning.
constexpr int maximumDuplicateCandidates = 10000;

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

bool fileExists(const QUrl& url) {
    const QString path = localPath(url);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Taken means anything at the path, a dangling symbolic link included.
bool isNameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "name Copy.ext", then "name Copy 2.ext", "name Copy 3.ext", ...: a folder's
// name is split like a file's, so "Photos.v2" gives "Photos Copy.v2".
QString duplicateCandidateName(const QString& name, int index) {
    return files::candidateName(name, index, files::NamePattern::copyPattern(), files::ItemKind::file);
}

// Copies `source` to the first free duplicate name, moving on to the next
// name when another process takes one first. Never replaces anything.
files::Result copyToDuplicateName(const QString& source) {
    const QFileInfo info(source);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    files::Result last;
    for (int index = 1; index <= maximumDuplicateCandidates; ++index) {
        const QString path = folder + QLatin1Char('/') + duplicateCandidateName(name, index);
        if (isNameTaken(path))
            continue;
        last = files::copyItem(source, path);
        if (last.ok || last.error != EEXIST)
            return last;
    }
    if (last.errorText.isEmpty())
        last.errorText = QStringLiteral("no free name for a copy of ") + name;
    return last;
}

// One record per shelf file, in the given order: each member key once, the
// record of its first view winning; `areas` none takes the item's own areas.
using DuplicateEntry = std::pair<QUrl, std::optional<QList<int>>>;
QList<DuplicateSelectionItem> duplicateSelectionRecords(FilesWindowController& controller,
                                                        const QList<DuplicateEntry>& entries) {
    QList<DuplicateSelectionItem> items;
    const QList<QUrl>& stored = controller.m_storedFiles;
    if (stored.isEmpty())
        return items;
    QSet<QString> seen;
    for (const auto& [url, areas] : entries) {
        if (url.isEmpty() || !stored.contains(url))
            continue;
        // Stacks cannot be duplicated, nor can notes.
        if (isNoteFile(url) || controller.isStackFile(url) || !fileExists(url))
            continue;
        const QString key = stackMemberKey(url);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const qsizetype index = stored.indexOf(url);
        const QList<int> chosen = areas ? *areas : controller.areaIndicesForFile(url);
        items.append(DuplicateSelectionItem{url, int(index < 0 ? stored.size() : index),
                                            normalizedFilesShelfAreaIndices(chosen, 0, true)});
    }
    return items;
}

} // namespace

std::optional<QUrl> FilesWindowController::duplicateDestinationURL(const QUrl& source) {
    const QFileInfo info(localPath(source));
    for (int index = 1; index <= maximumDuplicateCandidates; ++index) {
        const QString path =
            info.absolutePath() + QLatin1Char('/') + duplicateCandidateName(info.fileName(), index);
        if (!isNameTaken(path))
            return QUrl::fromLocalFile(path);
    }
    return std::nullopt;
}

QList<FilesWindowController::DuplicateSelectionItem>
FilesWindowController::duplicateSelectionItems(const QList<IconImageView*>& iconViews) {
    QList<DuplicateEntry> entries;
    for (const IconImageView* view : iconViews) {
        if (!view || view->m_associatedFileURL.isEmpty())
            continue;
        std::optional<QList<int>> areas;
        if (view->m_associatedFilesShelfAreaIndex)
            areas = QList<int>{*view->m_associatedFilesShelfAreaIndex};
        entries.append({view->m_associatedFileURL, areas});
    }
    return duplicateSelectionRecords(*this, entries);
}

QList<FilesWindowController::DuplicateSelectionItem>
FilesWindowController::duplicateSelectionItemsForURLs(const QList<QUrl>& urls,
                                                      const QHash<QString, QList<int>>& areaOverrides) {
    QList<DuplicateEntry> entries;
    for (const QUrl& url : urls) {
        const auto override = areaOverrides.constFind(stackMemberKey(url));
        entries.append(
            {url, override != areaOverrides.cend() ? std::optional<QList<int>>(*override) : std::nullopt});
    }
    return duplicateSelectionRecords(*this, entries);
}

void FilesWindowController::duplicateShelfItems(QList<DuplicateSelectionItem> items) {
    if (items.isEmpty()) {
        showTemporaryMessage(localized(QStringLiteral("Select at least one item to duplicate")), 1.25);
        return;
    }
    sortDuplicateItemsByInsertionIndex(items);

    QList<QUrl> copies;
    for (const DuplicateSelectionItem& item : std::as_const(items)) {
        const QString source = localPath(item.m_sourceURL);
        if (!fileExists(item.m_sourceURL)) {
            log(QStringLiteral("Duplicate skipped because source item no longer exists: ") + source);
            continue;
        }
        const files::Result copied = copyToDuplicateName(source);
        if (!copied) {
            log(QStringLiteral("Error: failed to duplicate item ") + QFileInfo(source).fileName() +
                    QStringLiteral(": ") + copied.errorText,
                LogMessageType::error);
            continue;
        }
        const QUrl destination = QUrl::fromLocalFile(copied.path);
        const qsizetype position =
            std::min<qsizetype>(std::max(item.m_insertionIndex + 1, 0), m_storedFiles.size());
        m_storedFiles.insert(position, destination);
        if (!isNoteFile(destination))
            m_fileShelfAreaAssignments.insert(filesShelfPathKey(destination), item.m_areaIndices);
        recordFileHistory(copied.path);
        copies.append(destination);
    }

    if (copies.isEmpty()) {
        showTemporaryMessage(localized(QStringLiteral("Could not duplicate the selected items")), 1.25);
        return;
    }
    m_lastStackUngroupUndoOperation.reset();
    for (const QUrl& copy : std::as_const(copies)) {
        m_pendingLastAddedFileBounceURLs.insert(copy);
        m_animatedLastAddedFileURLs.insert(copy);
    }
    if (!m_suspendFileLimitEnforcement) {
        QList<int> areas;
        for (const DuplicateSelectionItem& item : std::as_const(items))
            for (int area : item.m_areaIndices)
                if (!areas.contains(area))
                    areas.append(area);
        std::sort(areas.begin(), areas.end());
        enforceFilesShelfLimits(areas);
    }
    saveStoredFiles();
    m_selectedIcons.clear();
    services().clearSelectedIcons(*this);
    services().suppressIconPreviewsAfterClick(*this);
    updateIconSizes(nullptr, QStringLiteral("duplicateShelfItems"), true);
    services().checkKestrupHideMode(*this);
    if (copies.size() == 1)
        showTemporaryMessage(localized(QStringLiteral("Duplicated")), 1.25);
    else
        showTemporaryMessage(localized(QStringLiteral("Duplicated %d items"), int(copies.size())), 1.25);
}

void FilesWindowController::duplicateSelectedFilesFromMenu() {
    QList<IconImageView*> views;
    for (const QPointer<IconImageView>& icon : std::as_const(m_selectedIcons))
        if (icon)
            views.append(icon.data());
    duplicateShelfItems(duplicateSelectionItems(views));
}

} // namespace kestrup
