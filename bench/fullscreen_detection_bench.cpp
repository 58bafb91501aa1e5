// The cost of one full-screen detection pass: over 60 recorded windows of 20
// applications (the target is well under 5 ms, with the window manager asked
// once per process), and over the real window list when a display is set.

#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"

#include "bench/bench_fakes.h"
#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

using QuietDock = bench::QuietBottomDock;

class FixedScreenShelf : public RevealShelfHost {
public:
    explicit FixedScreenShelf(Screen screen) : m_screen(std::move(screen)) {}
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return true; }
    QRectF windowFrame() const override { return {560, 0, 800, 100}; }
    std::optional<Screen> windowScreen() const override { return m_screen; }

    QObject m_window;
    Screen m_screen;
};

// 60 windows of 20 processes, none filling the screen, all large enough to
// be confirmed; the confirmation counts its questions.
class RecordedWindows : public RevealWindowList {
public:
    RecordedWindows() {
        for (int i = 0; i < 60; ++i) {
            WindowInfo info;
            info.insert(windowinfokeys::number, 100 + i);
            info.insert(windowinfokeys::layer, 0);
            info.insert(windowinfokeys::alpha, 1.0);
            info.insert(windowinfokeys::ownerName, QStringLiteral("App %1").arg(i % 20));
            info.insert(windowinfokeys::ownerPID, 1000 + i % 20);
            info.insert(windowinfokeys::workspace, 1);
            info.insert(windowinfokeys::bounds, QVariantMap{{QStringLiteral("X"), 10},
                                                            {QStringLiteral("Y"), 30},
                                                            {QStringLiteral("Width"), 1900},
                                                            {QStringLiteral("Height"), 1000}});
            m_windows.append(info);
        }
    }
    QList<WindowInfo> onScreenWindows() override { return m_windows; }
    QList<WindowInfo> fullscreenScanWindows() override { return m_windows; }
    bool isFullScreenConfirmed(qint32, const Screen&, FullscreenConfirmationCache&) override {
        ++m_questions;
        return false;
    }
    QList<WindowInfo> m_windows;
    qint64 m_questions = 0;
};

Screen benchScreen() {
    Screen screen;
    screen.m_localizedName = QStringLiteral("Built-in");
    screen.m_frame = QRectF(0, 0, 1920, 1080);
    screen.m_visibleFrame = QRectF(0, 0, 1920, 1056);
    return screen;
}

void BM_FullScreenPassOverSixtyWindows(benchmark::State& state) {
    debugModeEnabled = false;
    QuietDock dock;
    FixedScreenShelf shelf(benchScreen());
    auto windows = std::make_shared<RecordedWindows>();
    RevealEnginePorts ports;
    ports.m_dock = &dock;
    ports.m_windowList = windows;
    ports.m_filesHost = &shelf;
    ports.m_windowWorkspace = [](qint64) { return std::optional<qint64>(1); };
    RevealEngine engine(std::move(ports));
    qint64 passes = 0;
    for (auto _ : state) {
        engine.checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("bench"));
        ++passes;
    }
    state.counters["questionsPerPass"] = double(windows->m_questions) / double(std::max<qint64>(passes, 1));
}
BENCHMARK(BM_FullScreenPassOverSixtyWindows)->Unit(benchmark::kMicrosecond);

void BM_FullScreenPassOverTheRealWindowList(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    debugModeEnabled = false;
    char name[] = "fullscreen_detection_bench";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QGuiApplication application(argc, argv);
    QuietDock dock;
    FixedScreenShelf shelf(benchScreen());
    RevealEnginePorts ports;
    ports.m_dock = &dock;
    ports.m_filesHost = &shelf;
    RevealEngine engine(std::move(ports));
    for (auto _ : state)
        engine.checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("bench"));
}
BENCHMARK(BM_FullScreenPassOverTheRealWindowList)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
