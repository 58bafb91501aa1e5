#include "app/dock/dock_utilities.h"
#include "app/lifecycle/hide_explanation.h"
#include "app/lifecycle/reveal_engine_operations.h"
#include "app/preferences/runtime_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/application/activation_policy.h"
#include "tests/lifecycle/app_delegate_fixture.h"

namespace kestrup::test {
namespace {

class TitleDock : public DockUtilities {
public:
    bool isAutoHideEnabled() override { return m_autoHide; }
    QStringList runningDockReplacementAppNames() override { return {}; }
    bool m_autoHide = false;
};

class NamedFullScreenApps : public RevealFullScreenScan {
public:
    QStringList fullScreenAppNames(const std::optional<Screen>&) override { return m_names; }
    QStringList m_names;
};

class HideToggleTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        resetRevealModuleValuesForTesting();
        resetActivationPolicyForTesting();
        m_ignoreList = settingValues().systemAppNames.get();
        settingValues().followDockAutoHideForKestrupPref.set(true);
        RuntimeValues::shared().setEnableKestrupHideModeUserSetting(true);
    }
    void TearDown() override {
        m_engine.reset();
        settingValues().systemAppNames.set(m_ignoreList);
        settingValues().followDockAutoHideForKestrupPref.set(true);
        settingValues().alwaysPreferDarkModePref.set(false);
        resetRevealModuleValuesForTesting();
        resetActivationPolicyForTesting();
        AppDelegateTest::TearDown();
    }

    // The delegate's operations over the real engine, the Dock and the
    // full-screen scan given here.
    EngineRevealOperations& realEngine() {
        if (!m_engine) {
            RevealEnginePorts ports;
            ports.m_dock = &m_dock;
            ports.m_fullScreenScan = m_scan;
            ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
            m_engine = std::make_shared<EngineRevealOperations>(std::move(ports));
        }
        return *m_engine;
    }

    // Hiding for the Dock and two full-screen applications A and B.
    void hideForDockAndApps() {
        AutoHideState& state = m_doubles.m_revealEngine->m_autoHideState;
        state.m_dockAutoHiding = true;
        state.m_fullScreenAppNames = {QStringLiteral("A"), QStringLiteral("B")};
        state.m_hiding = true;
        settingValues().enableKestrupHideModePref.set(true);
    }

    TitleDock m_dock;
    std::shared_ptr<NamedFullScreenApps> m_scan = std::make_shared<NamedFullScreenApps>();
    std::shared_ptr<EngineRevealOperations> m_engine;
    QStringList m_ignoreList;
};

// --- the title ---------------------------------------------------------------------------

TEST_F(HideToggleTest, TheTitleNamesTheReasonsOnlyWhileTheDockFullScreenOrReverseHideHide) {
    struct Case {
        const char* name;
        bool dockAutoHide;
        QStringList apps;
        bool hideMode;
        bool reverse;
        QString title;
    };
    const QList<Case> cases{
        {"not hiding", false, {}, false, false, QStringLiteral("Turn Hiding On")},
        {"hide mode by the user", false, {}, true, false, QStringLiteral("Turn Hiding Off")},
        {"the Dock and two full-screen applications",
         true,
         {QStringLiteral("A"), QStringLiteral("B")},
         false,
         false,
         QStringLiteral("Turn Hiding Off (Dock is autohiding, Fullscreen app: A, B)")},
        {"reverse-hide mode", false, {}, false, true, QStringLiteral("Turn Hiding Off (Reverse Hide Mode)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dock.m_autoHide = c.dockAutoHide;
        m_scan->m_names = c.apps;
        settingValues().enableKestrupHideModePref.set(c.hideMode);
        settingValues().enableReverseHideModePref.set(c.reverse);
        EXPECT_EQ(realEngine().hideToggleMenuTitle(true), c.title);
    }
}

// --- the action --------------------------------------------------------------------------

TEST_F(HideToggleTest, NotHidingSwitchesHideModeOnWithoutAQuestion) {
    settingValues().enableReverseHideModePref.set(true);
    delegate().handleKestrupHideMenuAction();
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
    EXPECT_TRUE(settingValues().enableKestrupHideModePref.get());
    EXPECT_FALSE(settingValues().enableReverseHideModePref.get());
    EXPECT_EQ(defaults().boolObject(QStringLiteral("enableKestrupHideModePref")), true);
    EXPECT_EQ(takeCalls(QStringLiteral("reveal.")),
              (QStringList{QStringLiteral("reveal.refreshDockAutoHideCache"),
                           QStringLiteral("reveal.handleDockHiddenStateLite")}));
}

TEST_F(HideToggleTest, HidingTheUserSwitchedOnGoesOffWithoutAQuestionReverseHideToo) {
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        m_doubles.m_revealEngine->m_autoHideState.m_hiding = true;
        settingValues().enableKestrupHideModePref.set(!reverse);
        settingValues().enableReverseHideModePref.set(reverse);
        takeCalls();
        delegate().handleKestrupHideMenuAction();
        EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
        EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
        EXPECT_FALSE(settingValues().enableReverseHideModePref.get());
        EXPECT_FALSE(RuntimeValues::shared().enableKestrupHideModeUserSetting());
        EXPECT_EQ(defaults().boolObject(QStringLiteral("enableReverseHideModePref")).value_or(false), false);
        // Neither reason of the others is touched.
        EXPECT_TRUE(settingValues().followDockAutoHideForKestrupPref.get());
        EXPECT_EQ(settingValues().systemAppNames.get(), m_ignoreList);
        EXPECT_EQ(takeCalls(QStringLiteral("reveal.")),
                  (QStringList{QStringLiteral("reveal.refreshDockAutoHideCache"),
                               QStringLiteral(
                                   "reveal.checkIfAnyWindowOccupiesEntireScreen:handleKestrupHideMenuAction"),
                               QStringLiteral("reveal.handleDockHiddenStateLite")}));
    }
}

TEST_F(HideToggleTest, CancellingTheQuestionChangesNothing) {
    hideForDockAndApps();
    m_prompter.answerAlertWithButton(1);
    takeCalls();
    delegate().handleKestrupHideMenuAction();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts.first();
    EXPECT_EQ(alert.m_style, AlertStyle::warning);
    EXPECT_EQ(alert.m_messageText, QStringLiteral("Turn Kestrup hiding off?"));
    EXPECT_EQ(alert.m_informativeText, hideExplanationText(true, {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(alert.m_buttonTitles,
              (QStringList{QStringLiteral("Turn Hiding Off"), QStringLiteral("Cancel")}));

    EXPECT_TRUE(settingValues().enableKestrupHideModePref.get());
    EXPECT_TRUE(settingValues().followDockAutoHideForKestrupPref.get());
    EXPECT_EQ(settingValues().systemAppNames.get(), m_ignoreList);
    EXPECT_EQ(takeCalls(QStringLiteral("reveal.")),
              QStringList{QStringLiteral("reveal.refreshDockAutoHideCache")});
}

TEST_F(HideToggleTest, ConfirmingStopsFollowingTheDockIgnoresTheAppsAndSwitchesHidingOff) {
    hideForDockAndApps();
    m_prompter.answerAlertWithButton(0);
    delegate().handleKestrupHideMenuAction();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_FALSE(settingValues().followDockAutoHideForKestrupPref.get());
    EXPECT_TRUE(settingValues().systemAppNames.get().contains(QStringLiteral("A")));
    EXPECT_TRUE(settingValues().systemAppNames.get().contains(QStringLiteral("B")));
    EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(defaults().boolObject(QStringLiteral("enableKestrupHideModePref")), false);
    EXPECT_EQ(takeCalls(QStringLiteral("reveal.checkIfAnyWindowOccupiesEntireScreen")),
              QStringList{
                  QStringLiteral("reveal.checkIfAnyWindowOccupiesEntireScreen:handleKestrupHideMenuAction")});
}

// --- the task-bar icon -------------------------------------------------------------------

TEST_F(HideToggleTest, TheIconSettingChangesOnlyThePolicyAndLogsOnlyAChange) {
    EngineRevealOperations& engine = realEngine();
    EXPECT_TRUE(engine.applyAppIconDockVisibility(true));
    EXPECT_EQ(countLogLines(QStringLiteral("Applied Dock icon visibility preference")), 0);

    EXPECT_TRUE(engine.applyAppIconDockVisibility(false));
    EXPECT_EQ(activationPolicy(), ActivationPolicy::accessory);
    EXPECT_FALSE(settingValues().showAppIconInDockPref.get());
    EXPECT_EQ(countLogLines(QStringLiteral(
                  "Applied Dock icon visibility preference: showAppIconInDock=false, success=true")),
              1);
    engine.applyAppIconDockVisibility(false);
    engine.applyAppIconDockVisibility(true);
    EXPECT_EQ(activationPolicy(), ActivationPolicy::regular);
    EXPECT_EQ(countLogLines(QStringLiteral("Applied Dock icon visibility preference")), 2);
}

// --- notices under the status item --------------------------------------------------------

TEST_F(HideToggleTest, NoNoticeShowsWithPopupsOffOrTheStatusIconHidden) {
    struct Case {
        const char* name;
        bool iconHidden;
        bool popupsOff;
        QString line;
    };
    for (const Case& c :
         {Case{"icon hidden", true, false, QStringLiteral("Skipping popups...disableMenuBarPopups: false")},
          Case{"popups off", false, true, QStringLiteral("Skipping popups...disableMenuBarPopups: true")}}) {
        SCOPED_TRACE(c.name);
        settingValues().hideMenuBarIconPref.set(c.iconHidden);
        settingValues().disableMenuBarPopupsPref.set(c.popupsOff);
        delegate().showStatusPopover(QStringLiteral("Drop here"), {}, {}, 0.1, 2.0);
        m_clock->advance(0.2);
        processEvents();
        EXPECT_FALSE(delegate().m_popover);
        EXPECT_EQ(countLogLines(c.line), 1);
    }
}

} // namespace
} // namespace kestrup::test
