// The hide-mode re-evaluation of the Files shelf against a recording reveal
// engine: the order of the calls and the values passed.

#include "app/files-shelf/files_shelf_hide_mode.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"
#include "tests/support/recording_hide_mode_delegate.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class ServicesWithDelegate : public test::RecordingFilesWindowServices {
public:
    FilesShelfHideModeDelegate* hideModeDelegate() override { return m_delegate; }
    DockPosition currentDockPosition() override { return m_dockPosition; }
    FilesShelfHideModeDelegate* m_delegate = nullptr;
    DockPosition m_dockPosition = DockPosition::bottom;
};

class HideModeReevaluation : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_services->m_delegate = &m_delegate;
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
    // Three files saved, the shelf shown and set to stay for its items.
    void saveThreeFiles(bool keepUnhidden) {
        Defaults::standard().set(QStringLiteral("KestrupFiles"),
                                 QVariantList{"file:///a", "file:///b", "file:///c"});
        m_controller.loadStoredFiles();
        settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.set(keepUnhidden);
    }

    test::RecordingHideModeDelegate m_delegate;
    std::shared_ptr<ServicesWithDelegate> m_services = std::make_shared<ServicesWithDelegate>();
    FilesWindowController m_controller{m_services};
};

TEST_F(HideModeReevaluation, RevealsWithFlagsThatFollowRevealAllShelves) {
    m_delegate.m_keepHidden = false;
    for (const bool revealAll : {false, true}) {
        settingValues().revealAllShelvesPref.set(revealAll);
        m_delegate.m_calls.clear();
        m_controller.checkKestrupHideMode();
        const QString flags = revealAll ? "false" : "true";
        EXPECT_EQ(m_delegate.m_calls,
                  (QStringList{"shouldKeepShelvesHidden(true)",
                               "showKestrup(checkKestrupHideMode, 250, superInstant:false, instant:false, "
                               "hover:false, ignoreHidden:" +
                                   flags + ", both:" + flags + ")",
                               "disableHideModeMotionMonitoring"}))
            << "revealAllShelvesPref " << revealAll;
    }
}

TEST_F(HideModeReevaluation, KeepsTheFilesShelfForItsItemsOrHidesBoth) {
    struct Case {
        const char* label;
        bool keepUnhidden;
        bool reverseHide;
        QStringList tail;
    };
    const QList<Case> cases = {
        {"kept for its items", true, false, {"applyFilesVisibleOverride(checkKestrupHideMode)"}},
        {"kept by the reverse hide mode", false, true, {"restartMouseMonitoring(nil, false)"}},
        {"hidden", false, false, {"hideKestrupWindows(true, nil)", "monitorMouseMovement(nil, true)"}},
    };
    for (const Case& c : cases) {
        saveThreeFiles(c.keepUnhidden);
        m_delegate.m_reverseHide = c.reverseHide;
        m_delegate.m_calls.clear();
        test::DebugLogCapture log;
        m_controller.checkKestrupHideMode();
        EXPECT_EQ(m_delegate.m_calls, QStringList{"shouldKeepShelvesHidden(true)"} + c.tail) << c.label;
        EXPECT_EQ(log.linesContaining("keeping Files shelf visible after programmatic shelf refresh.").size(),
                  c.reverseHide ? 1 : 0)
            << c.label;
    }

    // The Files shelf switched off is never kept for its items.
    saveThreeFiles(true);
    settingValues().showFilesShelfPref.set(false);
    m_delegate.m_calls.clear();
    m_controller.checkKestrupHideMode();
    EXPECT_EQ(m_delegate.m_calls.value(1), QStringLiteral("hideKestrupWindows(true, nil)"));
}

TEST_F(HideModeReevaluation, AfterADropOnlyStopsTheMotionMonitoringWhenNothingNeedsHiding) {
    saveThreeFiles(true);
    settingValues().enableKestrupHideModePref.set(true);
    settingValues().hideModeInEffect.set(false);
    m_delegate.m_keepHidden = false;
    test::DebugLogCapture log;
    m_controller.reevaluateHideModeAfterDrop(QStringLiteral("performDragOperation"));
    EXPECT_EQ(m_delegate.m_calls,
              (QStringList{"shouldKeepShelvesHidden(true)", "disableHideModeMotionMonitoring"}));
    EXPECT_TRUE(settingValues().hideModeInEffect.get()) << "the flag follows the saved setting first";
    EXPECT_EQ(log.linesContaining("Post-drop hide mode reevaluation (performDragOperation): "
                                  "shouldUseHideModeNow=false keepUnhiddenWhenFilesShelfHasItems=true "
                                  "storedFiles=3")
                  .size(),
              1);

    m_delegate.m_keepHidden = true;
    m_delegate.m_reverseHide = true;
    settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.set(false);
    m_delegate.m_calls.clear();
    log.clear();
    m_controller.reevaluateHideModeAfterDrop(QStringLiteral("temporaryDropShelfFallback"));
    EXPECT_EQ(m_delegate.m_calls,
              (QStringList{"shouldKeepShelvesHidden(true)", "restartMouseMonitoring(nil, false)"}));
    EXPECT_EQ(
        log.linesContaining("Reverse hide mode is active; keeping Files shelf visible after external drop "
                            "reevaluation.")
            .size(),
        1);
}

TEST_F(HideModeReevaluation, DoesNothingWithoutTheProgramsDelegate) {
    m_services->m_delegate = nullptr;
    m_services->m_programDelegate = false;
    m_controller.checkKestrupHideMode();
    m_controller.reevaluateHideModeAfterDrop(QStringLiteral("performDragOperation"));
    m_controller.startMonitoringDockSize();
    EXPECT_TRUE(m_delegate.m_calls.isEmpty());
    EXPECT_FALSE(m_services->takeCalls().contains(QStringLiteral("updateDockGeometryMonitoring")));

    m_services->m_programDelegate = true;
    m_controller.startMonitoringDockSize();
    EXPECT_TRUE(m_services->takeCalls().contains(QStringLiteral("updateDockGeometryMonitoring")));
}

class DockPositionChange : public HideModeReevaluation {
protected:
    void SetUp() override {
        HideModeReevaluation::SetUp();
        m_controller.m_expandKestrupButton = &m_expandButton;
        m_controller.m_dropShelfMessageBannerHandler = [this](const QString& text, std::optional<double>,
                                                              bool) { m_messages << text; };
        settingValues().dontShowScreenshotsShelfPref.set(false);
    }
    void TearDown() override {
        resetRevealModuleValuesForTesting();
        HideModeReevaluation::TearDown();
    }
    void moveDock(DockPosition position) {
        m_services->m_dockPosition = position;
        m_delegate.m_calls.clear();
        m_services->takeCalls();
        m_controller.handleDockPositionChange();
    }
    QString stored() const {
        return Defaults::standard().stringForKey("lastKnownDockPositionPref").value_or("-");
    }

    QToolButton m_expandButton;
    QStringList m_messages;
};

TEST_F(DockPositionChange, ADockBackAtTheBottomSwitchesHideModeOffAndSaysSo) {
    settingValues().enableKestrupHideModePref.set(true);
    RuntimeValues::shared().setEnableKestrupHideModeUserSetting(true);
    moveDock(DockPosition::bottom);
    moveDock(DockPosition::left);
    EXPECT_EQ(m_expandButton.property("symbolName").toString(), "chevron.left");
    EXPECT_EQ(stored(), "left");
    EXPECT_TRUE(settingValues().enableKestrupHideModePref.get()) << "kept and applied again on the side";
    EXPECT_EQ(m_delegate.m_calls.value(0), "shouldKeepShelvesHidden(true)");

    test::DebugLogCapture log;
    moveDock(DockPosition::bottom);
    EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(Defaults::standard().boolObject("enableKestrupHideModePref"), false);
    EXPECT_EQ(m_messages, QStringList{"Kestrup auto-hide mode was reset following Dock position change..."});
    EXPECT_EQ(m_delegate.m_calls,
              (QStringList{"showKestrup(removeKestrupHideMode, 250, superInstant:false, instant:false, "
                           "hover:false, ignoreHidden:false, both:false)",
                           "disableHideModeMotionMonitoring"}));
    EXPECT_EQ(stored(), "bottom");
    EXPECT_EQ(m_expandButton.property("symbolName").toString(), "chevron.right");
    EXPECT_EQ(log.linesContaining("Dock position switched from left to bottom; completed live Files shelf "
                                  "transition without restarting Kestrup.")
                  .size(),
              1);
}

TEST_F(DockPositionChange, ASideDockKeepsTheUsersHideModeAndTheSecondShelfOffChangesNothingOfIt) {
    settingValues().enableKestrupHideModePref.set(false);
    RuntimeValues::shared().setEnableKestrupHideModeUserSetting(false);
    moveDock(DockPosition::bottom);
    moveDock(DockPosition::right);
    EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(stored(), "right");
    EXPECT_EQ(m_services->takeCalls().count("applyThemeWithoutChecks"), 2);
    EXPECT_TRUE(m_messages.isEmpty());

    // With the second shelf off, a move only refits and re-themes the shelf.
    settingValues().dontShowScreenshotsShelfPref.set(true);
    settingValues().enableKestrupHideModePref.set(true);
    moveDock(DockPosition::bottom);
    EXPECT_TRUE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(stored(), "right");
    EXPECT_TRUE(m_delegate.m_calls.isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(m_expandButton.property("symbolName").toString(), "chevron.right");
}

TEST_F(DockPositionChange, ApplyingHideModeShowsBothShelvesWhenNothingHidesThem) {
    m_delegate.m_keepHidden = false;
    m_controller.applyKestrupHideMode(false, std::nullopt);
    EXPECT_EQ(m_delegate.m_calls,
              (QStringList{"shouldKeepShelvesHidden(true)", "disableHideModeMotionMonitoring",
                           "showKestrup(applyKestrupHideMode_nonHideMode, 250, superInstant:false, "
                           "instant:false, hover:false, ignoreHidden:true, both:true)"}));

    m_delegate.m_keepHidden = true;
    saveThreeFiles(true);
    m_delegate.m_calls.clear();
    m_controller.applyKestrupHideMode(true, Screen{});
    EXPECT_EQ(m_delegate.m_calls,
              (QStringList{"shouldKeepShelvesHidden(true)", "applyFilesVisibleOverride(applyKestrupHideMode)",
                           "restartMouseMonitoring(screen, true)"}));

    settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.set(false);
    m_delegate.m_calls.clear();
    m_controller.applyKestrupHideMode(true, std::nullopt);
    EXPECT_EQ(m_delegate.m_calls,
              (QStringList{"shouldKeepShelvesHidden(true)", "hideKestrupWindows(true, nil)",
                           "monitorMouseMovement(nil, true)"}));
}

} // namespace
} // namespace kestrup
