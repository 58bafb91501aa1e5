#include "app/lifecycle/status_menu.h"

#include "app/dock/dock_utilities.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/settings/preferences_store.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/input/raw_input_source.h"
#include "platform/prompter/prompter.h"
#include "platform/symbols/symbols.h"
#include "platform/workspace/workspace.h"

#include <QCoreApplication>

namespace kestrup {

using menus::MenuEntry;
using menus::MenuEntryState;
using menus::MenuImage;
using menus::MenuModel;

namespace {

// The system's orange, the colour of the warning line's symbol.
const QColor kSystemOrange(255, 149, 0);

QString fromBuild(const char* text) {
    return QString::fromUtf8(text);
}

// The picture of a symbol, none when the table has no such symbol.
std::optional<MenuImage> symbolImage(const QString& name, const QString& description,
                                     std::optional<QColor> tint = std::nullopt) {
    if (!symbols::hasSymbol(name))
        return std::nullopt;
    return MenuImage{name, description, tint};
}

// A web address the workspace can open: http or https with a host.
std::optional<QUrl> webURL(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace

SupportAddresses SupportAddresses::fromBuild() {
    SupportAddresses addresses;
    addresses.m_communityInvite = kestrup::fromBuild(KESTRUP_COMMUNITY_INVITE_URL);
    addresses.m_featureRequest = kestrup::fromBuild(KESTRUP_FEATURE_REQUEST_URL);
    addresses.m_donation = kestrup::fromBuild(KESTRUP_DONATION_URL);
    addresses.m_website = kestrup::fromBuild(KESTRUP_WEBSITE_URL);
    addresses.m_supportEmail = kestrup::fromBuild(KESTRUP_SUPPORT_EMAIL);
    return addresses;
}

StatusMenuServices StatusMenuServices::defaults() {
    StatusMenuServices services;
    services.m_settingsWindow = std::make_shared<SettingsWindowOperations>();
    services.m_dropShelfManager = std::make_shared<DropShelfManagerOperations>();
    services.m_revealEngine = std::make_shared<RevealEngineOperations>();
    services.m_hideExplanations = std::make_shared<HideExplanationMenus>();
    services.m_exportSettingsCSV = [] { PreferencesStore::shared().exportSettingsCSV(); };
    services.m_exportDebugLog = [] { PreferencesStore::shared().exportDebugLog(false); };
    services.m_openURL = [](const QUrl& url) { return Workspace::shared().openURL(url); };
    services.m_terminate = [] { QCoreApplication::quit(); };
    services.m_shelfScreen = [] { return Screens::shared().mainScreen(); };
    services.m_dockPosition = [] { return DockUtilities::shared().dockPosition(); };
    services.m_pointerLocation = [] {
        return input::RawInputSource::shared().pointerLocation().value_or(QPointF());
    };
    services.m_addresses = SupportAddresses::fromBuild();
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        services.m_bundleVersion = version;
    services.m_systemName = capabilities::systemPrettyName();
    return services;
}

MenuEntry HideExplanationMenus::makeHideExplanationMenuItem() {
    const QString title = localized(QStringLiteral("Why Kestrup Hides"));
    MenuEntry item = MenuEntry::submenuItem(title, std::make_shared<MenuModel>(title));
    // Nothing explains a hide yet, so there is nothing to show.
    item.m_hidden = true;
    return item;
}

StatusMenu::StatusMenu(StatusMenuServices services) : m_services(std::move(services)) {}

StatusMenu::~StatusMenu() = default;

HideExplanationMenus& StatusMenu::hideExplanations() {
    return m_services.m_hideExplanations ? *m_services.m_hideExplanations : m_noHideExplanations;
}

// --- the seam ---------------------------------------------------------------------------

void StatusMenu::createMainMenu(StatusItem& item) {
    Q_UNUSED(item);
    m_mainMenu = std::make_shared<MenuModel>();
}

void StatusMenu::buildAndAttach(StatusItem& item) {
    buildStatusMenu();
    if (item.hasButton())
        item.attachMenu(m_mainMenu);
}

void StatusMenu::clearFullscreenExplanation() {
    hideExplanations().clearFullscreenExplanation();
}

// --- building -----------------------------------------------------------------------------

void StatusMenu::buildStatusMenu() {
    if (!m_mainMenu)
        m_mainMenu = std::make_shared<MenuModel>();
    MenuModel& menu = *m_mainMenu;
    menu.clear();
    const auto item = [this](const char* title, void (StatusMenu::*action)()) {
        return MenuEntry::item(localized(QString::fromUtf8(title)),
                               [this, action](const MenuEntry&) { (this->*action)(); });
    };
    const auto header = [](const char* title) {
        return MenuEntry::sectionHeader(localized(QString::fromUtf8(title)));
    };

    menu.addEntry(MenuEntry::sectionHeader(localized(
        QStringLiteral("%@ v%@"), {settingValues().appName.get(), settingValues().appVersion.get()})));

    MenuEntry warning = hideExplanations().makeHideExplanationMenuItem();
    warning.m_identifier = QString::fromLatin1(kAutomaticHidingWarningIdentifier);
    warning.m_image = symbolImage(QStringLiteral("exclamationmark.triangle.fill"),
                                  localized(QStringLiteral("Why Kestrup Hides")), kSystemOrange);
    m_automaticHidingWarningItem = menu.addEntry(warning);
    hideExplanations().updateAutomaticHidingWarningItem(menu, m_automaticHidingWarningItem);

    menu.addEntry(item("Changelog", &StatusMenu::showChangelog));
    menu.addEntry(MenuEntry::separator());
    menu.addEntry(header("Help & Support"));
    menu.addEntry(item("Usage Tips", &StatusMenu::showUsageTips));
    menu.addEntry(item("Join our Discord Community", &StatusMenu::joinDiscordServer));
    menu.addEntry(item("Submit Feature Request or Report Bug", &StatusMenu::featureRequest));
    menu.addEntry(item("Contact Developer (via Email)", &StatusMenu::contactDeveloper));
    menu.addEntry(MenuEntry::separator());
    menu.addEntry(header("Debugging"));

    const QString statusTitle = localized(QStringLiteral("Current Status"));
    auto status = std::make_shared<MenuModel>(statusTitle);
    status->setAutomaticEnabling(false);
    MenuEntry line;
    line.m_enabled = false;
    m_kestrupDebugStatusScreenItem = status->addEntry(line);
    m_kestrupDebugStatusPositionItem = status->addEntry(line);
    m_kestrupDebugStatusAutoHideItem = status->addEntry(line);
    m_kestrupDebugStatusDisplaysItem = status->addEntry(line);
    m_kestrupDebugStatusItem = menu.addEntry(MenuEntry::submenuItem(statusTitle, status));
    updateDebugStatusItems();

    MenuEntry logging = item("Enable Advanced Logging", &StatusMenu::toggleAdvancedLogging);
    logging.m_state = debugModeEnabled.load() ? MenuEntryState::On : MenuEntryState::Off;
    m_advancedLoggingItem = menu.addEntry(logging);
    m_downloadDebugLogMenuItem =
        menu.addEntry(item("Download Debug Log", &StatusMenu::downloadDebugLogFromMenuBar));
    updateDownloadDebugLogMenuItem();
    MenuEntry crashReports = item("Enable Error/Crash Reporting", &StatusMenu::toggleCrashReports);
    crashReports.m_state =
        settingValues().sendCrashReportToDeveloperPref.get() ? MenuEntryState::On : MenuEntryState::Off;
    m_crashReportsItem = menu.addEntry(crashReports);
    menu.addEntry(item("Reset System Permissions...", &StatusMenu::resetAppPermissions));
    // The ellipsis is no part of the translated text.
    MenuEntry exportSettings = item("Export Settings", &StatusMenu::exportSettingsToCSVFromMenuBar);
    exportSettings.m_title += QChar(0x2026);
    menu.addEntry(exportSettings);
    const QString fullScreenTitle = localized(QStringLiteral("Currently Full-Screen Apps"));
    m_fullScreenAppsSubmenuItem =
        menu.addEntry(MenuEntry::submenuItem(fullScreenTitle, std::make_shared<MenuModel>(fullScreenTitle)));
    menu.addEntry(MenuEntry::separator());

    menu.addEntry(header("About"));
    menu.addEntry(item("About Kestrup...", &StatusMenu::openPreferencesWindowAboutTab));
    menu.addEntry(item("Check for Updates...", &StatusMenu::checkForUpdates));
    menu.addEntry(item("Buy Me a Coffee?", &StatusMenu::buyMeACoffee));
    menu.addEntry(MenuEntry::separator());

    menu.addEntry(header("Application"));
    MenuEntry settings =
        MenuEntry::item(localized(QStringLiteral("Settings...")), [this](const MenuEntry& sender) {
            openPreferencesWindowWithTabIndex(sender.m_representedObject);
        });
    settings.m_keyEquivalent = QKeySequence(Qt::CTRL | Qt::Key_Comma);
    menu.addEntry(settings);
    menu.addEntry(makeNewDropShelfMenuItem());
    menu.addEntry(item("Shelf Manager", &StatusMenu::openShelfManagerFromMenuBar));
    MenuEntry restart = item("Restart Kestrup...", &StatusMenu::restartKestrupApp);
    restart.m_keyEquivalent = QKeySequence(Qt::CTRL | Qt::Key_R);
    menu.addEntry(restart);
    MenuEntry quit = item("Quit", &StatusMenu::quitApp);
    quit.m_keyEquivalent = QKeySequence(Qt::CTRL | Qt::Key_Q);
    menu.addEntry(quit);

    menu.setWillOpen([this](MenuModel& opening) { handleMenuWillOpen(opening); });
}

MenuEntry StatusMenu::makeNewDropShelfMenuItem() {
    const QString title = localized(QStringLiteral("New Drop Shelf"));
    auto submenu = std::make_shared<MenuModel>(title);
    const QString defaultTitle = localized(QStringLiteral("Default"));
    MenuEntry shelf =
        MenuEntry::item(defaultTitle, [this](const MenuEntry&) { createDropShelfFromMenuBar(); });
    shelf.m_image = symbolImage(QStringLiteral("square.stack.3d.up"), defaultTitle);
    submenu->addEntry(shelf);
    const QString gridTitle = localized(QStringLiteral("Grid"));
    MenuEntry grid =
        MenuEntry::item(gridTitle, [this](const MenuEntry&) { createGridDropShelfFromMenuBar(); });
    grid.m_image = symbolImage(QStringLiteral("square.grid.2x2"), gridTitle);
    submenu->addEntry(grid);
    return MenuEntry::submenuItem(title, submenu);
}

// --- refresh when a menu opens ---------------------------------------------------------

void StatusMenu::handleMenuWillOpen(MenuModel& menu) {
    if (menu.identifier() == QLatin1String(kHideSettingsIdentifier)) {
        hideExplanations().hideSettingsMenuWillOpen(menu);
        return;
    }
    if (menu.identifier() == QLatin1String(kFullscreenReasonsIdentifier)) {
        hideExplanations().rebuildFullscreenReasonsMenu(menu);
        return;
    }
    hideExplanations().recoverFromStaleFullScreenState(QStringLiteral("menuWillOpen"));
    if (m_mainMenu && m_automaticHidingWarningItem)
        hideExplanations().updateAutomaticHidingWarningItem(*m_mainMenu, m_automaticHidingWarningItem);
    updateDebugStatusItems();
    updateDownloadDebugLogMenuItem();
    if (m_fullScreenAppsSubmenuItem && m_fullScreenAppsSubmenuItem->m_submenu) {
        MenuModel& reasons = *m_fullScreenAppsSubmenuItem->m_submenu;
        reasons.setIdentifier(QString::fromLatin1(kFullscreenReasonsIdentifier));
        reasons.setWillOpen([this](MenuModel& opening) { handleMenuWillOpen(opening); });
        hideExplanations().rebuildFullscreenReasonsMenu(reasons);
    }
}

QString StatusMenu::autoHideValue(const AutoHideState& state) {
    const SettingValues& values = settingValues();
    const bool hideMode = values.enableKestrupHideModePref.get() || values.enableReverseHideModePref.get();
    const bool hides = state.m_dockAutoHiding || !state.m_fullScreenAppNames.isEmpty() || hideMode;
    if (!hides)
        return localized(QStringLiteral("Off"));
    const QStringList reasons = AppDelegate::hideReasons(state);
    QString value = localized(QStringLiteral("On"));
    if (!reasons.isEmpty())
        value += QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + QLatin1Char(')');
    return value;
}

void StatusMenu::updateDebugStatusItems() {
    if (!m_kestrupDebugStatusItem)
        return;
    DebugStatus status;
    status.m_screenName =
        screenDisplayName(m_services.m_shelfScreen ? m_services.m_shelfScreen() : std::optional<Screen>());
    const SettingValues& values = settingValues();
    // The Dock is asked only in the automatic mode.
    std::optional<DockPosition> position;
    if (values.kestrupShelfEdgeModePref.get() == QLatin1String("Automatic"))
        position = m_services.m_dockPosition ? m_services.m_dockPosition() : DockPosition::unknown;
    status.m_position =
        shelfEdgeNameForPosition(values.kestrupShelfEdgeModePref.get(), values.kestrupShelfEdgePref.get(),
                                 position.value_or(DockPosition::unknown));
    status.m_autoHide = autoHideValue(
        m_services.m_revealEngine ? m_services.m_revealEngine->hideStateSummary() : AutoHideState());
    status.m_displayCount = int(Screens::shared().screens().size());
    applyDebugStatus(status);
}

void StatusMenu::setLineTitle(const std::shared_ptr<MenuEntry>& item, const QString& title) {
    if (item && m_mainMenu)
        m_mainMenu->updateEntry(item, [&title](MenuEntry& entry) { entry.m_title = title; });
}

void StatusMenu::applyDebugStatus(const DebugStatus& status) {
    setLineTitle(m_kestrupDebugStatusItem, localized(QStringLiteral("Current Status")));
    setLineTitle(m_kestrupDebugStatusScreenItem,
                 localized(QStringLiteral("Screen:")) + QLatin1Char(' ') + status.m_screenName);
    setLineTitle(m_kestrupDebugStatusPositionItem,
                 localized(QStringLiteral("Position")) + QStringLiteral(": ") + status.m_position);
    setLineTitle(m_kestrupDebugStatusAutoHideItem,
                 localized(QStringLiteral("Auto-hide")) + QStringLiteral(": ") + status.m_autoHide);
    setLineTitle(m_kestrupDebugStatusDisplaysItem, localized(QStringLiteral("Displays")) +
                                                       QStringLiteral(": ") +
                                                       QString::number(status.m_displayCount));
}

void StatusMenu::updateDownloadDebugLogMenuItem() {
    if (!m_downloadDebugLogMenuItem || !m_mainMenu)
        return;
    const bool debugMode =
        Defaults::standard().boolObject(QString(settingkeys::debugModeKey)).value_or(debugModeEnabled.load());
    m_mainMenu->updateEntry(m_downloadDebugLogMenuItem, [debugMode](MenuEntry& entry) {
        entry.m_title = localized(QStringLiteral("Download Debug Log"));
        entry.m_enabled = debugMode;
    });
}

// --- actions ----------------------------------------------------------------------------

void StatusMenu::createDropShelfFromMenuBar() {
    if (m_services.m_dropShelfManager)
        m_services.m_dropShelfManager->createShelf(
            settingValues().temporaryDropShelvesDefaultLocationPref.get(), QStringLiteral("default"));
}

void StatusMenu::createGridDropShelfFromMenuBar() {
    if (m_services.m_dropShelfManager)
        m_services.m_dropShelfManager->createDestinationGridShelf(
            m_services.m_pointerLocation ? m_services.m_pointerLocation() : QPointF());
}

void StatusMenu::openShelfManagerFromMenuBar() {
    if (m_services.m_dropShelfManager)
        m_services.m_dropShelfManager->refreshShelfManagerShelf();
}

int StatusMenu::settingsTabIndex(const QVariant& argument) {
    // Only a whole number is a tab index; the item that sends itself is not.
    if (argument.typeId() != QMetaType::Int && argument.typeId() != QMetaType::LongLong &&
        argument.typeId() != QMetaType::UInt && argument.typeId() != QMetaType::ULongLong)
        return kGeneralTab;
    bool ok = false;
    const qlonglong index = argument.toLongLong(&ok);
    if (!ok || index < 0 || index > kLastTab)
        return kGeneralTab;
    return int(index);
}

void StatusMenu::openPreferences() {
    if (m_services.m_settingsWindow)
        m_services.m_settingsWindow->showPreferencesWindow(kGeneralTab);
}

void StatusMenu::openPreferencesWindowWithTabIndex(const QVariant& argument) {
    if (m_services.m_settingsWindow)
        m_services.m_settingsWindow->showPreferencesWindow(settingsTabIndex(argument));
}

void StatusMenu::openPreferencesWindowAboutTab() {
    if (m_services.m_settingsWindow)
        m_services.m_settingsWindow->showPreferencesWindow(kAboutTab);
}

void StatusMenu::restartKestrupApp() {
    if (m_services.m_restartApp)
        m_services.m_restartApp(QStringLiteral("none"));
}

void StatusMenu::resetAppPermissions() {
    // Linux keeps no per-program privacy permissions to reset, so the user is
    // told so rather than seeing nothing happen.
    const QString text = localized(QStringLiteral("Resetting system permissions is not available on Linux."));
    logMessage(text);
    Alert alert;
    alert.m_style = AlertStyle::informational;
    alert.m_messageText = localized(QStringLiteral("Reset System Permissions"));
    alert.m_informativeText = text;
    Prompter::shared().runModal(alert);
}

void StatusMenu::exportSettingsToCSVFromMenuBar() {
    if (m_services.m_exportSettingsCSV)
        m_services.m_exportSettingsCSV();
}

void StatusMenu::downloadDebugLogFromMenuBar() {
    if (m_services.m_exportDebugLog)
        m_services.m_exportDebugLog();
    updateDownloadDebugLogMenuItem();
}

void StatusMenu::checkForUpdates() {
    if (m_services.m_updater)
        m_services.m_updater->checkForUpdates();
}

void StatusMenu::showChangelog() {
    if (m_services.m_showWhatsNewWindow)
        m_services.m_showWhatsNewWindow(QStringLiteral("AppDelegate"));
}

bool StatusMenu::openSupportLink(const QString& address) {
    const std::optional<QUrl> url = webURL(address);
    if (!url)
        return false;
    if (m_services.m_openURL)
        m_services.m_openURL(*url);
    return true;
}

void StatusMenu::showUsageTips() {
    openSupportLink(m_services.m_addresses.usageTips());
}

void StatusMenu::showFaqs() {
    openSupportLink(m_services.m_addresses.usageTips());
}

void StatusMenu::joinDiscordServer() {
    if (!openSupportLink(m_services.m_addresses.m_communityInvite))
        logMessage(QStringLiteral("Error: Invalid website URL"));
}

void StatusMenu::featureRequest() {
    if (!openSupportLink(m_services.m_addresses.m_featureRequest))
        logMessage(QStringLiteral("Error: Invalid website URL"));
}

void StatusMenu::buyMeACoffee() {
    openSupportLink(m_services.m_addresses.m_donation);
}

void StatusMenu::contactDeveloper() {
    composeContactDeveloperMail();
}

std::optional<QUrl> StatusMenu::contactDeveloperMailURL(const QString& address,
                                                        const std::optional<QString>& version,
                                                        const QString& systemName) {
    const QString subject = QStringLiteral("Query regarding Kestrup - v") +
                            version.value_or(QStringLiteral("Version not available")) +
                            QStringLiteral(" on ") + systemName;
    // The characters of a URL query, less "&", "=", "+" and "#", which would
    // end or change the subject for the mail program.
    const QByteArray encoded = QUrl::toPercentEncoding(subject, QByteArrayLiteral("!$'()*,;:@/?"));
    const QString text =
        QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + QString::fromLatin1(encoded);
    const QUrl url(text, QUrl::StrictMode);
    // Without an address there is no one to write to.
    if (address.trimmed().isEmpty() || !url.isValid() || url.path().isEmpty())
        return std::nullopt;
    return url;
}

void StatusMenu::composeContactDeveloperMail() {
    const std::optional<QUrl> url = contactDeveloperMailURL(
        m_services.m_addresses.m_supportEmail, m_services.m_bundleVersion, m_services.m_systemName);
    if (url && m_services.m_openURL)
        m_services.m_openURL(*url);
}

void StatusMenu::quitApp() {
    if (m_services.m_terminate)
        m_services.m_terminate();
}

void StatusMenu::toggleAdvancedLogging() {
    if (!m_advancedLoggingItem || !m_services.m_toggleAdvancedLogging)
        return;
    const bool on = m_services.m_toggleAdvancedLogging(m_advancedLoggingItem->m_state == MenuEntryState::On);
    m_mainMenu->updateEntry(m_advancedLoggingItem, [on](MenuEntry& entry) {
        entry.m_state = on ? MenuEntryState::On : MenuEntryState::Off;
    });
}

void StatusMenu::toggleCrashReports() {
    if (!m_crashReportsItem || !m_services.m_toggleCrashReports)
        return;
    const bool on = m_services.m_toggleCrashReports(m_crashReportsItem->m_state == MenuEntryState::On);
    m_mainMenu->updateEntry(m_crashReportsItem, [on](MenuEntry& entry) {
        entry.m_state = on ? MenuEntryState::On : MenuEntryState::Off;
    });
}

} // namespace kestrup
