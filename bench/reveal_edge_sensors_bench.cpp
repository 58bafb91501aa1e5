// The cost of placing the reverse-hide edge sensors when their windows are
// reused, as every state change of the shelves does: well under a
// millisecond. The windows are the engine's port with nothing behind it, so
// the figure is the engine's own work.

#include "app/dock/dock_utilities.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "bench/bench_application.h"
#include "bench/bench_fakes.h"
#include "platform/screens/screens.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

using BottomDock = bench::QuietBottomDock;

using bench::OneScreen;

class MiddlePointer : public RevealPointerSource {
public:
    std::optional<QPointF> pointerLocation() const override { return QPointF(960, 540); }
};

class ShownShelf : public RevealShelfHost {
public:
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return true; }
    QRectF windowFrame() const override { return QRectF(560, 0, 800, 100); }
    std::optional<Screen> windowScreen() const override { return m_screen; }
    QObject m_window;
    std::optional<Screen> m_screen;
};

class NoWindows : public RevealEdgeSensorWindows {
public:
    quint64 makeWindow(Handlers) override { return ++m_last; }
    void setFrame(quint64, const QRectF&) override { ++m_frames; }
    bool isVisible(quint64) const override { return true; }
    void orderFront(quint64) override {}
    void orderOut(quint64) override {}
    void close(quint64) override {}
    quint64 m_last = 0;
    qint64 m_frames = 0;
};

void BM_EdgeSensorUpdateReusingWindows(benchmark::State& state) {
    bench::ensureApplication("reveal_edge_sensors_bench");
    OneScreen screens;
    Screens::setSharedForTesting(&screens);
    settingValues().enableKestrupHideModePref.set(false);
    settingValues().enableReverseHideModePref.set(true);
    revealModuleValues().m_isKestrupHidden = false;
    BottomDock dock;
    ShownShelf files;
    files.m_screen = screens.m_screen;
    RevealEnginePorts ports;
    ports.m_dock = &dock;
    ports.m_pointer = std::make_shared<MiddlePointer>();
    ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
    ports.m_filesHost = &files;
    auto engine = std::make_unique<RevealEngine>(std::move(ports));
    auto windows = std::make_shared<NoWindows>();
    engine->m_edgeSensorWindows = windows;
    engine->updateReverseHideEdgeSensors(QStringLiteral("bench"));
    for (auto _ : state)
        engine->updateReverseHideEdgeSensors(QStringLiteral("bench"));
    state.counters["windowsMade"] = double(windows->m_last);
    // One frame set per update shows every update placed the window.
    state.counters["framesPerUpdate"] = double(windows->m_frames - 1) / double(state.iterations());
    engine.reset();
    Screens::setSharedForTesting(nullptr);
    resetRevealModuleValuesForTesting();
}
BENCHMARK(BM_EdgeSensorUpdateReusingWindows)->Unit(benchmark::kMicrosecond);

} // namespace
