// How the Files shelf keeps in step with its surroundings: the screens and
// their usable areas changed (a display came or went, the Dock moved or was
// resized), the Dock-style view's appearance changed (light and dark), and
// its frame changed ("Main2"). The frame handler fires at the display's rate
// while the user drags the Dock's size, so it does its cheap tests first and
// relayouts at most once per 0.1 s then, with one settling pass at the end.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/string_format.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/appearance/appearance.h"
#include "platform/screens/display_configuration.h"

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

// A screen change this soon after the user dragged the Dock's size is that
// drag's own; the frame handler's window for a live resize is shorter.
constexpr double kScreenChangeLiveResizeWindow = 1.25;
constexpr double kFrameLiveResizeWindow = 0.35;
constexpr double kLiveResizeRelayoutInterval = 0.1;
constexpr double kHiddenShelfRelayoutDelay = 0.1;

} // namespace

QString FilesWindowController::frameHandlerShelfEdge() {
    const SettingValues& values = settingValues();
    return shelfEdgeNameForPosition(values.kestrupShelfEdgeModePref.get(), values.kestrupShelfEdgePref.get(),
                                    FilesShelfPlacementSystem::shared().dockPosition());
}

void FilesWindowController::handleScreenParametersChanged() {
    FilesWindowServices& s = services();
    const KestrupPhysicalScreenConfiguration current{
        currentDisplayConfiguration(Screens::shared().screens())};
    const std::optional<KestrupPhysicalScreenConfiguration> old =
        std::exchange(m_lastPhysicalScreenConfiguration, current);
    const QString edge = s.effectiveShelfEdge();
    const std::optional<QString> oldEdge = std::exchange(m_lastScreenParametersEffectiveShelfEdge, edge);

    if (old && *old == current) {
        if (oldEdge && *oldEdge != edge) {
            log(u"Files shelf detected a Dock edge transition through screen parameters; relayout "_s +
                *oldEdge + u" -> "_s + edge + u"."_s);
            s.handleDockPositionChange(*this);
            return;
        }
        if (s.hasProgramDelegate() && s.hadRecentInteractiveDockResize(kScreenChangeLiveResizeWindow)) {
            log(u"Skipping Files shelf screen-parameter relayout: usable frame changed during live Dock resize."_s);
            return;
        }
        log(u"Files shelf screen parameters changed without a physical display or shelf-edge change; running fallback relayout."_s);
    }
    s.removeNonExistentFiles(*this, u"screenParametersChanged"_s);
    s.handleDockPositionChange(*this);
    adjustWindowForDockSize(true, false, false, std::nullopt, true);
}

void FilesWindowController::handleDockThemeViewAppearanceChanged() {
    FilesWindowServices& s = services();
    if (m_dockThemeView)
        s.recordEffectiveDarkAppearance(appearance::AppearanceCenter::shared().effectiveAppearance(
                                            m_dockThemeView) == appearance::Appearance::dark);
    s.applyAppearanceChange(*this);
    s.updateNoFilesLabelColor(*this);
}

void FilesWindowController::handleDockThemeViewFrameChanged() {
    if (!m_dockThemeView)
        return;
    FilesWindowServices& s = services();
    const QSizeF size(m_dockThemeView->size());
    const QRectF bounds(QPointF(0, 0), size);
    updateThemeViewCornerRadius(bounds);
    if (m_suppressFrameObserverIconRefreshDepth > 0) {
        log(u"Skipping Files Main2 icon refresh: internal shelf frame change in progress."_s);
        return;
    }
    if (m_filesShelfDragZoomFrameAnimationEndsAt > dispatch::uptime()) {
        log(u"FILES_DRAG_ZOOM_DEBUG | event:frameObserver.skipDuringZoomAnimation source:Main2 frame:"_s +
            rectDescription(bounds));
        return;
    }
    const QString edge = frameHandlerShelfEdge();
    setCurrentShelfEdgeName(edge);
    const auto reassertSeparators = [&] {
        if (QWidget* themeView = activeThemeView())
            s.reassertParticipatingSeparators(*this, themeView);
    };
    if (m_lastShelfLayoutBoundsSize == size && m_lastButtonConstraintShelfEdge == edge) {
        m_didTheDockSizeChange = false;
        reassertSeparators();
        log(u"Skipping Files Main2 icon refresh: rendered bounds and shelf edge are unchanged."_s);
        return;
    }
    if (s.hasProgramDelegate() && s.hadRecentInteractiveDockResize(kFrameLiveResizeWindow)) {
        const double now = dispatch::now();
        m_pendingLiveDockResizeFrameObserverIconRefreshWorkItem.cancel();
        if (now - m_lastLiveDockResizeFrameObserverIconRefreshAt >= kLiveResizeRelayoutInterval) {
            m_lastLiveDockResizeFrameObserverIconRefreshAt = now;
            m_pendingLiveDockResizeFrameObserverIconRefreshWorkItem = {};
            updateIconSizes(nullptr, u"Main2.liveDockResize"_s, true);
            return;
        }
        reassertSeparators();
        const QPointer<FilesWindowController> self(this);
        m_pendingLiveDockResizeFrameObserverIconRefreshWorkItem =
            dispatch::runAfter(kLiveResizeRelayoutInterval, [self] {
                if (self)
                    self->runLiveDockResizeSettlingPass();
            });
        return;
    }
    updateIconSizes(nullptr, u"Main2"_s, false);

    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    if ((system.isDockHidden() || settingValues().enableKestrupHideModePref.get() ||
         system.fullScreenWindowFound()) &&
        !system.isKestrupHidden()) {
        // Not cancellable; a deleted controller is never touched.
        const QPointer<FilesWindowController> self(this);
        dispatch::runAfter(kHiddenShelfRelayoutDelay, [self] {
            if (self)
                self->updateIconSizes(nullptr, u"Main3"_s, true);
        });
    }
}

void FilesWindowController::runLiveDockResizeSettlingPass() {
    m_lastLiveDockResizeFrameObserverIconRefreshAt = dispatch::now();
    m_pendingLiveDockResizeFrameObserverIconRefreshWorkItem = {};
    log(u"DOCK_MAGNIFICATION_DEBUG | files.frameObserver.liveIconRefresh source:Main2.settled"_s);
    updateIconSizes(nullptr, u"Main2.liveDockResizeSettled"_s, true);
}

// --- the services' defaults ------------------------------------------------------

void FilesWindowServices::handleDockPositionChange(FilesWindowController& controller) {
    controller.handleDockPositionChange();
}

void FilesWindowServices::screenParametersChanged(FilesWindowController& controller) {
    controller.handleScreenParametersChanged();
}

void FilesWindowServices::dockThemeViewAppearanceChanged(FilesWindowController& controller) {
    controller.handleDockThemeViewAppearanceChanged();
}

void FilesWindowServices::dockThemeViewFrameChanged(FilesWindowController& controller) {
    controller.handleDockThemeViewFrameChanged();
}

} // namespace kestrup
