// Smallest working forms of the area queries the clearing commands use,
// until the full area operations take their place.

#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"

namespace kestrup {

QList<QUrl> FilesWindowController::storedFilesOfArea(int areaIndex) const {
    QList<QUrl> urls;
    for (const QUrl& url : m_storedFiles) {
        if (isNoteFile(url))
            continue;
        QList<int> areas = const_cast<FilesWindowController*>(this)->areaIndicesForFile(url);
        if (areas.isEmpty())
            areas = {0};
        if (areas.contains(areaIndex))
            urls.append(url);
    }
    return urls;
}

bool FilesWindowController::removeAllItemsFromArea(int areaIndex, const QString& caller, bool confirm) {
    Q_UNUSED(confirm);
    const QList<QUrl> items = storedFilesOfArea(areaIndex);
    if (items.isEmpty())
        return false;
    services().removeExpandedWindow(*this, caller);
    m_lastDeletedFiles.clear();
    for (const QUrl& url : items)
        removeFile(url, areaIndex, caller, true);
    emptySelection();
    if (m_multiSelectionActionsPopover)
        m_multiSelectionActionsPopover->close();
    return true;
}

} // namespace kestrup
