// The Files shelf as the destination of drags: which kind of drag arrives,
// which operation the shelf answers, what it remembers of an accepted hover
// and what it takes down when the drag leaves. The window's Qt drag events
// arrive here once converted to the shelf's bottom-left window space.

#include "app/files-shelf/files_shelf_drag_content.h"
#include "app/files-shelf/files_shelf_drag_descriptions.h"
#include "app/files-shelf/files_shelf_drag_flags.h"
#include "app/files-shelf/files_shelf_orderings.h"
#include "app/files-shelf/files_shelf_window_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/geometry.h"
#include "app/foundation/string_format.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/symbols/symbols.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

struct DragKind {
    bool m_screenshots = false;
    bool m_internalByType = false;
    bool m_internal = false;
};

// Routes one window's drag events to its controller.
class ShelfDropEventFilter : public QObject {
public:
    ShelfDropEventFilter(FilesWindowController& controller, QObject* parent)
        : QObject(parent), m_controller(&controller) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_controller || !widget || widget != m_controller->window())
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            const FilesShelfDragInfo info = infoFor(*widget, *move);
            const Qt::DropAction action = event->type() == QEvent::DragEnter
                                              ? m_controller->draggingEntered(info)
                                              : m_controller->draggingUpdated(info);
            if (action == Qt::IgnoreAction) {
                move->ignore();
            } else {
                move->setDropAction(action);
                move->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            m_controller->draggingExited(nullptr);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const Qt::DropAction answered = m_controller->m_lastAnsweredDropAction;
            if (m_controller->performDragOperation(infoFor(*widget, *drop), std::nullopt)) {
                drop->setDropAction(answered == Qt::IgnoreAction ? Qt::CopyAction : answered);
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    static FilesShelfDragInfo infoFor(const QWidget& window, const QDropEvent& event) {
        const QPointF position = event.position();
        return {event.mimeData(), QPointF(position.x(), window.height() - position.y()),
                event.possibleActions()};
    }

    QPointer<FilesWindowController> m_controller;
};

} // namespace

void FilesWindowController::installShelfDropHandling() {
    if (m_isShelfDropHandlingInstalled || !m_window)
        return;
    m_isShelfDropHandlingInstalled = true;
    m_window->installEventFilter(new ShelfDropEventFilter(*this, m_window));
}

void FilesWindowController::setDropIconSymbol(const QString& symbolName) {
    m_dropIconSymbolName = symbolName;
    auto* icon = qobject_cast<QLabel*>(m_dropIconView.data());
    if (!icon)
        return;
    // In the chrome tint at the empty-state alpha, as set-up draws it.
    const SettingValues& values = settingValues();
    QColor tint = shelfChromeTintColor();
    tint.setAlphaF(float(values.shelfChromeTintAlphaPercentPref.get() / 100.0 *
                         values.shelfEmptyStateAlphaMultiplierPercentPref.get() / 100.0));
    icon->setPixmap(
        QPixmap::fromImage(symbols::symbolImage(symbolName, QSize(40, 40), tint, icon->devicePixelRatioF())));
    icon->setAccessibleDescription(u"Drop icon"_s);
}

FilesWindowController::DropAreaAtPoint
FilesWindowController::filesShelfAreaIndexAtDropPoint(const QPointF& contentPoint) const {
    QPointF point = contentPoint;
    QWidget* content = contentView();
    QWidget* theme = activeThemeView();
    if (content && theme && theme != content && content->isAncestorOf(theme)) {
        const QPointF qtPoint(contentPoint.x(), content->height() - contentPoint.y());
        const QPointF inTheme = theme->mapFrom(content, qtPoint);
        point = QPointF(inTheme.x(), theme->height() - inTheme.y());
    }
    const FilesShelfDropTargetRules rules = dropTargetRules();
    if (const std::optional<int> area = filesShelfAreaIndexAtPoint(m_filesShelfAreaFrames, point))
        return {*area, !rules.isFilesShelfAreaDropTarget(*area)};
    const QList<int> targets = rules.filesShelfAreaDropTargetIndices();
    if (targets.isEmpty())
        return {0, true};
    return {targets.first(), false};
}

bool FilesWindowController::isDraggingLocationWithinShelf(const FilesShelfDragInfo& info) {
    if (!m_window)
        return false;
    const QString edge = resolveWidgetShelfEdge();
    const double frameWidth = m_window->width();
    const double frameHeight = m_window->height();
    const double width = m_originalWindowWidth.value_or(frameWidth);
    const double height = m_originalWindowHeight.value_or(frameHeight);
    const double x = info.m_location.x();
    const double y = info.m_location.y();
    if (edge == "Left"_L1 || edge == "Right"_L1)
        return x >= 0 && x <= width && y >= 0 && y <= frameHeight;
    return x >= 0 && x <= frameWidth && y >= 0 && y <= height;
}

namespace {

// The pointer within `slop` points of the visible folder browser.
bool isPointerNearFolderBrowser(const FilesWindowController& controller, double slop) {
    QWidget* browser = controller.m_dropZoneFolderBrowserWindow;
    if (!browser || !browser->isVisible())
        return false;
    const QPointF pointer = controller.m_dropPointerLocationProvider
                                ? controller.m_dropPointerLocationProvider()
                                : Screens::shared().fromQt(QPointF(QCursor::pos()));
    const QRectF frame = Screens::shared().fromQt(QRectF(browser->frameGeometry()));
    return rectContains(frame.adjusted(-slop, -slop, slop, slop), pointer);
}

DragKind classifyDrag(const FilesWindowController& controller, const QMimeData* data) {
    DragKind kind;
    kind.m_screenshots = isScreenshotsShelfDrag(data);
    kind.m_internalByType = !kind.m_screenshots && hasInternalReorderString(data);
    kind.m_internal = kind.m_internalByType || !controller.m_activeDragSourceShelfURLs.isEmpty();
    return kind;
}

} // namespace

void FilesWindowController::rememberAcceptedExternalHover(const FilesShelfDragInfo& info,
                                                          Qt::DropAction operation, const QString& reason) {
    const int changeCount = dragPasteboardChangeCount();
    const std::optional<QString> signature = dragPasteboardSignature(info.m_data);
    if (!m_activeExternalFilesShelfDragChangeCount ||
        *m_activeExternalFilesShelfDragChangeCount != changeCount ||
        signature != m_activeExternalFilesShelfDragSignature || operation == Qt::IgnoreAction)
        return;
    if (!m_window || !contentView())
        return;
    const DropAreaAtPoint area = filesShelfAreaIndexAtDropPoint(info.m_location);
    if (area.m_noDrop) {
        m_lastExternalFilesShelfAcceptedHoverState.reset();
        traceExternalDragLifecycle(u"acceptedHover.skip"_s, info.m_data, &info, operation, std::nullopt,
                                   reason + u" reservedClipboardMonitorArea"_s, false);
        return;
    }
    m_lastExternalFilesShelfAcceptedHoverState = ExternalFilesShelfAcceptedHoverState{
        changeCount, signature, info.m_location, area.m_area, Qt::DropActions(operation), dispatch::uptime()};
    traceExternalDragLifecycle(u"acceptedHover.remember"_s, info.m_data, &info, operation, std::nullopt,
                               reason + u" targetArea:"_s + QString::number(area.m_area), false);
}

void FilesWindowController::rememberTemporaryDropShelfDragHover(const FilesShelfDragInfo& info,
                                                                bool remember) {
    if (!remember || !isDraggingLocationWithinShelf(info) || !contentView())
        return;
    m_lastTemporaryDropShelfDragHoverState =
        TemporaryDropShelfDragHoverState{dragPasteboardChangeCount(), info.m_location, dispatch::uptime()};
}

bool FilesWindowController::hasReadableGlobalDragPayload(const QMimeData* data,
                                                         const QStringList& trackedTypes) {
    const bool ignorePlainText = settingValues().ignorePlainTextDropsPref.get();
    FilesShelfDropServices& drops = dropServices();
    if (kestrup::hasReadableGlobalDragPayload(data, trackedTypes, ignorePlainText,
                                              drops.canReadFilePromises(data)))
        return true;
    const QStringList formats = data ? data->formats() : QStringList();
    if (debugModeEnabled.load() && (formats.contains(dragFormatForType(u"public.file-url"_s)) ||
                                    formats.contains(dragFormatForType(u"NSFilenamesPboardType"_s))))
        log(u"FILES_DRAG_LIFECYCLE_DEBUG | event:globalDragStart.ignored "
            u"reason:advertisedFileURLWithoutReadablePayload "_s +
            dragPasteboardTraceDescription(data, dragPasteboardChangeCount()));
    return false;
}

void FilesWindowController::traceFilesShelfDropAcceptance(const QString& event,
                                                          const FilesShelfDragInfo* info,
                                                          std::optional<Qt::DropAction> operation,
                                                          std::optional<bool> result, const QString& reason,
                                                          std::optional<qint64> zoneIndex,
                                                          const QList<QUrl>& urls) {
    if (!debugModeEnabled.load())
        return;
    const double now = dispatch::uptime();
    if (event == "draggingUpdated"_L1) {
        if (now - m_lastFilesShelfDropAcceptanceDebugAt < externalDragLifecycleUpdateThrottle)
            return;
        m_lastFilesShelfDropAcceptanceDebugAt = now;
    }
    const QString mode = m_lastRenderedFilesShelfContentMode;
    QString point = u"nil"_s;
    QString hit = u"nil"_s;
    QString area = u"nil"_s;
    if (info && contentView()) {
        QWidget* view = contentView();
        point = u"("_s + QString::number(qint64(info->m_location.x())) + u","_s +
                QString::number(qint64(info->m_location.y())) + u")"_s;
        QWidget* under =
            view->childAt(QPoint(int(info->m_location.x()), int(view->height() - info->m_location.y())));
        hit = QString::fromLatin1((under ? under : view)->metaObject()->className());
        area = QString::number(filesShelfAreaIndexAtDropPoint(info->m_location).m_area);
    }
    const QSizeF size = m_window ? QSizeF(m_window->size()) : QSizeF();
    const FilesShelfWindowFlags& windowFlags = filesShelfWindowFlags();
    QString line = u"FILES_SHELF_DROP_ACCEPT_DEBUG | event:"_s + event + u" result:"_s +
                   (result ? boolText(*result) : u"nil"_s) + u" reason:"_s + reason + u" op:"_s +
                   dragOperationDescription(operation ? std::optional<quint64>(dragOperationMask(*operation))
                                                      : std::nullopt) +
                   u" sourceMask:"_s +
                   (info ? dragOperationDescription(dragOperationMask(info->m_sourceMask)) : u"nil"_s) +
                   u" mode:"_s + (mode == "mediaControls"_L1 || mode == "systemInfo"_L1 ? mode : u"files"_s) +
                   u" modeBeforeDrag:"_s + m_filesShelfContentModeBeforeDragZoom.value_or(u"nil"_s) +
                   u" zoomed:"_s + boolText(windowFlags.m_isFilesWindowZoomed) + u" draggingDetected:"_s +
                   boolText(revealModuleValues().m_isDragging) + u" appDrawer:"_s +
                   boolText(m_isAppDrawerDropPresentationActive) + u" segmented:"_s +
                   boolText(hasMultipleFilesShelfDropTargets()) + u" fullDrop:"_s +
                   boolText(!m_fullShelfDropView.isNull()) + u" withinShelf:"_s +
                   boolText(info && isDraggingLocationWithinShelf(*info)) + u" point:"_s + point +
                   u" hit:"_s + hit + u" area:"_s + area + u" zone:"_s +
                   (zoneIndex ? QString::number(*zoneIndex) : u"nil"_s) + u" originalSize:"_s +
                   QString::number(qint64(m_originalWindowWidth.value_or(size.width()))) + u"x"_s +
                   QString::number(qint64(m_originalWindowHeight.value_or(size.height()))) + u" window:"_s +
                   (m_window ? standardRectDescription(shelfWindowFrame()) : u"nil"_s);
    if (!urls.isEmpty()) {
        QStringList paths;
        for (const QUrl& url : urls)
            paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
        line += u" urls:"_s + paths.join(u" | "_s);
    }
    log(line + u" "_s +
        dragPasteboardTraceDescription(info ? info->m_data : nullptr, dragPasteboardChangeCount()));
}

namespace {

// An external drag over the shelf: whatever an internal drag marked goes.
void clearInternalDropTargets(FilesWindowController& c) {
    FilesShelfDropServices& drops = c.dropServices();
    drops.setInternalStackDropTargetIcon(c, nullptr);
    drops.clearInternalFolderDropTarget(c, true);
    drops.endInternalAreaDropTargetPresentation(c);
    drops.resetInternalReorderPreview(c, true);
}

// The answer to an internal drag, in both callbacks.
Qt::DropAction answerInternalDrag(FilesWindowController& c, const FilesShelfDragInfo& info,
                                  const QString& event) {
    FilesShelfDropServices& drops = c.dropServices();
    if (c.isDraggingLocationWithinShelf(info)) {
        const std::optional<QList<QUrl>> dragged = hasInternalReorderString(info.m_data)
                                                       ? drops.internalReorderDraggedURLs(info.m_data)
                                                       : std::nullopt;
        if (c.hasMultipleFilesShelfAreas()) {
            if (dragged) {
                drops.beginInternalAreaDropTargetPresentation(c, *dragged);
                drops.updateInternalDragHover(c, info, *dragged);
            } else if (!c.m_activeDragSourceShelfURLs.isEmpty()) {
                drops.beginInternalAreaDropTargetPresentation(c, c.m_activeDragSourceShelfURLs);
                drops.updateInternalDragHover(c, info, c.m_activeDragSourceShelfURLs);
            } else {
                drops.beginInternalAreaDropTargetPresentation(c, {});
                c.m_internalReorderPreviewFiles.reset();
                c.m_internalReorderPreviewDraggedURLs.clear();
                drops.setInternalStackDropTargetIcon(c, nullptr);
                drops.clearInternalFolderDropTarget(c, true);
            }
        } else if (dragged) {
            drops.updateInternalDragHover(c, info, *dragged);
        } else {
            drops.setInternalStackDropTargetIcon(c, nullptr);
            drops.clearInternalFolderDropTarget(c, true);
        }
        c.traceFilesShelfDropAcceptance(event, &info, Qt::MoveAction, std::nullopt, u"internal"_s,
                                        std::nullopt);
        return Qt::MoveAction;
    }
    drops.endInternalAreaDropTargetPresentation(c);
    drops.resetInternalReorderPreview(c, true);
    drops.setInternalStackDropTargetIcon(c, nullptr);
    if (!isPointerNearFolderBrowser(c, 8))
        drops.clearInternalFolderDropTarget(c, true);
    c.traceFilesShelfDropAcceptance(event, &info, Qt::IgnoreAction, std::nullopt, u"internalOutOfBounds"_s,
                                    std::nullopt);
    return Qt::IgnoreAction;
}

} // namespace

Qt::DropAction FilesWindowController::draggingEntered(const FilesShelfDragInfo& info) {
    const QString event = u"draggingEntered"_s;
    FilesShelfDropServices& drops = dropServices();
    reconcileExistingIconURLs();
    const DragKind kind = classifyDrag(*this, info.m_data);
    if (kind.m_internal && !kind.m_internalByType)
        filesShelfDragFlags().m_isShelfOriginDrag = false;
    if (kind.m_screenshots) {
        drops.removeDragOutDropZones(*this);
        revealModuleValues().m_isDragging = true;
    }
    if (kind.m_internal) {
        if (kind.m_screenshots)
            drops.removeDragOutDropZones(*this);
        return m_lastAnsweredDropAction = answerInternalDrag(*this, info, event);
    }
    clearInternalDropTargets(*this);

    if (!pasteboardHasAcceptableContent(info.m_data, settingValues().ignorePlainTextDropsPref.get(),
                                        drops.canReadFilePromises(info.m_data))) {
        traceExternalDragLifecycle(u"draggingEntered.reject"_s, info.m_data, &info, Qt::IgnoreAction,
                                   std::nullopt, u"unsupportedExternalPasteboard"_s, false);
        traceFilesShelfDropAcceptance(event, &info, Qt::IgnoreAction, std::nullopt,
                                      u"unsupportedExternalPasteboard"_s, std::nullopt);
        return m_lastAnsweredDropAction = Qt::IgnoreAction;
    }
    setDropIconSymbol(u"tray.and.arrow.down.fill"_s);

    bool dropShelfOrigin = false;
    if (drops.isDragThatActivatedShelf(info.m_data)) {
        if (matchesActiveExternalDragSession(info.m_data)) {
            log(u"FILES_DRAG_SESSION_DEBUG | event:overrideTemporaryDropShelfOrigin source:draggingEntered change:"_s +
                QString::number(dragPasteboardChangeCount()));
            traceExternalDragLifecycle(u"temporaryDropShelf.override"_s, info.m_data, &info, std::nullopt,
                                       std::nullopt, event, false);
        } else {
            rememberTemporaryDropShelfDragHover(info, true);
            dropShelfOrigin = true;
        }
    }
    bool appDrawer = false;
    if (!dropShelfOrigin) {
        appDrawer = drops.handleAppDrawerDragging(*this, info, event);
        if (!beginOrRefreshExternalDragSession(info, event))
            traceExternalDragLifecycle(u"draggingEntered.continueAfterReleasedCallback"_s, info.m_data, &info,
                                       std::nullopt, std::nullopt, u"allowAppKitToFinishDrag"_s, false);
        drops.applyZoomWindowEffect(*this, drops.shouldAnimateDragZoomApply(*this, event), event);
    }
    if (info.m_data)
        for (const QString& type : info.m_data->formats())
            log(u"Available drag type: "_s + type);
    if (appDrawer)
        drops.handleAppDrawerDragging(*this, info, u"draggingEntered.postZoom"_s);

    if (dropShelfOrigin) {
        traceExternalDragLifecycle(u"draggingEntered.return"_s, info.m_data, &info, Qt::CopyAction,
                                   std::nullopt, u"temporaryDropShelfOrigin"_s, false);
        traceFilesShelfDropAcceptance(event, &info, Qt::CopyAction, std::nullopt,
                                      u"temporaryDropShelfOrigin"_s, std::nullopt);
        return m_lastAnsweredDropAction = Qt::CopyAction;
    }
    const bool move = drops.externalDragMovesFiles(fileURLsFromPasteboard(info.m_data));
    const Qt::DropAction operation = move ? Qt::MoveAction : Qt::CopyAction;
    const QString reason = move ? u"externalMoveIntent"_s : u"externalCopyIntent"_s;
    rememberAcceptedExternalHover(info, operation, u"draggingEntered."_s + reason);
    traceExternalDragLifecycle(u"draggingEntered.return"_s, info.m_data, &info, operation, std::nullopt,
                               reason, false);
    traceFilesShelfDropAcceptance(event, &info, operation, std::nullopt, reason, std::nullopt);
    return m_lastAnsweredDropAction = operation;
}

Qt::DropAction FilesWindowController::draggingUpdated(const FilesShelfDragInfo& info) {
    const QString event = u"draggingUpdated"_s;
    FilesShelfDropServices& drops = dropServices();
    const DragKind kind = classifyDrag(*this, info.m_data);
    if (kind.m_internal && !kind.m_internalByType)
        filesShelfDragFlags().m_isShelfOriginDrag = false;
    if (kind.m_screenshots)
        revealModuleValues().m_isDragging = true;
    if (kind.m_internal) {
        if (kind.m_screenshots)
            drops.removeDragOutDropZones(*this);
        return m_lastAnsweredDropAction = answerInternalDrag(*this, info, event);
    }
    clearInternalDropTargets(*this);

    const bool promises = drops.canReadFilePromises(info.m_data);
    if (!pasteboardHasAcceptableContent(info.m_data, settingValues().ignorePlainTextDropsPref.get(),
                                        promises)) {
        traceExternalDragLifecycle(u"draggingUpdated.reject"_s, info.m_data, &info, Qt::IgnoreAction,
                                   std::nullopt, u"unsupportedExternalPasteboard"_s, false);
        traceFilesShelfDropAcceptance(event, &info, Qt::IgnoreAction, std::nullopt,
                                      u"unsupportedExternalPasteboard"_s, std::nullopt);
        return m_lastAnsweredDropAction = Qt::IgnoreAction;
    }
    if (drops.isDragThatActivatedShelf(info.m_data)) {
        if (matchesActiveExternalDragSession(info.m_data)) {
            log(u"FILES_DRAG_SESSION_DEBUG | event:overrideTemporaryDropShelfOrigin source:draggingUpdated change:"_s +
                QString::number(dragPasteboardChangeCount()));
            traceExternalDragLifecycle(u"temporaryDropShelf.override"_s, info.m_data, &info, std::nullopt,
                                       std::nullopt, event, false);
        } else {
            rememberTemporaryDropShelfDragHover(info, true);
            traceExternalDragLifecycle(u"draggingUpdated.return"_s, info.m_data, &info, Qt::CopyAction,
                                       std::nullopt, u"temporaryDropShelfOrigin"_s, false);
            traceFilesShelfDropAcceptance(event, &info, Qt::CopyAction, std::nullopt,
                                          u"temporaryDropShelfOrigin"_s, std::nullopt);
            return m_lastAnsweredDropAction = Qt::CopyAction;
        }
    }
    if (!beginOrRefreshExternalDragSession(info, event))
        traceExternalDragLifecycle(u"draggingUpdated.continueAfterReleasedCallback"_s, info.m_data, &info,
                                   std::nullopt, std::nullopt, u"allowAppKitToFinishDrag"_s, false);
    const QList<QUrl> urls = fileURLsFromPasteboard(info.m_data);
    const bool move = drops.externalDragMovesFiles(urls);
    const Qt::DropAction operation = move ? Qt::MoveAction : Qt::CopyAction;
    if (drops.handleAppDrawerDragging(*this, info, event)) {
        traceFilesShelfDropAcceptance(event, &info, operation, std::nullopt, u"appDrawer"_s, std::nullopt);
        return m_lastAnsweredDropAction = operation;
    }
    if (hasMultipleFilesShelfDropTargets()) {
        if (urls.isEmpty() && promises) {
            log(u"DROP_SHELF_DEBUG | Files Shelf showing drop targets for promised file drag before URLs are "
                u"materialized"_s);
            drops.showDropZones(*this, std::nullopt);
        } else {
            drops.showDropZones(*this, urls);
        }
    }
    const QString reason = move ? u"externalMoveIntent"_s : u"externalCopyIntent"_s;
    rememberAcceptedExternalHover(info, operation, u"draggingUpdated."_s + reason);
    traceExternalDragLifecycle(u"draggingUpdated.return"_s, info.m_data, &info, operation, std::nullopt,
                               reason, false);
    traceFilesShelfDropAcceptance(event, &info, operation, std::nullopt, reason, std::nullopt);
    return m_lastAnsweredDropAction = operation;
}

void FilesWindowController::draggingExited(const FilesShelfDragInfo* info) {
    const QMimeData* data = info ? info->m_data : nullptr;
    traceExternalDragLifecycle(u"draggingExited.received"_s, data, info, std::nullopt, std::nullopt,
                               u"entry"_s, false);
    const bool external = !info || isScreenshotsShelfDrag(data) || !hasInternalReorderString(data);
    if (!external || !m_activeDragSourceShelfURLs.isEmpty())
        return;
    if (m_isInternalAreaDropTargetPresentationActive)
        return;
    FilesShelfDropServices& drops = dropServices();
    drops.setInternalStackDropTargetIcon(*this, nullptr);
    drops.endInternalAreaDropTargetPresentation(*this);
    drops.resetInternalReorderPreview(*this, true);
    setDropIconSymbol(u"tray.and.arrow.down"_s);
    if (isPointerNearFolderBrowser(*this, 8) || drops.isMouseOverDropTargets(*this))
        return;

    FilesShelfDragFlags& flags = filesShelfDragFlags();
    bool& dragging = revealModuleValues().m_isDragging;
    if (services().pressedMouseButtons().testFlag(Qt::LeftButton)) {
        if (isActiveExternalDragSession(data)) {
            dragging = true;
            const double now = dispatch::uptime();
            if (now - m_lastExternalFilesShelfDragSessionDebugAt > externalDragSessionDebugThrottle) {
                m_lastExternalFilesShelfDragSessionDebugAt = now;
                log(u"FILES_DRAG_SESSION_DEBUG | event:holdExitBounce source:draggingExited change:"_s +
                    (m_activeExternalFilesShelfDragChangeCount
                         ? QString::number(*m_activeExternalFilesShelfDragChangeCount)
                         : u"nil"_s) +
                    u" zoomed:"_s + boolText(filesShelfWindowFlags().m_isFilesWindowZoomed));
            }
            traceExternalDragLifecycle(u"draggingExited.hold"_s, data, info, std::nullopt, std::nullopt,
                                       u"leftMouseStillDown"_s, false);
            return;
        }
        if (dragging) {
            drops.endDropPresentation(*this, true);
            return;
        }
        traceExternalDragLifecycle(u"draggingExited.cleanup"_s, data, info, std::nullopt, std::nullopt,
                                   u"draggingNotDetected"_s, false);
        drops.removeZoomWindowEffect(*this, u"draggingExited"_s, false, true);
        drops.endDropPresentation(*this, true);
        if (flags.m_leftMouseState == "up"_L1)
            flags.m_isShelfOriginDrag = false;
        m_initialDragPoint.reset();
        return;
    }
    const QString tag = u"draggingExitedMouseReleased"_s;
    traceExternalDragLifecycle(u"draggingExited.cleanup"_s, data, info, std::nullopt, std::nullopt,
                               u"leftMouseReleased"_s, false);
    dragging = false;
    flags.m_isShelfOriginDrag = false;
    drops.removeZoomWindowEffect(*this, tag, false, true);
    drops.endDropPresentation(*this, true);
    restoreFilesShelfContentModeAfterCancelledDragZoom(tag);
    drops.restoreFilesShelfScreenAfterTemporaryMove(*this, tag);
    drops.syncCompletedGlobalDragState(*this, tag, true);
    m_initialDragPoint.reset();
}

} // namespace kestrup
