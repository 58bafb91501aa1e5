// Pointer monitoring: the monitors it keeps, the intake that coalesces
// bursts of events into one evaluation, the far-pointer pre-filter, the
// activity gate and the hide-mode hotkey.

#include "tests/reveal/reveal_pointer_fixture.h"

namespace kestrup::test {
namespace {

using Kind = FakePointerMonitors::Kind;

class RevealPointerMonitoringTest : public RevealPointerFixture {
public:
    // A true hide-mode decision taken `age` seconds ago.
    void cachedDecision(double age) {
        pointerEngine().m_cachedHideModeDecisionForInteraction = true;
        m_engine->m_cachedHideModeDecisionForInteractionTimestamp = m_clock->uptime() - age;
    }
    const HideModePointerPerfCounters& perf() const { return m_engine->m_hideModePointerPerfCounters; }
};

TEST_F(RevealPointerMonitoringTest, ABurstOfEventsMakesOneEvaluationAtTheNewestLocation) {
    for (const int forcedIndex : {-1, 57}) {
        SCOPED_TRACE(forcedIndex);
        DebugLogCapture log;
        m_engine.reset();
        m_wired = false;
        const qint64 passesBefore = pointerEngine().m_mouseMonitorCount;
        for (int i = 0; i < 200; ++i)
            pointerEngine().handleHideModePointerEvent(i == forcedIndex, 0, false, RevealPointerEvent{},
                                                       QPointF(300 + i, 500));
        EXPECT_TRUE(m_engine->m_pendingHideModePointerActivity);
        processEvents();
        EXPECT_FALSE(m_engine->m_pendingHideModePointerActivity);
        EXPECT_EQ(perf().m_totalEvents, 1);
        EXPECT_EQ(m_engine->m_pendingHideModePointerLocation, QPointF(499, 500));
        // A hidden pointer in the middle of the screen runs the state machine
        // only when forced; unforced, the gate drops it with a sample there.
        if (forcedIndex >= 0) {
            EXPECT_EQ(m_engine->m_mouseMonitorCount - passesBefore, 1);
            EXPECT_EQ(log.linesContaining(QStringLiteral("forceCheck:true")).size(), 1);
        } else {
            EXPECT_EQ(m_engine->m_mouseMonitorCount, passesBefore);
            EXPECT_EQ(m_engine->m_lastMouseLocation, QPointF(499, 500));
        }
        EXPECT_FALSE(m_engine->m_pendingHideModePointerForceCheck);
    }
}

TEST_F(RevealPointerMonitoringTest, ThePreFilterDropsOnlyAFarPointerOfIdleHiddenShelves) {
    m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1440, 900), 1)});
    struct Case {
        const char* name;
        double threshold;
        QPointF pointer;
        double age;
        bool skip;
    };
    const Case cases[] = {
        {"middle, decision 0.3 s old", 4, QPointF(720, 450), 0.3, true},
        {"middle, decision 0.5 s old", 4, QPointF(720, 450), 0.5, false},
        {"a decision from the future", 4, QPointF(720, 450), -0.1, false},
        {"121 above the bottom, 129 from the side", 4, QPointF(129, 121), 0, true},
        {"120 above the bottom", 4, QPointF(720, 120), 0, false},
        {"128 from the left side", 4, QPointF(128, 450), 0, false},
        {"128 from the right side", 4, QPointF(1312, 450), 0, false},
        {"threshold 50: 122", 50, QPointF(720, 122), 0, false},
        {"threshold 50: 123", 50, QPointF(720, 123), 0, true},
        {"threshold 64: 136", 64, QPointF(720, 136), 0, false},
        {"threshold 64: 137", 64, QPointF(720, 137), 0, true},
        {"threshold 0.5: 121", 0.5, QPointF(720, 121), 0, true},
        {"on no screen", 4, QPointF(5000, 5000), 0, false},
    };
    for (const Case& c : cases) {
        settingValues().kestrupHiddenModeDetectThresholdPref.set(c.threshold);
        cachedDecision(c.age);
        EXPECT_EQ(pointerEngine().shouldSkipHideModePointerEvent(false, c.pointer), c.skip) << c.name;
    }

    settingValues().kestrupHiddenModeDetectThresholdPref.set(4);
    const QPointF middle(720, 450);
    struct Blocker {
        const char* name;
        std::function<void(RevealPointerMonitoringTest&)> set;
    };
    const Blocker blockers[] = {
        {"reverse hide", [](auto&) { settingValues().enableReverseHideModePref.set(true); }},
        {"a full-screen window", [](auto&) { revealModuleValues().m_fullScreenWindowFound = true; }},
        {"a drag", [](auto&) { revealModuleValues().m_isDragging = true; }},
        {"shown shelves", [](auto&) { revealModuleValues().m_isKestrupHidden = false; }},
        {"a reveal under way", [](auto&) { revealModuleValues().m_unhidingInProgress = true; }},
        {"a Files window shown", [](auto& t) { t.m_files.m_visible = true; }},
        {"a menu open", [](auto& t) { t.m_menuOpen = true; }},
        {"hovering", [](auto& t) { t.m_engine->m_isHoveringInBottomArea = true; }},
        {"a queued forced evaluation",
         [](auto& t) { t.m_engine->m_pendingHideModePointerForceCheck = true; }},
        {"a hover timer",
         [](auto& t) {
             t.m_engine->armHoverTimer(t.m_screenA, QStringLiteral("Bottom"), QStringLiteral("test"), 5, 4, 0,
                                       true, std::nullopt, std::nullopt, std::nullopt);
         }},
    };
    for (const Blocker& b : blockers) {
        m_engine.reset();
        m_wired = false;
        resetRevealModuleValuesForTesting();
        revealModuleValues().m_isKestrupHidden = true;
        settingValues().enableReverseHideModePref.set(false);
        m_files.m_visible = false;
        m_menuOpen = false;
        cachedDecision(0.1);
        ASSERT_TRUE(pointerEngine().shouldSkipHideModePointerEvent(false, middle)) << b.name;
        b.set(*this);
        EXPECT_FALSE(pointerEngine().shouldSkipHideModePointerEvent(false, middle)) << b.name;
    }
    EXPECT_FALSE(pointerEngine().shouldSkipHideModePointerEvent(true, middle)) << "a forced event";
}

TEST_F(RevealPointerMonitoringTest, TheGateRunsTheStateMachineOnlyNearAHiddenEdge) {
    struct Case {
        const char* name;
        double y;
        bool freshDecision;
        qint64 passes;
        qint64 skippedBefore, skippedAfter;
        int skipLines;
    };
    const Case cases[] = {
        {"200 points up, decision taken", 200, false, 0, 0, 1, 0},
        {"200 points up, cached decision", 200, true, 0, 1, 0, 0},
        {"100 points up: inactive, cannot wake", 100, false, 0, 0, 1, 1},
        {"3 points up: within the wake zone", 3, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DebugLogCapture log;
        m_engine.reset();
        m_wired = false;
        if (c.freshDecision)
            cachedDecision(0.1);
        const qint64 before = pointerEngine().m_mouseMonitorCount;
        m_engine->handleHideModePointerActivity(false, false, std::nullopt, QPointF(960, c.y));
        EXPECT_EQ(m_engine->m_mouseMonitorCount - before, c.passes) << c.name;
        EXPECT_EQ(perf().m_totalEvents, 1) << c.name;
        EXPECT_EQ(perf().m_skippedBeforeDecision, c.skippedBefore) << c.name;
        EXPECT_EQ(perf().m_skippedAfterDecision, c.skippedAfter) << c.name;
        EXPECT_EQ(perf().m_heavyEvents, c.passes) << c.name;
        EXPECT_EQ(log.linesContaining(QStringLiteral("event:pointerActivity.skip")).size(), c.skipLines)
            << c.name;
    }

    // Hide mode switched off: monitoring stops and nothing is revealed.
    DebugLogCapture log;
    settingValues().enableKestrupHideModePref.set(false);
    m_engine.reset();
    m_wired = false;
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    m_engine->handleHideModePointerActivity(true, false, std::nullopt, QPointF(960, 3));
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:pointerActivity.disabled")).size(), 1);
    EXPECT_EQ(m_monitors->count(Kind::globalPointer), 0);
}

TEST_F(RevealPointerMonitoringTest, StartingAgainAndAgainKeepsOneMonitorOfEachKind) {
    for (int i = 0; i < 3; ++i)
        pointerEngine().monitorMouseMovement(std::nullopt, false);
    for (const Kind kind : {Kind::globalPointer, Kind::localPointer, Kind::globalFlags, Kind::localFlags})
        EXPECT_EQ(m_monitors->count(kind), 1);
    EXPECT_EQ(m_calls.m_sensorUpdates.count(QStringLiteral("monitorMouseMovement")), 3);

    // Shown shelves with check-now: one forced evaluation runs the machine.
    revealModuleValues().m_isKestrupHidden = false;
    const qint64 before = m_engine->m_mouseMonitorCount;
    pointerEngine().monitorMouseMovement(std::nullopt, true);
    processEvents();
    EXPECT_EQ(m_engine->m_mouseMonitorCount - before, 1);

    pointerEngine().removeAllPointerMonitors();
    for (const Kind kind : {Kind::globalPointer, Kind::localPointer, Kind::globalFlags, Kind::localFlags})
        EXPECT_EQ(m_monitors->count(kind), 0);
}

TEST_F(RevealPointerMonitoringTest, AMonitorThePlatformRefusesIsTriedAgain) {
    m_monitors->m_refuse = true;
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    EXPECT_FALSE(m_engine->m_hideModeHotAreaGlobalMonitor);
    m_monitors->m_refuse = false;
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    EXPECT_EQ(m_monitors->count(Kind::globalPointer), 1);
    EXPECT_EQ(m_monitors->count(Kind::localPointer), 1);
}

TEST_F(RevealPointerMonitoringTest, WithoutHideModeHiddenShelvesComeBackAtOnce) {
    settingValues().enableKestrupHideModePref.set(false);
    pointerEngine().monitorMouseMovement(std::nullopt, true);
    ASSERT_EQ(m_calls.m_shows.size(), 1);
    EXPECT_EQ(m_calls.m_shows[0],
              (RevealShowRequest{true, true, false, true, QStringLiteral("monitorMouseMovement_nonHideMode"),
                                 250, true}));
    EXPECT_EQ(m_monitors->count(Kind::globalPointer), 0);
    EXPECT_EQ(m_monitors->count(Kind::globalFlags), 0);
}

TEST_F(RevealPointerMonitoringTest, VisibleReverseHideKeepsTheKeyMonitorsAndTheSensors) {
    settingValues().enableKestrupHideModePref.set(false);
    settingValues().enableReverseHideModePref.set(true);
    revealModuleValues().m_isKestrupHidden = false;
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    EXPECT_EQ(m_monitors->count(Kind::globalPointer), 0);
    EXPECT_EQ(m_monitors->count(Kind::globalFlags), 1);
    EXPECT_EQ(m_calls.m_sensorUpdates,
              QStringList{QStringLiteral("monitorMouseMovement.visibleReverseHide")});

    pointerEngine().disableHideModeMotionMonitoring();
    EXPECT_EQ(m_monitors->count(Kind::globalFlags), 1);
    EXPECT_EQ(m_calls.m_sensorUpdates.last(),
              QStringLiteral("disableHideModeMotionMonitoring.preserveReverseHide"));

    settingValues().enableReverseHideModePref.set(false);
    pointerEngine().disableHideModeMotionMonitoring();
    EXPECT_EQ(m_monitors->count(Kind::globalFlags), 0);
    EXPECT_EQ(m_monitors->count(Kind::localFlags), 0);
    EXPECT_EQ(m_calls.m_sensorRemovals, QStringList{QStringLiteral("disableHideModeMotionMonitoring")});
}

TEST_F(RevealPointerMonitoringTest, TheHotkeyRevealsOnEveryFlagsChangeWhileHeld) {
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        Kind monitor;
        int reveals;
    };
    const Qt::KeyboardModifiers three = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const Case cases[] = {
        {"all three, elsewhere", three, true, Kind::globalFlags, 1},
        {"all three and Shift, here", three | Qt::ShiftModifier, true, Kind::localFlags, 1},
        {"two of three", Qt::ControlModifier | Qt::AltModifier, true, Kind::globalFlags, 0},
        {"setting off", three, false, Kind::globalFlags, 0},
    };
    for (const Case& c : cases) {
        m_calls = {};
        m_monitors->m_modifiers = c.modifiers;
        settingValues().enableRevealKestrupTempHotkeyPref.set(c.enabled);
        m_monitors->flagsChanged(c.monitor);
        m_monitors->flagsChanged(c.monitor);
        EXPECT_EQ(m_calls.showCallers().count(QStringLiteral("hideModeHotkey")), 2 * c.reveals) << c.name;
    }
}

TEST_F(RevealPointerMonitoringTest, MonitorEventsReadThePointerNow) {
    DebugLogCapture log;
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    m_pointer->m_location = QPointF(960, 2);
    const qint64 before = m_engine->m_mouseMonitorCount;
    RevealPointerEvent event;
    event.m_type = RevealPointerEventType::leftMouseDragged;
    m_monitors->send(Kind::globalPointer, event);
    m_monitors->send(Kind::localPointer, event);
    processEvents();
    EXPECT_EQ(m_engine->m_mouseMonitorCount - before, 1);
    EXPECT_EQ(perf().m_totalEvents, 1);
}

} // namespace
} // namespace kestrup::test
