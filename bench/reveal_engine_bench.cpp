// The cost of the reveal engine's per-pointer-event questions: a hot-area and
// a wake-zone query (no allocation, about a microsecond), the contact areas
// of reverse hide, and a reveal trace call while debug mode is off (tens of
// nanoseconds).

#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"

#include "bench/bench_fakes.h"
#include <QString>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

// A Dock that answers at once, so the engine's own work is measured.
using QuietDock = bench::QuietBottomDock;

struct World {
    World() {
        settingValues().kestrupHideModeHotAreaThicknessPref.get();
        RevealEnginePorts ports;
        ports.m_dock = &dock;
        engine = std::make_unique<RevealEngine>(std::move(ports));
        screen.m_localizedName = QStringLiteral("Built-in");
        screen.m_frame = QRectF(0, 0, 1920, 1080);
        screen.m_visibleFrame = screen.m_frame;
    }
    QuietDock dock;
    std::unique_ptr<RevealEngine> engine;
    Screen screen;
    const QString edge = QStringLiteral("Bottom");
};

void BM_HideModeHotArea(benchmark::State& state) {
    World world;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.engine->hideModeHotArea(world.screen, world.edge));
}
BENCHMARK(BM_HideModeHotArea);

void BM_HideModeWakeZone(benchmark::State& state) {
    World world;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.engine->hideModeWakeZone(world.screen, world.edge));
}
BENCHMARK(BM_HideModeWakeZone);

void BM_ReverseHideContactUnion(benchmark::State& state) {
    World world;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            world.engine->reverseHideEdgeContactUnion(world.screen, DockPosition::bottom, world.edge));
}
BENCHMARK(BM_ReverseHideContactUnion);

void BM_RevealTraceDebugModeOff(benchmark::State& state) {
    World world;
    debugModeEnabled = false;
    const std::function<QString()> details = [] { return revealtrace::checkSkipHideModeOffDetails(true); };
    for (auto _ : state)
        world.engine->logRevealDebugEvent(revealtrace::checkSkipHideModeOff, details);
}
BENCHMARK(BM_RevealTraceDebugModeOff);

} // namespace
