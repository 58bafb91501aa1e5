// The engine's visibility decisions, its interaction caches and its value
// records.

#include "tests/reveal/reveal_fixture.h"

#include <cmath>
#include <limits>

namespace kestrup::test {
namespace {

class RevealStateTest : public RevealFixture {};

TEST_F(RevealStateTest, FullScreenWithoutARecordedScreenKeepsTheShelvesHiddenWhateverTheSettings) {
    settingValues().followDockAutoHideForKestrupPref.set(false);
    recordFullScreen(std::nullopt);

    EXPECT_TRUE(engine().isFullScreenStateRelevant());
    EXPECT_TRUE(engine().shouldKeepShelvesHidden(true));
    EXPECT_TRUE(revealModuleValues().m_fullScreenWindowFound);
}

TEST_F(RevealStateTest, OnlyTheHiddenModeDecisionDropsAFullScreenStateOfAnotherScreen) {
    settingValues().enableReverseHideModePref.set(true);
    recordFullScreen(2); // the shelves stand on display 1
    revealModuleValues().m_fullScreenWindowFoundFromYCheck = true;

    // The reverse-hide test sees the other screen but keeps the record.
    EXPECT_FALSE(engine().isFullScreenStateRelevant());
    EXPECT_TRUE(engine().isReverseHideVisibleModeActive(false));
    EXPECT_TRUE(revealModuleValues().m_fullScreenWindowFound);
    EXPECT_EQ(engine().m_fullScreenDetectionScreenID, 2u);
    EXPECT_EQ(m_statusUi->m_clears, 0);

    settingValues().enableReverseHideModePref.set(false);
    EXPECT_FALSE(engine().shouldKeepShelvesHidden(false));
    EXPECT_FALSE(revealModuleValues().m_fullScreenWindowFound);
    EXPECT_FALSE(revealModuleValues().m_fullScreenWindowFoundFromYCheck);
    EXPECT_EQ(engine().m_fullScreenDetectionScreenID, std::nullopt);
    EXPECT_EQ(m_statusUi->m_clears, 1);
}

TEST_F(RevealStateTest, AStaleFullScreenStateIsClearedAndTraced) {
    DebugLogCapture log;
    recordFullScreen(2);
    m_scan->m_names.clear(); // the application left full screen

    EXPECT_FALSE(engine().isFullScreenStateRelevant());
    EXPECT_FALSE(revealModuleValues().m_fullScreenWindowFound);
    EXPECT_EQ(engine().m_fullScreenDetectionScreenID, std::nullopt);
    EXPECT_EQ(m_statusUi->m_clears, 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("FULLSCREEN_STATE_DEBUG")).size(), 1);
    EXPECT_TRUE(log.lines().join('\n').contains(
        QStringLiteral("FULLSCREEN_STATE_DEBUG | stale.clear source:isFullScreenStateRelevant "
                       "previousDetectionScreenID:Optional(2) hidden:false")));
}

TEST_F(RevealStateTest, HiddenModeReasons) {
    struct Case {
        const char* name;
        bool follow, dockAutoHide, replacement, hideMode, reverse;
        bool hidden, reverseVisible;
    };
    const Case cases[] = {
        {"nothing hides", true, false, false, false, false, false, false},
        {"the Dock auto-hides", true, true, false, false, false, true, false},
        {"a Dock replacement runs", true, true, true, false, false, false, false},
        {"the Dock is not followed", false, true, false, false, false, false, false},
        {"hide mode", false, false, false, true, false, true, false},
        {"reverse hide, visible", false, false, false, false, true, true, true},
        {"hide mode wins over reverse hide", false, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        settingValues().followDockAutoHideForKestrupPref.set(c.follow);
        settingValues().enableKestrupHideModePref.set(c.hideMode);
        settingValues().enableReverseHideModePref.set(c.reverse);
        m_dock.m_autoHide = c.dockAutoHide;
        m_dock.m_replacements = c.replacement ? QStringList{QStringLiteral("Other Dock")} : QStringList();
        EXPECT_EQ(engine().shouldKeepShelvesHidden(true), c.hidden) << c.name;
        EXPECT_EQ(engine().isReverseHideVisibleModeActive(false), c.reverseVisible) << c.name;
        EXPECT_EQ(engine().hideModeDecisionUnlessReverseHideVisible(true), c.hidden && !c.reverseVisible)
            << c.name;
    }
}

TEST_F(RevealStateTest, ReverseHideIsNotVisibleWhileTheShelvesAreHidden) {
    settingValues().enableReverseHideModePref.set(true);
    revealModuleValues().m_isKestrupHidden = true;
    EXPECT_TRUE(engine().shouldKeepShelvesHidden(false));
    EXPECT_FALSE(engine().isReverseHideVisibleModeActive(false));
}

TEST_F(RevealStateTest, HideModeAnswersAtOnceAndFillsTheCache) {
    settingValues().enableKestrupHideModePref.set(true);
    EXPECT_TRUE(engine().hideModeDecisionForInteraction(true));
    EXPECT_EQ(engine().m_cachedHideModeDecisionForInteraction, true);
    EXPECT_EQ(m_dock.m_autoHideReads, 0);
}

TEST_F(RevealStateTest, TheDecisionIsReusedForUnderAFifthOfASecondOfUptime) {
    struct Case {
        const char* name;
        double wallStep; // the wall clock set back between the calls
        double elapsed;
        bool reused;
    };
    const Case cases[] = {
        {"0.1 s later", 0, 0.1, true},
        {"0.2 s later", 0, 0.2, false},
        {"0.1 s later, the wall clock an hour back", -3600, 0.1, true},
        // On the wall clock the age would be negative and count as fresh
        // for an hour.
        {"0.25 s later, the wall clock an hour back", -3600, 0.25, false},
    };
    for (const Case& c : cases) {
        m_engine.reset();
        m_dock.m_autoHide = false;
        m_dock.m_autoHideReads = 0;
        EXPECT_FALSE(engine().hideModeDecisionForInteraction(false)) << c.name;
        m_dock.m_autoHide = true; // the Dock starts to auto-hide meanwhile
        m_clock->stepWallClock(c.wallStep);
        virtualClock().advance(c.elapsed);
        EXPECT_EQ(engine().hideModeDecisionForInteraction(false), !c.reused) << c.name;
        EXPECT_EQ(m_dock.m_autoHideReads, c.reused ? 1 : 2) << c.name;
    }
}

TEST_F(RevealStateTest, ResettingTheInteractionCachesDecidesAfresh) {
    engine().hideModeDecisionForInteraction(false);
    engine().dockSizeForInteraction(m_screenA, false);
    engine().dockScreenForInteraction(m_screenA, false);
    engine().resetPointerInteractionCaches();

    EXPECT_EQ(engine().m_cachedHideModeDecisionForInteraction, std::nullopt);
    EXPECT_EQ(engine().m_cachedDockSizeForInteraction, std::nullopt);
    EXPECT_EQ(engine().m_ordinaryDockRevealMeasurement, std::nullopt);
    EXPECT_EQ(engine().m_cachedDockScreenForInteraction, std::nullopt);
    EXPECT_EQ(engine().m_cachedDockScreenInteractionMouseScreenID, std::nullopt);
    engine().hideModeDecisionForInteraction(false);
    EXPECT_EQ(m_dock.m_autoHideReads, 2);
}

TEST_F(RevealStateTest, TheDockSizeOfAnInteractionIsKeptForAQuarterSecondEvenForAnotherScreen) {
    revealModuleValues().m_currentDockPosition = DockPosition::left;
    EXPECT_EQ(engine().dockSizeForInteraction(m_screenA, false), QSizeF(800, 70));
    const double sampledAt = virtualClock().uptime();
    m_dockSize = QSizeF(900, 80);
    virtualClock().advance(0.2);
    EXPECT_EQ(engine().dockSizeForInteraction(m_screenB, false), QSizeF(800, 70));
    EXPECT_EQ(m_dockMeasurements, 1);
    EXPECT_EQ(engine().m_ordinaryDockRevealMeasurement,
              (KestrupDockRevealMeasurement{QSizeF(800, 70), sampledAt, 1u, m_screenA.m_frame,
                                            DockPosition::left}));

    virtualClock().advance(0.05);
    EXPECT_EQ(engine().dockSizeForInteraction(m_screenB, false), QSizeF(900, 80));
    EXPECT_EQ(engine().m_ordinaryDockRevealMeasurement->m_displayID, 2u);

    // A full-screen window on the shelves' screen measures nothing ordinary.
    recordFullScreen(1);
    EXPECT_EQ(engine().dockSizeForInteraction(m_screenA, true), QSizeF(900, 80));
    EXPECT_EQ(engine().m_ordinaryDockRevealMeasurement, std::nullopt);
}

TEST_F(RevealStateTest, ShelfWindowReadiness) {
    struct Case {
        const char* name;
        bool showFiles, launched, filesWindow, showScreenshots, screenshotsController;
        bool ready;
    };
    const Case cases[] = {
        {"Files shelf off, no Screenshots controller", false, false, false, true, false, false},
        {"both ready", true, true, true, true, true, true},
        {"Files shelf still launching", true, false, true, false, false, false},
        {"Files shelf without a window", true, true, false, false, false, false},
        {"only the Files shelf, ready", true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        m_engine.reset();
        settingValues().showFilesShelfPref.set(c.showFiles);
        settingValues().dontShowScreenshotsShelfPref.set(c.showScreenshots);
        resetFilesWindowLaunchCompleteForTesting();
        if (c.launched)
            markFilesWindowLaunchComplete();
        m_files.m_hasWindow = c.filesWindow;
        m_withScreenshots = c.screenshotsController;
        EXPECT_EQ(engine().areShelfWindowsReady(), c.ready) << c.name;
    }
    resetFilesWindowLaunchCompleteForTesting();
}

TEST_F(RevealStateTest, AShelfWindowNeedsARevealWhenHiddenSlidingDownOrOffEveryScreen) {
    struct Case {
        const char* name;
        bool visible;
        QRectF frame;
        bool slidingDown;
        bool needsReveal;
    };
    const Case cases[] = {
        {"on screen", true, QRectF(560, 0, 800, 100), false, false},
        {"not visible", false, QRectF(560, 0, 800, 100), false, true},
        {"visible below every screen", true, QRectF(560, -300, 800, 100), false, true},
        {"sliding down", true, QRectF(560, 0, 800, 100), true, true},
    };
    for (const Case& c : cases) {
        m_files.m_visible = c.visible;
        m_files.m_frame = c.frame;
        engine().m_isAnimatingSlideDown.insert(&m_files.m_window, c.slidingDown);
        EXPECT_EQ(engine().shelfWindowNeedsReveal(&m_files), c.needsReveal) << c.name;
        EXPECT_EQ(engine().anyEnabledShelfNeedsReveal(), c.needsReveal) << c.name;
    }
    m_files.m_hasWindow = false;
    EXPECT_FALSE(engine().shelfWindowNeedsReveal(&m_files));
    EXPECT_FALSE(engine().shelfWindowNeedsReveal(nullptr));
}

TEST_F(RevealStateTest, TheHideSummaryNamesEveryReason) {
    m_dock.m_autoHide = true;
    m_scan->m_names = {QStringLiteral("Player")};
    settingValues().enableReverseHideModePref.set(true);
    const HideStateSummary summary = engine().hideStateSummary(true);
    EXPECT_TRUE(summary.m_dockAutoHide);
    EXPECT_TRUE(summary.m_manualOrReverse);
    EXPECT_TRUE(summary.m_hiding);
    EXPECT_EQ(summary.m_fullScreenApps, QStringList{QStringLiteral("Player")});
    EXPECT_TRUE(revealModuleValues().m_isDockHidden);
}

TEST(RevealValueRecordsTest, AFullScreenDwellBreaksOnASteepPathOrAPause) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KestrupFullscreenEdgeDwell dwell;
    dwell.m_edge = QStringLiteral("Left");
    dwell.m_maximumEventGap = 0.5;
    dwell.m_maximumAngle = 300;
    dwell.m_lastEventAt = 10;

    // The normal component summed before the first movement is 0: no angle.
    EXPECT_FALSE(dwell.recordMotion(10.1, 5, 30));
    EXPECT_EQ(dwell.m_accumulatedDelta, QPointF(5, 30));
    // Nothing changes for a time not after the last event, or a value that
    // is not a number.
    EXPECT_FALSE(dwell.recordMotion(10.1, 1, 1));
    EXPECT_FALSE(dwell.recordMotion(nan, 1, 1));
    EXPECT_FALSE(dwell.recordMotion(10.2, std::numeric_limits<double>::infinity(), 1));
    EXPECT_EQ(dwell.m_accumulatedDelta, QPointF(5, 30));
    EXPECT_EQ(dwell.m_lastEventAt, 10.1);
    // |30 / 5| × 57.2957795 ≈ 343.8 > 300.
    EXPECT_TRUE(dwell.recordMotion(10.2, 1, 1));
    EXPECT_EQ(dwell.m_accumulatedDelta, QPointF(0, 0));
    // Under the limit the dwell goes on.
    dwell.m_maximumAngle = 350;
    EXPECT_FALSE(dwell.recordMotion(10.3, 5, 30));
    EXPECT_FALSE(dwell.recordMotion(10.4, 1, 1));
    EXPECT_EQ(dwell.m_accumulatedDelta, QPointF(6, 31));
    // A pause longer than the gap breaks it and starts afresh.
    EXPECT_TRUE(dwell.recordMotion(11.0, 1, 1));
    EXPECT_EQ(dwell.m_accumulatedDelta, QPointF(0, 0));
    EXPECT_EQ(dwell.m_lastEventAt, 11.0);
}

TEST(RevealValueRecordsTest, ABottomDwellMeasuresItsAngleFromTheVertical) {
    KestrupFullscreenEdgeDwell dwell;
    dwell.m_edge = QStringLiteral("Bottom");
    dwell.m_maximumEventGap = 1;
    dwell.m_maximumAngle = 100;
    EXPECT_FALSE(dwell.recordMotion(0.1, 30, 5));
    // |30 / 5| × 57.3 on the bottom edge: x is the tangential axis.
    EXPECT_TRUE(dwell.recordMotion(0.2, 0, -1));
}

TEST(RevealValueRecordsTest, OnlyTheCurrentSlideTokenFinishesItsTransition) {
    QObject window;
    KestrupShelfTransitionTokens tokens;
    const QUuid first = tokens.begin(&window);
    const QUuid second = tokens.begin(&window);
    EXPECT_FALSE(tokens.finishTransition(&window, first));
    EXPECT_EQ(tokens.m_tokens.value(&window), second);
    EXPECT_TRUE(tokens.finishTransition(&window, second));
    EXPECT_FALSE(tokens.finishTransition(&window, second));
    tokens.begin(&window);
    tokens.cancelTransition(&window);
    EXPECT_TRUE(tokens.m_tokens.isEmpty());
}

} // namespace
} // namespace kestrup::test
