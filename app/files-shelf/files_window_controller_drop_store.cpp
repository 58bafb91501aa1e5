// Putting dropped files on the Files shelf: each through the shelf's add
// operation, several grouped into one stack when automatic stacking is on,
// the stored files handed to the drop zone linked to the target area, the
// item limits applied after a grouping and the icons refreshed.

#include "app/files-shelf/files_shelf_drag_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/files/files.h"

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

bool automaticStackingOn() {
    return settingValues().allowFilesStackCreationPref.get() &&
           settingValues().enableAutoStackFilesPref.get();
}

// The shelf's entry for a dropped item that is already on it, by exact path.
std::optional<QUrl> storedEntryWithPath(const QList<QUrl>& storedFiles, const QUrl& dropped) {
    if (!dropped.isLocalFile())
        return std::nullopt;
    for (const QUrl& stored : storedFiles)
        if (stored.isLocalFile() && files::samePath(stored.toLocalFile(), dropped.toLocalFile()))
            return stored;
    return std::nullopt;
}

struct StoredDrop {
    QList<QUrl> m_stackList;
    QList<QUrl> m_zoneList;
};

// Adds each dropped item; collects the stored items that join a stack and
// those that go to the linked zone.
StoredDrop addDroppedItems(FilesWindowController& c, const QList<QUrl>& urls, int areaIndex,
                           const QString& tag, bool hasZone) {
    StoredDrop drop;
    for (const QUrl& url : urls) {
        c.log(u"Received file URL: "_s + url.toString());
        // Asked before the add, which may move the file away.
        const bool stackable = c.isStackableItem(url);
        const std::optional<QUrl> stored = c.addFileToShelf(url, tag, areaIndex);
        if (!stored) {
            // An item the add refused stands in the stack only when it is on
            // the shelf already, as its own entry.
            if (stackable)
                if (const std::optional<QUrl> entry = storedEntryWithPath(c.m_storedFiles, url))
                    drop.m_stackList.append(*entry);
            continue;
        }
        if (hasZone)
            drop.m_zoneList.append(*stored);
        if (stackable)
            drop.m_stackList.append(*stored);
    }
    return drop;
}

} // namespace

void FilesWindowController::refreshIconsAfterStore(const QString& source, bool forced) {
    const QPointer<FilesWindowController> weakSelf(this);
    deferPostAddRefresh(source, [weakSelf, source, forced] {
        if (weakSelf)
            weakSelf->updateIconSizes(nullptr, source, forced);
    });
}

QList<QUrl> FilesWindowController::storeDroppedFileURLs(const QList<QUrl>& urls, int areaIndex,
                                                        const QString& sourceTag, bool skipAutomaticStacking,
                                                        bool forceIconRefresh) {
    const QString addTag = u"dragOperation"_s;
    const bool stacking = !skipAutomaticStacking && automaticStackingOn();
    bool grouping = false;
    if (stacking) {
        const qsizetype stackable =
            std::count_if(urls.begin(), urls.end(), [this](const QUrl& url) { return isStackableItem(url); });
        if (stackable >= 2) {
            if (const std::optional<QUrl> existing = existingStackMatchingIncomingFiles(urls, addTag)) {
                reportDuplicateStack(*existing, sourceTag);
                return {};
            }
            grouping = true;
        }
    }
    const bool savedSuspension = m_suspendFileLimitEnforcement;
    if (grouping)
        m_suspendFileLimitEnforcement = true;
    const std::optional<FilesShelfDropZoneConfig> config =
        dropServices().dropZoneConfigLinkedToArea(*this, areaIndex, false);

    const StoredDrop drop = addDroppedItems(*this, urls, areaIndex, addTag, config.has_value());
    if (stacking && urlsExpandingStacks(drop.m_stackList).size() > 1)
        groupFilesIntoStack(drop.m_stackList.first(), drop.m_stackList.mid(1));
    if (config && !drop.m_zoneList.isEmpty() && config->matchesAllowedFileTypes(drop.m_zoneList))
        dropServices().executeDropZoneAction(*this, *config, drop.m_zoneList, areaIndex, true);
    if (grouping)
        enforceFilesShelfLimits(QList<int>{areaIndex});
    if (forceIconRefresh)
        log(u"FILES_DRAG_ZOOM_DEBUG | event:postStore.forceIconRefresh source:"_s + sourceTag);
    refreshIconsAfterStore(sourceTag, forceIconRefresh);
    m_suspendFileLimitEnforcement = savedSuspension;
    return drop.m_zoneList;
}

void FilesWindowController::commitTemporaryDropShelfFallback(const QList<QUrl>& urls, int areaIndex,
                                                             int changeCount) {
    const QString tag = u"temporaryDropShelfFallback"_s;
    const bool stacking = automaticStackingOn();
    FilesShelfDropServices& drops = dropServices();
    bool grouping = false;
    if (stacking) {
        const qsizetype stackable =
            std::count_if(urls.begin(), urls.end(), [this](const QUrl& url) { return isStackableItem(url); });
        if (stackable >= 2) {
            if (const std::optional<QUrl> existing = existingStackMatchingIncomingFiles(urls, tag)) {
                reportDuplicateStack(*existing, tag);
                m_lastTemporaryDropShelfFallbackCommitChangeCount = changeCount;
                m_lastTemporaryDropShelfDragHoverState.reset();
                revealModuleValues().m_isDragging = false;
                updateIconSizes(nullptr, u"temporaryDropShelfFallbackDuplicateStack"_s, true);
                return;
            }
            grouping = true;
        }
    }
    const bool savedSuspension = m_suspendFileLimitEnforcement;
    if (grouping)
        m_suspendFileLimitEnforcement = true;
    const std::optional<FilesShelfDropZoneConfig> config =
        drops.dropZoneConfigLinkedToArea(*this, areaIndex, false);
    const StoredDrop drop = addDroppedItems(*this, urls, areaIndex, tag, config.has_value());
    if (stacking && urlsExpandingStacks(drop.m_stackList).size() > 1)
        groupFilesIntoStack(drop.m_stackList.first(), drop.m_stackList.mid(1));
    if (config && !drop.m_zoneList.isEmpty() && config->matchesAllowedFileTypes(drop.m_zoneList))
        drops.executeDropZoneAction(*this, *config, drop.m_zoneList, areaIndex, true);
    if (grouping)
        enforceFilesShelfLimitsInArea(areaIndex);
    m_suspendFileLimitEnforcement = savedSuspension;
    // The closing steps of the fallback that committed the drop.
    m_lastTemporaryDropShelfFallbackCommitChangeCount = changeCount;
    m_lastTemporaryDropShelfDragHoverState.reset();
    revealModuleValues().m_isDragging = false;
    updateIconSizes(nullptr, tag, true);
    drops.removeZoomWindowEffect(*this, tag, false, true);
    drops.endDropPresentation(*this, true);
    drops.syncCompletedGlobalDragState(*this, tag, true);
    const QPointer<FilesWindowController> weakSelf(this);
    dispatch::runAfter(dropHideReevaluationDelay, [weakSelf, tag] {
        if (weakSelf)
            weakSelf->reevaluateHideModeAfterDrop(tag);
    });
}

} // namespace kestrup
