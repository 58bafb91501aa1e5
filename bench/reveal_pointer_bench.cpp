// The cost of the pointer logic of hide mode: the far-pointer pre-filter that
// every pointer event asks (a few microseconds at most), and a scripted path
// of 10,000 pointer events through the intake, the activity gate and the
// state machine, reported as the HIDEMODE_PERF figures (avgProcessMs under
// 0.2, maxCheckMs under 2).

#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "bench/bench_fakes.h"
#include "platform/screens/screens.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace kestrup;

class QuietDock : public DockUtilities {
public:
    bool isAutoHideEnabled() override { return true; }
    QStringList runningDockReplacementAppNames() override { return {}; }
    double autoHideDelay() override { return 0.5; }
    double autoHideTimeModifier() override { return kNoDockValue; }
    DockPosition dockPosition() override { return DockPosition::bottom; }
};

using bench::OneScreen;

class ScriptedPointer : public RevealPointerSource {
public:
    std::optional<QPointF> pointerLocation() const override { return m_location; }
    QPointF m_location;
};

// No monitor is needed: the script calls the intake itself.
class NoMonitors : public RevealPointerMonitors {
public:
    std::optional<quint64> addGlobalPointerMonitor(PointerHandler) override { return std::nullopt; }
    std::optional<quint64> addLocalPointerMonitor(PointerHandler) override { return std::nullopt; }
    std::optional<quint64> addGlobalFlagsMonitor(FlagsHandler) override { return std::nullopt; }
    std::optional<quint64> addLocalFlagsMonitor(FlagsHandler) override { return std::nullopt; }
    void removeMonitor(quint64) override {}
    Qt::KeyboardModifiers keyboardModifiers() const override { return {}; }
};

// The main queue needs an application object; no display is used.
void ensureApplication() {
    static bool ready = [] {
        static int argc = 1;
        static char name[] = "reveal_pointer_bench";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        return true;
    }();
    (void)ready;
}

struct World {
    World() {
        ensureApplication();
        Screens::setSharedForTesting(&screens);
        settingValues().enableKestrupHideModePref.set(true);
        revealModuleValues().m_isKestrupHidden = true;
        RevealEnginePorts ports;
        ports.m_dock = &dock;
        ports.m_pointer = pointer;
        ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
        engine = std::make_unique<RevealEngine>(std::move(ports));
        engine->m_pointerSeams.m_monitors = std::make_shared<NoMonitors>();
        engine->refreshDockAutoHideCache();
    }
    ~World() {
        engine.reset();
        Screens::setSharedForTesting(nullptr);
        resetRevealModuleValuesForTesting();
    }
    QuietDock dock;
    OneScreen screens;
    std::shared_ptr<ScriptedPointer> pointer = std::make_shared<ScriptedPointer>();
    std::unique_ptr<RevealEngine> engine;
};

void BM_FarPointerPreFilter(benchmark::State& state) {
    World world;
    world.engine->hideModeDecisionForInteraction(true);
    const QPointF middle(960, 540);
    for (auto _ : state) {
        // A fresh cached decision, so the filter reaches the screen test.
        world.engine->m_cachedHideModeDecisionForInteractionTimestamp = dispatch::uptime();
        benchmark::DoNotOptimize(world.engine->shouldSkipHideModePointerEvent(false, middle));
    }
}
BENCHMARK(BM_FarPointerPreFilter);

// The pointer sweeps from the middle of the screen down to the bottom edge
// and back, as a user reaching for the hidden shelves does; each event is
// evaluated before the next, as one main-queue turn per event would.
void BM_ScriptedPointerPath(benchmark::State& state) {
    World world;
    debugModeEnabled = true;
    for (auto _ : state) {
        world.engine->m_hideModePointerPerfCounters = {};
        for (int i = 0; i < 10000; ++i) {
            const double phase = double(i % 400) / 400.0;
            const QPointF p(400 + 3 * (i % 300), 540 * std::abs(1 - 2 * phase));
            world.pointer->m_location = p;
            world.engine->handleHideModePointerEvent(false, 0, false, RevealPointerEvent{}, p);
            world.engine->processPendingHideModePointer();
            world.engine->cancelHoverTimer();
        }
    }
    const HideModePointerPerfCounters& c = world.engine->m_hideModePointerPerfCounters;
    state.counters["avgProcessMs"] =
        c.m_totalEvents > 0 ? c.m_totalProcessDuration / double(c.m_totalEvents) * 1000 : 0;
    state.counters["maxProcessMs"] = c.m_maxProcessDuration * 1000;
    state.counters["maxCheckMs"] = c.m_maxCheckDuration * 1000;
    state.counters["heavy"] = double(c.m_heavyEvents);
    debugModeEnabled = false;
}
BENCHMARK(BM_ScriptedPointerPath)->Unit(benchmark::kMillisecond);

} // namespace
