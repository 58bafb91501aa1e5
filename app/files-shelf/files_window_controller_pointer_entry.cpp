// The pointer coming onto the Files shelf and leaving it. Entering wakes
// both shelves (fade, inactivity clock, header controls, area pills) and,
// after half a second of hovering, lets the shelf expand by itself; leaving
// tears the hover down and collapses an expanded shelf, unless the pointer
// only moved onto the shelf's own ornaments or into the grace zone around it.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_shelf_resize_edges.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/files-shelf/second_shelf_fade.h"
#include "app/foundation/geometry.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"

#include <QGuiApplication>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

// How long the hover must last before the shelf expands by itself.
constexpr double kHoverAutoExpandDelay = 0.5;
// The other shelf's fade back in, and its new inactivity timer.
constexpr double kSecondShelfWakeDuration = 4.0 / 3.0;
constexpr double kSecondShelfInactivity = 180;

QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

// The area pills' wanted visibility as a dictionary prints: "[0: true, 1: false]".
QString areaVisibilityDescription(const QMap<int, bool>& byArea) {
    if (byArea.isEmpty())
        return u"[:]"_s;
    QStringList entries;
    for (auto it = byArea.cbegin(); it != byArea.cend(); ++it)
        entries << QString::number(it.key()) + u": "_s + boolText(it.value());
    return u"["_s + entries.join(u", "_s) + u"]"_s;
}

} // namespace

bool FilesWindowController::usesPaginationHoverExpand() {
    const SettingValues& values = settingValues();
    return files_shelf::usesPaginationHoverExpand(values.filesShelfSwipeGestureModePref.get(),
                                                  values.shelfHoverExpandModePref.get());
}

void FilesWindowController::handleShelfMouseEntered() {
    FilesWindowServices& s = services();
    const SettingValues& values = settingValues();
    s.resetInactivityTimer(*this);
    s.showShelfChromeButtons(*this);
    m_expandedHoverGraceCollapseTimer.cancel();
    m_expandedHoverGraceCollapseTimer = {};
    s.setLastActiveShelfWindow(m_window.data());
    m_isFilesShelfHoveredForAreaInfoPills = true;
    const bool ornament = values.showShelfOrnamentFilesShelfPref.get();
    logShelfOrnamentEvent(u"hover.enter"_s,
                          u"toggle:"_s + boolText(ornament) + u" hovered:"_s +
                              boolText(m_isFilesShelfHoveredForAreaInfoPills) + u" visibleAreas:"_s +
                              areaVisibilityDescription(m_filesAreaInfoPillShouldShowByArea));

    // A press that comes in (a drag) never expands the shelf.
    if (s.pressedMouseButtons() != Qt::NoButton) {
        m_autoExpandShelfDispatchWorkItem.cancel();
        m_autoExpandShelfDispatchWorkItem = {};
        return;
    }

    if (s.shouldAdjustWindowOnHoverEnter(*this)) {
        adjustWindowForDockSize(false, false, false, std::nullopt, true);
        s.adjustScreenshotsShelvesForDockSize();
    }

    // Hovering the Files shelf wakes the other shelf too, unless fades rest.
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    const bool fadesSuspended = settingValues().enableKestrupHideModePref.get() || system.isDockHidden() ||
                                system.fullScreenWindowFound();
    if (!fadesSuspended) {
        for (SecondShelfFadeControl* shelf : s.screenshotsDownloadsShelves()) {
            if (!shelf)
                continue;
            shelf->animateWindowAlpha(1.0, kSecondShelfWakeDuration);
            shelf->cancelInactivityAndPreviewPurgeTimers();
            if (values.enableAutoFadePref.get())
                shelf->startInactivityTimer(kSecondShelfInactivity);
        }
    }

    if (ornament) {
        updateIconSizes(nullptr, u"mouseEntered_shelfOrnament"_s, false);
    } else if (QWidget* themeView = activeThemeView()) {
        const QString edge = s.effectiveShelfEdge();
        s.updateAreaInfoPills(*this, themeView, edge == "Left"_L1 || edge == "Right"_L1, edge);
    }

    if (system.isKestrupRevealInProgress())
        return;
    if (s.isIconHoverActive()) {
        m_autoExpandShelfDispatchWorkItem.cancel();
        m_autoExpandShelfDispatchWorkItem = {};
        return;
    }
    // An earlier pending check is replaced, not cancelled: it runs as well.
    const QPointer<FilesWindowController> self(this);
    m_autoExpandShelfDispatchWorkItem = dispatch::runAfter(kHoverAutoExpandDelay, [self] {
        if (self)
            self->services().autoExpandShelfOnHover(*self);
    });
}

void FilesWindowController::handleShelfMouseExited() {
    FilesWindowServices& s = services();
    if (!m_shelfMouseResizeState)
        setShelfCursor(Qt::ArrowCursor);
    if (s.isMouseInsideShelf(*this)) {
        logShelfOrnamentEvent(u"hover.exitIgnored"_s, u"reason:ornamentHoverRegion"_s);
        s.showShelfChromeButtons(*this);
        return;
    }
    s.setIconHoverActive(false);
    s.resetHoverState(*this, u"mouseExited(with:)"_s);
    s.closeHoverPreviewsAndPopovers(*this);
    m_autoExpandShelfDispatchWorkItem.cancel();
    m_autoExpandShelfDispatchWorkItem = {};

    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if (const std::optional<QRectF> grace = s.expandedHoverGraceRect(*this)) {
        const std::optional<QPointF> pointer = system.pointerLocation();
        if (pointer && rectContains(*grace, *pointer)) {
            s.startExpandedHoverGraceTimer(*this);
            return;
        }
    }

    if (!s.isHideModeInEffect(*this) && !revealModuleValues().m_isDragging) {
        const bool expanded = system.isKestrupExpanded();
        log(u"Removing expanded window with mouse hover...isKestrupExpanded:"_s + boolText(expanded));
        if (!s.isShelfPopoverShown() && !s.isFolderHoverUIOpen(*this) &&
            (expanded || m_isKestrupFilesShelfExpandedEarlyCheck))
            s.removeExpandedWindow(*this, u"None"_s);
    }
    s.updateShelfChromeVisibility(*this);
}

// --- the services' defaults ------------------------------------------------------

} // namespace kestrup
