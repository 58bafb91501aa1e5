// The cost of the Files shelf's placement requests. While the Dock magnifies
// under the pointer or the user drags its divider, the shelf is asked to
// follow at the display's rate with the Dock size measured by the caller:
// such a request must neither measure the Dock nor cost more than a sliver
// of a 60 Hz frame when nothing changed. The Dock-change entry is measured
// in bursts, as the Dock geometry monitor delivers them.

#include "app/files-shelf/files_shelf_placement.h"

#include <QObject>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

class BenchScreens : public Screens {
public:
    QList<Screen> screens() const override { return {m_screen}; }
    std::optional<Screen> mainScreen() const override { return m_screen; }
    std::optional<quint32> mainDisplayNumber() const override { return std::nullopt; }
    QRectF primaryQtGeometry() const override { return QRectF(0, 0, 1512, 982); }

    Screen m_screen = [] {
        Screen screen;
        screen.m_localizedName = QStringLiteral("Built-in Display");
        screen.m_frame = QRectF(0, 0, 1512, 982);
        screen.m_visibleFrame = QRectF(0, 70, 1512, 887);
        return screen;
    }();
};

// A window that is on screen and keeps every frame it is given.
class BenchEnvironment : public FilesShelfPlacementEnvironment {
public:
    explicit BenchEnvironment(const Screen& screen) : m_screen(screen) {}

    void log(const QString&) override { ++m_lines; }
    DockPosition dockPosition() override { return DockPosition::bottom; }
    QSizeF getDockSize() override {
        ++m_dockQueries;
        return {700, 70};
    }
    std::optional<QPointF> pointerLocation() override { return QPointF(756, 40); }
    void restartMouseMonitoring(const std::optional<Screen>&, bool) override {}
    void monitorMouseMovement(bool) override {}
    void disableHideModeMotionMonitoring() override {}
    bool isDockHidden() override { return false; }
    bool fullScreenWindowFound() override { return false; }
    bool isKestrupHidden() override { return false; }
    bool isKestrupRevealInProgress() override { return false; }
    DockPosition lastDockPosition() override { return DockPosition::bottom; }
    void setLastDockPosition(DockPosition) override {}
    void recordShelfWindowFrame(const QRectF&) override {}
    bool didScreenParametersChange() override { return false; }
    QObject* window() override { return &m_window; }
    std::optional<Screen> windowScreen() override { return m_screen; }
    QRectF windowFrame() override { return m_frame; }
    bool isWindowVisible() override { return true; }
    bool isShelfWindow() override { return true; }
    bool allowsOffscreenAutoHideFrame() override { return false; }
    void setPendingAutoHideFrameLayout(std::function<void()>) override {}
    void setWindowFrame(const QRectF& frame) override { m_frame = frame; }
    void animateWindowFrame(const QRectF& frame, double) override { m_frame = frame; }
    bool isAnyShelfMouseResizing() override { return false; }
    bool isKestrupExpanded() override { return false; }
    bool isMouseInExpandedHoverRegion() override { return false; }
    std::optional<QRectF> expandedHoverGraceZone() override { return std::nullopt; }
    void removeExpandedWindow(const QString&) override {}
    bool isFilesShelfPagingExpanded() override { return false; }
    double filesShelfPagingSuppressTransientCollapseUntil() override { return 0; }
    std::optional<QString> lastFilesShelfPagingDecorationsEdge() override { return std::nullopt; }
    void collapseFilesShelfPagingExpanded(const QString&) override {}
    void resetFilesShelfPagingChromeForRelayout(const QString&) override {}
    void addTrackingAreaToTheWindow() override {}
    bool filesLaunchComplete() override { return true; }
    int launchCount() override { return 3; }
    void showHints(const QStringList&, bool, bool, double) override {}
    bool isDragPresentationActive() override { return false; }
    void traceExternalDragLifecycle(const QString&, const QString&) override {}
    std::function<void()> weakly(std::function<void(FilesShelfPlacement&)>) override { return {}; }

    Screen m_screen;
    QObject m_window;
    QRectF m_frame;
    qint64 m_lines = 0;
    qint64 m_dockQueries = 0;
};

struct Setup {
    Setup() : environment(screens.m_screen), placement(environment, state) {
        Screens::setSharedForTesting(&screens);
        FilesShelfPlacementRequest first;
        first.m_source = QStringLiteral("windowsDidLoad");
        placement.positionWindowNextToDock(first);
    }
    ~Setup() { Screens::setSharedForTesting(nullptr); }

    BenchScreens screens;
    BenchEnvironment environment;
    FilesShelfPlacementState state;
    FilesShelfPlacement placement;
};

// One frame of live magnification: the same measured size again, not settled.
void BM_UnchangedPlacementWithSizeOverride(benchmark::State& state) {
    Setup setup;
    FilesShelfPlacementRequest request;
    request.m_source = QStringLiteral("adjustWindowForDockSize");
    request.m_preserveChromeWhenFrameUnchanged = true;
    request.m_dockSizeOverride = QSizeF(700, 70);
    request.m_isDockSettled = false;
    const qint64 queries = setup.environment.m_dockQueries;
    for (auto _ : state)
        setup.placement.positionWindowNextToDock(request);
    if (setup.environment.m_dockQueries != queries)
        state.SkipWithError("a request with a measured size asked the Dock");
    // At 60 requests a second, the share of each second they take.
    state.counters["shareOfSecondAt60Hz"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnchangedPlacementWithSizeOverride);

// A burst of the Dock-change entry as a divider drag delivers it: sizes
// that alternate, live and then settled.
void BM_AdjustWindowForDockSizeBurst(benchmark::State& state) {
    Setup setup;
    const int burst = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i)
            setup.placement.adjustWindowForDockSize(false, false, true, QSizeF(700 + (i % 2) * 40, 70),
                                                    i == burst - 1);
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_AdjustWindowForDockSizeBurst)->Arg(10)->Arg(60);

} // namespace
