// The cost of a window scan: mapping 200 recorded windows into window-list
// records, and, when a display is set, one real scan of the X server with the
// records made from it (the full-screen checks run this on the main thread).

#include "platform/windowscan/window_records.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace kestrup;

WindowScan recordedWindows() {
    WindowScan scan;
    scan.m_currentDesktop = 0;
    for (quint32 i = 0; i < 200; ++i) {
        ScannedWindow window;
        window.m_window = 0x1000000 + i;
        window.m_processId = 1000 + i % 40;
        window.m_instanceName = QStringLiteral("app%1").arg(i % 40);
        window.m_className = QStringLiteral("App%1").arg(i % 40);
        window.m_isDock = i % 50 == 0;
        window.m_isDesktop = i == 1;
        window.m_frame = QRect(int(i) * 7 % 1600, int(i) * 3 % 900, 640, 480);
        window.m_viewable = i % 3 != 0;
        window.m_hidden = i % 9 == 0;
        window.m_fullScreen = i % 25 == 0;
        window.m_desktop = i % 10 == 0 ? kStickyDesktop : i % 4;
        if (i % 5 == 0)
            window.m_opacity = 0xCCCCCCCC;
        scan.m_windows.append(window);
    }
    return scan;
}

void BM_RecordMapping200Windows(benchmark::State& state) {
    const WindowScan scan = recordedWindows();
    WindowRecordContext context;
    context.m_ownerName = [](const ScannedWindow& window) { return window.m_className; };
    context.m_bounds = [](const QRect& frame) { return QRectF(frame); };
    for (auto _ : state) {
        benchmark::DoNotOptimize(windowInfoList(scan, WindowListOption::all, 0, context));
        benchmark::DoNotOptimize(windowInfoList(scan, WindowListOption::onScreenOnly, 0, context));
    }
}
BENCHMARK(BM_RecordMapping200Windows);

void BM_RealScan(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display set");
        return;
    }
    static int argc = 1;
    static char name[] = "window_scan_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    static std::unique_ptr<QGuiApplication> application =
        qGuiApp ? nullptr : std::make_unique<QGuiApplication>(argc, argv);
    for (auto _ : state)
        benchmark::DoNotOptimize(copyWindowInfoList(WindowListOption::all));
}
BENCHMARK(BM_RealScan)->Unit(benchmark::kMillisecond);

} // namespace
