#pragma once

// The status menu: the menu of the program's tray icon. It is built once, at
// launch, as a menu model; the items whose content changes are kept and
// refreshed each time the menu opens, and its items open drop shelves, the
// Shelf Manager and the settings, restart or quit the program, lead to the
// help and support pages and hold a few debugging tools. Main thread.

#include "app/lifecycle/app_delegate_services.h"
#include "app/lifecycle/hide_explanation_menus.h"
#include "app/preferences/dock_position_provider.h"
#include "platform/menus/menu_model.h"
#include "platform/screens/screens.h"

#include <QPointF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

class AppDelegate;

// Where the help and support items lead. Settings of the build
// (KESTRUP_COMMUNITY_INVITE_URL, KESTRUP_FEATURE_REQUEST_URL,
// KESTRUP_DONATION_URL, KESTRUP_WEBSITE_URL, KESTRUP_SUPPORT_EMAIL), empty
// unless the build sets them; an empty address opens nothing.
struct SupportAddresses {
    QString m_communityInvite;
    QString m_featureRequest;
    QString m_donation;
    QString m_website;
    QString m_supportEmail;

    static SupportAddresses fromBuild();
    // The web site's usage-tips page, which the FAQ item opens as well.
    QString usageTips() const { return m_website + QStringLiteral("/kestrup-usage-tips"); }
};

// What the status menu's items reach. Every function may be empty: its item
// then does nothing.
struct StatusMenuServices {
    std::shared_ptr<SettingsWindowOperations> m_settingsWindow;
    std::shared_ptr<DropShelfManagerOperations> m_dropShelfManager;
    std::shared_ptr<RevealEngineOperations> m_revealEngine;
    // None: "Check for Updates..." does nothing.
    std::shared_ptr<UpdaterOperations> m_updater;
    std::shared_ptr<HideExplanationMenus> m_hideExplanations;
    std::function<void(const QString& sender)> m_showWhatsNewWindow;
    // Each answers the item's new state.
    std::function<bool(bool itemWasOn)> m_toggleAdvancedLogging;
    std::function<bool(bool itemWasOn)> m_toggleCrashReports;
    std::function<void(const QString& reason)> m_restartApp;
    std::function<void()> m_exportSettingsCSV;
    std::function<void()> m_exportDebugLog;
    std::function<bool(const QUrl& url)> m_openURL;
    std::function<void()> m_terminate;
    // The screen the shelves are placed on.
    std::function<std::optional<Screen>()> m_shelfScreen;
    std::function<DockPosition()> m_dockPosition;
    // The pointer in the program's screen space.
    std::function<QPointF()> m_pointerLocation;
    SupportAddresses m_addresses;
    // The program's own version string, none when it has none.
    std::optional<QString> m_bundleVersion;
    // How the contact e-mail names the system: the os-release pretty name.
    QString m_systemName;

    // The program's own: the settings store's exports, the workspace, the
    // system's pointer, screens and Dock, the build's addresses; the shelf
    // seams doing nothing.
    static StatusMenuServices defaults();
};

// The services of the running program around `delegate`.
StatusMenuServices statusMenuServicesFor(AppDelegate& delegate);

// The lines of the "Current Status" submenu.
struct DebugStatus {
    QString m_screenName;
    QString m_position;
    QString m_autoHide;
    int m_displayCount = 0;
};

class StatusMenu : public StatusMenuOperations {
public:
    static constexpr const char* kAutomaticHidingWarningIdentifier = "kestrup.automaticHidingWarning";
    static constexpr const char* kFullscreenReasonsIdentifier = "kestrup.fullscreenReasons";
    static constexpr const char* kHideSettingsIdentifier = "kestrup.hideSettings";
    // The section General and the section About of the settings window.
    static constexpr int kGeneralTab = 0;
    static constexpr int kAboutTab = 7;
    static constexpr int kLastTab = 12;

    explicit StatusMenu(StatusMenuServices services = StatusMenuServices::defaults());
    ~StatusMenu() override;
    void setServices(StatusMenuServices services) { m_services = std::move(services); }
    StatusMenuServices& services() { return m_services; }

    // --- the seam the application delegate calls ---
    void createMainMenu(StatusItem& item) override;
    void buildAndAttach(StatusItem& item) override;
    void clearFullscreenExplanation() override;

    // Builds the 30 items into the main menu (made first when missing);
    // buildAndAttach then hands the menu to the item.
    void buildStatusMenu();
    // The "New Drop Shelf" item with its submenu.
    menus::MenuEntry makeNewDropShelfMenuItem();

    // --- refresh when a menu opens ---
    void handleMenuWillOpen(menus::MenuModel& menu);
    void updateDebugStatusItems();
    void updateDownloadDebugLogMenuItem();
    // The four "Current Status" lines from what they show.
    void applyDebugStatus(const DebugStatus& status);
    // The auto-hide line's value: "On" with the reasons, or "Off".
    static QString autoHideValue(const AutoHideState& state);

    // --- actions ---
    void createDropShelfFromMenuBar();
    void createGridDropShelfFromMenuBar();
    void openShelfManagerFromMenuBar();
    void openPreferences();
    // `argument` is a tab index 0 to 12, or anything else (the "Settings..."
    // item sends itself) for the first section.
    void openPreferencesWindowWithTabIndex(const QVariant& argument);
    void openPreferencesWindowAboutTab();
    void restartKestrupApp();
    void resetAppPermissions();
    void exportSettingsToCSVFromMenuBar();
    void downloadDebugLogFromMenuBar();
    void checkForUpdates();
    void showChangelog();
    void showUsageTips();
    void showFaqs();
    void joinDiscordServer();
    void featureRequest();
    void buyMeACoffee();
    void contactDeveloper();
    void quitApp();
    void toggleAdvancedLogging();
    void toggleCrashReports();
    void composeContactDeveloperMail();

    // The tab the settings window opens for `argument`.
    static int settingsTabIndex(const QVariant& argument);
    // The support e-mail's URL, none when it does not form one (no address).
    static std::optional<QUrl> contactDeveloperMailURL(const QString& address,
                                                       const std::optional<QString>& version,
                                                       const QString& systemName);

    // --- the menu and its kept items ---
    std::shared_ptr<menus::MenuModel> m_mainMenu;
    std::shared_ptr<menus::MenuEntry> m_automaticHidingWarningItem;
    std::shared_ptr<menus::MenuEntry> m_kestrupDebugStatusItem;
    std::shared_ptr<menus::MenuEntry> m_kestrupDebugStatusScreenItem;
    std::shared_ptr<menus::MenuEntry> m_kestrupDebugStatusPositionItem;
    std::shared_ptr<menus::MenuEntry> m_kestrupDebugStatusAutoHideItem;
    std::shared_ptr<menus::MenuEntry> m_kestrupDebugStatusDisplaysItem;
    std::shared_ptr<menus::MenuEntry> m_downloadDebugLogMenuItem;
    std::shared_ptr<menus::MenuEntry> m_fullScreenAppsSubmenuItem;
    std::shared_ptr<menus::MenuEntry> m_advancedLoggingItem;
    std::shared_ptr<menus::MenuEntry> m_crashReportsItem;

private:
    // Opens a support page; false when the address forms no web URL.
    bool openSupportLink(const QString& address);
    HideExplanationMenus& hideExplanations();
    void setLineTitle(const std::shared_ptr<menus::MenuEntry>& item, const QString& title);

    StatusMenuServices m_services;
    HideExplanationMenus m_noHideExplanations;
};

} // namespace kestrup
