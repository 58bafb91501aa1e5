// The Files shelf's frame handler ("Main2") while the user drags the Dock's
// size: the Dock-style view changes its frame at the display's rate (60 Hz
// here, on a virtual clock), and the handler may relayout at most 10 times a
// second plus one settling pass. Reports the relayouts per simulated second
// and the cost of the calls that only refused work.

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "bench/bench_application.h"
#include "platform/dispatch/dispatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kestrup;

void ensureApplication() {
    kestrup::bench::ensureApplication("files_shelf_frame_handler_bench");
}

// The program's delegate runs and the Dock is being resized all along.
class LiveResizeServices : public FilesWindowServices {
public:
    bool hasProgramDelegate() const override { return true; }
    bool hadRecentInteractiveDockResize(double) override { return true; }
};

void BM_FrameHandlerDuringLiveDockResizeAt60Hz(benchmark::State& state) {
    ensureApplication();
    constexpr int framesPerSecond = 60;
    constexpr int seconds = 5;
    double relayouts = 0;
    double refusedCalls = 0;
    double refusedNanoseconds = 0;
    double simulatedSeconds = 0;
    for (auto _ : state) {
        dispatch::VirtualClock clock;
        FilesWindowController controller(std::make_shared<LiveResizeServices>());
        QWidget clear;
        KestrupShelfAdaptiveGlassView dock;
        KestrupShelfAdaptiveGlassView opaque;
        controller.m_isShelfChromeInitialized = true;
        controller.m_clearThemeView = &clear;
        controller.m_dockThemeView = &dock;
        controller.m_opaqueThemeView = &opaque;
        int passes = 0;
        controller.setRelayoutRecorder([&](const FilesWindowController::RelayoutRequest&) { ++passes; });
        for (int frame = 0; frame < framesPerSecond * seconds; ++frame) {
            // The Dock grows by a point each frame; so does the shelf's height.
            dock.resize(554, 40 + frame % 40);
            const int before = passes;
            QElapsedTimer timer;
            timer.start();
            controller.handleDockThemeViewFrameChanged();
            const qint64 elapsed = timer.nsecsElapsed();
            if (passes == before) {
                refusedCalls += 1;
                refusedNanoseconds += double(elapsed);
            }
            clock.advance(1.0 / framesPerSecond);
        }
        clock.advance(1);
        relayouts += passes;
        simulatedSeconds += seconds;
    }
    const double perSecond = relayouts / simulatedSeconds;
    state.counters["relayouts_per_s"] = perSecond;
    state.counters["refused_call_us"] = refusedCalls > 0 ? refusedNanoseconds / refusedCalls / 1000 : 0;
    // Ten a second and the one settling pass at the end.
    if (relayouts > (10.0 * seconds + 1) * double(state.iterations()))
        state.SkipWithError("the frame handler relayouted more than 10 times a second");
}
BENCHMARK(BM_FrameHandlerDuringLiveDockResizeAt60Hz)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
