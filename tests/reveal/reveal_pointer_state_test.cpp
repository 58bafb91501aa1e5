// The pointer state machine: what one pass does for a pointer location, from
// the hide zones of shown shelves to the dwells and reveals of hidden ones.

#include "tests/reveal/reveal_pointer_fixture.h"

namespace kestrup::test {
namespace {

class RevealPointerStateTest : public RevealPointerFixture {
public:
    void pass(const Screen& screen, const QPointF& pointer) {
        m_pointer->m_location = pointer;
        pointerEngine().checkMousePosition(screen, pointer);
    }
    // A sample taken a second ago somewhere else, so a pass has a speed.
    void earlierSample() {
        pointerEngine().m_lastMouseLocation = QPointF(5, 500);
        pointerEngine().m_lastMouseTimestamp = pointerEngine().pointerEpochNow() - 1;
    }
    int hideBegins(const DebugLogCapture& log, const QString& caller) const {
        return int(log.linesContaining(QStringLiteral("event:hide.begin caller:") + caller + QLatin1Char(' '))
                       .size());
    }

    const Screen m_screen1000 = FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1600, 1000), 1);
};

TEST_F(RevealPointerStateTest, ShownShelvesHideAwayFromTheBottomEdge) {
    struct Case {
        const char* name;
        double y;
        bool dockOnSide;
        const char* caller; // null: no hide
    };
    const Case cases[] = {
        {"150 of 1000 points", 150, false, "lower25PercentY"},
        {"90 points, above the 82 of 70-point shelves", 90, false, "bottomHeightThreshold"},
        {"80 points", 80, false, nullptr},
        {"82 points exactly", 82, false, "bottomHeightThreshold"},
        {"81 points with the Dock on a side", 81, true, "sideHeightThreshold"},
        {"80 points with the Dock on a side", 80, true, nullptr},
    };
    m_screens.setScreens({m_screen1000});
    m_files.m_screen = m_screen1000;
    m_files.m_frame = QRectF(200, 0, 400, 70);
    revealModuleValues().m_isKestrupHidden = false;
    settingValues().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    settingValues().kestrupShelfEdgePref.set(QStringLiteral("Bottom"));
    for (const Case& c : cases) {
        DebugLogCapture log;
        m_calls = {};
        revealModuleValues().m_currentDockPosition = c.dockOnSide ? DockPosition::left : DockPosition::bottom;
        m_dock.m_position = revealModuleValues().m_currentDockPosition;
        earlierSample();
        pass(m_screen1000, QPointF(1000, c.y));
        if (c.caller) {
            EXPECT_EQ(hideBegins(log, QLatin1String(c.caller)), 1) << c.name;
            EXPECT_EQ(m_calls.m_hides.size(), 1) << c.name;
        } else {
            EXPECT_TRUE(log.linesContaining(QStringLiteral("event:hide.begin")).isEmpty()) << c.name;
            EXPECT_TRUE(m_calls.m_hides.isEmpty()) << c.name;
        }
        virtualClock().advance(1); // past the trace's interval
    }
}

TEST_F(RevealPointerStateTest, ARightEdgeHidesBeyondEightyPoints) {
    m_dock.m_position = DockPosition::right;
    revealModuleValues().m_isKestrupHidden = false;
    DebugLogCapture log;
    pointerEngine().m_showLeftKestrupShelf = false;
    pass(m_screenA, QPointF(1920 - 70, 540));
    EXPECT_TRUE(m_calls.m_hides.isEmpty());
    EXPECT_TRUE(m_engine->m_showLeftKestrupShelf);
    EXPECT_TRUE(m_engine->m_showRightKestrupShelf);
    pass(m_screenA, QPointF(1920 - 90, 540));
    EXPECT_EQ(hideBegins(log, QStringLiteral("verticalMode_hideZone")), 1);
    EXPECT_EQ(m_calls.m_hides.size(), 1);
}

TEST_F(RevealPointerStateTest, HiddenShelvesWithAVisibleFilesWindowAreHiddenAgainOrKept) {
    DebugLogCapture log;
    m_files.m_visible = true;
    pass(m_screenA, QPointF(1500, 600));
    ASSERT_EQ(m_calls.m_hides.size(), 1);
    EXPECT_TRUE(m_calls.m_hides[0].first) << "forced";
    EXPECT_EQ(log.linesContaining(QStringLiteral("Files window is still visible, so hiding...")).size(), 1);
    m_storedItems = true;
    pass(m_screenA, QPointF(1500, 600));
    EXPECT_EQ(m_calls.m_keepVisibleOverrides, 1);
    m_files.m_visible = false;
    pass(m_screenA, QPointF(1500, 600));
    EXPECT_EQ(m_calls.m_hides.size() + m_calls.m_keepVisibleOverrides, 2) << "nothing to hide";
}

TEST_F(RevealPointerStateTest, AHoverRevealChoosesTheShelvesBesideTheDock) {
    m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1600, 1000), 1)});
    const Screen screen = Screens::shared().screens().first();
    m_files.m_screen = screen;
    m_dockSize = QSizeF(600, 70);
    struct Case {
        bool revealAll;
        double x;
        bool left, right;
    };
    const Case cases[] = {
        {false, 400, true, false}, {false, 800, true, true}, {false, 1200, false, true},
        {true, 400, true, true},   {true, 1200, true, true},
    };
    for (const Case& c : cases) {
        settingValues().revealAllShelvesPref.set(c.revealAll);
        pointerEngine().resetPointerInteractionCaches();
        pass(screen, QPointF(c.x, 2));
        EXPECT_EQ(m_engine->m_showLeftKestrupShelf, c.left) << c.x << " all " << c.revealAll;
        EXPECT_EQ(m_engine->m_showRightKestrupShelf, c.right) << c.x << " all " << c.revealAll;
        pointerEngine().cancelHoverTimer();
    }
}

TEST_F(RevealPointerStateTest, ReverseHideRevealsOnlyOnceThePointerLeftTheHotArea) {
    m_screens.setScreens({m_screenA, m_screenB});
    settingValues().enableReverseHideModePref.set(true);
    pointerEngine().m_reverseHideRevealRequiresHotAreaExit = true;
    DebugLogCapture log;
    pass(m_screenA, QPointF(960, 50));
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    EXPECT_TRUE(m_engine->m_reverseHideRevealRequiresHotAreaExit);
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:reverseHide.reveal.blocked")).size(), 1);

    pass(m_screenA, QPointF(2500, 150));
    EXPECT_TRUE(m_calls.m_shows.isEmpty()) << "a pointer on another screen";

    m_engine->m_reverseHideRevealRequiresHotAreaExit = true;
    pass(m_screenA, QPointF(960, 150));
    EXPECT_EQ(m_calls.showCallers(), QStringList{QStringLiteral("reverseHide_returnDistance")});
    EXPECT_FALSE(m_engine->m_reverseHideRevealRequiresHotAreaExit);
    EXPECT_TRUE(m_engine->m_reverseHideEdgeContactRequiresExitBeforeTrigger);
    EXPECT_EQ(m_engine->m_lastHideModePointerEventLocation, QPointF(960, 150));
}

TEST_F(RevealPointerStateTest, TheDockTimedEdgeDwellsOrRevealsAtOnce) {
    followAutoHidingDock();
    struct Case {
        const char* name;
        double dockDelay;
        bool stillness;
        bool dwell;
    };
    const Case cases[] = {
        {"a delay of 0.5 s", 0.5, true, true},
        {"no delay", 0, true, false},
        {"stillness not required", 0.5, false, false},
    };
    for (const Case& c : cases) {
        m_calls = {};
        pointerEngine().cancelHoverTimer();
        m_engine->m_isHoveringInBottomArea = false;
        m_dock.m_delay = c.dockDelay;
        settingValues().requirePointerStillnessForHiddenEdgeRevealPref.set(c.stillness);
        pass(m_screenA, QPointF(960, 0.5));
        EXPECT_EQ(m_engine->isHoverTimerPending(), c.dwell) << c.name;
        if (c.dwell) {
            ASSERT_TRUE(m_engine->m_dockRevealDwell) << c.name;
            EXPECT_EQ(m_engine->m_dockRevealDwell->m_delay, 0.5);
            EXPECT_NEAR(*m_engine->hoverTimerFireDate() - m_clock->uptime(), 0.5, 1e-9) << "arrived just now";
            EXPECT_TRUE(m_calls.m_shows.isEmpty());
        } else {
            EXPECT_TRUE(m_engine->m_isHoveringInBottomArea) << c.name;
            EXPECT_EQ(m_calls.m_shows.size(), 1) << c.name;
        }
        EXPECT_EQ(m_engine->m_lastMouseLocation, QPointF(960, 0.5)) << c.name;
    }
    // Two points from the edge is beyond the one-point band of the Dock's timing.
    pointerEngine().cancelHoverTimer();
    settingValues().requirePointerStillnessForHiddenEdgeRevealPref.set(true);
    m_dock.m_delay = 0.5;
    pass(m_screenA, QPointF(960, 2));
    EXPECT_FALSE(m_engine->isHoverTimerPending());
}

TEST_F(RevealPointerStateTest, AnIndependentEdgeDwellsWithTheStillnessTolerance) {
    pass(m_screenA, QPointF(960, 3));
    ASSERT_TRUE(m_engine->isHoverTimerPending());
    ASSERT_TRUE(m_engine->m_independentRevealDwell);
    EXPECT_DOUBLE_EQ(m_engine->m_independentRevealDwell->m_tolerance, 1.5);
    EXPECT_DOUBLE_EQ(m_engine->m_hoverRevealRegion->m_threshold, 4);
    virtualClock().advance(0.02); // sensitivity 100: 0.01 s
    EXPECT_EQ(m_calls.m_shows.size(), 1);
}

TEST_F(RevealPointerStateTest, AFullScreenDwellStartsOnlyFromAFreshSample) {
    recordFullScreen(1);
    m_confirmedFullScreen = true;
    const QPointF edge(960, 0.5);
    const double t = m_clock->uptime();
    pointerEngine().feedFullscreenDwell(edge, t - 0.05, 0, QPointF());
    m_pointer->m_location = edge;
    pointerEngine().checkMousePosition(m_screenA, edge, t);
    ASSERT_TRUE(m_engine->isHoverTimerPending());
    ASSERT_TRUE(m_engine->m_fullscreenRevealDwell);
    EXPECT_NEAR(*m_engine->hoverTimerFireDate() - t, 0.2, 1e-9) << "the dig duration less the sample's age";

    pointerEngine().cancelHoverTimer();
    pointerEngine().checkMousePosition(m_screenA, edge, t);
    EXPECT_FALSE(m_engine->isHoverTimerPending()) << "the same sample arms once";

    pointerEngine().feedFullscreenDwell(edge, t - 0.2, 0, QPointF());
    m_engine->m_lastFullscreenDwellAttemptTimestamp = -1;
    pointerEngine().checkMousePosition(m_screenA, edge, t);
    EXPECT_FALSE(m_engine->isHoverTimerPending()) << "older than the event gap";
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
}

TEST_F(RevealPointerStateTest, TheDockAreaRevealsAndLogsOnceUntilThePointerLeavesIt) {
    settingValues().revealAllShelvesPref.set(false);
    DebugLogCapture log;
    pass(m_screenA, QPointF(960, 30));
    EXPECT_EQ(m_calls.m_shows.size(), 1);
    EXPECT_EQ(m_calls.m_shows[0].m_mouseSpeed, 250);
    EXPECT_TRUE(m_engine->m_resetHoverTimerOnce);
    const QStringList expected = {
        QStringLiteral("Mouse is within the macOS Dock area, requesting Kestrup reveal... 2 "
                       "isKestrupFilesShelfExpanded: false - isKestrupScreenshotsShelfExpanded: false "
                       "showLeftKestrupShelf: true showRightKestrupShelf: true resetHoverTimerOnce: false"),
        QStringLiteral(
            "---> Handling the mouse detection 0 --- Mouse location: 30.0 mouseLocationCheckFinalVal: "
            "4.0 hideKestrupWindowsHeightThresholdOffset: 12.0 globalMouseLocation: (960.0, 30.0)  "
            "effectiveDockScreen.frame: (0.0, 0.0, 1920.0, 1080.0)"),
        QStringLiteral(
            "Warning: 1 Mouse location: 30.0 mouseLocationCheckFinalVal: 4.0 effectiveDockScreen.frame: "
            "(0.0, 0.0, 1920.0, 1080.0) globalMouseLocation: (960.0, 30.0) lower25PercentY: 108.0 "
            "hideKestrupWindowsHeightThresholdOffset: 12.0"),
    };
    for (const QString& line : expected)
        EXPECT_EQ(log.linesContaining(line).size(), 1) << qPrintable(line);

    pass(m_screenA, QPointF(960, 30));
    EXPECT_EQ(m_calls.m_shows.size(), 2);
    EXPECT_EQ(log.linesContaining(QStringLiteral("resetHoverTimerOnce: true")).size(), 1);
    pass(m_screenA, QPointF(960, 80));
    EXPECT_FALSE(m_engine->m_resetHoverTimerOnce);

    // Without the Dock's reveal, the band begins a hide and ends the pass.
    settingValues().revealKestrupWithDockPref.set(false);
    m_engine->m_lastMouseLocation.reset();
    pass(m_screenA, QPointF(960, 30));
    EXPECT_EQ(m_calls.m_hides.size(), 1);
    EXPECT_FALSE(m_engine->m_lastMouseLocation) << "no sample";
}

TEST_F(RevealPointerStateTest, AnExpandedFilesShelfCollapsesRightOfTheMiddle) {
    m_filesExpanded = true;
    pass(m_screenA, QPointF(400, 2));
    EXPECT_TRUE(m_calls.m_collapses.isEmpty());
    pass(m_screenA, QPointF(1400, 2));
    EXPECT_EQ(m_calls.m_collapses, QStringList{QStringLiteral("None")});
}

TEST_F(RevealPointerStateTest, AQuietHiddenPointerStopsBeforeTheDockIsMeasured) {
    const Screen tall = FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 2560, 1440), 1);
    m_screens.setScreens({tall});
    m_files.m_screen = tall;
    m_files.m_frame = QRectF(200, 0, 400, 70);
    DebugLogCapture log;
    pass(tall, QPointF(1200, 120));
    EXPECT_EQ(m_engine->m_lastMouseLocation, QPointF(1200, 120));
    pass(tall, QPointF(1200, 300));
    EXPECT_EQ(m_engine->m_lastMouseLocation, QPointF(1200, 120)) << "the hide zone records nothing";
    EXPECT_TRUE(log.linesContaining(QStringLiteral("checkMousePosition.context")).isEmpty());
    EXPECT_EQ(m_dockMeasurements, 0);
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    EXPECT_TRUE(m_calls.m_hides.isEmpty());
}

TEST_F(RevealPointerStateTest, ADragRevealsAHiddenRightEdgeWithAFiniteSpeed) {
    m_dock.m_position = DockPosition::right;
    revealModuleValues().m_isDragging = true;
    pass(m_screenA, QPointF(1900, 540));
    EXPECT_TRUE(m_calls.m_shows.isEmpty()) << "the first pass only takes a sample";
    // The same instant: no time has passed since the sample.
    pass(m_screenA, QPointF(1910, 540));
    ASSERT_EQ(m_calls.m_shows.size(), 1);
    EXPECT_EQ(m_calls.m_shows[0].m_mouseSpeed, 0);

    virtualClock().advance(0.5);
    pass(m_screenA, QPointF(1915, 540));
    ASSERT_EQ(m_calls.m_shows.size(), 2);
    EXPECT_DOUBLE_EQ(m_calls.m_shows[1].m_mouseSpeed, 10);
}

TEST_F(RevealPointerStateTest, EarlyExitsComeBeforeAnything) {
    DebugLogCapture log;
    revealModuleValues().m_unhidingInProgress = true;
    m_monitors->m_modifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    pass(m_screenA, QPointF(960, 1));
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    EXPECT_FALSE(m_engine->m_lastMouseLocation);
    EXPECT_EQ(log.linesContaining(QStringLiteral("reason:unhidingInProgress")).size(), 1);

    revealModuleValues().m_unhidingInProgress = false;
    pass(m_screenA, QPointF(960, 500));
    EXPECT_EQ(m_calls.showCallers(), QStringList{QStringLiteral("checkMousePosition")});

    m_monitors->m_modifiers = {};
    settingValues().enableKestrupHideModePref.set(false);
    virtualClock().advance(0.3); // past the cached decision
    m_calls = {};
    pass(m_screenA, QPointF(960, 500));
    EXPECT_EQ(m_calls.showCallers(), QStringList{QStringLiteral("checkMousePosition_nonHideMode")});
    EXPECT_EQ(m_calls.m_sensorRemovals, QStringList{QStringLiteral("disableHideModeMotionMonitoring")});

    revealModuleValues().m_isKestrupHidden = false;
    m_calls = {};
    virtualClock().advance(1);
    pass(m_screenA, QPointF(960, 500));
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
}

} // namespace
} // namespace kestrup::test
