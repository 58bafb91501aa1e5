// The engine's edge sensors as the program joins them: a completed reveal
// places them, a hide takes them down and keeps them, the pointer logic
// reaches the same windows, and the wake recovery's discard destroys them.

#include "app/lifecycle/reveal_engine_operations.h"
#include "app/reveal/reveal_values.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QHash>

namespace kestrup::test {
namespace {

class CountingSensorWindows : public RevealEdgeSensorWindows {
public:
    quint64 makeWindow(Handlers) override {
        m_visible.insert(++m_last, false);
        return m_last;
    }
    void setFrame(quint64 window, const QRectF& frame) override { m_frames[window] = frame; }
    bool isVisible(quint64 window) const override { return m_visible.value(window); }
    void orderFront(quint64 window) override { m_visible[window] = true; }
    void orderOut(quint64 window) override { m_visible[window] = false; }
    void close(quint64 window) override {
        m_visible.remove(window);
        ++m_closed;
    }
    int shown() const { return int(std::count(m_visible.cbegin(), m_visible.cend(), true)); }

    QHash<quint64, bool> m_visible;
    QHash<quint64, QRectF> m_frames;
    quint64 m_last = 0;
    int m_closed = 0;
};

class ShownShelf : public RevealShelfHost {
public:
    explicit ShownShelf(Screen screen) : m_screen(std::move(screen)) {}
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return true; }
    QRectF windowFrame() const override { return {400, 0, 600, 90}; }
    std::optional<Screen> windowScreen() const override { return m_screen; }
    QObject m_window;
    Screen m_screen;
};

class EdgeSensorWiringTest : public AppDelegateTest {};

TEST_F(EdgeSensorWiringTest, RevealHideAndWakeReachTheEngineSensors) {
    resetRevealModuleValuesForTesting();
    settingValues().enableKestrupHideModePref.set(false);
    settingValues().enableReverseHideModePref.set(true);
    ShownShelf shelf(m_screens.screens().first());
    RevealEnginePorts ports;
    ports.m_filesHost = &shelf;
    ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
    EngineRevealOperations operations(std::move(ports));
    RevealEngine& engine = operations.engine();
    auto windows = std::make_shared<CountingSensorWindows>();
    engine.m_edgeSensorWindows = windows;

    engine.m_showHideSeams.m_updateReverseHideEdgeSensors(QStringLiteral("show.complete"));
    EXPECT_EQ(windows->shown(), 1);
    engine.m_showHideSeams.m_removeReverseHideEdgeSensors(QStringLiteral("hideKestrupWindows"));
    EXPECT_EQ(windows->shown(), 0);
    EXPECT_EQ(windows->m_closed, 0) << "a hide keeps the windows";
    engine.m_pointerSeams.m_updateReverseHideEdgeSensors(
        QStringLiteral("checkMousePosition.visibleReverseHide"));
    EXPECT_EQ(windows->shown(), 1);
    EXPECT_EQ(windows->m_last, 1u) << "the same window";
    engine.m_pointerSeams.m_removeReverseHideEdgeSensors(QStringLiteral("disableHideModeMotionMonitoring"));
    EXPECT_EQ(windows->shown(), 0);

    operations.discardReverseHideEdgeSensors(QStringLiteral("wake.recoverMonitoring.test"));
    EXPECT_EQ(windows->m_closed, 1);
    EXPECT_TRUE(engine.m_reverseHideEdgeSensorWindows.isEmpty());
    resetRevealModuleValuesForTesting();
}

} // namespace
} // namespace kestrup::test
