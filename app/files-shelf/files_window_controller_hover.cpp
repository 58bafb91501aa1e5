// The pointer over the Files shelf: the tracking area of its content view,
// whether the pointer counts as inside the shelf, the header chrome that shows
// while it does, the expansion when it rests on the shelf or its expand
// button, and the grace zone that keeps an expanded shelf open while the
// pointer strays a little beyond it.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/files-shelf/pointer_tracking_area.h"
#include "app/foundation/geometry.h"
#include "app/foundation/string_format.h"
#include "app/items/pointer_hover_guards.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <cmath>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

// The installed area: a child of the content view, so that it leaves the
// view's tracking areas when the view goes.
class ShelfTrackingArea final : public QObject {
public:
    ShelfTrackingArea(QWidget* view, const QRectF& rect, PointerTrackingArea::Handlers handlers)
        : QObject(view), m_area(view, true, std::move(handlers)) {
        m_area.setRect(rect);
    }
    QRectF rect() const { return m_area.rect().value_or(QRectF()); }

private:
    PointerTrackingArea m_area;
};

bool isSideEdge(const QString& edge) {
    return edge == "Left"_L1 || edge == "Right"_L1;
}

QString positionMode() {
    return Defaults::standard()
        .stringForKey(QString(settingkeys::kestrupPositionModePref))
        .value_or(settingValues().kestrupPositionModePref.defaultValue());
}

} // namespace

// --- the tracking area ---------------------------------------------------------------------

void FilesWindowController::addTrackingAreaToTheWindow() {
    QWidget* view = contentView();
    if (!view) {
        log(u"Error: View is nil"_s);
        return;
    }
    log(u"+++ Adding tracking area to files window..."_s);
    // The content view's bounds as the window's frame gives them, fractions
    // of a point included.
    QRectF rect(view->rect());
    if (const QRectF frame = shelfWindowFrame(); !frame.isEmpty())
        rect = QRectF(QPointF(0, 0), frame.size());
    const QString edge = resolveWidgetShelfEdge();
    std::optional<Screen> screen;
    if (m_window)
        screen = FilesShelfPlacementSystem::shared().windowScreen(*m_window);
    // An expanded side shelf keeps the pointer a little beyond its inner side.
    if (FilesShelfPlacementSystem::shared().isKestrupExpanded() && isShelfAroundVerticalDock(screen)) {
        if (edge == "Left"_L1) {
            rect.setWidth(rect.width() + verticalAroundDockExpandedHoverGraceWidth);
        } else if (edge == "Right"_L1) {
            rect.translate(-verticalAroundDockExpandedHoverGraceWidth, 0);
            rect.setWidth(rect.width() + verticalAroundDockExpandedHoverGraceWidth);
        }
    }
    if (m_existingTrackingArea && m_existingTrackingAreaRect && m_existingTrackingAreaShelfEdge &&
        *m_existingTrackingAreaShelfEdge == edge && m_existingTrackingArea->parent() == view) {
        const QRectF& old = *m_existingTrackingAreaRect;
        const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
        if (near(old.x(), rect.x()) && near(old.y(), rect.y()) && near(old.width(), rect.width()) &&
            near(old.height(), rect.height())) {
            log(u"Tracking area unchanged for Files window, skipping re-add."_s);
            return;
        }
    }
    removeShelfTrackingArea();
    const QPointer<FilesWindowController> weakSelf(this);
    PointerTrackingArea::Handlers handlers;
    handlers.m_entered = [weakSelf] {
        if (weakSelf)
            weakSelf->services().handleShelfMouseEntered(*weakSelf);
    };
    handlers.m_exited = [weakSelf] {
        if (weakSelf)
            weakSelf->services().handleShelfMouseExited(*weakSelf);
    };
    handlers.m_moved = [weakSelf] {
        if (!weakSelf)
            return;
        if (QWidget* content = weakSelf->contentView())
            weakSelf->mouseMoved(content->mapFromGlobal(QCursor::pos()));
    };
    m_existingTrackingArea = new ShelfTrackingArea(view, rect, std::move(handlers));
    m_existingTrackingAreaRect = rect;
    m_existingTrackingAreaShelfEdge = edge;
    log(u"Tracking area added to Files window: "_s + rectDescription(rect));
}

void FilesWindowController::removeShelfTrackingArea() {
    log(u"---Removing the tracking area to files window..."_s);
    if (!contentView()) {
        log(u"Error: View is nil"_s);
        return;
    }
    if (!m_existingTrackingArea)
        return;
    delete m_existingTrackingArea.data();
    m_existingTrackingArea = nullptr;
    m_existingTrackingAreaRect.reset();
    m_existingTrackingAreaShelfEdge.reset();
}

std::optional<QRectF> FilesWindowController::installedTrackingRect() const {
    if (auto* area = dynamic_cast<ShelfTrackingArea*>(m_existingTrackingArea.data()))
        return area->rect();
    return std::nullopt;
}

bool FilesWindowController::isShelfWindowShown(const QWidget* window) {
    if (const auto* shelfWindow = qobject_cast<const KestrupShelfWindow*>(window))
        return shelfWindow->isOrderedIn();
    return window && window->isVisible();
}

void FilesWindowController::repairInteractionAfterWake(const QString& source) {
    QWidget* window = m_window.data();
    if (!window || !isShelfWindowShown(window) || window->isMinimized())
        return;
    const bool wasInside = isMouseInsideShelf();
    m_lastDockSizeForScreen.clear();
    m_lastKestrupShelfEdgeForScreen.clear();
    positionWindowNextToDock(window, std::nullopt, false, u"wakeInteractionRepair"_s);
    removeShelfTrackingArea();
    addTrackingAreaToTheWindow();
    if (wasInside) {
        services().resetInactivityTimer(*this);
        services().showShelfChromeButtons(*this);
        restoreSeparatorVisibility();
        log(u"Files shelf wake interaction repair restored hover chrome. source:"_s + source);
    } else {
        log(u"Files shelf wake interaction repair refreshed tracking only. source:"_s + source);
    }
}

// --- inside the shelf ----------------------------------------------------------------------

bool FilesWindowController::isMouseInsideShelfContent() {
    if (!m_window || !contentView())
        return false;
    const std::optional<QPointF> pointer = FilesShelfPlacementSystem::shared().pointerLocation();
    return pointer && rectContains(FilesShelfPlacementSystem::shared().windowFrame(*m_window), *pointer);
}

bool FilesWindowController::isMouseInsideShelf() {
    if (!m_window || !contentView())
        return false;
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    const std::optional<QPointF> pointer = system.pointerLocation();
    if (!pointer)
        return false;
    if (rectContains(system.windowFrame(*m_window), *pointer))
        return true;
    for (const QPointer<QWidget>& pill : std::as_const(m_filesAreaInfoPillWindows)) {
        if (pill && pill->isVisible() && rectContains(system.windowFrame(*pill), *pointer))
            return true;
    }
    for (QWidget* popoverWindow : shownShelfPopoverWindows()) {
        if (rectContains(system.windowFrame(*popoverWindow), *pointer))
            return true;
    }
    return false;
}

bool FilesWindowController::isShelfOwnPopover(const QWidget* popover) const {
    return popover && (popover == m_multiSelectionActionsPopover.data() ||
                       popover == m_filesShelfSearchPopover.data() || popover == m_popover.data());
}

QList<QWidget*> FilesWindowController::shownShelfPopoverWindows() const {
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& popover : m_activePopovers) {
        if (popover && isShelfOwnPopover(popover) && popover->isVisible())
            windows.append(popover->window());
    }
    return windows;
}

bool FilesWindowController::isFolderHoverUIOpen() const {
    return (m_filesFoldersPreviewAnchorPanel && m_filesFoldersPreviewAnchorPanel->isVisible()) ||
           m_activeShelfFolderHoverMenu;
}

bool FilesWindowController::isShelfOverlayShowing() {
    if (services().isContextMenuTracking(*this) && m_filesFoldersPreviewAnchorPanel &&
        m_filesFoldersPreviewAnchorPanel->isVisible())
        return true;
    return m_activeShelfFolderHoverMenu || !shownShelfPopoverWindows().isEmpty();
}

// --- the header chrome ---------------------------------------------------------------------

bool FilesWindowController::hideModeGovernsInteraction() {
    if (const std::optional<bool> decision = services().hideModeDecisionForInteraction())
        return *decision;
    return shelvesHiddenByOtherRules();
}

void FilesWindowController::showShelfChromeButtons() {
    FilesWindowServices& s = services();
    QWidget* settingsButton = nullptr;
    if (QWidget* content = contentView()) {
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (child->property("tag").toInt() == 61926) {
                settingsButton = child;
                break;
            }
        }
    }
    const auto placeCycleButton = [&] {
        QWidget* container = activeThemeView();
        const QString edge = relayoutShelfEdge();
        s.placeContentModeCycleButton(*this, container, isSideEdge(edge),
                                      container ? QRectF(container->rect()) : QRectF());
    };
    if (isFilesShelfWidgetContentMode()) {
        s.applyWidgetModeChrome(*this);
        placeCycleButton();
        fadeShelfChromeButton(m_filesShelfContentModeCycleButton, true);
        fadeShelfChromeButton(settingsButton, true);
        fadeShelfChromeButton(m_filesShelfPagingAffordanceLineView, false);
        fadeShelfChromeButton(m_filesShelfPagingControlsContainerView, false);
        m_filesShelfPagingControlsDimmed = true;
        return;
    }
    fadeShelfChromeButton(m_addButton, true);
    fadeShelfChromeButton(m_searchKestrupButton, true);
    if (m_refreshKestrupButton)
        m_refreshKestrupButton->hide();
    fadeShelfChromeButton(m_expandKestrupButton, true);
    fadeShelfChromeButton(m_clearKestrupButton, true);
    placeCycleButton();
    fadeShelfChromeButton(settingsButton, true);
    fadeShelfChromeButton(m_filesShelfContentModeCycleButton, true);
    fadeShelfChromeButton(m_filesShelfPagingAffordanceLineView, true);
    fadeShelfChromeButton(m_filesShelfPagingControlsContainerView, true);
    m_filesShelfPagingControlsDimmed = false;
    setLayerOpacity(m_filesShelfPagingAffordanceLineView, 1);
    setLayerOpacity(m_filesShelfPagingControlsContainerView, 1);
}

void FilesWindowController::updateShelfChromeVisibility() {
    FilesWindowServices& s = services();
    if (s.isMultiSelectionPopoverShown() ||
        (m_multiSelectionActionsPopover && m_multiSelectionActionsPopover->isVisible()))
        return;
    if (isMouseInsideShelf()) {
        s.showShelfChromeButtons(*this);
        return;
    }
    QWidget* settingsButton = nullptr;
    if (QWidget* content = contentView()) {
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (child->property("tag").toInt() == 61926) {
                settingsButton = child;
                break;
            }
        }
    }
    QWidget* container = activeThemeView();
    const bool vertical = isSideEdge(relayoutShelfEdge());
    const QRectF bounds = container ? QRectF(container->rect()) : QRectF();
    if (isFilesShelfWidgetContentMode()) {
        s.applyWidgetModeChrome(*this);
        s.placeContentModeCycleButton(*this, container, vertical, bounds);
        fadeShelfChromeButton(m_filesShelfContentModeCycleButton, false);
        fadeShelfChromeButton(settingsButton, false);
    } else {
        if (m_refreshKestrupButton)
            m_refreshKestrupButton->hide();
        // Under hide mode the whole shelf hides; its buttons stay as they are.
        if (!hideModeGovernsInteraction()) {
            for (QWidget* button :
                 {m_addButton.data(), m_searchKestrupButton.data(), m_expandKestrupButton.data(),
                  m_clearKestrupButton.data(), settingsButton})
                fadeShelfChromeButton(button, false);
        }
        s.placeContentModeCycleButton(*this, container, vertical, bounds);
        fadeShelfChromeButton(m_filesShelfContentModeCycleButton, false);
    }
    fadeShelfChromeButton(m_filesShelfPagingAffordanceLineView, false);
    fadeShelfChromeButton(m_filesShelfPagingControlsContainerView, false);
    m_filesShelfPagingControlsDimmed = true;
}

bool FilesWindowController::shouldAdjustShelfOnHoverEnter() {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if (system.isKestrupRevealInProgress())
        return false;
    if (system.didScreenParametersChange() || m_manualScreenChanged)
        return true;
    if (!m_window || !system.windowScreen(*m_window))
        return true;
    return !hideModeGovernsInteraction();
}

// --- pointer moves and the expansion on hover ---------------------------------------------

void FilesWindowController::mouseMoved(const QPointF& point) {
    FilesWindowServices& s = services();
    s.resetInactivityTimer(*this);
    if (QWidget* window = m_window.data())
        window->setCursor(QCursor(s.shelfResizeCursor(*this, point)));
    if (s.pressedMouseButtons() != Qt::NoButton) {
        m_autoExpandShelfDispatchWorkItem.cancel();
        m_autoExpandShelfDispatchWorkItem = {};
        return;
    }
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if (!m_expandKestrupButton || system.isKestrupExpanded() || !m_window || !contentView())
        return;
    if (system.isKestrupRevealInProgress())
        return;
    // The button's frame in the content view, whatever view holds it.
    const QRectF buttonFrame(m_expandKestrupButton->mapTo(contentView(), QPoint(0, 0)),
                             QSizeF(m_expandKestrupButton->size()));
    if (!rectContains(buttonFrame, point))
        return;
    if (s.isShelfIconHoverActive()) {
        m_autoExpandShelfDispatchWorkItem.cancel();
        m_autoExpandShelfDispatchWorkItem = {};
        return;
    }
    // The work item holds the controller until it runs, as the queue would.
    const QPointer<FilesWindowController> self(this);
    m_autoExpandShelfDispatchWorkItem.cancel();
    m_autoExpandShelfDispatchWorkItem = dispatch::runAfter(autoExpandOnExpandButtonDelay, [self] {
        if (self)
            self->autoExpandShelfFromExpandButton();
    });
}

void FilesWindowController::autoExpandShelfOnHover() {
    FilesWindowServices& s = services();
    if (s.pressedMouseButtons() != Qt::NoButton || !settingValues().filesExpandShelfOnMouseHoverPref.get() ||
        !m_expandKestrupButton || m_expandKestrupButton->isHidden() || s.isDraggingDetected())
        return;
    expandShelfOnMouseHover();
}

void FilesWindowController::autoExpandShelfFromExpandButton() {
    FilesWindowServices& s = services();
    if (s.pressedMouseButtons() != Qt::NoButton || !settingValues().filesExpandShelfOnMouseHoverPref.get())
        return;
    if (hideModeGovernsInteraction())
        return;
    if (!m_expandKestrupButton || m_expandKestrupButton->isHidden() || s.isDraggingDetected())
        return;
    expandShelfOnMouseHover();
}

void FilesWindowController::expandShelfOnMouseHover() {
    FilesWindowServices& s = services();
    const bool expanded = FilesShelfPlacementSystem::shared().isKestrupExpanded();
    const QString expandedText = expanded ? u"true"_s : u"false"_s;
    if (usesPaginationHoverExpand()) {
        if (!m_isFilesShelfPagingExpanded && s.hasPagingSectionToExpand(*this)) {
            log(u"Applying pagination expanded shelf with mouse hover...isPagingExpanded:false"_s);
            s.expandFilesShelfPaging(*this, u"mouseHoverAutoExpand"_s);
            return;
        }
        if (expanded || m_isFilesShelfPagingExpanded)
            return;
        log(u"Falling back to legacy expanded window with mouse hover...isKestrupExpanded:"_s + expandedText);
    } else {
        log(u"Applying legacy expanded window with mouse hover...isKestrupExpanded:"_s + expandedText);
        if (expanded)
            return;
    }
    applyExpandedWindow();
}

// --- the grace zone around an expanded shelf --------------------------------------------

bool FilesWindowController::isShelfAroundVerticalDock(const std::optional<Screen>& screen) {
    return isShelfBesideVerticalDock(screen);
}

bool FilesWindowController::isExpandedShelfAroundBottomDock(const std::optional<Screen>& screen) {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if (!system.isKestrupExpanded())
        return false;
    if (isSideEdge(resolveWidgetShelfEdge()) || system.dockPosition() != DockPosition::bottom)
        return false;
    if (positionMode() != "Manual"_L1)
        return true;
    const std::optional<Screen> target = targetScreenForShelf();
    if (!target)
        return true;
    std::optional<Screen> compared = screen;
    if (!compared && m_window)
        compared = system.windowScreen(*m_window);
    return compared && compared->m_localizedName == target->m_localizedName;
}

std::optional<QRectF> FilesWindowController::expandedHoverGraceZone() {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if (!system.isKestrupExpanded() || !m_window)
        return std::nullopt;
    QRectF frame = system.windowFrame(*m_window);
    const QString edge = resolveWidgetShelfEdge();
    const std::optional<Screen> screen = system.windowScreen(*m_window);
    if (isShelfAroundVerticalDock(screen)) {
        if (edge == "Left"_L1) {
            frame.setWidth(frame.width() + verticalAroundDockExpandedHoverGraceWidth);
        } else if (edge == "Right"_L1) {
            frame.translate(-verticalAroundDockExpandedHoverGraceWidth, 0);
            frame.setWidth(frame.width() + verticalAroundDockExpandedHoverGraceWidth);
        }
        return frame;
    }
    if (isExpandedShelfAroundBottomDock(screen)) {
        // Upwards: the program's space has y growing up.
        frame.setHeight(frame.height() + bottomAroundDockExpandedHoverGraceHeight);
        return frame;
    }
    return std::nullopt;
}

void FilesWindowController::startExpandedHoverGraceTimer() {
    const std::optional<QRectF> zone = expandedHoverGraceZone();
    const std::optional<QPointF> pointer = FilesShelfPlacementSystem::shared().pointerLocation();
    if (!zone || !pointer || !rectContains(*zone, *pointer))
        return;
    m_expandedHoverGraceCollapseTimer.cancel();
    // The scheduler runs during menus and drags too, as the common modes do.
    const QPointer<FilesWindowController> weakSelf(this);
    m_expandedHoverGraceCollapseTimer = dispatch::runRepeating(expandedHoverGraceTimerInterval, [weakSelf] {
        if (weakSelf)
            weakSelf->expandedHoverGraceTimerTick();
    });
}

void FilesWindowController::expandedHoverGraceTimerTick() {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    FilesWindowServices& s = services();
    const auto stopTimer = [this] {
        m_expandedHoverGraceCollapseTimer.cancel();
        m_expandedHoverGraceCollapseTimer = {};
    };
    if (!system.isKestrupExpanded()) {
        stopTimer();
        return;
    }
    if (system.isKestrupRevealInProgress() || s.isDraggingDetected())
        return;
    const std::optional<QRectF> zone = expandedHoverGraceZone();
    if (!zone) {
        stopTimer();
        return;
    }
    const std::optional<QPointF> pointer = system.pointerLocation();
    if (pointer && rectContains(*zone, *pointer))
        return;
    stopTimer();
    if (!s.isShelfSuppressedByFullScreen(*this) && !s.isDraggingDetected() &&
        !s.isMultiSelectionPopoverShown() && !isShelfOverlayShowing() &&
        (system.isKestrupExpanded() || m_isKestrupFilesShelfExpandedEarlyCheck))
        s.removeExpandedWindow(*this, u"hover grace zone"_s);
}

bool FilesWindowController::isMouseInExpandedHoverRegion() {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if (!system.isKestrupExpanded() || !m_window)
        return false;
    const std::optional<QPointF> pointer = system.pointerLocation();
    if (!pointer)
        return false;
    if (const std::optional<QRectF> zone = expandedHoverGraceZone(); zone && rectContains(*zone, *pointer))
        return true;
    return rectContains(system.windowFrame(*m_window), *pointer);
}

// --- the services' defaults ----------------------------------------------------------------

bool FilesWindowServices::isDraggingDetected() const {
    return revealModuleValues().m_isDragging;
}

bool FilesWindowServices::isContextMenuTracking(FilesWindowController& controller) {
    return !controller.m_trackingContextMenus.isEmpty();
}

bool FilesWindowServices::isShelfSuppressedByFullScreen(FilesWindowController&) {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    return settingValues().enableKestrupHideModePref.get() || system.isDockHidden() ||
           system.fullScreenWindowFound();
}

void FilesWindowServices::suppressIconPreviewsAfterClick(FilesWindowController& controller) {
    kestrup::suppressIconPreviewsAfterClick(controller.window());
}

Qt::MouseButtons FilesWindowServices::pressedMouseButtons() const {
    return QGuiApplication::mouseButtons();
}

void FilesWindowServices::handleShelfMouseEntered(FilesWindowController& controller) {
    controller.handleShelfMouseEntered();
}

void FilesWindowServices::handleShelfMouseExited(FilesWindowController& controller) {
    controller.handleShelfMouseExited();
}

bool FilesWindowServices::shouldAdjustWindowOnHoverEnter(FilesWindowController& controller) {
    return controller.shouldAdjustWindowOnHoverEnter();
}

void FilesWindowServices::autoExpandShelfOnHover(FilesWindowController& controller) {
    controller.autoExpandShelfOnHover();
}

std::optional<QRectF> FilesWindowServices::expandedHoverGraceRect(FilesWindowController& controller) {
    return controller.expandedHoverGraceRect();
}

void FilesWindowServices::startExpandedHoverGraceTimer(FilesWindowController& controller) {
    controller.startExpandedHoverGraceTimer();
}

bool FilesWindowServices::isFolderHoverUIOpen(FilesWindowController& controller) {
    return controller.isFolderHoverUIOpen();
}

void FilesWindowServices::addTrackingAreaToTheWindow(FilesWindowController& controller) {
    controller.addTrackingAreaToTheWindow();
}

void FilesWindowServices::updateShelfChromeVisibility(FilesWindowController& controller) {
    controller.updateShelfChromeVisibility();
}

bool FilesWindowServices::isMouseInsideShelf(FilesWindowController& controller) {
    return controller.isMouseInsideShelf();
}

void FilesWindowServices::showShelfChromeButtons(FilesWindowController& controller) {
    controller.showShelfChromeButtons();
}

} // namespace kestrup
