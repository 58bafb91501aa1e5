// The Files shelf controller's placement beside the Dock: its operations run
// the placement decision of files_shelf_placement.h over the controller's
// own fields, with the controller, its window and the placement system as
// the world around it.

#include "app/dock/dock_size_probes.h"
#include "app/dock/dock_utilities.h"
#include "app/files-shelf/files_shelf_placement.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/runtime_values.h"
#include "platform/animation/animator.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace kestrup {

namespace {

FilesShelfPlacementSystem*& installedSystem() {
    static FilesShelfPlacementSystem* system = nullptr;
    return system;
}

// The window's frame in program space, as an animatable property of a helper
// that lives as long as the window: the animator drives Qt properties, and a
// shelf window's frame is not one.
class WindowFrameProperty : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)

public:
    explicit WindowFrameProperty(QWidget& window) : QObject(&window), m_window(window) {}
    QRectF frame() const { return FilesShelfPlacementSystem::shared().windowFrame(m_window); }
    void setFrame(const QRectF& frame) {
        FilesShelfPlacementSystem::shared().setWindowFrame(m_window, frame);
    }

    static WindowFrameProperty& of(QWidget& window) {
        if (auto* existing = window.findChild<WindowFrameProperty*>(QString(), Qt::FindDirectChildrenOnly))
            return *existing;
        return *new WindowFrameProperty(window);
    }

private:
    QWidget& m_window;
};

// The controller's own fields hold the placement's memory.
FilesShelfPlacementFields placementFieldsOf(FilesWindowController& controller) {
    return {controller.m_macDockScreen,
            controller.m_lastDockSizeForScreen,
            controller.m_lastKestrupShelfEdgeForScreen,
            controller.m_lastScreenWithDockLocalizedName,
            controller.m_manualScreenChanged,
            controller.m_didTheDockSizeChange,
            controller.m_lastKnownFilesWindowScreen,
            controller.m_kestrupPositionRect,
            controller.m_lastAutomaticShelfSize,
            controller.m_ignoreCallToAdjustWindowForDocksizeOnce};
}

const QString kWindowFrameAnimationKey = QStringLiteral("kestrup.filesShelf.windowFrame");

// The controller, its window and the placement system, as the placement
// sees them.
class ControllerPlacementEnvironment : public FilesShelfPlacementEnvironment {
public:
    ControllerPlacementEnvironment(FilesWindowController& controller, QWidget* window)
        : m_controller(controller), m_window(window), m_system(FilesShelfPlacementSystem::shared()) {}

    void log(const QString& message) override { m_controller.log(message); }

    DockPosition dockPosition() override { return m_system.dockPosition(); }
    QSizeF getDockSize() override { return m_system.getDockSize(); }
    std::optional<QSizeF> settledDockSize(const QSizeF& raw) override {
        return m_system.settledDockSize(raw);
    }
    bool hasPendingMagnificationSettleChecks() override {
        return m_system.hasPendingMagnificationSettleChecks();
    }
    void scheduleIgnoredMagnificationSettleChecks() override {
        m_system.scheduleIgnoredMagnificationSettleChecks();
    }

    std::optional<QPointF> pointerLocation() override { return m_system.pointerLocation(); }
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool hideModeRequest) override {
        m_system.restartMouseMonitoring(screen, hideModeRequest);
    }
    void monitorMouseMovement(bool hideModeRequest) override {
        m_system.monitorMouseMovement(hideModeRequest);
    }
    void disableHideModeMotionMonitoring() override { m_system.disableHideModeMotionMonitoring(); }
    bool isDockHidden() override { return m_system.isDockHidden(); }
    bool fullScreenWindowFound() override { return m_system.fullScreenWindowFound(); }
    bool isKestrupHidden() override { return m_system.isKestrupHidden(); }
    bool isKestrupRevealInProgress() override { return m_system.isKestrupRevealInProgress(); }
    DockPosition lastDockPosition() override { return m_system.lastDockPosition(); }
    void setLastDockPosition(DockPosition position) override { m_system.setLastDockPosition(position); }
    void recordShelfWindowFrame(const QRectF& frame) override {
        if (m_window)
            RuntimeValues::shared().shelfRestingFrames().insert(m_window, frame);
    }
    bool didScreenParametersChange() override { return m_system.didScreenParametersChange(); }

    QObject* window() override { return m_window; }
    std::optional<Screen> windowScreen() override {
        return m_window ? m_system.windowScreen(*m_window) : std::nullopt;
    }
    QRectF windowFrame() override { return m_window ? m_system.windowFrame(*m_window) : QRectF(); }
    bool isWindowVisible() override { return m_window && m_window->isVisible(); }
    bool isShelfWindow() override { return m_window && m_system.isShelfWindow(*m_window); }
    bool allowsOffscreenAutoHideFrame() override {
        return m_window && m_system.allowsOffscreenAutoHideFrame(*m_window);
    }
    void setPendingAutoHideFrameLayout(std::function<void()> layout) override {
        if (m_window)
            m_system.setPendingAutoHideFrameLayout(*m_window, std::move(layout));
    }
    void setWindowFrame(const QRectF& frame) override {
        if (!m_window)
            return;
        Animator::shared().removeAnimation(&WindowFrameProperty::of(*m_window), kWindowFrameAnimationKey);
        m_system.setWindowFrame(*m_window, frame);
    }
    void animateWindowFrame(const QRectF& frame, double duration) override {
        if (!m_window)
            return;
        Animation animation;
        animation.m_key = kWindowFrameAnimationKey;
        animation.m_property = "frame";
        animation.m_to = frame;
        animation.m_duration = duration;
        animation.m_timing = TimingFunction::easeInEaseOut;
        Animator::shared().animate(&WindowFrameProperty::of(*m_window), animation);
    }
    bool isAnyShelfMouseResizing() override {
        return m_controller.m_shelfMouseResizeState.has_value() || m_system.isOtherShelfMouseResizing();
    }

    bool isKestrupExpanded() override { return m_system.isKestrupExpanded(); }
    // The expanded states belong to the shelf's hover and expansion code;
    // until it lands nothing is expanded and nothing lies in a grace zone.
    bool isMouseInExpandedHoverRegion() override { return false; }
    std::optional<QRectF> expandedHoverGraceZone() override { return std::nullopt; }
    void removeExpandedWindow(const QString& caller) override { Q_UNUSED(caller); }
    bool isFilesShelfPagingExpanded() override { return m_controller.m_isFilesShelfPagingExpanded; }
    double filesShelfPagingSuppressTransientCollapseUntil() override {
        return m_controller.m_filesShelfPagingSuppressTransientCollapseUntil;
    }
    std::optional<QString> lastFilesShelfPagingDecorationsEdge() override {
        return m_controller.m_lastFilesShelfPagingDecorationsEdge;
    }
    void collapseFilesShelfPagingExpanded(const QString& source) override {
        m_controller.log(QStringLiteral("Collapsing the expanded Files shelf paging view, source: ") +
                         source);
        m_controller.m_isFilesShelfPagingExpanded = false;
    }
    void resetFilesShelfPagingChromeForRelayout(const QString& source) override {
        m_controller.resetFilesShelfPagingChromeForRelayout(source);
    }
    void addTrackingAreaToTheWindow() override {
        m_controller.services().addTrackingAreaToTheWindow(m_controller);
    }
    bool filesLaunchComplete() override { return m_system.filesLaunchComplete(); }
    int launchCount() override { return m_controller.services().launchCount(); }
    void showHints(const QStringList& messages, bool onlyFirst, bool ignoreInterval, double delay) override {
        m_controller.services().showHints(m_controller, messages, onlyFirst, ignoreInterval, delay);
    }
    bool isDragPresentationActive() override { return m_system.isDragPresentationActive(); }
    void traceExternalDragLifecycle(const QString& event, const QString& reason) override {
        m_controller.log(QStringLiteral("FILES_EXTERNAL_DRAG_LIFECYCLE | event:") + event +
                         QStringLiteral(" reason:") + reason);
    }
    std::function<void()> weakly(std::function<void(FilesShelfPlacement&)> work) override {
        return [controller = QPointer<FilesWindowController>(&m_controller),
                window = QPointer<QWidget>(m_window), work = std::move(work)] {
            if (!controller || !window)
                return;
            ControllerPlacementEnvironment environment(*controller, window);
            FilesShelfPlacement placement(environment, placementFieldsOf(*controller));
            work(placement);
        };
    }

    // Runs `work` on a placement over the controller's fields.
    template <typename Work> static auto with(FilesWindowController& controller, QWidget* window, Work work) {
        ControllerPlacementEnvironment environment(controller, window);
        FilesShelfPlacement placement(environment, placementFieldsOf(controller));
        return work(placement);
    }

private:
    FilesWindowController& m_controller;
    QWidget* m_window;
    FilesShelfPlacementSystem& m_system;
};

} // namespace

// --- the placement system's defaults --------------------------------------------------

FilesShelfPlacementSystem& FilesShelfPlacementSystem::shared() {
    static FilesShelfPlacementSystem fallback;
    FilesShelfPlacementSystem* installed = installedSystem();
    return installed ? *installed : fallback;
}

void FilesShelfPlacementSystem::setShared(FilesShelfPlacementSystem* system) {
    installedSystem() = system;
}

DockPosition FilesShelfPlacementSystem::dockPosition() {
    return DockUtilities::shared().dockPosition();
}

QSizeF FilesShelfPlacementSystem::getDockSize() {
    return appDelegateGetDockSize();
}

void FilesShelfPlacementSystem::restartMouseMonitoring(const std::optional<Screen>& screen,
                                                       bool hideModeRequest) {
    Q_UNUSED(screen);
    Q_UNUSED(hideModeRequest);
}

void FilesShelfPlacementSystem::monitorMouseMovement(bool hideModeRequest) {
    Q_UNUSED(hideModeRequest);
}

std::optional<QPointF> FilesShelfPlacementSystem::pointerLocation() {
    if (Screens::shared().screens().isEmpty())
        return std::nullopt;
    return Screens::shared().fromQt(QPointF(QCursor::pos()));
}

QRectF FilesShelfPlacementSystem::windowFrame(QWidget& window) {
    // A shelf window keeps its frame as the model, off screen included.
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(&window))
        return shelfWindow->frame();
    return Screens::shared().fromQt(QRectF(window.geometry()));
}

void FilesShelfPlacementSystem::setWindowFrame(QWidget& window, const QRectF& frame) {
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(&window)) {
        shelfWindow->setFrame(frame);
        return;
    }
    window.setGeometry(Screens::shared().toQt(frame).toRect());
}

std::optional<Screen> FilesShelfPlacementSystem::windowScreen(QWidget& window) {
    // The screen that holds the largest part of the window.
    const QRectF frame = windowFrame(window);
    std::optional<Screen> best;
    double bestArea = 0;
    for (const Screen& screen : Screens::shared().screens()) {
        const QRectF shared = screen.m_frame.intersected(frame);
        const double area = shared.width() * shared.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

bool FilesShelfPlacementSystem::isShelfWindow(QWidget& window) {
    return qobject_cast<KestrupShelfWindow*>(&window) != nullptr;
}

bool FilesShelfPlacementSystem::allowsOffscreenAutoHideFrame(QWidget& window) {
    auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(&window);
    return shelfWindow && shelfWindow->allowsOffscreenAutoHideFrame();
}

void FilesShelfPlacementSystem::setPendingAutoHideFrameLayout(QWidget& window, std::function<void()> layout) {
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(&window))
        shelfWindow->setPendingAutoHideFrameLayout(std::move(layout));
}

// --- the controller's operations --------------------------------------------------------

bool FilesWindowController::DropZoneShelfLayout::operator==(const DropZoneShelfLayout& other) const {
    return std::abs(m_horizontalPadding - other.m_horizontalPadding) < 0.5 &&
           std::abs(m_spacing - other.m_spacing) < 0.5 && m_compact == other.m_compact &&
           m_isVertical == other.m_isVertical && m_rowCount == other.m_rowCount;
}

void FilesWindowController::positionWindowNextToDock(QWidget* window, const std::optional<Screen>& toScreen,
                                                     bool overrideOtherFlags, const QString& source,
                                                     bool preserveChromeWhenFrameUnchanged,
                                                     std::optional<QSizeF> dockSizeOverride,
                                                     bool isDockSettled, bool appliesImmediately) {
    FilesShelfPlacementRequest request;
    request.m_toScreen = toScreen;
    request.m_overrideOtherFlags = overrideOtherFlags;
    request.m_source = source;
    request.m_preserveChromeWhenFrameUnchanged = preserveChromeWhenFrameUnchanged;
    request.m_dockSizeOverride = dockSizeOverride;
    request.m_isDockSettled = isDockSettled;
    request.m_appliesImmediately = appliesImmediately;
    ControllerPlacementEnvironment::with(
        *this, window, [&](FilesShelfPlacement& placement) { placement.positionWindowNextToDock(request); });
}

std::optional<Screen> FilesWindowController::targetScreenForShelf() const {
    auto& self = const_cast<FilesWindowController&>(*this);
    return ControllerPlacementEnvironment::with(
        self, self.window(), [](FilesShelfPlacement& placement) { return placement.targetScreenForShelf(); });
}

std::optional<QString> FilesWindowController::shelfScreenName(QWidget* window,
                                                              const std::optional<Screen>& screen) const {
    auto& self = const_cast<FilesWindowController&>(*this);
    return ControllerPlacementEnvironment::with(self, window, [&screen](FilesShelfPlacement& placement) {
        return placement.shelfScreenName(screen);
    });
}

bool FilesWindowController::shelfIsOnDockScreen(bool explicitTargetOffDockScreen) const {
    auto& self = const_cast<FilesWindowController&>(*this);
    return ControllerPlacementEnvironment::with(self, self.window(), [=](FilesShelfPlacement& placement) {
        return placement.shelfIsOnDockScreen(explicitTargetOffDockScreen);
    });
}

bool FilesWindowController::isTransientPagingCollapseSuppressed(const QString& source) const {
    auto& self = const_cast<FilesWindowController&>(*this);
    return ControllerPlacementEnvironment::with(
        self, self.window(), [&source](FilesShelfPlacement& placement) {
            return placement.isTransientPagingCollapseSuppressed(source);
        });
}

void FilesWindowController::adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce,
                                                    bool preserveChromeWhenFrameUnchanged,
                                                    std::optional<QSizeF> dockSizeOverride,
                                                    bool isDockSettled) {
    ControllerPlacementEnvironment::with(*this, window(), [&](FilesShelfPlacement& placement) {
        placement.adjustWindowForDockSize(ignoreEverything, onlyOnce, preserveChromeWhenFrameUnchanged,
                                          dockSizeOverride, isDockSettled);
    });
}

void FilesWindowController::resetFilesShelfPagingChromeForRelayout(const QString& source) {
    if (isTransientPagingCollapseSuppressed(source))
        return;
    // The paging chrome is rebuilt by the next relayout; until the paging
    // views exist, forgetting the edge they were built for is all there is.
    log(QStringLiteral("FILES_PAGING_CHROME_DEBUG | event:resetForRelayout.begin source:") + source);
    m_lastFilesShelfPagingDecorationsEdge.reset();
    m_isFilesShelfPagingExpanded = false;
    log(QStringLiteral("FILES_PAGING_CHROME_DEBUG | event:resetForRelayout.end source:") + source);
}

void FilesWindowController::applyShelfFrame(QWidget* window, const std::optional<QString>& previousEdge,
                                            const QString& edge, const QRectF& targetFrame, bool immediate) {
    ControllerPlacementEnvironment::with(*this, window, [&](FilesShelfPlacement& placement) {
        placement.applyShelfFrame(previousEdge, edge, targetFrame, immediate);
    });
}

void FilesWindowController::logScreenInfo(QWidget* window) {
    ControllerPlacementEnvironment::with(*this, window,
                                         [](FilesShelfPlacement& placement) { placement.logScreenInfo(); });
}

} // namespace kestrup

#include "files_window_controller_placement.moc"
