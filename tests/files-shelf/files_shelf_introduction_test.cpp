// The first launch on the virtual clock: the Dock shown and the shelves
// revealed, the shelf's popover for four seconds, the notice under the status
// item, the onboarding window at 11.2 s and its end.

#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/notification_center.h"
#include "platform/popover/popover.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"
#include "tests/support/recording_hide_mode_delegate.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// The recording services with the controller's own introduction steps.
class IntroductionServices : public test::RecordingFilesWindowServices {
public:
    void startIntroduction(FilesWindowController& controller, double first, double second,
                           double third) override {
        FilesWindowServices::startIntroduction(controller, first, second, third);
    }
    void finishIntroduction(FilesWindowController& controller) override {
        FilesWindowServices::finishIntroduction(controller);
    }
    FilesShelfHideModeDelegate* hideModeDelegate() override { return &m_reveal; }
    void hideOrUnhideDock(bool hide) override {
        m_calls.append(QStringLiteral("hideOrUnhideDock(%1)").arg(hide ? "true" : "false"));
    }
    void presentMenuBarIntroduction(const QString& text) override {
        m_calls.append("presentMenuBarIntroduction(" + text + ")");
    }
    void startOrStopCrashReporting() override { m_calls.append("startOrStopCrashReporting"); }

    test::RecordingHideModeDelegate m_reveal;
};

class Introduction : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        resetFilesWindowLaunchCompleteForTesting();
        Defaults::standard().set("hasLaunchedBefore", false);
        m_services->m_launchCount = 1;
        m_window = new KestrupShelfWindow;
        m_window->setFrame(QRectF(600, 0, 720, 90));
        m_window->setVisible(true);
        m_controller = std::make_unique<FilesWindowController>(m_window, m_services);
        for (const char* name : {"ShowFirstLaunchShelfPopovers", "CloseFirstLaunchShelfPopovers"}) {
            m_services->notificationCenter().addObserver(
                QString::fromLatin1(name), [this](const Notification& n) {
                    m_posted.append(
                        QStringLiteral("%1@%2").arg(n.name).arg(virtualClock().now() - m_start, 0, 'f', 1));
                });
        }
    }
    void TearDown() override {
        if (m_controller && m_controller->m_onboardingWindow)
            delete m_controller->m_onboardingWindow.data();
        m_controller.reset();
        settingValues().hideMenuBarIconPref.resetForTesting();
        settingValues().disableMenuBarPopupsPref.resetForTesting();
        KestrupTest::TearDown();
    }
    // Runs set-up and the clock up to `seconds` after it.
    void launchAndRunTo(double seconds) {
        m_controller->windowDidLoad();
        m_start = virtualClock().now();
        runTo(seconds);
    }
    void runTo(double seconds) { virtualClock().advance(m_start + seconds - virtualClock().now()); }
    // The calls recorded since the last look, those of set-up left out.
    QStringList introductionCalls() {
        QStringList calls = m_services->takeCalls();
        calls.removeIf([](const QString& call) {
            return !call.startsWith("hideOrUnhideDock") && !call.startsWith("presentMenuBarIntroduction") &&
                   !call.startsWith("startOrStopCrashReporting");
        });
        return calls;
    }
    std::string joined(const QStringList& list) const { return list.join(" | ").toStdString(); }

    test::FakeSystemScreens m_screens;
    std::shared_ptr<IntroductionServices> m_services = std::make_shared<IntroductionServices>();
    KestrupShelfWindow* m_window = nullptr;
    std::unique_ptr<FilesWindowController> m_controller;
    QStringList m_posted;
    double m_start = 0;
};

TEST_F(Introduction, AHiddenDockIsShownThePopoversFollowAndTheOnboardingWindowEndsTheLaunch) {
    m_services->m_dockAutoHiding = true;
    launchAndRunTo(0.5);
    EXPECT_EQ(joined(introductionCalls()), "hideOrUnhideDock(false)");
    EXPECT_EQ(joined(m_services->m_reveal.m_calls),
              "showKestrup(windowDidLoad, 250, superInstant:true, instant:false, hover:false, "
              "ignoreHidden:true, both:false)");

    Popover* popover = m_controller->m_shelfPopover.get();
    ASSERT_NE(popover, nullptr);
    runTo(1.95);
    EXPECT_FALSE(popover->isShown());
    // Set-up placed the shelf for the test's Dock; it lies at the bottom
    // middle now.
    m_window->setFrame(QRectF(600, 0, 720, 90));
    runTo(2.0);
    ASSERT_TRUE(popover->isShown());
    // Above the whole shelf, pointing down at its middle.
    EXPECT_EQ(popover->arrowEdge(), PopoverEdge::top);
    EXPECT_NEAR(popover->frame().top(), 90 + Popover::kAnchorGap, 1);
    EXPECT_NEAR(popover->frame().center().x(), 960, 1);
    EXPECT_EQ(popover->window()->findChild<QLabel*>("firstLaunchPopover")->text(),
              "Files shelf is here, drag & drop anything!");
    EXPECT_FALSE(popover->window()->isActiveWindow());
    ASSERT_NE(popover->window()->windowHandle(), nullptr);
    EXPECT_EQ(popover->window()->windowHandle()->transientParent(), m_window->windowHandle());
    test::saveArtefact(popover->window()->grab().toImage(), "files-shelf-first-launch-popover");

    runTo(5.95);
    EXPECT_TRUE(popover->isShown());
    runTo(6.0);
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(joined(m_posted), "ShowFirstLaunchShelfPopovers@2.0 | CloseFirstLaunchShelfPopovers@6.0");
    EXPECT_TRUE(introductionCalls().isEmpty());
    runTo(6.1);
    EXPECT_EQ(joined(introductionCalls()), "presentMenuBarIntroduction(Kestrup lives here in the menu bar, "
                                           "you can drop your files here too...)");

    runTo(11.15);
    EXPECT_TRUE(m_controller->m_onboardingWindow.isNull());
    EXPECT_FALSE(filesWindowLaunchComplete());
    runTo(11.2);
    QWidget* onboarding = m_controller->m_onboardingWindow;
    ASSERT_NE(onboarding, nullptr);
    EXPECT_TRUE(onboarding->isVisible());
    EXPECT_EQ(onboarding->size(), QSize(1220, 770));
    EXPECT_EQ(onboarding->geometry().center(), QPoint(959, 539)) << "centred on its screen";
    EXPECT_EQ(joined(introductionCalls()), "hideOrUnhideDock(true)");
    EXPECT_TRUE(filesWindowLaunchComplete());
    test::saveArtefact(onboarding->grab().toImage(), "files-shelf-onboarding-window");

    // The pages finish: the window closes, the launch is remembered and
    // crash reporting follows the user's choice.
    onboarding->findChild<QPushButton*>("onboardingFinishButton")->click();
    EXPECT_FALSE(onboarding->isVisible());
    EXPECT_TRUE(Defaults::standard().boolForKey("hasLaunchedBefore"));
    EXPECT_EQ(joined(introductionCalls()), "startOrStopCrashReporting");
}

TEST_F(Introduction, ADockThatDoesNotAutoHideIsLeftAlone) {
    m_services->m_dockAutoHiding = false;
    launchAndRunTo(11.2);
    EXPECT_EQ(joined(introductionCalls()), "presentMenuBarIntroduction(Kestrup lives here in the menu bar, "
                                           "you can drop your files here too...)");
    EXPECT_TRUE(m_services->m_reveal.m_calls.isEmpty());
    EXPECT_FALSE(m_controller->m_onboardingWindow.isNull());
}

TEST_F(Introduction, WithoutTheProgramsDelegateTheDockIsShownButNothingElseReachesIt) {
    m_services->m_dockAutoHiding = true;
    m_services->m_programDelegate = false;
    test::DebugLogCapture log;
    launchAndRunTo(11.2);
    EXPECT_EQ(joined(introductionCalls()), "hideOrUnhideDock(false) | hideOrUnhideDock(true)");
    EXPECT_TRUE(m_services->m_reveal.m_calls.isEmpty());
    EXPECT_TRUE(log.linesContaining("Skipping popups").isEmpty());
    m_controller->finishOnboarding();
    EXPECT_TRUE(introductionCalls().isEmpty()) << "crash reporting is the program's";
}

TEST_F(Introduction, TheMenuBarNoticeIsSkippedWhenPopupsOrTheIconAreOff) {
    const struct {
        bool m_hideIcon;
        bool m_disablePopups;
        const char* m_line;
    } rows[] = {
        {false, true, "Skipping popups...disableMenuBarPopups: true"},
        {true, false, "Skipping popups...disableMenuBarPopups: false"},
        {true, true, "Skipping popups...disableMenuBarPopups: true"},
    };
    for (const auto& row : rows) {
        settingValues().hideMenuBarIconPref.set(row.m_hideIcon);
        settingValues().disableMenuBarPopupsPref.set(row.m_disablePopups);
        test::DebugLogCapture log;
        m_controller->showMenuBarIntroduction();
        EXPECT_EQ(log.linesContaining("Skipping popups").size(), 1) << row.m_line;
        EXPECT_EQ(log.linesContaining(row.m_line).size(), 1) << row.m_line;
        EXPECT_TRUE(introductionCalls().isEmpty()) << row.m_line;
    }
}

TEST_F(Introduction, TheOnboardingWindowFitsItsVisibleFrameWithinItsLimits) {
    const struct {
        std::optional<QSizeF> m_visible;
        QSizeF m_size;
    } rows[] = {
        {QSizeF(2000, 1200), QSizeF(1220, 770)},
        {QSizeF(1000, 700), QSizeF(980, 620)},
        {QSizeF(1100, 800), QSizeF(1036, 712)},
        {std::nullopt, QSizeF(1216, 712)}, // 1280 x 800 without a screen
    };
    for (const auto& row : rows) {
        const std::optional<QRectF> visible =
            row.m_visible ? std::optional<QRectF>(QRectF(QPointF(0, 0), *row.m_visible)) : std::nullopt;
        EXPECT_EQ(FilesWindowController::onboardingWindowSize(visible), row.m_size);
    }
    // Without any screen the window still opens at the fallback size.
    m_screens.setScreens({});
    m_controller->showOnboardingWindow();
    ASSERT_NE(m_controller->m_onboardingWindow, nullptr);
    EXPECT_EQ(m_controller->m_onboardingWindow->size(), QSize(1216, 712));
}

TEST_F(Introduction, TheShelfPopoverTogglesAndClosesWithTheShelfsPopovers) {
    launchAndRunTo(0);
    Popover* popover = m_controller->m_shelfPopover.get();
    ASSERT_NE(popover, nullptr);
    m_controller->togglePopover();
    EXPECT_TRUE(popover->isShown());
    m_controller->togglePopover();
    EXPECT_FALSE(popover->isShown());
    // Closing the shelf's popovers closes this one's window: the popover
    // knows it is closed.
    m_controller->togglePopover();
    m_services->FilesWindowServices::closeActivePopovers(*m_controller, false);
    EXPECT_FALSE(popover->isShown());
    EXPECT_FALSE(popover->window()->isVisible());
}

TEST(IntroductionDeathTest, TheFakeErrorEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FilesWindowController controller(std::make_shared<test::RecordingFilesWindowServices>());
            controller.generateFakeError();
        },
        "Fake error message");
}

} // namespace
} // namespace kestrup
