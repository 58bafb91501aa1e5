// The slides of the shelf windows, the peek and the hide pipeline, on
// recorded hosts.

#include "tests/reveal/reveal_show_fixture.h"

#include "app/dock/shelf_placement_queries.h"
#include "app/reveal/reveal_slide_geometry.h"
#include "platform/defaults/defaults.h"

namespace kestrup::test {
namespace {

class RevealSlideTest : public RevealShowFixture {};

TEST_F(RevealSlideTest, TheSlideUpTakesItsDurationFromThePointerSpeed) {
    struct Case {
        double speed, delay, duration;
    };
    const Case cases[] = {{100, 999, 0.16},  {560, 999, 0.11}, {1000, 999, 0.06},
                          {5000, 999, 0.06}, {-1, 999, 0.16},  {1000, 0.3, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        hideAgain();
        m_animator.clear();
        shows().slideUpWindow(&m_filesShelf, std::nullopt, c.speed, c.delay);
        const QList<Animation> slides = slidesOf(m_filesShelf);
        ASSERT_EQ(slides.size(), 1);
        EXPECT_NEAR(slides.first().m_duration, c.duration, 1e-9);
        EXPECT_EQ(slides.first().m_to.toRectF(), restingFiles);
        ASSERT_TRUE(slides.first().m_easing.has_value());
        EXPECT_EQ(slides.first().m_easing->type(), QEasingCurve::BezierSpline);
        settle();
        EXPECT_EQ(m_filesShelf.m_window->m_frame, restingFiles);
        EXPECT_FALSE(m_filesShelf.m_allowsOffscreen);
        EXPECT_EQ(shelfRestingFrames().value(m_filesShelf.window()), restingFiles);
    }
}

TEST_F(RevealSlideTest, NoAnimationOrLessMotionMovesTheWindowAtOnce) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        hideAgain();
        m_animator.clear();
        settingValues().reduceMotionForShelvesPref.set(variant == 1);
        appearance::setReduceMotionOverrideForTesting(variant == 2);
        shows().slideUpWindow(&m_filesShelf, std::nullopt, 500, variant == 0 ? 0 : 999);
        EXPECT_TRUE(slidesOf(m_filesShelf).isEmpty());
        EXPECT_EQ(m_filesShelf.m_window->m_frame, restingFiles);
        EXPECT_TRUE(m_filesShelf.m_visible);
        EXPECT_FALSE(shows().m_isAnimatingSlideUp.value(m_filesShelf.window()));

        shows().slideDownWindow(&m_filesShelf, QStringLiteral("filesWindow"), variant == 0 ? 0 : 999);
        EXPECT_TRUE(slidesOf(m_filesShelf).isEmpty());
        EXPECT_EQ(m_filesShelf.m_window->m_frame, QRectF(300, -90, 400, 80));
        EXPECT_FALSE(m_filesShelf.m_visible);
    }
}

TEST_F(RevealSlideTest, ASlideUpDuringASlideDownContinuesFromWhereTheWindowStands) {
    struct Case {
        const char* name;
        QRectF midway;
        QRectF start;
    };
    const Case cases[] = {
        {"on the path", QRectF(300, -40, 400, 80), QRectF(300, -40, 400, 80)},
        {"another size", QRectF(300, -40, 380, 80), QRectF(300, -90, 400, 80)},
        {"off the path across", QRectF(302, -40, 400, 80), QRectF(300, -90, 400, 80)},
    };
    m_animator.setCompletesImmediately(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restShelves();
        m_animator.clear();
        DebugLogCapture log;
        shows().hideKestrupWindows(false, std::nullopt);
        ASSERT_EQ(slidesOf(m_filesShelf).size(), 1);
        m_filesShelf.m_window->setFrame(c.midway); // the slide is under way

        shows().showKestrup(request());
        virtualClock().advance(1);
        const QList<Animation> slides = slidesOf(m_filesShelf);
        ASSERT_EQ(slides.size(), 2);
        // The slide-up replaced the slide-down under the same key.
        EXPECT_EQ(m_filesShelf.m_window->m_frame, c.start);
        m_animator.finishAll();
        settle();
        EXPECT_EQ(m_filesShelf.m_window->m_frame, restingFiles);
        EXPECT_TRUE(m_filesShelf.m_visible);
        EXPECT_FALSE(revealModuleValues().m_unhidingInProgress);
        EXPECT_EQ(log.linesContaining(QStringLiteral("slide-down cancelled before completion")).size(), 2);
    }
}

TEST_F(RevealSlideTest, HideDurations) {
    struct Case {
        const char* name;
        std::optional<double> speed;
        bool hiddenMode;
        double duration;
    };
    const Case cases[] = {
        {"no speed", std::nullopt, false, 0.15},
        {"200", 200.0, false, 0.15},
        {"640", 640.0, false, 0.115},
        {"1070", 1070.0, false, 0.08},
        {"3000", 3000.0, false, 0.08},
        {"hidden mode", 3000.0, true, 0.16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settingValues().enableKestrupHideModePref.set(c.hiddenMode);
        restShelves();
        m_animator.clear();
        DebugLogCapture log;
        shows().hideKestrupWindows(false, c.speed);
        for (const ShowShelfHost* host : {&m_filesShelf, &m_screenshotsShelf}) {
            const QList<Animation> slides = slidesOf(*host);
            ASSERT_EQ(slides.size(), 1);
            EXPECT_NEAR(slides.first().m_duration, c.duration, 1e-9);
        }
        settle();
        EXPECT_FALSE(m_filesShelf.m_visible);
        EXPECT_EQ(m_filesShelf.m_window->m_frame, QRectF(300, -90, 400, 80));
        EXPECT_TRUE(m_filesShelf.m_calls.contains(QStringLiteral("prepareForHide")));
        const QString speedText = c.speed ? QString::asprintf("%.2f", *c.speed) : QStringLiteral("nil");
        EXPECT_EQ(log.linesContaining(QStringLiteral(" mouseSpeed: ") + speedText).size(), 1);
        EXPECT_EQ(
            log.linesContaining(QStringLiteral(">>> Hide kestrup is processing now...checks complete..."))
                .size(),
            1);
    }
}

TEST_F(RevealSlideTest, TheDocksPaceGovernsTheHideWhateverTheSpeed) {
    m_dock.m_autoHide = true;
    m_dock.m_modifier = 1.25;
    shows().refreshDockAutoHideCache();
    m_pointer->m_location = QPointF(800, 500);
    restShelves();
    shows().hideKestrupWindows(false, 3000.0);
    ASSERT_EQ(slidesOf(m_filesShelf).size(), 1);
    EXPECT_DOUBLE_EQ(slidesOf(m_filesShelf).first().m_duration, 0.3);
}

TEST_F(RevealSlideTest, WithoutADockDelayAModifierHidesTheWindowsAtOnce) {
    m_dock.m_delay = 0;
    for (double modifier : {0.5, 999.0}) {
        SCOPED_TRACE(modifier);
        m_dock.m_modifier = modifier;
        m_engine.reset();
        restShelves();
        m_animator.clear();
        shows().hideKestrupWindows(false, std::nullopt);
        EXPECT_EQ(slidesOf(m_filesShelf).isEmpty(), modifier != 999);
        settle();
        EXPECT_FALSE(m_filesShelf.m_visible);
    }
}

TEST_F(RevealSlideTest, HidesThatMustNotRunChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool force;
    };
    const Case cases[] = {
        {"a reveal under way", [] { revealModuleValues().m_unhidingInProgress = true; }, true},
        {"already hidden", [] { revealModuleValues().m_isKestrupHidden = true; }, false},
        {"the second shelf is not there", [this] { m_withScreenshotsShelf = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restShelves();
        m_withScreenshotsShelf = true;
        revealModuleValues().m_unhidingInProgress = false;
        m_animator.clear();
        c.arrange();
        shows().hideKestrupWindows(c.force, std::nullopt);
        settle();
        EXPECT_TRUE(m_filesShelf.m_visible);
        EXPECT_TRUE(slidesOf(m_filesShelf).isEmpty());
    }
}

TEST_F(RevealSlideTest, ASlideDownOfAWindowAlreadyOffScreenLeavesIt) {
    restShelves();
    m_filesShelf.m_window->setFrame(hiddenFiles);
    shelfRestingFrames().insert(m_filesShelf.window(), QRectF(300, -90.5, 400, 80));
    shows().m_isAnimatingSlideDown.insert(m_filesShelf.window(), false);
    DebugLogCapture log;
    shows().slideDownWindow(&m_filesShelf, QStringLiteral("filesWindow"), 999);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Window filesWindow is already offscreen, skipping animation."))
            .size(),
        1);
    EXPECT_TRUE(slidesOf(m_filesShelf).isEmpty());
    EXPECT_TRUE(m_filesShelf.m_visible);
    EXPECT_FALSE(m_filesShelf.m_allowsOffscreen);
}

TEST_F(RevealSlideTest, PeekLeavesAFifthOfTheShelfOnScreen) {
    struct Case {
        DockPosition dock;
        QRectF resting;
        QRectF screen;
        QRectF peek;
    };
    const Case cases[] = {
        {DockPosition::bottom, QRectF(300, 0, 400, 80), QRectF(0, 0, 1920, 1080), QRectF(300, -64, 400, 80)},
        {DockPosition::right, QRectF(1320, 300, 120, 400), QRectF(0, 0, 1440, 900),
         QRectF(1416, 300, 120, 400)},
        {DockPosition::left, QRectF(0, 300, 120, 400), QRectF(0, 0, 1440, 900), QRectF(-96, 300, 120, 400)},
    };
    settingValues().enableKestrupHideModePref.set(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peek.x());
        m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("A"), c.screen, 1)});
        m_dock.m_position = c.dock;
        hideAgain();
        m_filesShelf.m_positionRect = c.resting;
        m_filesShelf.m_window->m_frame =
            offscreenShelfFrame(c.dock == DockPosition::bottom  ? QStringLiteral("Bottom")
                                : c.dock == DockPosition::right ? QStringLiteral("Right")
                                                                : QStringLiteral("Left"),
                                c.resting, c.screen);
        shelfRestingFrames().clear();
        m_filesShelf.m_calls.clear();
        shows().peekShelvesOnDragStart();
        EXPECT_EQ(m_filesShelf.m_window->m_frame, c.peek);
        EXPECT_TRUE(m_filesShelf.m_visible);
        EXPECT_TRUE(m_filesShelf.m_calls.contains(QStringLiteral("hideShelfElements")));
        EXPECT_FALSE(shelfRestingFrames().contains(m_filesShelf.window()));
    }
}

TEST_F(RevealSlideTest, PeekOnlyInHiddenModeAndOnlyTheFilesShelfWhileItKeepsItsItems) {
    hideAgain();
    shows().peekShelvesOnDragStart(); // hide mode is off
    EXPECT_FALSE(m_filesShelf.m_visible);

    settingValues().enableKestrupHideModePref.set(true);
    settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.set(true);
    Defaults::standard().set(QStringLiteral("KestrupFiles"), QVariantList{QStringLiteral("file:///tmp/a")});
    shows().peekShelvesOnDragStart();
    EXPECT_TRUE(m_filesShelf.m_visible);
    EXPECT_EQ(m_filesShelf.m_window->m_frame, QRectF(300, -64, 400, 80));
    EXPECT_FALSE(m_screenshotsShelf.m_visible);
    EXPECT_EQ(m_screenshotsShelf.m_window->m_frame, restingScreenshots); // parked at its place, unseen
}

TEST_F(RevealSlideTest, TheKeepVisibleOverrideRelayoutsOnlyWhenNotJustApplied) {
    restShelves();
    QStringList seams;
    shows().m_showHideSeams.m_disableHideModeMotionMonitoring = [&] {
        seams.append(QStringLiteral("disable"));
    };
    shows().applyFilesShelfKeepVisibleOverride();
    EXPECT_EQ(m_filesShelf.m_calls.count(QStringLiteral("restoreElementsFromPeekMode")), 1);
    EXPECT_FALSE(m_screenshotsShelf.m_visible);

    virtualClock().advance(0.1);
    shows().applyFilesShelfKeepVisibleOverride();
    EXPECT_EQ(m_filesShelf.m_calls.count(QStringLiteral("restoreElementsFromPeekMode")), 1);
    EXPECT_EQ(m_filesShelf.m_calls.count(QStringLiteral("orderFrontRegardless")), 2);

    virtualClock().advance(0.25);
    shows().applyFilesShelfKeepVisibleOverride();
    EXPECT_EQ(m_filesShelf.m_calls.count(QStringLiteral("restoreElementsFromPeekMode")), 2);
    EXPECT_EQ(seams.size(), 3);
    EXPECT_TRUE(revealModuleValues().m_isKestrupHidden);
}

TEST_F(RevealSlideTest, AnEmptyGroupAndAWindowDestroyedMidSlideStillComplete) {
    // Nothing to reveal but the hidden flag: the group is empty.
    revealModuleValues().m_isKestrupHidden = true;
    m_filesShelf.m_visible = true;
    m_filesShelf.m_window->setFrame(restingFiles);
    m_withScreenshotsShelf = false;
    settingValues().dontShowScreenshotsShelfPref.set(false);
    shows().showKestrup(request());
    virtualClock().advance(1);
    settle();
    EXPECT_TRUE(slidesOf(m_filesShelf).isEmpty());
    EXPECT_FALSE(revealModuleValues().m_unhidingInProgress);

    // The window goes away while it slides up: a later hide still runs.
    hideAgain();
    m_animator.setCompletesImmediately(false);
    shows().showKestrup(request());
    virtualClock().advance(1);
    ASSERT_EQ(slidesOf(m_filesShelf).size(), 1);
    m_filesShelf.m_window.reset();
    m_animator.finishAll();
    settle();
    EXPECT_FALSE(revealModuleValues().m_unhidingInProgress);
}

TEST_F(RevealSlideTest, WithoutScreensTheSlidesMeasureAgainstTheZeroRectangle) {
    m_screens.setScreens({});
    m_filesShelf.m_screen.reset();
    restShelves();
    shows().slideDownWindow(&m_filesShelf, QStringLiteral("filesWindow"), 0);
    EXPECT_EQ(m_filesShelf.m_window->m_frame, QRectF(300, -90, 400, 80));
    EXPECT_FALSE(m_filesShelf.m_visible);
    shows().applyShelfPeek(&m_filesShelf);
    EXPECT_EQ(m_filesShelf.m_window->m_frame, QRectF(300, -64, 400, 80));
}

TEST(RevealSlideGeometry, SlideDownDurationsAndThePath) {
    EXPECT_DOUBLE_EQ(slideDownDurationForSpeed(std::nullopt), 0.15);
    EXPECT_NEAR(slideDownDurationForSpeed(640), 0.115, 1e-12);
    EXPECT_DOUBLE_EQ(slideDownDurationForSpeed(-5), 0.15);
    const QRectF target(100, 0, 120, 400);
    const QRectF offscreen(1450, 0, 120, 400);
    EXPECT_TRUE(isOnSlidePath(QStringLiteral("Right"), QRectF(1450, 0.5, 120, 400), target, offscreen));
    EXPECT_FALSE(isOnSlidePath(QStringLiteral("Right"), QRectF(1460, 0, 120, 400), target, offscreen));
}

} // namespace
} // namespace kestrup::test
