// The cost of revealing the shelves and of one slide step. A reveal from
// hidden mode runs inline: the request, the preparation of two real shelf
// windows (offscreen) and the start of their slides, which is what the
// AUTOHIDE_REVEAL_TIMING line reports as setup plus content; target: well
// under 5 ms. One slide step sets a shelf window's model frame and hands X
// the part cut to its screen; it must stay far inside a 16.7 ms frame.

#include "app/dock/dock_utilities.h"
#include "app/files-shelf/files_shelf_reveal_host.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "bench/bench_application.h"
#include "bench/bench_fakes.h"
#include "platform/appearance/appearance.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kestrup;

void ensureApplication() {
    kestrup::bench::ensureApplication("reveal_show_bench");
}

// A Dock that answers at once, so the engine's own work is measured.
using QuietDock = bench::QuietBottomDock;

// The second shelf's window behind a bare host.
class WindowHost : public RevealShelfHost {
public:
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return m_window.isOrderedIn(); }
    QRectF windowFrame() const override { return m_window.frame(); }
    std::optional<Screen> windowScreen() const override { return std::nullopt; }
    QObject* frameAnimationTarget() override { return &m_window; }
    void setWindowFrame(const QRectF& frame, bool) override { m_window.setFrame(frame); }
    void setWindowVisible(bool visible) override { m_window.setVisible(visible); }
    bool isShelfWindow() const override { return true; }
    void setAllowsOffscreenAutoHideFrame(bool allows) override {
        m_window.setAllowsOffscreenAutoHideFrame(allows);
    }
    std::optional<QRectF> positionRect() const override { return QRectF(500, 0, 300, 60); }

    KestrupShelfWindow m_window;
};

void BM_RevealTwoShelvesFromHiddenMode(benchmark::State& state) {
    ensureApplication();
    appearance::setReduceMotionOverrideForTesting(false);
    settingValues().enableKestrupHideModePref.set(true);
    markFilesWindowLaunchComplete();
    FilesWindowController controller;
    controller.windowDidLoad();
    controller.m_kestrupPositionRect = QRectF(40, 0, 400, 60);
    FilesShelfRevealHost files(controller);
    WindowHost second;
    QuietDock dock;
    RevealEnginePorts ports;
    ports.m_dock = &dock;
    ports.m_filesHost = &files;
    ports.m_screenshotsHost = &second;
    RevealEngine engine(std::move(ports));
    RevealShowRequest request;
    request.m_caller = QStringLiteral("bench");
    request.m_instantShow = true;
    request.m_mouseHoverCall = true;
    for (auto _ : state) {
        state.PauseTiming();
        revealModuleValues().m_isKestrupHidden = true;
        revealModuleValues().m_unhidingInProgress = false;
        engine.m_isAnimatingSlideUp.clear();
        files.setWindowVisible(false);
        second.setWindowVisible(false);
        state.ResumeTiming();
        engine.showKestrup(request);
    }
    if (!files.isWindowVisible() || !second.isWindowVisible())
        state.SkipWithError("the reveal did not run inline");
    resetFilesWindowLaunchCompleteForTesting();
}
BENCHMARK(BM_RevealTwoShelvesFromHiddenMode)->Unit(benchmark::kMicrosecond);

void BM_SlideStepWithTheCut(benchmark::State& state) {
    ensureApplication();
    KestrupShelfWindow window;
    window.setFrame(QRectF(300, 0, 400, 80));
    window.setRestingFrame(QRectF(300, 0, 400, 80));
    window.setVisible(true);
    window.setAllowsOffscreenAutoHideFrame(true);
    double y = 0;
    for (auto _ : state) {
        y = y <= -90 ? 0 : y - 3;
        benchmark::DoNotOptimize(window.setFrame(QRectF(300, y, 400, 80)));
    }
}
BENCHMARK(BM_SlideStepWithTheCut)->Unit(benchmark::kMicrosecond);

} // namespace
