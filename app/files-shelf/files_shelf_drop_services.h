#pragma once

// What dropping onto the Files shelf asks of the parts of the shelf around it
// that take over the presentation and the special kinds of content: the drag
// zoom and drop targets, internal area and folder targets, drop zones and
// their actions, the drop shelves, global drag tracking, materialising
// content that is not a file, downloads and web-location files. Each call is
// a virtual whose default does nothing, answers "absent" or "not taken", so a
// drop of files works before those parts exist; their owners override them.
// `externalDragMovesFiles` and `dropZoneConfigLinkedToArea` answer by their
// rules already. Main thread.

#include "app/preferences/drop_zone_config.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QMimeData;

namespace kestrup {

class FilesWindowController;

// One destination callback's view of a drag: its data, the pointer in the
// shelf window's own space (origin at its bottom left, y up) and the
// operations its source offers.
struct FilesShelfDragInfo {
    const QMimeData* m_data = nullptr;
    QPointF m_location;
    Qt::DropActions m_sourceMask;
};

class FilesShelfDropServices {
public:
    virtual ~FilesShelfDropServices() = default;

    // --- the drag zoom and drop presentation ---
    virtual bool shouldAnimateDragZoomApply(FilesWindowController&, const QString& source);
    virtual void applyZoomWindowEffect(FilesWindowController&, bool animate, const QString& source);
    virtual void removeZoomWindowEffect(FilesWindowController&, const QString& source, bool animate,
                                        bool refresh);
    // `urls` none while a drag only promises files.
    virtual void showDropZones(FilesWindowController&, const std::optional<QList<QUrl>>& urls);
    virtual void endDropPresentation(FilesWindowController&, bool refresh);
    virtual void removeDragOutDropZones(FilesWindowController&) {}
    // Whether the pointer lies over the drop-zone container or the
    // full-shelf drop view.
    virtual bool isMouseOverDropTargets(FilesWindowController&) { return false; }
    virtual void restoreFilesShelfScreenAfterTemporaryMove(FilesWindowController&, const QString& source);
    virtual void setTemporarilyHiddenForNearShelfDrag(FilesWindowController&, bool hidden,
                                                      const QString& reason);

    // --- internal drags: area targets, stacks, folders ---
    virtual void setInternalStackDropTargetIcon(FilesWindowController&, std::nullptr_t) {}
    virtual void clearInternalFolderDropTarget(FilesWindowController&, bool dismissBrowser);
    virtual void beginInternalAreaDropTargetPresentation(FilesWindowController&, const QList<QUrl>& urls);
    virtual void endInternalAreaDropTargetPresentation(FilesWindowController&) {}
    virtual void updateInternalDragHover(FilesWindowController&, const FilesShelfDragInfo&,
                                         const QList<QUrl>& urls);
    virtual void resetInternalReorderPreview(FilesWindowController&, bool relayout);
    // The shelf URLs the internal reorder string carries; none without one.
    virtual std::optional<QList<QUrl>> internalReorderDraggedURLs(const QMimeData* data);
    virtual std::optional<QUrl> internalStackDropTargetURL(FilesWindowController&) { return std::nullopt; }
    virtual bool commitInternalReorderDrop(FilesWindowController&, const QPointF& contentPoint,
                                           const QList<QUrl>& items, std::optional<int> area);
    virtual std::optional<QUrl> internalFolderDropDestination(FilesWindowController&,
                                                              std::optional<qint64> zone,
                                                              const FilesShelfDragInfo&);
    virtual bool performInternalFolderDrop(FilesWindowController&, const QList<QUrl>& items,
                                           const QUrl& folder);

    // --- the App Drawer, drop shelves and global tracking ---
    virtual bool handleAppDrawerDragging(FilesWindowController&, const FilesShelfDragInfo&,
                                         const QString& source);
    virtual void traceAppDrawerDrop(FilesWindowController&, bool allApps) { Q_UNUSED(allApps); }
    // The drag is the one that opened a drop shelf.
    virtual bool isDragThatActivatedShelf(const QMimeData* data);
    virtual void syncCompletedGlobalDragState(FilesWindowController&, const QString& reason,
                                              bool scheduleReconcile);
    virtual void traceDropShelfDrag(FilesWindowController&, const QString& event) { Q_UNUSED(event); }

    // --- drop zones ---
    // Move rather than copy for an external drag of `urls`.
    virtual bool externalDragMovesFiles(const QList<QUrl>& urls);
    // The zone linked to file area `area` while it is active and complete.
    virtual std::optional<FilesShelfDropZoneConfig> dropZoneConfigLinkedToArea(FilesWindowController&,
                                                                               int area, bool override);
    virtual FilesShelfDropZoneConfig effectiveDropZoneConfig(FilesWindowController&, qint64 zone,
                                                             const FilesShelfDropZoneConfig& config);
    virtual bool executeDropZoneAction(FilesWindowController&, const FilesShelfDropZoneConfig& config,
                                       const QList<QUrl>& urls, std::optional<int> area, bool postDrop);

    // --- content that is not a file ---
    // False: a drag offers no file promise this program can receive.
    virtual bool canReadFilePromises(const QMimeData* data);
    // Starts turning the drag's content into files; true when `completion`
    // will be called later with them.
    virtual bool materializePasteboard(FilesWindowController&, const QMimeData* data,
                                       std::function<void(const QList<QUrl>&)> completion);
    virtual void downloadFileToShelf(FilesWindowController&, const QUrl& url);
    virtual void saveURLAsWebloc(FilesWindowController&, const QUrl& url);
    virtual void saveTextClip(FilesWindowController&, const QString& text);
    virtual void fetchAmazonProductImage(FilesWindowController&, const QString& url);
    virtual void fetchWebPageImage(FilesWindowController&, const QUrl& url);
};

} // namespace kestrup
