#include "app/files-shelf/files_shelf_drop_services.h"

#include "app/files-shelf/files_shelf_drop_target.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "platform/input/drag_modifiers.h"

namespace kestrup {

bool FilesShelfDropServices::shouldAnimateDragZoomApply(FilesWindowController&, const QString&) {
    return false;
}
void FilesShelfDropServices::applyZoomWindowEffect(FilesWindowController&, bool, const QString&) {}
void FilesShelfDropServices::removeZoomWindowEffect(FilesWindowController&, const QString&, bool, bool) {}
void FilesShelfDropServices::showDropZones(FilesWindowController&, const std::optional<QList<QUrl>>&) {}
void FilesShelfDropServices::endDropPresentation(FilesWindowController&, bool) {}
void FilesShelfDropServices::restoreFilesShelfScreenAfterTemporaryMove(FilesWindowController&,
                                                                       const QString&) {}
void FilesShelfDropServices::setTemporarilyHiddenForNearShelfDrag(FilesWindowController&, bool,
                                                                  const QString&) {}
void FilesShelfDropServices::clearInternalFolderDropTarget(FilesWindowController&, bool) {}
void FilesShelfDropServices::beginInternalAreaDropTargetPresentation(FilesWindowController&,
                                                                     const QList<QUrl>&) {}
void FilesShelfDropServices::updateInternalDragHover(FilesWindowController&, const FilesShelfDragInfo&,
                                                     const QList<QUrl>&) {}
void FilesShelfDropServices::resetInternalReorderPreview(FilesWindowController&, bool) {}
std::optional<QList<QUrl>> FilesShelfDropServices::internalReorderDraggedURLs(const QMimeData*) {
    return std::nullopt;
}
bool FilesShelfDropServices::commitInternalReorderDrop(FilesWindowController&, const QPointF&,
                                                       const QList<QUrl>&, std::optional<int>) {
    return false;
}
std::optional<QUrl> FilesShelfDropServices::internalFolderDropDestination(FilesWindowController&,
                                                                          std::optional<qint64>,
                                                                          const FilesShelfDragInfo&) {
    return std::nullopt;
}
bool FilesShelfDropServices::performInternalFolderDrop(FilesWindowController&, const QList<QUrl>&,
                                                       const QUrl&) {
    return false;
}
bool FilesShelfDropServices::handleAppDrawerDragging(FilesWindowController&, const FilesShelfDragInfo&,
                                                     const QString&) {
    return false;
}
bool FilesShelfDropServices::isDragThatActivatedShelf(const QMimeData*) {
    return false;
}
void FilesShelfDropServices::syncCompletedGlobalDragState(FilesWindowController&, const QString&, bool) {}

bool FilesShelfDropServices::externalDragMovesFiles(const QList<QUrl>& urls) {
    if (urls.isEmpty() || areApplicationBundles(urls))
        return false;
    if (input::currentDragModifiers().m_command)
        return true;
    if (settingValues().MoveFilesOnDragInPref.get())
        return true;
    return settingValues().moveOriginalItemToShelfPref.get();
}

std::optional<FilesShelfDropZoneConfig>
FilesShelfDropServices::dropZoneConfigLinkedToArea(FilesWindowController& controller, int area,
                                                   bool override) {
    if (override || area < 0 || area > 2)
        return std::nullopt;
    const bool ai = controller.services().isAIWorkflowConfigured();
    const FilesShelfDropTargetSettings settings = FilesShelfDropTargetSettings::current(ai);
    if (area >= settings.m_areaMonitorConfigs.size())
        return std::nullopt;
    const std::optional<QString> id = settings.m_areaMonitorConfigs.at(area).m_linkedDropZoneID;
    if (!id || id->isEmpty())
        return std::nullopt;
    for (const FilesShelfDropZoneConfig& zone : settings.m_dropZones)
        if (zone.m_id == *id)
            return zone.m_isActive && zone.isComplete(ai) ? std::optional(zone) : std::nullopt;
    return std::nullopt;
}

FilesShelfDropZoneConfig
FilesShelfDropServices::effectiveDropZoneConfig(FilesWindowController&, qint64,
                                                const FilesShelfDropZoneConfig& config) {
    return config;
}
bool FilesShelfDropServices::executeDropZoneAction(FilesWindowController&, const FilesShelfDropZoneConfig&,
                                                   const QList<QUrl>&, std::optional<int>, bool) {
    return false;
}
bool FilesShelfDropServices::canReadFilePromises(const QMimeData*) {
    // No program on Linux hands over promised files through a drag.
    return false;
}
bool FilesShelfDropServices::materializePasteboard(FilesWindowController&, const QMimeData*,
                                                   std::function<void(const QList<QUrl>&)>) {
    return false;
}
void FilesShelfDropServices::downloadFileToShelf(FilesWindowController&, const QUrl&) {}
void FilesShelfDropServices::saveURLAsWebloc(FilesWindowController&, const QUrl&) {}
void FilesShelfDropServices::saveTextClip(FilesWindowController&, const QString&) {}
void FilesShelfDropServices::fetchAmazonProductImage(FilesWindowController&, const QString&) {}
void FilesShelfDropServices::fetchWebPageImage(FilesWindowController&, const QUrl&) {}

} // namespace kestrup
