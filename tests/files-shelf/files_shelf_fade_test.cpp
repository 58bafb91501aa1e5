// The inactivity fade on the virtual clock: the three-minute ghost, the purge
// of the icons' hover machinery twelve seconds later, the way back, and
// everything held while other rules hide the shelves.

#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

constexpr char kPurgeLine[] = "Purged transient preview resources after idle timeout (Files shelf)";

class FadeServices : public test::RecordingFilesWindowServices {
public:
    void restoreSeparatorVisibility(FilesWindowController&) override {
        m_calls.append("restoreSeparatorVisibility");
    }
    void closeActivePopovers(FilesWindowController&, bool) override { m_calls.append("closeActivePopovers"); }
};

class InactivityFade : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        m_window = new KestrupShelfWindow;
        m_controller = std::make_unique<FilesWindowController>(m_window, m_services);
        m_icon = new IconImageView(m_window->contentView());
        settingValues().enableAutoFadePref.set(true);
        settingValues().enableKestrupHideModePref.set(false);
    }
    void TearDown() override {
        m_controller.reset();
        settingValues().enableAutoFadePref.resetForTesting();
        settingValues().enableKestrupHideModePref.resetForTesting();
        KestrupTest::TearDown();
    }
    double alpha() const { return m_window->alphaValue(); }
    FilesWindowController& c() { return *m_controller; }

    dispatch::VirtualClock* m_clock = nullptr;
    KestrupShelfWindow* m_window = nullptr;
    IconImageView* m_icon = nullptr;
    std::shared_ptr<FadeServices> m_services = std::make_shared<FadeServices>();
    std::unique_ptr<FilesWindowController> m_controller;
};

TEST_F(InactivityFade, AResetRestartsTheFullThreeMinutesAndTheIdleShelfIsPurged) {
    test::DebugLogCapture log;
    c().resetInactivityTimer();
    m_clock->advance(179);
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
    c().resetInactivityTimer();
    m_clock->advance(179);
    EXPECT_DOUBLE_EQ(alpha(), 1.0) << "the reset at 179 s restarted the clock";
    m_clock->advance(1 + 2);
    EXPECT_NEAR(alpha(), 0.3, 1e-9);
    EXPECT_EQ(m_services->takeCalls().filter("showHints(Tip: Fading away due to inactivity").size(), 1);

    const QUuid token = m_icon->m_hoverToken;
    m_clock->advance(9.9);
    EXPECT_TRUE(log.linesContaining(kPurgeLine).isEmpty());
    m_clock->advance(0.2);
    EXPECT_EQ(log.linesContaining(kPurgeLine).size(), 1);
    EXPECT_NE(m_icon->m_hoverToken, token) << "pending hover work must see itself stale";
    EXPECT_TRUE(m_services->takeCalls().contains("closeActivePopovers"));
}

TEST_F(InactivityFade, AHoverAfterTheFadeBringsItBackAndNoPurgeFollows) {
    test::DebugLogCapture log;
    c().resetInactivityTimer();
    m_clock->advance(180 + 2 + 5);
    EXPECT_NEAR(alpha(), 0.3, 1e-9);
    QCoreApplication::processEvents();
    m_services->takeCalls();
    c().resetInactivityTimer();
    m_clock->advance(0.6);
    EXPECT_LT(alpha(), 1.0);
    m_clock->advance(0.07);
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_services->takeCalls().count("restoreSeparatorVisibility"), 2)
        << "once at the reset, once after the fade-back began";
    m_clock->advance(20);
    EXPECT_TRUE(log.linesContaining(kPurgeLine).isEmpty());
}

TEST_F(InactivityFade, WithAutoFadeOffOnlyARequestFades) {
    settingValues().enableAutoFadePref.set(false);
    c().resetInactivityTimer();
    m_clock->advance(400);
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
    test::DebugLogCapture log;
    c().startFadingWindow();
    m_clock->advance(2);
    EXPECT_NEAR(alpha(), 0.3, 1e-9);
    m_clock->advance(12);
    EXPECT_EQ(log.linesContaining(kPurgeLine).size(), 1);
}

TEST_F(InactivityFade, HideModeHoldsTheFadeTheWayBackAndThePurge) {
    c().resetInactivityTimer();
    m_clock->advance(182);
    EXPECT_NEAR(alpha(), 0.3, 1e-9);
    settingValues().enableKestrupHideModePref.set(true);
    test::DebugLogCapture log;
    c().resetInactivityTimer();
    m_clock->advance(20);
    EXPECT_NEAR(alpha(), 0.3, 1e-9) << "no way back under hide mode";
    EXPECT_TRUE(log.linesContaining(kPurgeLine).isEmpty()) << "nor a purge";
    settingValues().enableKestrupHideModePref.set(false);
    m_window->setAlphaValue(1.0);
    settingValues().enableKestrupHideModePref.set(true);
    c().startFadingWindow();
    m_clock->advance(300);
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
}

} // namespace
} // namespace kestrup
