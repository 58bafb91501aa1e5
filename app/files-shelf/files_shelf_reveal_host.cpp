#include "app/files-shelf/files_shelf_reveal_host.h"

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QWidget>

namespace kestrup {

const QObject* FilesShelfRevealHost::window() const {
    return m_controller.window();
}

bool FilesShelfRevealHost::isWindowVisible() const {
    QWidget* window = m_controller.window();
    if (!window)
        return false;
    // A shelf window slid off screen is unmapped while it still counts as
    // shown, so its own flag answers.
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window))
        return shelfWindow->isOrderedIn();
    return window->isVisible();
}

QRectF FilesShelfRevealHost::windowFrame() const {
    return m_controller.window() ? m_controller.shelfWindowFrame() : QRectF();
}

std::optional<Screen> FilesShelfRevealHost::windowScreen() const {
    QWidget* window = m_controller.window();
    if (!window)
        return std::nullopt;
    return FilesShelfPlacementSystem::shared().windowScreen(*window);
}

std::optional<Screen> FilesShelfRevealHost::lastKnownWindowScreen() const {
    return m_controller.m_lastKnownFilesWindowScreen;
}

std::optional<Screen> FilesShelfRevealHost::targetScreenForShelf() const {
    return m_controller.targetScreenForShelf();
}

std::optional<qint64> FilesShelfRevealHost::windowNumber() const {
    QWidget* window = m_controller.window();
    // Never creates the native window just to ask for its number.
    if (!window || window->internalWinId() == 0)
        return std::nullopt;
    return qint64(window->internalWinId());
}

bool FilesShelfRevealHost::isMouseResizeActive() const {
    return m_controller.m_shelfMouseResizeState.has_value();
}

double FilesShelfRevealHost::mouseResizeHideSuppressionUntil() const {
    return m_controller.m_shelfMouseResizeHideSuppressionUntil;
}

void FilesShelfRevealHost::restoreOriginalTheme() {
    m_controller.restoreOriginalTheme();
}

void FilesShelfRevealHost::placeNextToDock(const std::optional<Screen>& screen, const QString& reason) {
    QWidget* window = m_controller.window();
    if (!window)
        return;
    if (screen)
        m_controller.positionWindowNextToDock(window, screen, true, reason);
    else
        m_controller.adjustWindowForDockSize(false, false, false, std::nullopt, true);
}

void FilesShelfRevealHost::orderFrontRegardless() {
    // Raised above the user's windows without taking the keyboard from them.
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_controller.window()))
        shelfWindow->orderFront();
}

} // namespace kestrup
