#include "app/files-shelf/files_window_controller.h"

namespace kestrup {

FilesShelfDropTargetRules FilesWindowController::dropTargetRules() const {
    return FilesShelfDropTargetRules(
        FilesShelfDropTargetSettings::current(m_services->isAIWorkflowConfigured()));
}

QList<FilesShelfDropZoneEntry>
FilesWindowController::filesShelfDropZoneEntries(const std::optional<QList<QUrl>>& urls) const {
    return dropTargetRules().filesShelfDropZoneEntries(urls);
}

bool FilesWindowController::hasShelfDropZone() const {
    return dropTargetRules().hasShelfDropZone();
}

bool FilesWindowController::hasMultipleFilesShelfAreas() const {
    return dropTargetRules().hasMultipleFilesShelfAreas();
}

bool FilesWindowController::hasMultipleFilesShelfDropTargets() const {
    return dropTargetRules().hasMultipleFilesShelfDropTargets();
}

bool FilesWindowController::isFilesShelfAreaDropTarget(qint64 areaIndex) const {
    return dropTargetRules().isFilesShelfAreaDropTarget(areaIndex);
}

QList<int> FilesWindowController::filesShelfAreaDropTargetIndices(const QSet<int>& excluded) const {
    return dropTargetRules().filesShelfAreaDropTargetIndices(excluded);
}

std::optional<int>
FilesWindowController::validatedFilesShelfAreaIndex(std::optional<FilesShelfDropTargetIndex> index) const {
    return dropTargetRules().validatedFilesShelfAreaIndex(index);
}

QStringList FilesWindowController::filesShelfBuiltInDropTargets() const {
    return dropTargetRules().filesShelfBuiltInDropTargets();
}

int FilesWindowController::dropTargetTileCount(const std::optional<QList<QUrl>>& urls) const {
    return dropTargetRules().dropTargetTileCount(urls);
}

std::optional<DropTargetGridLayout>
FilesWindowController::dropTargetGridLayout(const std::optional<QList<QUrl>>& urls) const {
    return dropTargetRules().dropTargetGridLayout(urls);
}

double FilesWindowController::dropTargetStripWidth(const std::optional<QList<QUrl>>& urls) const {
    return dropTargetRules().dropTargetStripWidth(urls);
}

double FilesWindowController::compactDropTargetStripWidth(const std::optional<QList<QUrl>>& urls) const {
    return dropTargetRules().compactDropTargetStripWidth(urls);
}

} // namespace kestrup
