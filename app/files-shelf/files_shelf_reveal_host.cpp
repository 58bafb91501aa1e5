#include "app/files-shelf/files_shelf_reveal_host.h"

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/items/icon_image_view.h"
#include "platform/screens/screens.h"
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

void FilesShelfRevealHost::applyTheme() {
    m_controller.applyTheme();
}

void FilesShelfRevealHost::showShelfChromeButtons() {
    m_controller.showShelfChromeButtons();
}

void FilesShelfRevealHost::clearLastDockSizeForScreen() {
    m_controller.m_lastDockSizeForScreen.clear();
}

void FilesShelfRevealHost::moveToActiveSpaceBehaviour() {
    // Off every desktop onto the current one, above full-screen windows.
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_controller.window()))
        shelfWindow->moveToActiveDesktop();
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

// --- showing and hiding -----------------------------------------------------------------

namespace {

KestrupShelfWindow* shelfWindowOf(const FilesWindowController& controller) {
    return qobject_cast<KestrupShelfWindow*>(controller.window());
}

} // namespace

QObject* FilesShelfRevealHost::frameAnimationTarget() {
    // Only the shelf window has the animatable model frame.
    return shelfWindowOf(m_controller);
}

void FilesShelfRevealHost::setWindowFrame(const QRectF& frame, bool display) {
    m_controller.setShelfWindowFrame(frame);
    if (display) {
        if (QWidget* window = m_controller.window())
            window->update();
    }
}

void FilesShelfRevealHost::setWindowVisible(bool visible) {
    if (QWidget* window = m_controller.window())
        window->setVisible(visible);
}

void FilesShelfRevealHost::orderFrontRegardless() {
    if (KestrupShelfWindow* window = shelfWindowOf(m_controller)) {
        window->orderFront();
    } else if (QWidget* plain = m_controller.window()) {
        plain->show();
        plain->raise();
    }
}

void FilesShelfRevealHost::makeKeyAndOrderFront() {
    // The keyboard stays with the user's window; the shelf only comes up.
    if (KestrupShelfWindow* window = shelfWindowOf(m_controller))
        window->makeKeyAndOrderFront(KeyRequest::ordinary);
    else
        orderFrontRegardless();
}

void FilesShelfRevealHost::setRestingFrame(const QRectF& frame) {
    if (KestrupShelfWindow* window = shelfWindowOf(m_controller))
        window->setRestingFrame(frame);
}

bool FilesShelfRevealHost::isShelfWindow() const {
    return shelfWindowOf(m_controller) != nullptr;
}

bool FilesShelfRevealHost::allowsOffscreenAutoHideFrame() const {
    const KestrupShelfWindow* window = shelfWindowOf(m_controller);
    return window && window->allowsOffscreenAutoHideFrame();
}

void FilesShelfRevealHost::setAllowsOffscreenAutoHideFrame(bool allows) {
    if (KestrupShelfWindow* window = shelfWindowOf(m_controller))
        window->setAllowsOffscreenAutoHideFrame(allows);
}

void FilesShelfRevealHost::dropPendingAutoHideFrameLayout() {
    if (KestrupShelfWindow* window = shelfWindowOf(m_controller))
        window->setPendingAutoHideFrameLayout(nullptr);
}

std::optional<QRectF> FilesShelfRevealHost::positionRect() const {
    const QRectF rect = m_controller.m_kestrupPositionRect;
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return std::nullopt;
    return rect;
}

void FilesShelfRevealHost::resetInactivityTimer() {
    m_controller.services().resetInactivityTimer(m_controller);
}

void FilesShelfRevealHost::resetShelfSize(const std::optional<QSizeF>& dockSize) {
    // Fits the shelf to the Dock again wherever it stands.
    m_controller.adjustWindowForDockSize(true, false, false, dockSize, true);
}

void FilesShelfRevealHost::addTrackingAreaToTheWindow() {
    m_controller.services().addTrackingAreaToTheWindow(m_controller);
}

void FilesShelfRevealHost::updateIcons(const QString& reason) {
    m_controller.updateIconSizes(nullptr, reason, false);
}

void FilesShelfRevealHost::openIconUpdateBatch() {
    m_controller.m_autoHideRevealIconUpdateBatch.open();
}

bool FilesShelfRevealHost::closeIconUpdateBatch() {
    return m_controller.m_autoHideRevealIconUpdateBatch.close();
}

std::optional<bool> FilesShelfRevealHost::usesAutoHideRevealReadability() const {
    if (!m_controller.m_dockThemeView)
        return std::nullopt;
    return m_controller.m_dockThemeView->usesAutoHideRevealReadability();
}

void FilesShelfRevealHost::setUsesAutoHideRevealReadability(bool uses) {
    if (m_controller.m_dockThemeView)
        m_controller.m_dockThemeView->setUsesAutoHideRevealReadability(uses);
}

void FilesShelfRevealHost::restoreElementsFromPeekMode() {
    // The drag zoom keeps its own presentation.
    if (m_controller.services().isDragZoomActive())
        return;
    if (m_controller.m_dropIconView)
        m_controller.m_dropIconView->hide();
    m_controller.updateIconSizes(nullptr, QStringLiteral("restoreElementsFromPeekMode"), false);
}

void FilesShelfRevealHost::hideShelfElements() {
    m_controller.hideShelfElements();
}

void FilesShelfRevealHost::closeSearchAndPreviews() {
    m_controller.services().closeActivePreviews(m_controller);
}

void FilesShelfRevealHost::prepareForHide() {
    FilesWindowServices& services = m_controller.services();
    services.clearSelectedIcons(m_controller);
    services.showShelfChromeButtons(m_controller);
}

void FilesShelfRevealHost::positionWindowNextToDock(const Screen& screen,
                                                    const std::optional<QSizeF>& dockSize) {
    if (QWidget* window = m_controller.window())
        m_controller.positionWindowNextToDock(window, screen, true, QStringLiteral("showKestrup-hideMode"),
                                              false, dockSize, true, false);
}

void FilesShelfRevealHost::adjustWindowForDockSize(const std::optional<QSizeF>& dockSize) {
    m_controller.adjustWindowForDockSize(true, false, false, dockSize, true);
}

void FilesShelfRevealHost::showHints(const QStringList& hints, bool queueOnlyFirst, bool ignoreInterval,
                                     double delay) {
    m_controller.services().showHints(m_controller, hints, queueOnlyFirst, ignoreInterval, delay);
}

void FilesShelfRevealHost::resyncIconHover(const QPointF& pointer) {
    KestrupShelfWindow* window = shelfWindowOf(m_controller);
    QWidget* content = window ? window->contentView() : m_controller.window();
    if (!content)
        return;
    const QPoint local = content->mapFromGlobal(Screens::shared().toQt(pointer).toPoint());
    IconImageView* hovered = nullptr;
    if (content->rect().contains(local)) {
        for (QWidget* hit = content->childAt(local); hit && hit != content; hit = hit->parentWidget()) {
            if (auto* icon = qobject_cast<IconImageView*>(hit)) {
                hovered = icon;
                break;
            }
        }
    }
    // Icons hovered before the slide lose their stale hover; the one under
    // the pointer gets it.
    for (IconImageView* icon : content->findChildren<IconImageView*>()) {
        iconviews::isMouseInsideIcon = false;
        icon->resetHoverState();
    }
    if (hovered)
        hovered->beginHover(false);
}

QString FilesShelfRevealHost::controllerDescription() const {
    return QStringLiteral("FilesWindowController");
}

} // namespace kestrup
