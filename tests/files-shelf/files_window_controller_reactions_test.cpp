// The Files shelf's answers to a change of the screens, of the Dock-style
// view's appearance and of its frame ("Main2"), on the virtual clock.

#include "app/foundation/views/adaptive_glass_view.h"
#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/shelf_pointer_fixture.h"
#include "tests/support/debug_log_capture.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::ShelfPointerTest;

class FilesShelfReactionsTest : public ShelfPointerTest {
protected:
    FilesWindowController& loadRecordingController() {
        FilesWindowController& controller = loadController();
        controller.setRelayoutRecorder([this](const FilesWindowController::RelayoutRequest& request) {
            m_relayouts << request.m_source + (request.m_overrideFlag ? "!" : "");
        });
        return controller;
    }
    // Resizes the Dock-style view and runs the frame handler.
    void frameChange(FilesWindowController& controller, int width) {
        controller.m_dockThemeView->resize(width, 64);
        controller.handleDockThemeViewFrameChanged();
    }

    QStringList m_relayouts;
};

TEST_F(FilesShelfReactionsTest, ALiveDockResizeRelayoutsAtMostEveryTenthOfASecondThenSettlesOnce) {
    dispatch::VirtualClock& clock = virtualClock();
    FilesWindowController& controller = loadRecordingController();
    m_services->m_recentDockResize = [](double seconds) { return seconds == 0.35; };

    frameChange(controller, 500);
    EXPECT_EQ(m_relayouts, QStringList{"Main2.liveDockResize!"});
    clock.advance(0.05);
    frameChange(controller, 501);
    EXPECT_EQ(m_relayouts.size(), 1);
    clock.advance(0.04);
    frameChange(controller, 502); // replaces the pass due at 0.15
    clock.advance(0.09);
    EXPECT_EQ(m_relayouts.size(), 1);
    clock.advance(0.01);
    EXPECT_EQ(m_relayouts, (QStringList{"Main2.liveDockResize!", "Main2.liveDockResizeSettled!"}));
    clock.advance(1);
    EXPECT_EQ(m_relayouts.size(), 2);
}

TEST_F(FilesShelfReactionsTest, TheFrameHandlerRefusesWorkThatWouldChangeNothing) {
    dispatch::VirtualClock& clock = virtualClock();
    FilesWindowController& controller = loadRecordingController();
    controller.m_dockThemeView->resize(520, 64);

    controller.m_lastShelfLayoutBoundsSize = QSizeF(520, 64);
    controller.m_lastButtonConstraintShelfEdge = QStringLiteral("Bottom");
    controller.m_didTheDockSizeChange = true;
    m_services->takeCalls();
    controller.handleDockThemeViewFrameChanged();
    EXPECT_TRUE(m_relayouts.isEmpty());
    EXPECT_FALSE(controller.m_didTheDockSizeChange);
    EXPECT_TRUE(m_services->takeCalls().contains("reassertParticipatingSeparators"));

    controller.m_suppressFrameObserverIconRefreshDepth = 1;
    controller.m_lastButtonConstraintShelfEdge.reset();
    controller.handleDockThemeViewFrameChanged();
    EXPECT_TRUE(m_relayouts.isEmpty());
    controller.m_suppressFrameObserverIconRefreshDepth = 0;
    controller.m_filesShelfDragZoomFrameAnimationEndsAt = dispatch::uptime() + 0.2;
    controller.handleDockThemeViewFrameChanged();
    EXPECT_TRUE(m_relayouts.isEmpty());
    controller.m_filesShelfDragZoomFrameAnimationEndsAt = 0;

    // With no edge laid out yet it relayouts; a hidden Dock adds a later pass.
    controller.m_lastButtonConstraintShelfEdge.reset();
    m_system.m_dockHidden = true;
    controller.handleDockThemeViewFrameChanged();
    EXPECT_EQ(m_relayouts, QStringList{"Main2"});
    clock.advance(0.1);
    EXPECT_EQ(m_relayouts, (QStringList{"Main2", "Main3!"}));
}

TEST_F(FilesShelfReactionsTest, ScreenChangesRelayoutUnlessTheyComeFromALiveDockResize) {
    test::DebugLogCapture log;
    settingValues().debugModeKey.set(true);
    const auto restore = qScopeGuard([] { settingValues().debugModeKey.set(false); });
    FilesWindowController& controller = loadController();
    consoleLogLimiter().reset();

    // The Dock moved from the bottom to the left: the edge transition alone.
    m_services->m_effectiveShelfEdge = QStringLiteral("Left");
    controller.handleScreenParametersChanged();
    EXPECT_EQ(m_services->takeCalls(), QStringList{"handleDockPositionChange"});
    EXPECT_EQ(log.linesContaining("Files shelf detected a Dock edge transition through screen parameters; "
                                  "relayout Bottom -> Left.")
                  .size(),
              1);

    const struct {
        double m_sinceDockResize;
        bool m_runs;
    } rows[] = {{1.0, false}, {1.5, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_sinceDockResize);
        m_services->m_recentDockResize = [&](double seconds) { return row.m_sinceDockResize <= seconds; };
        controller.handleScreenParametersChanged();
        const QStringList calls = m_services->takeCalls();
        EXPECT_EQ(calls.contains("removeNonExistentFiles(screenParametersChanged)"), row.m_runs);
        EXPECT_EQ(calls.contains("handleDockPositionChange"), row.m_runs);
    }
    EXPECT_EQ(log.linesContaining("Skipping Files shelf screen-parameter relayout: usable frame changed "
                                  "during live Dock resize.")
                  .size(),
              1);
    EXPECT_EQ(log.linesContaining("running fallback relayout.").size(), 1);

    // A display that came or went relayouts at once.
    m_screens.setScreens(
        {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080)),
         test::FakeSystemScreens::screen(QStringLiteral("Side"), QRectF(1920, 0, 1280, 1024))});
    m_services->m_recentDockResize = [](double) { return true; };
    controller.handleScreenParametersChanged();
    EXPECT_TRUE(m_services->takeCalls().contains("removeNonExistentFiles(screenParametersChanged)"));
    EXPECT_EQ(controller.m_lastPhysicalScreenConfiguration->m_displays.size(), 2);
}

TEST_F(FilesShelfReactionsTest, AnAppearanceChangeIsRecordedThenApplied) {
    FilesWindowController& controller = loadController();
    controller.handleDockThemeViewAppearanceChanged();
    const QStringList calls = m_services->takeCalls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[0].startsWith("recordEffectiveDarkAppearance("));
    EXPECT_EQ(calls.mid(1), (QStringList{"applyAppearanceChange", "updateNoFilesLabelColor"}));
}

} // namespace
} // namespace kestrup
