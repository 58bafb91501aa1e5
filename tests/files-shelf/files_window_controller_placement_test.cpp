// The controller's placement operations over a real (offscreen) window: the
// frame it lands at in Qt's space, animated moves through the animator, the
// launch tip through the services, the controller's own fields as the
// placement's memory, and the drop zones' value types.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/files-shelf/bottom_dock_system.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"

#include <QWidget>

namespace kestrup {
namespace {

class RecordingServices : public FilesWindowServices {
public:
    int launchCount() const override { return m_launchCount; }
    void showHints(FilesWindowController&, const QStringList& hints, bool, bool, double) override {
        m_hints.append(hints);
    }

    int m_launchCount = 2;
    QStringList m_hints;
};

using test::BottomDockSystem;

class ControllerPlacement : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        RememberedScreenHint::shared().clear();
        Screen screen = test::FakeSystemScreens::screen(QStringLiteral("screen"), QRectF(0, 0, 1920, 1080));
        screen.m_visibleFrame = QRectF(0, 64, 1920, 1016);
        m_screens.setScreens({screen});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
        m_window.setWindowFlag(Qt::FramelessWindowHint);
    }
    void TearDown() override {
        FilesShelfPlacementSystem::setShared(nullptr);
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    void place(bool overrideOtherFlags = false) {
        m_controller.positionWindowNextToDock(&m_window, std::nullopt, overrideOtherFlags,
                                              QStringLiteral("test"));
    }

    test::FakeSystemScreens m_screens;
    BottomDockSystem m_system;
    test::RecordingAnimator m_animator;
    std::shared_ptr<RecordingServices> m_services = std::make_shared<RecordingServices>();
    FilesWindowController m_controller{m_services};
    QWidget m_window;
};

TEST_F(ControllerPlacement, HiddenWindowLandsLeftOfTheDockInQtSpace) {
    place();
    EXPECT_EQ(m_window.geometry(), QRect(3, 1011, 554, 64));
    EXPECT_EQ(m_controller.m_kestrupPositionRect, QRectF(3, 5, 554, 64));
    EXPECT_EQ(m_controller.m_lastDockSizeForScreen.value("screen"), QSizeF(800, 64));
    EXPECT_EQ(m_controller.m_lastKestrupShelfEdgeForScreen.value("screen"), "Bottom");
    EXPECT_EQ(m_controller.m_lastAutomaticShelfSize, QSizeF(554, 64));
    EXPECT_TRUE(m_controller.m_didTheDockSizeChange);
    EXPECT_TRUE(m_animator.records().isEmpty()) << "a hidden window is set, not animated";
}

TEST_F(ControllerPlacement, VisibleWindowMovesThroughTheAnimator) {
    m_window.show();
    m_animator.setCompletesImmediately(false);
    settingValues().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    settingValues().kestrupShelfEdgePref.set(QStringLiteral("Bottom"));
    place();
    ASSERT_EQ(m_animator.records().size(), 1);
    EXPECT_EQ(m_animator.records()[0].m_animation.m_property, "frame");
    EXPECT_DOUBLE_EQ(m_animator.records()[0].m_animation.m_duration, 0.16);
    m_animator.finishAll();
    EXPECT_EQ(m_window.geometry(), QRect(3, 1011, 554, 64));

    m_animator.clear();
    settingValues().kestrupShelfEdgePref.set(QStringLiteral("Left"));
    settingValues().shelfAnimationSpeedPref.set(QStringLiteral("snappy"));
    place();
    ASSERT_EQ(m_animator.records().size(), 1);
    EXPECT_DOUBLE_EQ(m_animator.records()[0].m_animation.m_duration, 0.12 * 0.72) << "an edge change";
    EXPECT_EQ(m_animator.records()[0].m_animation.m_timing, TimingFunction::easeInEaseOut);
}

TEST_F(ControllerPlacement, TipGoesToTheServicesFromTheEleventhLaunch) {
    m_services->m_launchCount = 10;
    place();
    EXPECT_TRUE(m_services->m_hints.isEmpty());
    m_services->m_launchCount = 11;
    place(true);
    EXPECT_EQ(m_services->m_hints,
              QStringList{"Tip: Kestrup auto-adjusts to fit the space, click on an empty "
                          "space to trigger adjustment if needed."});
}

TEST_F(ControllerPlacement, WindowlessDockChangeIsSkippedAndTheIgnoreFlagWaits) {
    m_controller.m_ignoreCallToAdjustWindowForDocksizeOnce = true;
    m_controller.adjustWindowForDockSize(false, false, false, QSizeF(800, 64), false);
    EXPECT_TRUE(m_controller.m_ignoreCallToAdjustWindowForDocksizeOnce) << "no window comes before the flag";
    EXPECT_EQ(m_controller.targetScreenForShelf()->m_localizedName, "screen");
    EXPECT_EQ(m_controller.shelfScreenName(&m_window, std::nullopt), "screen");
}

TEST_F(ControllerPlacement, DropZoneLayoutsAreEqualWithinHalfAPoint) {
    using Layout = FilesWindowController::DropZoneShelfLayout;
    const Layout base{10, 6, false, false, 1};
    EXPECT_EQ(base, (Layout{10.4, 6.4, false, false, 1}));
    EXPECT_NE(base, (Layout{10.5, 6, false, false, 1}));
    EXPECT_NE(base, (Layout{10, 5.5, false, false, 1}));
    EXPECT_NE(base, (Layout{10, 6, false, false, 2}));
    EXPECT_NE(base, (Layout{10, 6, true, false, 1}));
    EXPECT_NE(base, (Layout{10, 6, false, true, 1}));
}

TEST_F(ControllerPlacement, SharingDelegateReportsOneOutcome) {
    QStringList calls;
    const auto make = [&calls] {
        return std::make_unique<FilesWindowController::DropZoneSharingDelegate>(
            [&calls] { calls.append("shared"); },
            [&calls](const std::optional<QString>& error) {
                calls.append("failed:" + error.value_or("none"));
            },
            [&calls] { calls.append("finished"); });
    };
    auto chosenThenFailed = make();
    chosenThenFailed->pickerDidClose(true);
    chosenThenFailed->serviceDidFail(QStringLiteral("no network"));
    chosenThenFailed->serviceDidShare();
    EXPECT_EQ(calls, (QStringList{"failed:no network", "finished"}));

    calls.clear();
    auto dismissed = make();
    dismissed->pickerDidClose(false);
    dismissed->serviceDidShare();
    EXPECT_EQ(calls, QStringList{"finished"});
}

TEST_F(ControllerPlacement, AShelfWindowInASlideTakesItsLayoutOneTurnAfterTheSlide) {
    KestrupShelfWindow shelf;
    const QRectF parked(3, -70, 554, 64);
    ASSERT_TRUE(shelf.setFrame(parked));
    shelf.setAllowsOffscreenAutoHideFrame(true);
    m_controller.positionWindowNextToDock(&shelf, std::nullopt, false, QStringLiteral("test"));
    EXPECT_EQ(shelf.frame(), parked) << "deferred while the shelf slides";
    EXPECT_TRUE(shelf.pendingAutoHideFrameLayout());

    shelf.setAllowsOffscreenAutoHideFrame(false);
    EXPECT_EQ(shelf.frame(), parked) << "not before the next turn of the main queue";
    test::processEvents();
    EXPECT_EQ(shelf.frame(), QRectF(3, 5, 554, 64));
    EXPECT_FALSE(shelf.pendingAutoHideFrameLayout());
}

} // namespace
} // namespace kestrup
