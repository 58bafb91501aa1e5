#include "app/lifecycle/status_menu.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/menus/menu_model.h"
#include "platform/menus/menu_renderer.h"
#include "platform/prompter/prompter.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QAction>
#include <QMenu>

namespace kestrup {
namespace {

using menus::MenuEntry;
using menus::MenuEntryState;
using menus::MenuModel;

using CallLog = std::shared_ptr<QStringList>;

class RecordingHideExplanations : public HideExplanationMenus {
public:
    explicit RecordingHideExplanations(CallLog log) : m_log(std::move(log)) {}
    void updateAutomaticHidingWarningItem(MenuModel&, const std::shared_ptr<MenuEntry>& item) override {
        m_log->append(QStringLiteral("updateWarning ") + item->m_identifier);
    }
    void rebuildFullscreenReasonsMenu(MenuModel& menu) override {
        m_log->append(QStringLiteral("rebuildReasons ") + menu.identifier());
    }
    void hideSettingsMenuWillOpen(MenuModel& menu) override {
        m_log->append(QStringLiteral("hideSettings ") + menu.identifier());
    }
    void recoverFromStaleFullScreenState(const QString& source) override {
        m_log->append(QStringLiteral("recover ") + source);
    }
    void clearFullscreenExplanation() override { m_log->append(QStringLiteral("clearExplanation")); }

private:
    CallLog m_log;
};

class RecordingDropShelves : public DropShelfManagerOperations {
public:
    explicit RecordingDropShelves(CallLog log) : m_log(std::move(log)) {}
    void createShelf(const QString& corner, const QString& reason) override {
        m_log->append(QStringLiteral("createShelf %1 %2").arg(corner, reason));
    }
    void createDestinationGridShelf(const QPointF& pointer) override {
        m_log->append(QStringLiteral("gridShelf %1,%2").arg(pointer.x()).arg(pointer.y()));
    }
    void refreshShelfManagerShelf() override { m_log->append(QStringLiteral("shelfManager")); }

private:
    CallLog m_log;
};

class RecordingSettingsWindow : public SettingsWindowOperations {
public:
    explicit RecordingSettingsWindow(CallLog log) : m_log(std::move(log)) {}
    void showPreferencesWindow(int tab) override { m_log->append(QStringLiteral("settings %1").arg(tab)); }

private:
    CallLog m_log;
};

class RecordingUpdates : public UpdaterOperations {
public:
    explicit RecordingUpdates(CallLog log) : m_log(std::move(log)) {}
    void checkForUpdates() override { m_log->append(QStringLiteral("checkForUpdates")); }

private:
    CallLog m_log;
};

class FixedRevealEngine : public RevealEngineOperations {
public:
    explicit FixedRevealEngine(CallLog log) : m_log(std::move(log)) {}
    AutoHideState hideStateSummary() override {
        m_log->append(QStringLiteral("hideStateSummary"));
        return m_state;
    }
    AutoHideState m_state;

private:
    CallLog m_log;
};

class RecordingStatusItem : public StatusItem {
public:
    bool m_hasButton = true;
    std::shared_ptr<MenuModel> m_menu;
    bool hasButton() const override { return m_hasButton; }
    void setButtonImage(const QString&) override {}
    void setToolTip(const QString&) override {}
    void attachMenu(const std::shared_ptr<MenuModel>& menu) override { m_menu = menu; }
};

class StatusMenuTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Main"), QRectF(0, 0, 1440, 900), 1)});
        m_screens.install();
        Prompter::setSharedForTesting(&m_prompter);
        SettingValues& values = settingValues();
        values.appName.set(QStringLiteral("Kestrup"));
        values.appVersion.set(QStringLiteral("2.0"));
        values.sendCrashReportToDeveloperPref.set(true);
        values.kestrupShelfEdgeModePref.set(QStringLiteral("Automatic"));
        values.enableKestrupHideModePref.set(false);
        values.enableReverseHideModePref.set(false);
        values.temporaryDropShelvesDefaultLocationPref.set(QStringLiteral("topRight"));
        debugModeEnabled.store(false);

        m_reveal = std::make_shared<FixedRevealEngine>(m_log);
        m_services.m_settingsWindow = std::make_shared<RecordingSettingsWindow>(m_log);
        m_services.m_dropShelfManager = std::make_shared<RecordingDropShelves>(m_log);
        m_services.m_revealEngine = m_reveal;
        m_services.m_updater = std::make_shared<RecordingUpdates>(m_log);
        m_services.m_hideExplanations = std::make_shared<RecordingHideExplanations>(m_log);
        m_services.m_showWhatsNewWindow = [this](const QString& sender) {
            m_log->append("whatsNew " + sender);
        };
        m_services.m_toggleAdvancedLogging = [this](bool wasOn) {
            m_log->append(QStringLiteral("toggleLogging %1").arg(wasOn));
            return !wasOn;
        };
        m_services.m_toggleCrashReports = [this](bool wasOn) {
            m_log->append(QStringLiteral("toggleCrashReports %1").arg(wasOn));
            return !wasOn;
        };
        m_services.m_restartApp = [this](const QString& reason) { m_log->append("restart " + reason); };
        m_services.m_exportSettingsCSV = [this] { m_log->append("exportSettingsCSV"); };
        m_services.m_exportDebugLog = [this] { m_log->append("exportDebugLog"); };
        m_services.m_openURL = [this](const QUrl& url) {
            m_log->append("open " + url.toString(QUrl::FullyEncoded));
            return true;
        };
        m_services.m_terminate = [this] { m_log->append("terminate"); };
        m_services.m_shelfScreen = [this] {
            m_log->append("shelfScreen");
            return Screens::shared().mainScreen();
        };
        m_services.m_dockPosition = [this] {
            m_log->append("dockPosition");
            return m_dockPosition;
        };
        m_services.m_pointerLocation = [] { return QPointF(10, 20); };
        m_services.m_bundleVersion = QStringLiteral("2.0");
        m_services.m_systemName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    }
    void TearDown() override {
        Prompter::setSharedForTesting(nullptr);
        m_screens.uninstall();
        debugModeEnabled.store(false);
        KestrupTest::TearDown();
    }

    // A status menu built and attached as at launch.
    StatusMenu& build() {
        m_menu = std::make_unique<StatusMenu>(m_services);
        m_menu->createMainMenu(m_item);
        m_menu->buildAndAttach(m_item);
        return *m_menu;
    }
    std::shared_ptr<MenuEntry> entryTitled(const QString& title) const {
        for (const auto& entry : m_menu->m_mainMenu->entries()) {
            if (entry->m_title == title)
                return entry;
            if (entry->m_submenu) {
                for (const auto& inner : entry->m_submenu->entries()) {
                    if (inner->m_title == title)
                        return inner;
                }
            }
        }
        return nullptr;
    }
    // Chooses the entry as the user would: through its action.
    void choose(const QString& title) {
        const auto entry = entryTitled(title);
        ASSERT_TRUE(entry) << title.toStdString();
        ASSERT_TRUE(entry->m_action) << title.toStdString();
        entry->m_action(*entry);
    }
    QStringList takeLog() {
        const QStringList calls = *m_log;
        m_log->clear();
        return calls;
    }

    CallLog m_log = std::make_shared<QStringList>();
    test::FakeSystemScreens m_screens;
    test::FakePrompter m_prompter;
    std::shared_ptr<FixedRevealEngine> m_reveal;
    DockPosition m_dockPosition = DockPosition::left;
    StatusMenuServices m_services;
    RecordingStatusItem m_item;
    std::unique_ptr<StatusMenu> m_menu;
};

TEST_F(StatusMenuTest, MenuHoldsItsItemsInOrder) {
    build();
    EXPECT_EQ(m_item.m_menu, m_menu->m_mainMenu);
    EXPECT_EQ(m_menu->m_mainMenu->outline(),
              (QStringList{
                  "Kestrup v2.0 [header]",
                  "Why Kestrup Hides [hidden] [id kestrup.automaticHidingWarning] [image "
                  "exclamationmark.triangle.fill] >",
                  "Changelog",
                  "---",
                  "Help & Support [header]",
                  "Usage Tips",
                  "Join our Discord Community",
                  "Submit Feature Request or Report Bug",
                  "Contact Developer (via Email)",
                  "---",
                  "Debugging [header]",
                  "Current Status >",
                  "  Screen: Main [disabled]",
                  "  Position: Left [disabled]",
                  "  Auto-hide: Off [disabled]",
                  "  Displays: 1 [disabled]",
                  "Enable Advanced Logging",
                  "Download Debug Log [disabled]",
                  "Enable Error/Crash Reporting [on]",
                  "Reset System Permissions...",
                  QStringLiteral("Export Settings\u2026"),
                  "Currently Full-Screen Apps >",
                  "---",
                  "About [header]",
                  "About Kestrup...",
                  "Check for Updates...",
                  "Buy Me a Coffee?",
                  "---",
                  "Application [header]",
                  "Settings... [key Ctrl+,]",
                  "New Drop Shelf >",
                  "  Default [image square.stack.3d.up]",
                  "  Grid [image square.grid.2x2]",
                  "Shelf Manager",
                  "Restart Kestrup... [key Ctrl+R]",
                  "Quit [key Ctrl+Q]",
              }));
    EXPECT_EQ(m_menu->m_mainMenu->count(), 30);

    // Every plain item does something; headers and submenu holders do not.
    for (const auto& entry : m_menu->m_mainMenu->entries()) {
        const bool plain = !entry->m_separator && !entry->m_sectionHeader && !entry->m_submenu;
        EXPECT_EQ(static_cast<bool>(entry->m_action), plain) << entry->m_title.toStdString();
    }
    const auto warning = m_menu->m_automaticHidingWarningItem;
    ASSERT_TRUE(warning->m_image);
    EXPECT_EQ(warning->m_image->m_accessibilityDescription, "Why Kestrup Hides");
    EXPECT_EQ(warning->m_image->m_tint, QColor(255, 149, 0));
    EXPECT_FALSE(m_menu->m_kestrupDebugStatusItem->m_submenu->automaticEnabling());
}

TEST_F(StatusMenuTest, KeptItemsAreTheMenusOwnAndTheWarningIsRefreshedOnceWhenAdded) {
    build();
    const MenuModel& menu = *m_menu->m_mainMenu;
    const MenuModel& status = *m_menu->m_kestrupDebugStatusItem->m_submenu;
    const struct {
        std::shared_ptr<MenuEntry> m_item;
        const MenuModel* m_holder;
        qsizetype m_index;
    } kept[] = {
        {m_menu->m_automaticHidingWarningItem, &menu, 1},
        {m_menu->m_kestrupDebugStatusItem, &menu, 11},
        {m_menu->m_kestrupDebugStatusScreenItem, &status, 0},
        {m_menu->m_kestrupDebugStatusPositionItem, &status, 1},
        {m_menu->m_kestrupDebugStatusAutoHideItem, &status, 2},
        {m_menu->m_kestrupDebugStatusDisplaysItem, &status, 3},
        {m_menu->m_downloadDebugLogMenuItem, &menu, 13},
        {m_menu->m_fullScreenAppsSubmenuItem, &menu, 17},
    };
    for (const auto& item : kept) {
        ASSERT_TRUE(item.m_item);
        EXPECT_EQ(item.m_holder->entryAt(item.m_index), item.m_item) << item.m_index;
    }
    EXPECT_TRUE(m_menu->m_fullScreenAppsSubmenuItem->m_submenu->entries().isEmpty());
    EXPECT_EQ(m_log->filter("updateWarning"), QStringList{"updateWarning kestrup.automaticHidingWarning"});
}

TEST_F(StatusMenuTest, OpeningRefreshesInOrderAndEachSubmenuByItsIdentifier) {
    build();
    MenuModel& menu = *m_menu->m_mainMenu;
    takeLog();
    menu.menuWillOpen();
    EXPECT_EQ(takeLog(), (QStringList{"recover menuWillOpen", "updateWarning kestrup.automaticHidingWarning",
                                      "shelfScreen", "dockPosition", "hideStateSummary",
                                      "rebuildReasons kestrup.fullscreenReasons"}));

    // The reasons submenu, once identified, refreshes only itself when it opens.
    m_menu->m_fullScreenAppsSubmenuItem->m_submenu->menuWillOpen();
    EXPECT_EQ(takeLog(), QStringList{"rebuildReasons kestrup.fullscreenReasons"});
    MenuModel hideSettings(QString(), QStringLiteral("kestrup.hideSettings"));
    m_menu->handleMenuWillOpen(hideSettings);
    EXPECT_EQ(takeLog(), QStringList{"hideSettings kestrup.hideSettings"});

    m_menu->clearFullscreenExplanation();
    EXPECT_EQ(takeLog(), QStringList{"clearExplanation"});
}

TEST_F(StatusMenuTest, RenderedMenuRefreshesBeforeItShows) {
    build();
    menus::MenuRenderer renderer(m_menu->m_mainMenu);
    QMenu* menu = renderer.menu();
    debugModeEnabled.store(true);
    takeLog();
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(test::waitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(m_log->value(0), "recover menuWillOpen");
    EXPECT_TRUE(renderer.actionFor(m_menu->m_downloadDebugLogMenuItem.get())->isEnabled());
    test::saveArtefact(menu->grab().toImage(), QStringLiteral("status-menu"));
    menu->hide();
}

TEST_F(StatusMenuTest, DownloadDebugLogFollowsTheStoredDebugMode) {
    struct Case {
        const char* m_name;
        std::optional<QString> m_stored; // written as a bool unless "text"
        bool m_processWide;
        bool m_enabled;
    };
    const Case cases[] = {
        {"nothing stored, off", std::nullopt, false, false},
        {"nothing stored, on", std::nullopt, true, true},
        {"stored on", QStringLiteral("true"), false, true},
        {"stored off", QStringLiteral("false"), true, false},
        {"stored text falls back", QStringLiteral("text"), true, true},
    };
    build();
    for (const Case& c : cases) {
        Defaults& defaults = Defaults::standard();
        const QString key(settingkeys::debugModeKey);
        defaults.remove(key);
        if (c.m_stored == QStringLiteral("text"))
            defaults.set(key, QStringLiteral("yes"));
        else if (c.m_stored)
            defaults.set(key, *c.m_stored == QStringLiteral("true"));
        debugModeEnabled.store(c.m_processWide);
        m_menu->m_mainMenu->menuWillOpen();
        EXPECT_EQ(m_menu->m_downloadDebugLogMenuItem->m_enabled, c.m_enabled) << c.m_name;
    }
    Defaults::standard().remove(QString(settingkeys::debugModeKey));
}

TEST_F(StatusMenuTest, SettingsOpenAtTheTabAsked) {
    const struct {
        QVariant m_argument;
        int m_tab;
    } cases[] = {
        {0, 0},          {7, 7},  {12, 12},          {13, 0},
        {1000, 0},       {-1, 0}, {qlonglong(5), 5}, {QStringLiteral("3"), 0},
        {QVariant(), 0}, // the "Settings..." item sends itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusMenu::settingsTabIndex(c.m_argument), c.m_tab)
            << c.m_argument.toString().toStdString();

    build();
    takeLog();
    choose("Settings...");
    choose("About Kestrup...");
    EXPECT_EQ(takeLog(), (QStringList{"settings 0", "settings 7"}));
}

TEST_F(StatusMenuTest, ItemsReachWhatTheyStand) {
    const struct {
        const char* m_title;
        QStringList m_calls;
    } cases[] = {
        {"Changelog", {"whatsNew AppDelegate"}},
        {"Restart Kestrup...", {"restart none"}},
        {"Quit", {"terminate"}},
        {"Export Settings\u2026", {"exportSettingsCSV"}},
        // The item is refreshed after the export, from the stored debug mode.
        {"Download Debug Log", {"exportDebugLog"}},
        {"Check for Updates...", {"checkForUpdates"}},
        {"Shelf Manager", {"shelfManager"}},
        {"Default", {"createShelf topRight default"}},
        {"Grid", {"gridShelf 10,20"}},
        {"Enable Advanced Logging", {"toggleLogging 0"}},
        {"Enable Error/Crash Reporting", {"toggleCrashReports 1"}},
    };
    build();
    for (const auto& c : cases) {
        takeLog();
        choose(QString::fromUtf8(c.m_title));
        EXPECT_EQ(takeLog(), c.m_calls) << c.m_title;
    }
    // Each toggle keeps the state its action answered.
    EXPECT_EQ(entryTitled("Enable Advanced Logging")->m_state, MenuEntryState::On);
    EXPECT_EQ(entryTitled("Enable Error/Crash Reporting")->m_state, MenuEntryState::Off);

    // Without an updater, "Check for Updates..." does nothing.
    m_menu->services().m_updater.reset();
    choose("Check for Updates...");
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(StatusMenuTest, ResettingPermissionsSaysItIsNotAvailable) {
    build();
    choose("Reset System Permissions...");
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_TRUE(m_prompter.m_alerts.first().m_informativeText.contains("not available on Linux"));
    EXPECT_TRUE(takeLog().filter("restart").isEmpty());
}

TEST_F(StatusMenuTest, SupportLinksOpenOnlyWebAddresses) {
    struct Case {
        const char* m_item;
        QString SupportAddresses::*m_address;
        bool m_logsInvalid;
    };
    const Case items[] = {
        {"Join our Discord Community", &SupportAddresses::m_communityInvite, true},
        {"Submit Feature Request or Report Bug", &SupportAddresses::m_featureRequest, true},
        {"Buy Me a Coffee?", &SupportAddresses::m_donation, false},
    };
    const struct {
        QString m_address;
        bool m_opens;
    } addresses[] = {
        {QString(), false},
        {QStringLiteral("not a link"), false},
        {QStringLiteral("ftp://example.org/x"), false},
        {QStringLiteral("https://example.org/invite"), true},
    };
    build();
    for (const Case& item : items) {
        for (const auto& address : addresses) {
            test::DebugLogCapture capture;
            m_menu->services().m_addresses = {};
            m_menu->services().m_addresses.*item.m_address = address.m_address;
            takeLog();
            choose(QString::fromUtf8(item.m_item));
            const QString label = QString::fromUtf8(item.m_item) + " / " + address.m_address;
            EXPECT_EQ(takeLog(), address.m_opens ? QStringList{"open " + address.m_address} : QStringList())
                << label.toStdString();
            const bool logged = !capture.linesContaining("Error: Invalid website URL").isEmpty();
            EXPECT_EQ(logged, !address.m_opens && item.m_logsInvalid) << label.toStdString();
        }
    }

    // Usage tips are a page of the web site; nothing opens without a site.
    m_menu->services().m_addresses = {};
    choose("Usage Tips");
    EXPECT_TRUE(takeLog().isEmpty());
    m_menu->services().m_addresses.m_website = QStringLiteral("https://example.org");
    choose("Usage Tips");
    m_menu->showFaqs();
    EXPECT_EQ(takeLog(), (QStringList{"open https://example.org/kestrup-usage-tips",
                                      "open https://example.org/kestrup-usage-tips"}));
}

TEST_F(StatusMenuTest, ContactMailCarriesTheVersionAndSystemInItsSubject) {
    const struct {
        const char* m_name;
        QString m_address;
        std::optional<QString> m_version;
        QString m_system;
        std::optional<QString> m_url;
    } cases[] = {
        {"plain", "help@example.org", QStringLiteral("2.0"), "Debian GNU/Linux 12 (bookworm)",
         QStringLiteral(
             "mailto:help@example.org?subject=Query%20regarding%20Kestrup%20-%20v2.0%20on%20Debian%20"
             "GNU/Linux%2012%20(bookworm)")},
        {"no version", "help@example.org", std::nullopt, "Linux",
         QStringLiteral("mailto:help@example.org?subject=Query%20regarding%20Kestrup%20-%20vVersion%20not%20"
                        "available%20on%20Linux")},
        // Query delimiters in the system's name stay inside the subject.
        {"delimiters", "help@example.org", QStringLiteral("1.0"), "A&B=C+D#E",
         QStringLiteral("mailto:help@example.org?subject=Query%20regarding%20Kestrup%20-%20v1.0%20on%20"
                        "A%26B%3DC%2BD%23E")},
        {"non-ASCII", "help@example.org", QStringLiteral("1.0"), QStringLiteral("L\u00e9a"),
         QStringLiteral(
             "mailto:help@example.org?subject=Query%20regarding%20Kestrup%20-%20v1.0%20on%20L%C3%A9a")},
        {"no address", QString(), QStringLiteral("1.0"), "Linux", std::nullopt},
        {"blank address", QStringLiteral("  "), QStringLiteral("1.0"), "Linux", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> url =
            StatusMenu::contactDeveloperMailURL(c.m_address, c.m_version, c.m_system);
        ASSERT_EQ(url.has_value(), c.m_url.has_value()) << c.m_name;
        if (url) {
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), *c.m_url) << c.m_name;
        }
    }

    build();
    takeLog();
    m_menu->services().m_addresses.m_supportEmail = QString();
    choose("Contact Developer (via Email)");
    EXPECT_TRUE(takeLog().isEmpty());
    m_menu->services().m_addresses.m_supportEmail = QStringLiteral("help@example.org");
    choose("Contact Developer (via Email)");
    EXPECT_EQ(takeLog().value(0).left(40), "open mailto:help@example.org?subject=Que");
}

TEST_F(StatusMenuTest, DebugStatusLinesDescribeShelvesScreensAndHiding) {
    struct Case {
        const char* m_name;
        QString m_edgeMode;
        DockPosition m_dock;
        AutoHideState m_state;
        bool m_hideMode;
        bool m_reverseHideMode;
        QString m_position;
        QString m_autoHide;
    };
    const QString automatic = QStringLiteral("Automatic");
    const Case cases[] = {
        {"dock left, nothing hides",
         automatic,
         DockPosition::left,
         {},
         false,
         false,
         "Position: Left",
         "Auto-hide: Off"},
        {"dock right", automatic, DockPosition::right, {}, false, false, "Position: Right", "Auto-hide: Off"},
        {"dock unknown",
         automatic,
         DockPosition::unknown,
         {},
         false,
         false,
         "Position: Bottom",
         "Auto-hide: Off"},
        {"manual edge",
         QStringLiteral("Manual"),
         DockPosition::left,
         {},
         false,
         false,
         "Position: Right",
         "Auto-hide: Off"},
        {"dock hides",
         automatic,
         DockPosition::bottom,
         {true, {}},
         false,
         false,
         "Position: Bottom",
         "Auto-hide: On (Dock is autohiding)"},
        {"dock and full screen",
         automatic,
         DockPosition::bottom,
         {true, {"Films", "Slides"}},
         false,
         false,
         "Position: Bottom",
         "Auto-hide: On (Dock is autohiding, Fullscreen app: Films, Slides)"},
        {"reverse hide mode",
         automatic,
         DockPosition::bottom,
         {},
         false,
         true,
         "Position: Bottom",
         "Auto-hide: On (Reverse Hide Mode)"},
        {"hide mode alone",
         automatic,
         DockPosition::bottom,
         {},
         true,
         false,
         "Position: Bottom",
         "Auto-hide: On"},
    };
    m_screens.setScreens(
        {test::FakeSystemScreens::screen(QStringLiteral("Main"), QRectF(0, 0, 1440, 900), 1),
         test::FakeSystemScreens::screen(QStringLiteral("Side"), QRectF(1440, 0, 800, 600), 1)});
    build();
    for (const Case& c : cases) {
        SettingValues& values = settingValues();
        values.kestrupShelfEdgeModePref.set(c.m_edgeMode);
        values.kestrupShelfEdgePref.set(QStringLiteral("Right"));
        values.enableKestrupHideModePref.set(c.m_hideMode);
        values.enableReverseHideModePref.set(c.m_reverseHideMode);
        m_dockPosition = c.m_dock;
        m_reveal->m_state = c.m_state;
        m_menu->updateDebugStatusItems();
        EXPECT_EQ(m_menu->m_kestrupDebugStatusScreenItem->m_title, "Screen: Main") << c.m_name;
        EXPECT_EQ(m_menu->m_kestrupDebugStatusPositionItem->m_title, c.m_position) << c.m_name;
        EXPECT_EQ(m_menu->m_kestrupDebugStatusAutoHideItem->m_title, c.m_autoHide) << c.m_name;
        EXPECT_EQ(m_menu->m_kestrupDebugStatusDisplaysItem->m_title, "Displays: 2") << c.m_name;
    }
    settingValues().enableKestrupHideModePref.set(false);
    settingValues().enableReverseHideModePref.set(false);
}

TEST_F(StatusMenuTest, ItemWithoutButtonGetsNoMenu) {
    m_item.m_hasButton = false;
    build();
    EXPECT_FALSE(m_item.m_menu);
    EXPECT_EQ(m_menu->m_mainMenu->count(), 30);
}

} // namespace
} // namespace kestrup
