#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/hide_explanation.h"
#include "platform/menus/menu_model.h"
#include "tests/lifecycle/app_delegate_fixture.h"

namespace kestrup::test {
namespace {

using menus::MenuEntry;
using menus::MenuModel;

class HideExplanationMenuTest : public AppDelegateTest {
protected:
    // The shelves hide for `apps` (name and whether full screen was
    // confirmed) and, when `dockHides`, for the Dock.
    void hideFor(const QList<FullscreenHideEvidence>& apps, bool dockHides) {
        RecordingRevealEngine& engine = *m_doubles.m_revealEngine;
        engine.m_evidence = apps;
        engine.m_autoHideState.m_fullScreenAppNames.clear();
        for (const FullscreenHideEvidence& app : apps)
            engine.m_autoHideState.m_fullScreenAppNames.append(app.m_appName);
        engine.m_autoHideState.m_dockAutoHiding = dockHides;
        settingValues().followDockAutoHideForKestrupPref.set(true);
        delegate().m_cachedSystemDockAutoHideEnabled = dockHides;
        delegate().m_cachedDockReplacementAppNames.clear();
    }

    const FullscreenHideEvidence m_slides{QStringLiteral("Slides"), true};
    const FullscreenHideEvidence m_player{QStringLiteral("mpv"), false};
};

struct ReasonsCase {
    const char* name;
    bool slides;
    bool player;
    bool dockHides;
    QStringList outline;
};

class FullscreenReasonsMenuTest : public HideExplanationMenuTest,
                                  public ::testing::WithParamInterface<ReasonsCase> {};

TEST_P(FullscreenReasonsMenuTest, ListsEachReasonWithItsWayOut) {
    QList<FullscreenHideEvidence> apps;
    if (GetParam().slides)
        apps << m_slides;
    if (GetParam().player)
        apps << m_player;
    hideFor(apps, GetParam().dockHides);

    const MenuEntry item = delegate().makeHideExplanationMenuItem();
    EXPECT_EQ(item.m_title, QStringLiteral("Why Kestrup Hides"));
    EXPECT_EQ(item.m_identifier, QStringLiteral("kestrup.hideExplanation"));
    EXPECT_EQ(item.m_hidden, apps.isEmpty() && !GetParam().dockHides);
    ASSERT_TRUE(item.m_submenu);
    EXPECT_EQ(item.m_submenu->identifier(), QStringLiteral("kestrup.fullscreenReasons"));
    EXPECT_EQ(item.m_submenu->title(), QStringLiteral("Why Kestrup Hides"));
    EXPECT_EQ(item.m_submenu->outline(), GetParam().outline);

    // Opening the submenu rebuilds it from scratch, never adding to it.
    item.m_submenu->menuWillOpen();
    EXPECT_EQ(item.m_submenu->outline(), GetParam().outline);
}

const QString kNoApps = QStringLiteral("No fullscreen apps affecting this screen [disabled]");
const QString kSlidesReason =
    QStringLiteral("Auto-hiding because Slides is fullscreen on this screen. [disabled]");
const QString kSlidesIgnore = QStringLiteral("Ignore Slides for Auto-Hiding");
const QString kPlayerReason =
    QStringLiteral("Auto-hiding because mpv has a window filling this screen. [disabled]");
const QString kPlayerIgnore = QStringLiteral("Ignore mpv for Auto-Hiding");
const QString kDockReason =
    QStringLiteral("Auto-hiding because Kestrup follows macOS Dock auto-hiding. [disabled]");
const QString kDockIgnore = QStringLiteral("Ignore macOS Dock Auto-Hiding");

INSTANTIATE_TEST_SUITE_P(
    Cases, FullscreenReasonsMenuTest,
    ::testing::Values(ReasonsCase{"nothing hides the shelves", false, false, false, {kNoApps}},
                      ReasonsCase{"a full-screen app", true, false, false, {kSlidesReason, kSlidesIgnore}},
                      ReasonsCase{"the Dock auto-hides", false, false, true, {kDockReason, kDockIgnore}},
                      ReasonsCase{"two apps and the Dock",
                                  true,
                                  true,
                                  true,
                                  {kSlidesReason, kSlidesIgnore, QStringLiteral("---"), kPlayerReason,
                                   kPlayerIgnore, QStringLiteral("---"), kDockReason, kDockIgnore}}),
    namedByLabel);

TEST_F(HideExplanationMenuTest, TheReasonsEntriesRunTheirActions) {
    const QStringList ignoreList = settingValues().systemAppNames.get();
    hideFor({m_slides}, true);
    MenuModel menu;
    delegate().rebuildFullscreenReasonsMenu(menu);
    takeCalls();

    const std::shared_ptr<MenuEntry> ignoreApp = menu.entryAt(1);
    EXPECT_EQ(ignoreApp->m_representedObject, QVariant(QStringLiteral("Slides")));
    ignoreApp->m_action(*ignoreApp);
    EXPECT_EQ(takeCalls(QStringLiteral("reveal.checkIfAnyWindowOccupiesEntireScreen")),
              QStringList{QStringLiteral(
                  "reveal.checkIfAnyWindowOccupiesEntireScreen:excludeFullscreenAppFromHiding")});

    const std::shared_ptr<MenuEntry> ignoreDock = menu.entryAt(menu.count() - 1);
    ignoreDock->m_action(*ignoreDock);
    EXPECT_FALSE(settingValues().followDockAutoHideForKestrupPref.get());
    settingValues().followDockAutoHideForKestrupPref.set(true);
    EXPECT_TRUE(settingValues().systemAppNames.get().contains(QStringLiteral("Slides")));
    settingValues().systemAppNames.set(ignoreList);
}

struct WarningCase {
    const char* name;
    bool slides;
    bool dockHides;
    std::optional<QString> title; // none: hidden
};

class AutomaticHidingWarningTest : public HideExplanationMenuTest,
                                   public ::testing::WithParamInterface<WarningCase> {};

TEST_P(AutomaticHidingWarningTest, NamesEveryReasonInBold) {
    hideFor(GetParam().slides ? QList<FullscreenHideEvidence>{m_slides} : QList<FullscreenHideEvidence>{},
            GetParam().dockHides);
    MenuModel menu;
    MenuEntry line = MenuEntry::item(QStringLiteral("Why Kestrup Hides"));
    line.m_hidden = true; // as made while nothing hid the shelves
    delegate().m_automaticHidingWarningItem = menu.addEntry(line);
    delegate().m_automaticHidingWarningMenu = &menu;
    int changes = 0;
    QObject::connect(&menu, &MenuModel::changed, [&changes] { ++changes; });

    delegate().updateAutomaticHidingWarningItem();

    const MenuEntry& item = *delegate().m_automaticHidingWarningItem;
    EXPECT_EQ(item.m_hidden, !GetParam().title);
    if (GetParam().title) {
        EXPECT_EQ(item.m_title, *GetParam().title);
        EXPECT_TRUE(item.m_boldTitle);
    }
    EXPECT_GE(changes, 1) << "the rendered menu hears of the change";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticHidingWarningTest,
    ::testing::Values(WarningCase{"nothing to warn about", false, false, std::nullopt},
                      WarningCase{"a full-screen app", true, false, QStringLiteral("Auto-Hiding: Slides")},
                      WarningCase{"the Dock", false, true, QStringLiteral("Auto-Hiding: Dock is autohiding")},
                      WarningCase{"both", true, true,
                                  QStringLiteral("Auto-Hiding: Slides, Dock is autohiding")}),
    namedByLabel);

TEST_F(HideExplanationMenuTest, WithoutAWarningLineNothingIsAsked) {
    takeCalls();
    delegate().updateAutomaticHidingWarningItem();
    EXPECT_TRUE(takeCalls(QStringLiteral("reveal.")).isEmpty());
}

TEST_F(HideExplanationMenuTest, HideSettingsMenuRefreshesAsItOpens) {
    m_doubles.m_revealEngine->m_hideToggleTitle = QStringLiteral("Turn Hiding Off (Ctrl+Alt+Meta+X)");
    MenuModel settings(QStringLiteral("Hide"), QStringLiteral("kestrup.hideSettings"));
    MenuEntry toggle = MenuEntry::item(QStringLiteral("old title"));
    toggle.m_identifier = QStringLiteral("kestrup.hideToggle");
    settings.addEntry(toggle);
    hideFor({}, false);
    settings.addEntry(delegate().makeHideExplanationMenuItem());

    hideFor({m_slides}, false);
    takeCalls();
    EXPECT_TRUE(delegate().handleHideMenuWillOpen(settings));
    EXPECT_FALSE(settings.entryWithIdentifier(QStringLiteral("kestrup.hideExplanation"))->m_hidden);
    EXPECT_EQ(settings.entryWithIdentifier(QStringLiteral("kestrup.hideToggle"))->m_title,
              QStringLiteral("Turn Hiding Off (Ctrl+Alt+Meta+X)"));
    EXPECT_TRUE(takeCalls(QStringLiteral("reveal.hideToggleMenuTitle")) ==
                QStringList{QStringLiteral("reveal.hideToggleMenuTitle:true")});

    hideFor({}, false);
    delegate().handleHideMenuWillOpen(settings);
    EXPECT_TRUE(settings.entryWithIdentifier(QStringLiteral("kestrup.hideExplanation"))->m_hidden);

    MenuModel other(QStringLiteral("Other"), QStringLiteral("kestrup.other"));
    EXPECT_FALSE(delegate().handleHideMenuWillOpen(other));
}

} // namespace
} // namespace kestrup::test
