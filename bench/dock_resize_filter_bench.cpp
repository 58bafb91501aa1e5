// The per-event cost of telling whether a drag may be the user resizing the
// Dock. Every drag event of the whole desktop passes through this test while
// the Dock geometry monitor runs, so an ordinary drag elsewhere must cost
// next to nothing: the pure geometry test, and the monitor's own handler as
// the raw input source calls it (screen list included).

#include "app/dock/dock_geometry_change_monitor.h"

#include <QList>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace kestrup;

Screen screenAt(const QRectF& frame, quint32 number) {
    Screen screen;
    screen.m_localizedName = QStringLiteral("Screen %1").arg(number);
    screen.m_frame = frame;
    screen.m_visibleFrame = frame;
    screen.m_number = number;
    screen.m_pixelWidth = int(frame.width());
    screen.m_pixelHeight = int(frame.height());
    return screen;
}

// A laptop with two monitors to its right; the Dock along the laptop's bottom.
QList<Screen> threeScreens() {
    return {screenAt(QRectF(0, 0, 1512, 982), 1), screenAt(QRectF(1512, 0, 2560, 1440), 2),
            screenAt(QRectF(4072, 0, 2560, 1440), 3)};
}

DockGeometrySnapshot bottomDock() {
    DockGeometrySnapshot snapshot;
    snapshot.m_processIdentifier = 501;
    snapshot.m_listFrame = QRectF(406, 912, 700, 70);
    snapshot.m_itemCount = 14;
    snapshot.m_tileSize = 48;
    snapshot.m_largeSize = 128;
    return snapshot;
}

void BM_DragMayBeDockResizeFarFromTheDock(benchmark::State& state) {
    const QList<Screen> screens = threeScreens();
    const std::optional<DockGeometrySnapshot> dock = bottomDock();
    // In the middle of the third screen: every screen is looked at.
    const QPointF pointer(5350, 720);
    for (auto _ : state)
        benchmark::DoNotOptimize(dragMayBeDockResize(false, dock, screens, pointer));
}
BENCHMARK(BM_DragMayBeDockResizeFarFromTheDock);

void BM_DragMayBeDockResizeAtTheDock(benchmark::State& state) {
    const QList<Screen> screens = threeScreens();
    const std::optional<DockGeometrySnapshot> dock = bottomDock();
    const QPointF pointer(756, 75);
    for (auto _ : state)
        benchmark::DoNotOptimize(dragMayBeDockResize(false, dock, screens, pointer));
}
BENCHMARK(BM_DragMayBeDockResizeAtTheDock);

// --- the monitor's handler -----------------------------------------------------------

class BenchScreens : public Screens {
public:
    QList<Screen> screens() const override { return m_screens; }
    std::optional<Screen> mainScreen() const override { return m_screens.first(); }
    std::optional<quint32> mainDisplayNumber() const override { return 1; }
    QRectF primaryQtGeometry() const override { return QRectF(0, 0, 1512, 982); }
    QList<Screen> m_screens = threeScreens();
};

// The Dock of bottomDock(), with nothing changing.
class StillDock : public DockMonitorSources {
public:
    void synchronizeDockPreferences() override {}
    QVariant dockPreference(const QString& key) const override {
        if (key == QLatin1String("tilesize"))
            return qlonglong(48);
        if (key == QLatin1String("largesize"))
            return qlonglong(128);
        return QVariant();
    }
    void setDockNotificationHandler(std::function<void(const QString&)>) override {}
    std::optional<qint32> dockProcessIdentifier() const override { return 501; }
    void setDockProcessHandler(std::function<void(DockProcessEvent)>) override {}
    bool isAccessibilityTrusted() const override { return true; }
    std::optional<DockListElement> findDockList(qint32) const override { return 1; }
    std::optional<QRectF> dockListFrame(DockListElement) const override { return bottomDock().m_listFrame; }
    std::optional<int> dockListItemCount(DockListElement) const override { return 14; }
    DockListObservation installDockListObserver(qint32, DockListElement,
                                                std::function<void(DockListEvent)>) override {
        return {true, 0, false, std::nullopt};
    }
    void removeDockListObserver() override {}
};

// Keeps the monitor's handler so the benchmark can call it as the source would.
class CapturingInput : public input::RawInputSource {
public:
    bool isAvailable() const override { return true; }
    Token addHandler(input::RawEventCategories, Handler handler) override {
        m_handler = std::move(handler);
        return 1;
    }
    void removeHandler(Token) override { m_handler = nullptr; }
    std::optional<QPointF> pointerLocation() const override { return QPointF(); }
    Handler m_handler;
};

void BM_MonitorDropsADragFarFromTheDock(benchmark::State& state) {
    BenchScreens screens;
    Screens::setSharedForTesting(&screens);
    StillDock dock;
    CapturingInput input;
    {
        DockGeometryChangeMonitor monitor([](const DockGeometryChange&) {}, dock, input);
        monitor.start();
        if (!monitor.isRunning() || !input.m_handler)
            state.SkipWithError("the monitor did not start");
        const input::RawInputEvent drag{input::RawEventType::motion, 0, QPointF(5350, 720), Qt::LeftButton,
                                        0};
        for (auto _ : state)
            input.m_handler(drag);
        monitor.stop();
    }
    Screens::setSharedForTesting(nullptr);
}
BENCHMARK(BM_MonitorDropsADragFarFromTheDock);

} // namespace
