// The sensitivity thresholds, the stillness limits, the pointer's speed, the
// manual-position screen test and the hotkey's keys.

#include "tests/reveal/reveal_pointer_fixture.h"

#include <limits>

namespace kestrup::test {
namespace {

class RevealPointerValuesTest : public RevealPointerFixture {};

TEST_F(RevealPointerValuesTest, ThresholdsFollowTheSensitivity) {
    struct Case {
        double sensitivity;
        bool fullScreen;
        double speed, hover, movement;
    };
    const Case cases[] = {
        {0, false, 2000, 0.7, 3.0},   {50, false, 1250, 0.3, 1.0},  {100, false, 750, 0.01, 0.1},
        {150, false, 750, 0.01, 0.1}, {-20, false, 2000, 0.7, 3.0}, {75, false, 1000, 0.155, 0.55},
        {0, true, 2000, 0.7, 0.1},    {100, true, 750, 0.01, 0.5},
    };
    for (const Case& c : cases) {
        settingValues().mouseSensitivitySettingPref.set(c.sensitivity);
        revealModuleValues().m_fullScreenWindowFound = c.fullScreen;
        pointerEngine().updatePointerThresholdsFromSensitivity();
        EXPECT_DOUBLE_EQ(pointerEngine().m_speedThreshold, c.speed) << c.sensitivity;
        EXPECT_NEAR(pointerEngine().m_hoverDurationThreshold, c.hover, 1e-12) << c.sensitivity;
        EXPECT_NEAR(pointerEngine().m_minimalMovementThreshold, c.movement, 1e-12) << c.sensitivity;
    }
}

TEST_F(RevealPointerValuesTest, StillnessLimitsScaleWithTheTolerance) {
    struct Case {
        double percent;
        bool independent;
        double distance, speed;
    };
    // Sensitivity 100 and no full-screen window: minimal movement 0.1, so
    // the distance starts from 0.5; the speed line gives 46.
    const Case cases[] = {
        {50, false, 0.25, 23}, {50, true, 1.5, 32},    {10, false, 0.125, 11.5}, {10, true, 1.5, 32},
        {300, false, 1.0, 92}, {300, true, 1.5, 39.1}, {100, true, 1.5, 39.1},   {24.9, false, 0.125, 11.5},
    };
    for (const Case& c : cases) {
        settingValues().hiddenEdgeRevealMovementTolerancePercentPref.set(c.percent);
        pointerEngine().updatePointerThresholdsFromSensitivity();
        const auto [distance, speed] = pointerEngine().pointerStillnessLimits(c.independent);
        EXPECT_NEAR(distance, c.distance, 1e-9) << c.percent << " independent " << c.independent;
        EXPECT_NEAR(speed, c.speed, 1e-9) << c.percent << " independent " << c.independent;
    }
}

TEST_F(RevealPointerValuesTest, SpeedNeedsASampleAndTimeGoingForward) {
    RevealEngine& engine = pointerEngine();
    EXPECT_FALSE(engine.currentPointerSpeed(QPointF(10, 10)));

    engine.m_lastMouseLocation = QPointF(0, 0);
    engine.m_lastMouseTimestamp = engine.pointerEpochNow();
    EXPECT_FALSE(engine.currentPointerSpeed(QPointF(10, 10))) << "no time has passed";

    virtualClock().advance(0.5);
    EXPECT_DOUBLE_EQ(*engine.currentPointerSpeed(QPointF(30, 40)), 100);

    m_clock->stepWallClock(-10);
    EXPECT_FALSE(engine.currentPointerSpeed(QPointF(30, 40))) << "the wall clock went back";

    engine.m_lastMouseTimestamp = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(engine.currentPointerSpeed(QPointF(30, 40))) << "a sample time that is not a number";
}

TEST_F(RevealPointerValuesTest, ManualPositionMeasuresOnlyTheDockScreen) {
    m_screens.setScreens({m_screenA, m_screenB});
    RevealEngine& engine = pointerEngine();
    EXPECT_FALSE(engine.matchesManualPositionScreen(true, m_screenA, m_screenA)) << "a side edge never";
    EXPECT_TRUE(engine.matchesManualPositionScreen(false, m_screenA, m_screenB)) << "automatic always";

    settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
    m_files.m_targetScreen = m_screenB;
    EXPECT_TRUE(engine.matchesManualPositionScreen(false, m_screenA, m_screenB));
    engine.resetPointerInteractionCaches();
    EXPECT_FALSE(engine.matchesManualPositionScreen(false, m_screenA, m_screenA));
}

TEST(RevealPointerHotkey, NeedsControlAltAndSuperWhateverElse) {
    const Qt::KeyboardModifiers keys[] = {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier,
                                          Qt::ShiftModifier};
    for (int mask = 0; mask < 16; ++mask) {
        Qt::KeyboardModifiers modifiers;
        for (int bit = 0; bit < 4; ++bit) {
            if (mask & (1 << bit))
                modifiers |= keys[bit];
        }
        EXPECT_EQ(isHideModeHotkeyHeld(modifiers), (mask & 7) == 7) << mask;
    }
}

} // namespace
} // namespace kestrup::test
