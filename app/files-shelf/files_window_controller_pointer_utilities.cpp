// Small pointer and preview helpers several parts of the Files shelf share:
// closing the previews the shelf opened, the icon under the pointer, folders
// that open on hover, and a drag handed to a view from a menu.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/geometry.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"
#include "platform/input/local_event_monitors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

// A left-button drag at the pointer, as `view` sees it.
std::unique_ptr<QMouseEvent> syntheticLeftDrag(QWidget* view) {
    const QPointF global = QCursor::pos();
    auto event =
        std::make_unique<QMouseEvent>(QEvent::MouseMove, view->mapFromGlobal(global), global, Qt::NoButton,
                                      Qt::LeftButton, QGuiApplication::queryKeyboardModifiers());
    event->setTimestamp(quint64(dispatch::uptime() * 1000));
    return event;
}

} // namespace

void FilesWindowController::closeActivePreviews() {
    FilesWindowServices& s = services();
    const bool previewPanelShown =
        m_filesFoldersPreviewAnchorPanel && m_filesFoldersPreviewAnchorPanel->isVisible();
    if ((s.isContextMenuTracking(*this) && previewPanelShown) || m_activeShelfFolderHoverMenu)
        return;
    for (const QPointer<QWidget>& preview : std::as_const(m_activePreviews)) {
        if (preview)
            preview->hide();
    }
    m_activePreviews.clear();
    s.closeActivePopovers(*this, true);
}

bool FilesWindowController::isFilesShelfSearchActive() const {
    return !m_filesShelfSearchQuery.trimmed().isEmpty();
}

IconImageView* FilesWindowController::iconViewUnderMouse() {
    QWidget* window = m_window.data();
    QWidget* content = contentView();
    if (!window || !isShelfWindowShown(window) || !content)
        return nullptr;
    const std::optional<QPointF> pointer = FilesShelfPlacementSystem::shared().pointerLocation();
    if (!pointer)
        return nullptr;
    // From the program's space (y up) into the content view's (y down).
    const QRectF frame = shelfWindowFrame();
    const QPointF local(pointer->x() - frame.x(), frame.y() + frame.height() - pointer->y());
    if (!rectContains(QRectF(content->rect()), local))
        return nullptr;
    for (QWidget* hit = content->childAt(local.toPoint()); hit; hit = hit->parentWidget()) {
        if (auto* icon = qobject_cast<IconImageView*>(hit))
            return icon;
        if (hit == content)
            break;
    }
    return nullptr;
}

bool FilesWindowController::isHoverNavigableFolderIcon(const IconImageView* icon) const {
    if (!settingValues().navigateFoldersOnHoverInFilesShelfPref.get() || !icon || !m_window ||
        icon->window() != m_window.data() || icon->m_associatedFileURL.isEmpty())
        return false;
    const QUrl& url = icon->m_associatedFileURL;
    const QFileInfo info(url.toLocalFile());
    if (info.exists())
        return info.isDir();
    // A folder that is gone still reads as one by its trailing slash.
    return url.path().endsWith(u'/');
}

void FilesWindowController::removeFolderHoverClickMonitor() {
    if (!m_activeShelfFolderHoverClickMonitor)
        return;
    services().localEventMonitors().remove(*m_activeShelfFolderHoverClickMonitor);
    m_activeShelfFolderHoverClickMonitor.reset();
}

bool FilesWindowController::forwardSyntheticMouseDrag(QWidget* view) {
    if (!(services().pressedMouseButtons() & Qt::LeftButton) || !view || !view->window())
        return false;
    const std::unique_ptr<QMouseEvent> event = syntheticLeftDrag(view);
    m_suppressGlobalDragActivationForFolderHoverUntil =
        QDateTime::fromMSecsSinceEpoch(qint64((dispatch::now() + dispatch::kReferenceDateOffset + 1) * 1000));
    QCoreApplication::sendEvent(view, event.get());
    return true;
}

void FilesWindowController::beginNavigatorMemberDragAtMouse(const QUrl& url, QWidget* view) {
    if (!view || !view->window())
        return;
    const std::unique_ptr<QMouseEvent> event = syntheticLeftDrag(view);
    services().beginNavigatorMemberDrag(*this, url, view, event.get());
}

// --- the services' defaults ----------------------------------------------------------------

void FilesWindowServices::closeActivePreviews(FilesWindowController& controller) {
    controller.closeActivePreviews();
}

void FilesWindowServices::closeActivePopovers(FilesWindowController& controller, bool pruneFirst) {
    QList<QPointer<QWidget>>& popovers = controller.m_activePopovers;
    if (pruneFirst) {
        // Popovers no longer shown leave the list first.
        popovers.removeIf([](const QPointer<QWidget>& popover) { return !popover || !popover->isVisible(); });
    }
    for (const QPointer<QWidget>& popover : std::as_const(popovers)) {
        if (popover)
            popover->close();
    }
    popovers.clear();
}

} // namespace kestrup
