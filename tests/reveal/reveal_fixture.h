#pragma once

// The reveal engine's world for tests: screens, a Dock, two shelf hosts, the
// full-screen scan, the pointer and the status item are fakes a test sets;
// time is the virtual clock, whose wall time a test can also set back; the
// process-wide settings and reveal values start fresh and are put back.

#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QObject>

#include <memory>

namespace kestrup::test {

// The virtual clock, with a wall time that can step back on its own.
class SteppingClock : public dispatch::Clock {
public:
    explicit SteppingClock(const dispatch::Clock& base) : m_base(base) {}
    double now() const override { return m_base.now() + m_wallOffset; }
    double uptime() const override { return m_base.uptime(); }
    void stepWallClock(double seconds) { m_wallOffset += seconds; }

private:
    const dispatch::Clock& m_base;
    double m_wallOffset = 0;
};

class FakeRevealDock : public DockUtilities {
public:
    bool isAutoHideEnabled() override {
        ++m_autoHideReads;
        return m_autoHide;
    }
    QStringList runningDockReplacementAppNames() override { return m_replacements; }
    double autoHideDelay() override { return m_delay; }
    double autoHideTimeModifier() override { return m_modifier; }
    double tileSize() override { return m_tileSize; }
    DockPosition dockPosition() override { return m_position; }

    bool m_autoHide = false;
    int m_autoHideReads = 0;
    QStringList m_replacements;
    double m_delay = kNoDockValue;
    double m_modifier = kNoDockValue;
    double m_tileSize = 64;
    DockPosition m_position = DockPosition::bottom;
};

class FakeShelfHost : public RevealShelfHost {
public:
    const QObject* window() const override { return m_hasWindow ? &m_window : nullptr; }
    bool isWindowVisible() const override { return m_visible; }
    QRectF windowFrame() const override { return m_frame; }
    std::optional<Screen> windowScreen() const override { return m_screen; }
    std::optional<Screen> lastKnownWindowScreen() const override { return m_lastKnownScreen; }
    std::optional<Screen> targetScreenForShelf() const override {
        ++m_targetScreenRequests;
        return m_targetScreen;
    }
    std::optional<qint64> windowNumber() const override { return m_number; }
    bool isMouseResizeActive() const override { return m_resizing; }
    double mouseResizeHideSuppressionUntil() const override { return m_suppressionUntil; }

    QObject m_window;
    bool m_hasWindow = true;
    bool m_visible = true;
    QRectF m_frame;
    std::optional<Screen> m_screen;
    std::optional<Screen> m_lastKnownScreen;
    std::optional<Screen> m_targetScreen;
    mutable int m_targetScreenRequests = 0;
    std::optional<qint64> m_number;
    bool m_resizing = false;
    double m_suppressionUntil = 0;
};

class FakeFullScreenScan : public RevealFullScreenScan {
public:
    QStringList fullScreenAppNames(const std::optional<Screen>&) override { return m_names; }
    QStringList m_names;
};

class FakePointer : public RevealPointerSource {
public:
    std::optional<QPointF> pointerLocation() const override { return m_location; }
    std::optional<QPointF> m_location;
};

class FakeStatusUi : public RevealStatusUi {
public:
    void clearFullScreenExplanation() override { ++m_clears; }
    int m_clears = 0;
};

class RevealFixture : public KestrupTest {
public:
    void SetUp() override {
        KestrupTest::SetUp();
        resetSettingValuesForTesting();
        // The debug-mode setting's first use sets the flag; it happens here,
        // before a test switches the flag on.
        settingValues().debugModeKey.get();
        resetRevealModuleValuesForTesting();
        shelfRestingFrames().clear();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        m_clock = std::make_unique<SteppingClock>(virtualClock());
        m_screens.setScreens({m_screenA});
        m_screens.install();
        m_files.m_screen = m_screenA;
        m_files.m_frame = QRectF(560, 0, 800, 100);
    }
    void TearDown() override {
        m_engine.reset();
        m_screens.uninstall();
        resetSettingValuesForTesting();
        resetRevealModuleValuesForTesting();
        shelfRestingFrames().clear();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        debugModeEnabled.store(false);
        KestrupTest::TearDown();
    }

    // The engine over the fakes, made on first use so a test can set the
    // Dock's first readings before.
    RevealEngine& engine() {
        if (!m_engine) {
            RevealEnginePorts ports;
            ports.m_clock = m_clock.get();
            ports.m_dock = &m_dock;
            ports.m_measuredDockSize = [this] {
                ++m_dockMeasurements;
                return m_dockSize;
            };
            ports.m_windowWorkspace = [this](qint64 number) { return m_workspaces.value(number); };
            ports.m_fullScreenScan = m_scan;
            ports.m_pointer = m_pointer;
            ports.m_statusUi = m_statusUi;
            ports.m_windowList = m_windowList;
            ports.m_filesHost = m_withFiles ? &m_files : nullptr;
            ports.m_screenshotsHost = m_withScreenshots ? &m_screenshots : nullptr;
            m_engine = std::make_unique<RevealEngine>(std::move(ports));
        }
        return *m_engine;
    }

    // A full-screen window found on display `number` (none: unknown) whose
    // application the scan still reports.
    void recordFullScreen(std::optional<quint32> number) {
        revealModuleValues().m_fullScreenWindowFound = true;
        engine().m_fullScreenDetectionScreenID = number;
        m_scan->m_names = {QStringLiteral("Player")};
    }

    const Screen m_screenA = FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), 1);
    const Screen m_screenB = FakeSystemScreens::screen(QStringLiteral("B"), QRectF(1920, 0, 1440, 900), 2);

    FakeSystemScreens m_screens;
    std::unique_ptr<SteppingClock> m_clock;
    FakeRevealDock m_dock;
    FakeShelfHost m_files;
    FakeShelfHost m_screenshots;
    bool m_withFiles = true;
    bool m_withScreenshots = false;
    std::shared_ptr<FakeFullScreenScan> m_scan = std::make_shared<FakeFullScreenScan>();
    std::shared_ptr<FakePointer> m_pointer = std::make_shared<FakePointer>();
    std::shared_ptr<FakeStatusUi> m_statusUi = std::make_shared<FakeStatusUi>();
    QSizeF m_dockSize = QSizeF(800, 70);
    int m_dockMeasurements = 0;
    QHash<qint64, std::optional<qint64>> m_workspaces;
    // The full-screen detection's window list; null: the window scans.
    std::shared_ptr<RevealWindowList> m_windowList;
    std::unique_ptr<RevealEngine> m_engine;
};

} // namespace kestrup::test
