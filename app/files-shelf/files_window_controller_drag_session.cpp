// The one external drag session of the Files shelf: which drag the
// destination callbacks belong to, which late callbacks are stale, and the
// numbered lifecycle trace every drag step writes.

#include "app/files-shelf/files_shelf_drag_content.h"
#include "app/files-shelf/files_shelf_drag_descriptions.h"
#include "app/files-shelf/files_shelf_drag_flags.h"
#include "app/files-shelf/files_shelf_window_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/string_format.h"
#include "app/reveal/reveal_values.h"
#include "platform/input/drag_pasteboard.h"

#include <QFileInfo>
#include <QMimeData>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

QString numberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString pointText(const QPointF& point) {
    return u"{"_s + numberText(point.x()) + u", "_s + numberText(point.y()) + u"}"_s;
}

std::optional<quint64> operationMask(std::optional<Qt::DropAction> operation) {
    if (!operation)
        return std::nullopt;
    return dragOperationMask(Qt::DropActions(*operation));
}

QString pressedButtonsText(Qt::MouseButtons buttons) {
    return QString::number(quint64(buttons.toInt()) & 0x7);
}

} // namespace

FilesShelfDropServices& FilesWindowController::dropServices() {
    if (!m_dropServices)
        m_dropServices = std::make_shared<FilesShelfDropServices>();
    return *m_dropServices;
}

void FilesWindowController::setDropServices(std::shared_ptr<FilesShelfDropServices> services) {
    m_dropServices = std::move(services);
}

int FilesWindowController::dragPasteboardChangeCount() {
    return int(input::DragPasteboard::shared().changeCount());
}

bool FilesWindowController::matchesActiveExternalDragSession(const QMimeData* data) {
    if (!m_activeExternalFilesShelfDragChangeCount)
        return false;
    return dragPasteboardChangeCount() == *m_activeExternalFilesShelfDragChangeCount &&
           dragPasteboardSignature(data) == m_activeExternalFilesShelfDragSignature;
}

bool FilesWindowController::isActiveExternalDragSession(const QMimeData* data) {
    if (!m_activeExternalFilesShelfDragChangeCount)
        return false;
    return !data || matchesActiveExternalDragSession(data);
}

bool FilesWindowController::beginOrRefreshExternalDragSession(const FilesShelfDragInfo& info,
                                                              const QString& source) {
    const std::optional<QString> signature = dragPasteboardSignature(info.m_data);
    const int changeCount = dragPasteboardChangeCount();
    FilesShelfDragFlags& flags = filesShelfDragFlags();
    const bool leftDown = services().pressedMouseButtons().testFlag(Qt::LeftButton);
    const double now = dispatch::uptime();
    if (leftDown && flags.m_leftMouseState != "up"_L1) {
        const bool sameSession = matchesActiveExternalDragSession(info.m_data);
        if (!m_activeFilesShelfDragDetectedAt)
            m_activeFilesShelfDragDetectedAt = now;
        m_activeExternalFilesShelfDragChangeCount = changeCount;
        m_activeExternalFilesShelfDragSignature = signature;
        // A new drag takes the next number; the same drag keeps its own.
        if (!sameSession)
            m_activeExternalFilesShelfDragLifecycleID.reset();
        externalDragLifecycleID(changeCount, signature, true);
        if (!sameSession) {
            m_activeExternalFilesShelfDidPerformDrop = false;
            m_lastExternalFilesShelfAcceptedHoverState.reset();
        }
        revealModuleValues().m_isDragging = true;
        if (sameSession &&
            now - m_lastExternalFilesShelfDragSessionDebugAt <= externalDragSessionDebugThrottle) {
            traceExternalDragLifecycle(u"session.refresh"_s, info.m_data, &info, std::nullopt, std::nullopt,
                                       source, false);
            return true;
        }
        const QString event = sameSession ? u"refresh"_s : u"begin"_s;
        m_lastExternalFilesShelfDragSessionDebugAt = now;
        log(u"FILES_DRAG_SESSION_DEBUG | event:"_s + event + u" source:"_s + source + u" change:"_s +
            QString::number(changeCount) + u" zoomed:"_s +
            boolText(filesShelfWindowFlags().m_isFilesWindowZoomed) + u" point:"_s +
            pointText(info.m_location));
        traceExternalDragLifecycle(u"session."_s + event, info.m_data, &info, std::nullopt, std::nullopt,
                                   source, !sameSession);
        return true;
    }

    const std::optional<ExternalFilesShelfAcceptedHoverState>& hover =
        m_lastExternalFilesShelfAcceptedHoverState;
    if (matchesActiveExternalDragSession(info.m_data) && !m_activeExternalFilesShelfDidPerformDrop && hover &&
        hover->m_changeCount == changeCount && hover->m_signature == signature &&
        now - hover->m_updatedAt <= finalReleaseCallbackWindow && isDraggingLocationWithinShelf(info)) {
        revealModuleValues().m_isDragging = true;
        traceExternalDragLifecycle(u"finalReleaseCallback.allow"_s, info.m_data, &info, std::nullopt,
                                   std::nullopt, source, true);
        return true;
    }
    if (now - m_lastIgnoredStaleExternalFilesShelfDragSessionAt > externalDragSessionDebugThrottle) {
        m_lastIgnoredStaleExternalFilesShelfDragSessionAt = now;
        log(u"FILES_DRAG_SESSION_DEBUG | event:ignoreStaleCallback source:"_s + source + u" change:"_s +
            QString::number(changeCount) + u" leftMouseState:"_s + flags.m_leftMouseState +
            u" pressedButtons:"_s + pressedButtonsText(services().pressedMouseButtons()) + u" zoomed:"_s +
            boolText(filesShelfWindowFlags().m_isFilesWindowZoomed));
    }
    traceExternalDragLifecycle(u"ignoreStaleCallback"_s, info.m_data, &info, std::nullopt, std::nullopt,
                               source, true);
    return false;
}

bool FilesWindowController::isAwaitingAppKitPerform(const QMimeData* data, double now) {
    if (!matchesActiveExternalDragSession(data) || m_activeExternalFilesShelfDidPerformDrop)
        return false;
    const std::optional<ExternalFilesShelfAcceptedHoverState>& hover =
        m_lastExternalFilesShelfAcceptedHoverState;
    return hover && hover->m_changeCount == dragPasteboardChangeCount() &&
           hover->m_signature == dragPasteboardSignature(data) &&
           now - hover->m_updatedAt <= finalReleaseCallbackWindow;
}

void FilesWindowController::endExternalDragSession(const QString& reason) {
    if (!m_activeExternalFilesShelfDragChangeCount)
        return;
    traceExternalDragLifecycle(u"session.end"_s, nullptr, nullptr, std::nullopt, std::nullopt, reason, true);
    log(u"FILES_DRAG_SESSION_DEBUG | event:end reason:"_s + reason + u" change:"_s +
        QString::number(*m_activeExternalFilesShelfDragChangeCount) + u" zoomed:"_s +
        boolText(filesShelfWindowFlags().m_isFilesWindowZoomed));
    m_activeExternalFilesShelfDragChangeCount.reset();
    m_activeExternalFilesShelfDragSignature.reset();
    m_activeExternalFilesShelfDragLifecycleID.reset();
    m_lastExternalFilesShelfAcceptedHoverState.reset();
    m_activeExternalFilesShelfDidPerformDrop = false;
}

int FilesWindowController::externalDragLifecycleID(int changeCount, const std::optional<QString>& signature,
                                                   bool assignNew) {
    if (m_activeExternalFilesShelfDragChangeCount == changeCount &&
        m_activeExternalFilesShelfDragSignature == signature && m_activeExternalFilesShelfDragLifecycleID)
        return *m_activeExternalFilesShelfDragLifecycleID;
    if (!assignNew)
        return m_activeExternalFilesShelfDragLifecycleID.value_or(-1);
    const int id = m_nextExternalFilesShelfDragLifecycleID++;
    m_activeExternalFilesShelfDragLifecycleID = id;
    return id;
}

QString FilesWindowController::pasteboardItemDescription(int index, const QMimeData* data) {
    QStringList types = data ? data->formats() : QStringList();
    types.sort();
    return u"#"_s + QString::number(index) + u"["_s + types.join(QLatin1Char(',')) + u"]"_s;
}

void FilesWindowController::traceExternalDragLifecycle(const QString& event, const QMimeData* data,
                                                       const FilesShelfDragInfo* info,
                                                       std::optional<Qt::DropAction> operation,
                                                       std::optional<bool> result, const QString& reason,
                                                       bool force) {
    if (!debugModeEnabled.load())
        return;
    const double now = dispatch::uptime();
    if (event.startsWith("draggingUpdated"_L1) || reason == "draggingUpdated"_L1) {
        if (!force &&
            now - m_lastExternalFilesShelfDragLifecycleUpdateDebugAt < externalDragLifecycleUpdateThrottle)
            return;
        m_lastExternalFilesShelfDragLifecycleUpdateDebugAt = now;
    }
    const int changeCount = dragPasteboardChangeCount();
    const std::optional<QString> signature =
        data ? dragPasteboardSignature(data) : m_activeExternalFilesShelfDragSignature;
    const int id = data ? externalDragLifecycleID(changeCount, signature, false)
                        : m_activeExternalFilesShelfDragLifecycleID.value_or(-1);
    const FilesShelfWindowFlags& windowFlags = filesShelfWindowFlags();
    const FilesShelfDragFlags& dragFlags = filesShelfDragFlags();

    QString location = u"point:nil hit:nil area:nil"_s;
    if (info) {
        if (QWidget* view = contentView()) {
            const QPointF qtPoint(info->m_location.x(), view->height() - info->m_location.y());
            QWidget* hit = view->childAt(qtPoint.toPoint());
            const DropAreaAtPoint area = filesShelfAreaIndexAtDropPoint(info->m_location);
            location = u"point:("_s + QString::number(qint64(info->m_location.x())) + u","_s +
                       QString::number(qint64(info->m_location.y())) + u") hit:"_s +
                       QString::fromLatin1((hit ? hit : view)->metaObject()->className()) + u" area:"_s +
                       QString::number(area.m_area);
        } else {
            location = u"point:"_s + pointText(info->m_location) + u" hit:nil area:nil"_s;
        }
    }
    QStringList urls;
    for (const QUrl& url : fileURLsFromPasteboard(data).mid(0, 4))
        urls.append(QFileInfo(url.toLocalFile()).fileName() + u"[exists:"_s +
                    boolText(QFileInfo::exists(url.toLocalFile())) + u"]"_s);
    QString types = u"nil"_s;
    QString itemTypes = u"nil"_s;
    if (data) {
        QStringList formats = data->formats();
        formats.sort();
        types = formats.join(QLatin1Char(','));
        itemTypes = pasteboardItemDescription(0, data);
    }
    const QRectF frame = shelfWindowFrame();
    log(u"FILES_DRAG_LIFECYCLE_DEBUG | id:"_s + QString::number(id) + u" event:"_s + event + u" reason:"_s +
        reason + u" change:"_s + (data ? QString::number(changeCount) : u"nil"_s) + u" sig:"_s +
        traceStringHash(signature) + u" activeChange:"_s +
        (m_activeExternalFilesShelfDragChangeCount
             ? QString::number(*m_activeExternalFilesShelfDragChangeCount)
             : u"nil"_s) +
        u" left:"_s + dragFlags.m_leftMouseState + u" pressed:"_s +
        pressedButtonsText(services().pressedMouseButtons()) + u" zoomed:"_s +
        boolText(windowFlags.m_isFilesWindowZoomed) + u" draggingDetected:"_s +
        boolText(revealModuleValues().m_isDragging) + u" internal:"_s +
        boolText(dragFlags.m_isShelfOriginDrag) + u" expanded:"_s +
        boolText(windowFlags.m_isKestrupFilesShelfExpanded) + u" paging:"_s +
        boolText(m_isFilesShelfPagingExpanded) + u" op:"_s +
        dragOperationDescription(operationMask(operation)) + u" sourceMask:"_s +
        (info ? dragOperationDescription(dragOperationMask(info->m_sourceMask)) : u"nil"_s) + u" result:"_s +
        (result ? boolText(*result) : u"nil"_s) + u" "_s + location + u" window:"_s +
        (window() ? standardRectDescription(frame) : u"nil"_s) + u" promised:"_s +
        boolText(data && dropServices().canReadFilePromises(data)) + u" urls:"_s +
        (urls.isEmpty() ? u"none"_s : urls.join(QLatin1Char('|'))) + u" types:"_s + types + u" itemTypes:"_s +
        itemTypes);
}

} // namespace kestrup
