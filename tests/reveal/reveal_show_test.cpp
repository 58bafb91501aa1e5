// Revealing the shelves: the delay that mirrors the Dock, the selection, the
// execution and its completion, on recorded hosts and the virtual clock.

#include "tests/reveal/reveal_show_fixture.h"

#include <cmath>
#include <limits>

namespace kestrup::test {
namespace {

class RevealShowTest : public RevealShowFixture {};

TEST_F(RevealShowTest, TheDelayMirrorsTheDocksSettings) {
    struct Case {
        const char* name;
        bool instant, superInstant, fullScreenByFrame;
        double dockDelay, modifier, offset;
        double delay;
        const char* logged;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"the Dock's defaults", true, false, false, 999, 999, 0.5, 0.15, nullptr},
        {"a time modifier", true, false, false, 999, 0.5, 0.5, 0.35,
         "Warning: Dock time modifier found currentAutoTimeModifier: 0.5, so applying it to Kestrup too "
         "(branch 2)..."},
        {"no Dock delay", true, false, false, 0, 999, 0.5, 0, nullptr},
        {"no Dock delay beside a full-screen window", true, false, true, 0, 999, 0.5, 0.2,
         "Warning: Dock delay is set to 0, so applying it to Kestrup too (branch 1)..."},
        {"not instant", false, false, false, 0, 0.5, 0.5, 0.2, nullptr},
        {"a longer offset", false, false, false, 999, 999, 0.8, 0.5,
         "Warning: Additionally, Kestrup auto-hide offset delay applied: 0.8, adjustment: "
         "0.30000000000000004"},
        {"a shorter offset", false, false, false, 999, 999, 0.1, 0, nullptr},
        {"an offset that is not a number", false, false, false, 999, 999, nan, 0, nullptr},
        {"super-instant", true, true, false, 0.4, 0.5, 0.9, 1e-23, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLogCapture log;
        m_engine.reset();
        revealModuleValues().m_isKestrupHidden = true;
        revealModuleValues().m_unhidingInProgress = false;
        revealModuleValues().m_fullScreenWindowFound = c.fullScreenByFrame;
        m_scan->m_names = c.fullScreenByFrame ? QStringList{QStringLiteral("Player")} : QStringList();
        m_dock.m_delay = c.dockDelay;
        m_dock.m_modifier = c.modifier;
        settingValues().kestrupAutoHideDelayOffsetPref.set(c.offset);
        m_filesShelf.m_visible = false;
        m_filesShelf.m_window->setFrame(hiddenFiles);
        m_animator.clear();

        RevealShowRequest r = request();
        r.m_instantShow = c.instant;
        r.m_superInstantShow = c.superInstant;
        r.m_mouseSpeed = 1000;
        shows().showKestrup(r);

        EXPECT_NEAR(shows().m_showKestrupWindowsDelay, c.delay, 1e-12);
        if (c.logged) {
            EXPECT_EQ(log.linesContaining(QString::fromUtf8(c.logged)).size(), 1);
        }
        // Every one of these waits for a later turn of the main queue, even a
        // delay of 0 or of 1e-23 s.
        EXPECT_EQ(m_filesShelf.m_window->m_frame, hiddenFiles);
        virtualClock().advance(c.delay);
        EXPECT_EQ(m_filesShelf.m_window->m_frame, restingFiles);
        settle();
        EXPECT_FALSE(revealModuleValues().m_unhidingInProgress);
    }
}

TEST_F(RevealShowTest, AnInstantHoverInHiddenModeRunsBeforeTheRequestReturns) {
    settingValues().enableKestrupHideModePref.set(true);
    RevealShowRequest r = request(QStringLiteral("monitorMouseMovement"));
    r.m_instantShow = true;
    r.m_mouseHoverCall = true;
    shows().showKestrup(r);

    EXPECT_EQ(shows().m_showKestrupWindowsDelay, 0);
    const QList<Animation> slides = slidesOf(m_filesShelf);
    ASSERT_EQ(slides.size(), 1);
    EXPECT_DOUBLE_EQ(slides.first().m_duration, 0.18); // hidden mode's slide
    EXPECT_EQ(m_filesShelf.m_window->m_frame, restingFiles);
    EXPECT_TRUE(m_filesShelf.m_visible);
}

TEST_F(RevealShowTest, EveryRequestEmptiesTheCachesAndAdvancesTheHintCount) {
    struct Case {
        qint64 before, after;
        bool hint;
    };
    for (const Case& c : {Case{9, 10, false}, Case{10, 11, true}, Case{100, 0, false}}) {
        SCOPED_TRACE(c.before);
        virtualClock().advance(1); // past the trace's interval
        restShelves();             // refused: nothing to reveal
        m_filesShelf.m_hints.clear();
        shows().m_showKestrupWindowsCount = c.before;
        shows().m_cachedHideModeDecisionForInteraction = true;
        DebugLogCapture log;
        shows().showKestrup(request());

        EXPECT_EQ(shows().m_showKestrupWindowsCount, c.after);
        EXPECT_EQ(!m_filesShelf.m_hints.isEmpty(), c.hint);
        EXPECT_FALSE(shows().m_cachedHideModeDecisionForInteraction.has_value());
        EXPECT_EQ(log.linesContaining(QStringLiteral("reason:alreadyVisible")).size(), 1);
        EXPECT_FALSE(shows().m_activeRevealRequest.has_value());
    }
}

TEST_F(RevealShowTest, NoEnabledShelvesRefusesTheRevealAndDropsTheKeepVisibleHover) {
    settingValues().showFilesShelfPref.set(false);
    settingValues().dontShowScreenshotsShelfPref.set(false);
    shows().m_isTemporarilyShowingScreenshotsOverFilesKeepVisible = true;
    DebugLogCapture log;
    shows().showKestrup(request());
    settle();

    EXPECT_EQ(log.linesContaining(QStringLiteral("reason:noEnabledShelves")).size(), 1);
    EXPECT_TRUE(revealModuleValues().m_isKestrupHidden);
    EXPECT_FALSE(revealModuleValues().m_unhidingInProgress);
    EXPECT_TRUE(slidesOf(m_filesShelf).isEmpty());
}

TEST_F(RevealShowTest, AHideBeforeTheDelayedExecutionLeavesItStale) {
    shows().showKestrup(request());
    ASSERT_TRUE(revealModuleValues().m_unhidingInProgress);
    // The keep-visible override takes over before the delay has passed.
    m_filesShelf.m_visible = true;
    m_filesShelf.m_window->setFrame(restingFiles);
    shows().applyFilesShelfKeepVisibleOverride();
    virtualClock().advance(1);
    settle();

    EXPECT_TRUE(slidesOf(m_screenshotsShelf).isEmpty());
    EXPECT_FALSE(m_screenshotsShelf.m_visible);
    EXPECT_TRUE(m_screenshotsShelf.m_relayouts.isEmpty()); // never prepared
    EXPECT_TRUE(revealModuleValues().m_isKestrupHidden);
}

TEST_F(RevealShowTest, OfTwoRevealsInARowOnlyTheSecondRunsAndCompletes) {
    m_animator.setCompletesImmediately(false);
    shows().showKestrup(request(QStringLiteral("first")));
    RevealShowRequest second = request(QStringLiteral("second"));
    second.m_ignoreIsKestrupHidden = true;
    shows().showKestrup(second);
    virtualClock().advance(1);

    EXPECT_EQ(slidesOf(m_filesShelf).size(), 1);
    EXPECT_TRUE(revealModuleValues().m_unhidingInProgress);
    m_animator.finishAll();
    settle();
    EXPECT_FALSE(revealModuleValues().m_unhidingInProgress);
    EXPECT_FALSE(shows().m_activeRevealRequest.has_value());
    EXPECT_EQ(m_filesShelf.m_window->m_frame, restingFiles);
}

TEST_F(RevealShowTest, ABatchedRevealRelayoutsEachShelfOnceAfterPreparingThem) {
    // The Dock auto-hides on this screen, so a hover reveal keeps its pace.
    m_dock.m_autoHide = true;
    m_dock.m_modifier = 1.25;
    shows().refreshDockAutoHideCache();
    shows().m_isHoveringInBottomArea = true;
    m_pointer->m_location = QPointF(800, 2);
    // The Files shelf already rests on screen; only the other one comes up.
    m_filesShelf.m_visible = true;
    m_filesShelf.m_window->setFrame(restingFiles);
    DebugLogCapture log;
    RevealShowRequest r = request();
    r.m_instantShow = true;
    r.m_mouseHoverCall = true;
    shows().showKestrup(r);

    EXPECT_EQ(m_screenshotsShelf.m_relayouts, QStringList{QStringLiteral("autoHideReveal")});
    EXPECT_TRUE(m_filesShelf.m_relayouts.isEmpty());
    EXPECT_EQ(m_screenshotsShelf.m_batch.m_depth, 0);
    const QStringList timing = log.linesContaining(QStringLiteral("AUTOHIDE_REVEAL_TIMING | batched:true"));
    ASSERT_EQ(timing.size(), 1);
    EXPECT_TRUE(timing.first().contains(QStringLiteral("windows:1")));
    const QList<Animation> slides = slidesOf(m_screenshotsShelf);
    ASSERT_EQ(slides.size(), 1);
    EXPECT_DOUBLE_EQ(slides.first().m_duration, 0.3); // the Dock's own pace
}

TEST_F(RevealShowTest, TheCompletionResyncsHoverAndReentersTheHiddenModeDecision) {
    QStringList seams;
    shows().m_showHideSeams.m_updateReverseHideEdgeSensors = [&](const QString& reason) {
        seams.append(QStringLiteral("sensors:") + reason);
    };
    shows().m_showHideSeams.m_handleHideModePointerEvent = [&](const QPointF&) {
        seams.append(QStringLiteral("pointer"));
    };
    m_pointer->m_location = QPointF(400, 40);
    shows().showKestrup(request());
    virtualClock().advance(1);
    settle();
    EXPECT_TRUE(m_filesShelf.m_calls.contains(QStringLiteral("resyncIconHover")));
    EXPECT_TRUE(seams.isEmpty()); // not in hidden mode

    hideAgain();
    settingValues().enableKestrupHideModePref.set(true);
    shows().showKestrup(request());
    virtualClock().advance(1);
    settle();
    EXPECT_EQ(seams, (QStringList{QStringLiteral("sensors:show.complete"), QStringLiteral("pointer")}));
}

} // namespace
} // namespace kestrup::test
