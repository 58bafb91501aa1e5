// The hover timer: arming, the arrival compensation, push-back and
// cancelling while the pointer moves, the checks of a firing, and the reveal
// and hide entry points.

#include "tests/reveal/reveal_pointer_fixture.h"

#include <limits>

namespace kestrup::test {
namespace {

class RevealPointerHoverTest : public RevealPointerFixture {
public:
    void SetUp() override {
        RevealPointerFixture::SetUp();
        m_pointer->m_location = QPointF(960, 1);
    }
    // A Dock-matched dwell at the bottom edge of screen A, 4 points deep.
    void armDockDwell(double delay, std::optional<std::pair<QPointF, double>> arrival = std::nullopt) {
        pointerEngine().armHoverTimer(m_screenA, QStringLiteral("Bottom"),
                                      QStringLiteral("Dock-matched dwell"), delay, 4, 0, true, std::nullopt,
                                      arrival, std::nullopt);
    }
    void armIndependentDwell(double delay, double tolerance) {
        pointerEngine().armHoverTimer(m_screenA, QStringLiteral("Bottom"),
                                      QStringLiteral("Independent dwell"), delay, 4, 0, false, tolerance,
                                      std::nullopt, std::nullopt);
    }
    double dueIn() const { return *m_engine->hoverTimerFireDate() - m_clock->uptime(); }
};

TEST_F(RevealPointerHoverTest, ArrivalShortensTheDelayOnlyNearTheArrivalPoint) {
    struct Case {
        const char* name;
        double requested;
        QPointF arrivalOffset;
        double arrivalAge;
        double due;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"1 point away, 0.2 s ago", 0.5, QPointF(1, 0), 0.2, 0.3},
        {"2 points on both axes", 0.5, QPointF(2, -2), 0.2, 0.3},
        {"3 points away", 0.5, QPointF(3, 0), 0.2, 0.5},
        {"arrived longer ago than the delay", 0.5, QPointF(0, 0), 0.8, 0},
        {"an arrival time that is not a number", 0.5, QPointF(0, 0), nan, 0.5},
        {"an arrival in the future", 0.5, QPointF(0, 0), -0.1, 0.5},
        {"a negative delay", -1, QPointF(0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        pointerEngine().cancelHoverTimer();
        const double now = virtualClock().uptime();
        armDockDwell(c.requested, std::pair{*m_pointer->m_location + c.arrivalOffset, now - c.arrivalAge});
        EXPECT_NEAR(dueIn(), c.due, 1e-9) << c.name;
        ASSERT_TRUE(m_engine->m_dockRevealDwell) << c.name;
        EXPECT_EQ(m_engine->m_dockRevealDwell->m_delay, std::max(c.requested, 0.0)) << c.name;
    }
}

TEST_F(RevealPointerHoverTest, FiresIntoARevealAndASecondArmingKeepsTheFirst) {
    DebugLogCapture log;
    armDockDwell(0.5);
    virtualClock().advance(0.2);
    armDockDwell(0.1);
    EXPECT_NEAR(dueIn(), 0.3, 1e-9) << "the first timer keeps its fire date";
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:hoverTimer.keepExisting")).size(), 1);

    virtualClock().advance(0.29);
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    virtualClock().advance(0.02);
    ASSERT_EQ(m_calls.showCallers(), QStringList{QStringLiteral("handleMouseEnteredBottom 2")});
    EXPECT_EQ(m_calls.m_shows[0],
              (RevealShowRequest{false, true, true, false, QStringLiteral("handleMouseEnteredBottom 2"), 0,
                                 false}));
    EXPECT_TRUE(m_engine->m_isHoveringInBottomArea);
    EXPECT_FALSE(m_engine->isHoverTimerPending());
    EXPECT_EQ(log.linesContaining(
                     QStringLiteral("------Popped------source: hover timer - post this...Dock-matched dwell"))
                  .size(),
              1);
}

TEST_F(RevealPointerHoverTest, MovesAwayFromTheEntryPushTheTimerBack) {
    struct Case {
        const char* name;
        qint64 subtype;
        double move;
        bool synthetic;
        bool pushed;
    };
    const Case cases[] = {
        {"mouse, 1.5 points", 0, 1.5, false, false},    {"mouse, 2.5 points", 0, 2.5, false, true},
        {"tablet, 4 points", 1, 4, false, false},       {"tablet, 5.5 points", 1, 5.5, false, true},
        {"synthetic, 2.5 points", 0, 2.5, true, false},
    };
    for (const Case& c : cases) {
        pointerEngine().cancelHoverTimer();
        armDockDwell(0.5);
        virtualClock().advance(0.3);
        pointerEngine().keepHoverTimerForPointer(QPointF(960 + c.move, 1), c.subtype, c.synthetic);
        EXPECT_NEAR(dueIn(), c.pushed ? 0.5 : 0.2, 1e-9) << c.name;
    }
    // Once strayed, every event pushes back until the pointer returns.
    pointerEngine().keepHoverTimerForPointer(QPointF(963, 1), 0, false);
    virtualClock().advance(0.1);
    pointerEngine().keepHoverTimerForPointer(QPointF(963, 1), 0, false);
    EXPECT_NEAR(dueIn(), 0.5, 1e-9);
    virtualClock().advance(0.1);
    pointerEngine().keepHoverTimerForPointer(QPointF(961, 1), 0, false);
    EXPECT_NEAR(dueIn(), 0.4, 1e-9);
}

TEST_F(RevealPointerHoverTest, AnIndependentDwellFollowsASlowDrift) {
    armIndependentDwell(0.5, 1.5);
    int pushes = 0;
    for (int step = 1; step <= 6; ++step) {
        virtualClock().advance(0.05);
        const double before = *m_engine->hoverTimerFireDate();
        pointerEngine().keepHoverTimerForPointer(QPointF(960 + step, 1), 0, false);
        pushes += *m_engine->hoverTimerFireDate() != before ? 1 : 0;
    }
    EXPECT_EQ(pushes, 3) << "every second event";
    EXPECT_EQ(m_engine->m_independentRevealDwell->m_entry, QPointF(966, 1));

    // A steady pointer lets it fire after the delay.
    virtualClock().advance(0.49);
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    virtualClock().advance(0.02);
    EXPECT_EQ(m_calls.m_shows.size(), 1);
}

TEST_F(RevealPointerHoverTest, LeavingTheRegionCancelsAndClearsTheDwells) {
    for (const QPointF& away : {QPointF(960, 5), QPointF(-1, 1), QPointF(960, -1)}) {
        armDockDwell(0.5);
        ASSERT_TRUE(m_engine->m_dockRevealDwell);
        pointerEngine().keepHoverTimerForPointer(away, 0, true);
        EXPECT_FALSE(m_engine->isHoverTimerPending());
        EXPECT_FALSE(m_engine->m_dockRevealDwell);
    }
    armDockDwell(0.5);
    pointerEngine().keepHoverTimerForPointer(QPointF(960, 4), 0, true);
    EXPECT_TRUE(m_engine->isHoverTimerPending()) << "exactly at the threshold stays";
    virtualClock().advance(1);
    EXPECT_EQ(m_calls.m_shows.size(), 1);
}

TEST_F(RevealPointerHoverTest, AFiringRevealsNothingWhenTheWorldChanged) {
    struct Case {
        const char* name;
        std::function<void(RevealPointerHoverTest&)> change;
    };
    const Case cases[] = {
        {"a shelf menu is open", [](RevealPointerHoverTest& t) { t.m_menuOpen = true; }},
        {"a file is dragged", [](RevealPointerHoverTest&) { revealModuleValues().m_isDragging = true; }},
        {"a shelf is resized", [](RevealPointerHoverTest& t) { t.m_files.m_resizing = true; }},
        {"the shelves are shown",
         [](RevealPointerHoverTest&) { revealModuleValues().m_isKestrupHidden = false; }},
        {"the screen's frame changed",
         [](RevealPointerHoverTest& t) {
             t.m_screens.setScreens(
                 {FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1600, 900), 1)});
         }},
        {"the shelf edge changed",
         [](RevealPointerHoverTest& t) { t.m_dock.m_position = DockPosition::left; }},
        {"the pointer left the threshold",
         [](RevealPointerHoverTest& t) { t.m_pointer->m_location = QPointF(960, 30); }},
        {"the pointer cannot be read", [](RevealPointerHoverTest& t) { t.m_pointer->m_location.reset(); }},
        {"reverse hide without a full-screen window",
         [](RevealPointerHoverTest&) { settingValues().enableReverseHideModePref.set(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armDockDwell(0.2);
        c.change(*this);
        virtualClock().advance(0.3);
        EXPECT_TRUE(m_calls.m_shows.isEmpty());
        EXPECT_FALSE(m_engine->isHoverTimerPending());
        // Back to the starting world.
        m_menuOpen = false;
        m_files.m_resizing = false;
        m_dock.m_position = DockPosition::bottom;
        m_screens.setScreens({m_screenA});
        m_pointer->m_location = QPointF(960, 1);
        settingValues().enableReverseHideModePref.set(false);
        revealModuleValues().m_isDragging = false;
        revealModuleValues().m_isKestrupHidden = true;
    }
}

TEST_F(RevealPointerHoverTest, AReplacedTimerDoesNothingWhenItsWorkRuns) {
    armDockDwell(0.2);
    const quint64 first = m_engine->m_hoverTimerId;
    pointerEngine().cancelHoverTimer();
    armDockDwell(0.5);
    pointerEngine().fireHoverTimer(first);
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    EXPECT_TRUE(m_engine->isHoverTimerPending());
    EXPECT_TRUE(m_engine->m_dockRevealDwell);
}

TEST_F(RevealPointerHoverTest, AltHeldBlocksTheRevealUntilTheNextHideBegins) {
    DebugLogCapture log;
    m_monitors->m_modifiers = Qt::AltModifier;
    pointerEngine().handleMouseEnteredBottom(QStringLiteral("Dock-matched edge"), 40);
    EXPECT_TRUE(m_calls.m_shows.isEmpty());
    EXPECT_TRUE(m_engine->m_isOptionKeyPressedAtReveal);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Option key is pressed; not triggering show kestrup windows..."))
            .size(),
        1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:reveal.blocked")).size(), 1);

    pointerEngine().handleMouseExitedBottom(QStringLiteral("None"), std::nullopt);
    EXPECT_FALSE(m_engine->m_isOptionKeyPressedAtReveal);
    ASSERT_EQ(m_calls.m_hides.size(), 1);
    EXPECT_FALSE(m_calls.m_hides[0].first);

    m_monitors->m_modifiers = Qt::ControlModifier | Qt::ShiftModifier;
    pointerEngine().handleMouseEnteredBottom(QStringLiteral("Dock-matched edge"), 40);
    EXPECT_EQ(m_calls.showCallers(), QStringList{QStringLiteral("handleMouseEnteredBottom 2")});
}

TEST_F(RevealPointerHoverTest, AHideBeginsOnlyAwayFromAVisibleShelf) {
    revealModuleValues().m_isKestrupHidden = false;
    m_files.m_visible = true; // (560, 0, 800, 100) on screen A
    struct Case {
        const char* name;
        QPointF pointer;
        bool reverse;
        bool storedItems;
        int hides, overrides;
    };
    const Case cases[] = {
        {"within 12 points above the shelf", QPointF(600, 111), false, false, 0, 0},
        {"13 points above", QPointF(600, 113), false, false, 1, 0},
        {"reverse hide skips the shelf test", QPointF(600, 50), true, false, 1, 0},
        {"stored items keep the Files shelf", QPointF(600, 300), false, true, 0, 1},
    };
    for (const Case& c : cases) {
        m_calls = {};
        m_pointer->m_location = c.pointer;
        settingValues().enableReverseHideModePref.set(c.reverse);
        m_storedItems = c.storedItems;
        pointerEngine().handleMouseExitedBottom(QStringLiteral("None"), 12);
        EXPECT_EQ(m_calls.m_hides.size(), c.hides) << c.name;
        EXPECT_EQ(m_calls.m_keepVisibleOverrides, c.overrides) << c.name;
    }
    revealModuleValues().m_unhidingInProgress = true;
    m_calls = {};
    m_storedItems = false;
    pointerEngine().handleMouseExitedBottom(QStringLiteral("None"), 12);
    EXPECT_TRUE(m_calls.m_hides.isEmpty()) << "a hide never interrupts a reveal";
}

TEST_F(RevealPointerHoverTest, ATabletSampleNeverConfirmsAFullScreenApplication) {
    recordFullScreen(1);
    m_confirmedFullScreen = true;
    EXPECT_TRUE(pointerEngine().hasConfirmedFullScreenAppOnScreen(m_screenA));
    pointerEngine().feedFullscreenDwell(QPointF(960, 0), virtualClock().uptime(), 1, QPointF());
    EXPECT_FALSE(pointerEngine().hasConfirmedFullScreenAppOnScreen(m_screenA));
    pointerEngine().feedFullscreenDwell(QPointF(960, 0), virtualClock().uptime(), 0, QPointF());
    EXPECT_TRUE(pointerEngine().hasConfirmedFullScreenAppOnScreen(m_screenA));
    m_confirmedFullScreen = false;
    EXPECT_FALSE(pointerEngine().hasConfirmedFullScreenAppOnScreen(m_screenA));
}

} // namespace
} // namespace kestrup::test
