// The hide toggle on the test display (Xvfb, openbox): a shelf's hide-settings
// menu, refreshed by the status menu as it opens and drawn by the menu
// renderer, switches hiding off after the question and on again.

#include "app/dock/dock_utilities.h"
#include "app/lifecycle/hide_explanation.h"
#include "app/lifecycle/reveal_engine_operations.h"
#include "app/lifecycle/status_menu.h"
#include "app/reveal/reveal_values.h"
#include "platform/menus/menu_model.h"
#include "platform/menus/menu_renderer.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QAction>
#include <QMenu>

namespace kestrup::test {
namespace {

class AutoHidingDock : public DockUtilities {
public:
    bool isAutoHideEnabled() override { return true; }
    QStringList runningDockReplacementAppNames() override { return {}; }
};

class HideToggleX11 : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        resetRevealModuleValuesForTesting();
        settingValues().followDockAutoHideForKestrupPref.set(true);
        RevealEnginePorts ports;
        ports.m_dock = &m_dock;
        ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
        ports.m_fullScreenScan = std::make_shared<RevealFullScreenScan>();
        m_engine = std::make_shared<EngineRevealOperations>(std::move(ports));
        // The pointer stays unwatched: this test is about the menu.
        RevealDockHiddenStateActions& actions = m_engine->engine().m_dockHiddenStateActions;
        actions.m_monitorMouseMovement = {};
        actions.m_restartMouseMonitoring = {};
        AppDelegateServices services = m_doubles.services();
        services.m_revealEngine = m_engine;
        m_delegate = std::make_unique<AppDelegate>(std::move(services));
        m_statusMenu = std::make_unique<StatusMenu>(statusMenuServicesFor(*m_delegate));

        // The hide-settings menu as a shelf's context menu holds it.
        m_settings = std::make_shared<menus::MenuModel>(QStringLiteral("Hide Settings"),
                                                        QString(hidemenuids::hideSettings));
        menus::MenuEntry toggle =
            menus::MenuEntry::item(QStringLiteral("?"), [this](const menus::MenuEntry&) {
                m_delegate->handleKestrupHideMenuAction();
            });
        toggle.m_identifier = QString(hidemenuids::hideToggle);
        m_settings->addEntry(toggle);
        m_settings->setWillOpen([this](menus::MenuModel& menu) { m_statusMenu->handleMenuWillOpen(menu); });
        m_renderer = std::make_unique<menus::MenuRenderer>(m_settings);
    }
    void TearDown() override {
        m_renderer.reset();
        m_statusMenu.reset();
        m_delegate.reset();
        m_engine.reset();
        settingValues().followDockAutoHideForKestrupPref.set(true);
        resetRevealModuleValuesForTesting();
        AppDelegateTest::TearDown();
    }

    // Opens the menu on the display and answers the toggle's title.
    QString openMenu(const QString& artefact = {}) {
        QMenu* menu = m_renderer->menu();
        menu->popup(QPoint(200, 200));
        if (!waitUntil([menu] { return menu->isVisible(); }))
            return QStringLiteral("(not shown)");
        if (!artefact.isEmpty())
            saveArtefact(menu->grab().toImage(), artefact);
        return toggleAction()->text();
    }
    // Chooses the toggle and closes the menu.
    void choose() {
        QAction* action = toggleAction();
        m_renderer->menu()->hide();
        action->trigger();
    }
    QAction* toggleAction() const {
        return m_renderer->actionFor(m_settings->entryWithIdentifier(QString(hidemenuids::hideToggle)).get());
    }

    AutoHidingDock m_dock;
    std::shared_ptr<EngineRevealOperations> m_engine;
    std::unique_ptr<StatusMenu> m_statusMenu;
    std::shared_ptr<menus::MenuModel> m_settings;
    std::unique_ptr<menus::MenuRenderer> m_renderer;
};

TEST_F(HideToggleX11, TheToggleSwitchesHidingOffAfterTheQuestionAndOnAgain) {
    EXPECT_EQ(openMenu(QStringLiteral("hide_toggle_dock_autohiding")),
              QStringLiteral("Turn Hiding Off (Dock is autohiding)"));

    // "Cancel" leaves everything as it was.
    m_prompter.answerAlertWithButton(1);
    choose();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.last().m_messageText, QStringLiteral("Turn Kestrup hiding off?"));
    EXPECT_TRUE(settingValues().followDockAutoHideForKestrupPref.get());
    EXPECT_EQ(openMenu(), QStringLiteral("Turn Hiding Off (Dock is autohiding)"));

    m_prompter.answerAlertWithButton(0);
    choose();
    EXPECT_EQ(m_prompter.m_alerts.size(), 2);
    EXPECT_FALSE(settingValues().followDockAutoHideForKestrupPref.get());
    EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(openMenu(QStringLiteral("hide_toggle_not_hiding")), QStringLiteral("Turn Hiding On"));

    // Switching on asks nothing, and switching the user's own hiding off
    // asks nothing either.
    choose();
    EXPECT_TRUE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(openMenu(), QStringLiteral("Turn Hiding Off"));
    choose();
    EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(openMenu(), QStringLiteral("Turn Hiding On"));
    m_renderer->menu()->hide();
    EXPECT_EQ(m_prompter.m_alerts.size(), 2);
}

} // namespace
} // namespace kestrup::test
