#include "app/lifecycle/app_delegate.h"

#include "app/dock/dock_geometry_change_monitor.h"
#include "app/dock/system_dock_monitor_sources.h"
#include "app/foundation/log.h"
#include "app/lifecycle/extension_control.h"
#include "app/lifecycle/external_actions.h"
#include "app/lifecycle/global_shortcut_names.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/dock/dock.h"
#include "platform/input/raw_input_source.h"
#include "platform/notifications/notification_center.h"
#include "platform/permissions/permission_probe.h"

#include <algorithm>

namespace kestrup {

namespace {

int g_appLaunchTotalCount = 0;

constexpr int kMaximumLaunchCount = 100;
constexpr double kAdvancedLoggingReminderFirstCheckDelay = 2.0;
const QString kLaunchCountKey = QStringLiteral("appLaunchTotalCountPref8");

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The settings store outlives the delegate only in tests: the actions do
// nothing once the delegate is gone.
class DelegateSettingsActions : public AppDelegateActions {
public:
    explicit DelegateSettingsActions(AppDelegate* delegate) : m_delegate(delegate) {}
    void updateDockGeometryMonitoring() override {
        if (m_delegate)
            m_delegate->updateDockGeometryMonitoring();
    }
    void applyAppIconDockVisibility() override {
        if (m_delegate)
            m_delegate->applyAppIconDockVisibilityFromPreferences();
    }
    void setAutomaticUpdateChecks(bool enabled) override {
        if (m_delegate)
            m_delegate->setAutomaticUpdateChecks(enabled);
    }
    void removeStatusItemIfHidden() override {
        if (m_delegate)
            m_delegate->removeStatusItemIfHidden();
    }

private:
    QPointer<AppDelegate> m_delegate;
};

// The next launch count from what is stored: a stored value counts as its
// number (0 when it is none), an absent one as the process's count.
int nextLaunchCount(const Defaults& defaults) {
    const QVariant stored = defaults.object(kLaunchCountKey);
    if (!stored.isValid())
        return std::min(g_appLaunchTotalCount + 1, kMaximumLaunchCount);
    bool isNumber = false;
    const qint64 number =
        defaults.stringForKey(kLaunchCountKey).value_or(QString()).trimmed().toLongLong(&isNumber);
    const qint64 previous = isNumber ? std::max<qint64>(number, 0) : 0;
    return int(std::min<qint64>(previous + 1, kMaximumLaunchCount));
}

} // namespace

class AppDelegate::RecoveryHost : public AccessibilityRecoveryHost {
public:
    explicit RecoveryHost(AppDelegate& delegate) : m_delegate(delegate) {}
    void resetAllShelfSizes(const QString& source) override { m_delegate.resetAllShelfSizes(source); }
    bool hasModalWindow() const override { return m_delegate.hasModalWindow(); }

private:
    AppDelegate& m_delegate;
};

int appLaunchTotalCount() {
    return g_appLaunchTotalCount;
}

void setAppLaunchTotalCount(int count) {
    g_appLaunchTotalCount = count;
}

QString applicationName() {
    return settingValues().appName.get();
}

QString applicationVersion() {
    return settingValues().appVersion.get();
}

namespace {

QPointer<AppDelegate>& programDelegateSlot() {
    static QPointer<AppDelegate> delegate;
    return delegate;
}

} // namespace

AppDelegate* AppDelegate::programDelegate() {
    return programDelegateSlot().data();
}

void AppDelegate::setProgramDelegate(AppDelegate* delegate) {
    programDelegateSlot() = delegate;
}

AppDelegate::AppDelegate(AppDelegateServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_recoveryHost(std::make_unique<RecoveryHost>(*this)),
      m_accessibilityRecovery(std::make_unique<AccessibilityPermissionRecovery>(*m_recoveryHost)) {
    // The engine clears the full-screen explanation when the shelves leave
    // the full-screen window's screen.
    const QPointer<AppDelegate> weakSelf(this);
    m_services.m_revealEngine->setFullScreenExplanationClearer([weakSelf] {
        if (weakSelf)
            weakSelf->clearFullscreenExplanation();
    });
    installFullScreenHooks();
}

bool AppDelegate::shouldKeepShelvesHidden(bool refreshDockState) {
    return m_services.m_revealEngine->shouldKeepShelvesHidden(refreshDockState);
}

bool AppDelegate::isReverseHideVisibleModeActive(bool refreshDockState) {
    return m_services.m_revealEngine->isReverseHideVisibleModeActive(refreshDockState);
}

bool AppDelegate::hideModeDecisionForInteraction(bool forceRefresh) {
    return m_services.m_revealEngine->hideModeDecisionForInteraction(forceRefresh);
}

std::optional<Screen> AppDelegate::shelvesScreen() {
    return m_services.m_revealEngine->shelvesScreen();
}

AppDelegate::~AppDelegate() {
    for (quint64 token : std::as_const(m_preferencesChangedObservers))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void AppDelegate::applicationDidFinishLaunching() {
    Defaults& defaults = Defaults::standard();
    SettingValues& values = settingValues();

    // Menu item images are drawn by the menu renderer on this platform.
    applyAppIconDockVisibilityFromPreferences();
    runDockGeometryMigration();

    if (const std::optional<bool> debugMode = defaults.boolObject(QString(settingkeys::debugModeKey))) {
        debugModeEnabled.store(*debugMode);
        values.debugModeKey.set(*debugMode);
    }
    values.sendCrashReportToDeveloperPref.set(
        defaults.boolObject(QString(settingkeys::sendCrashReportToDeveloperPref)).value_or(false));

    checkScreenParametersCrashBreadcrumb();
    reportPreviousUncaughtException();
    evaluateLastRestartReason();
    startOrStopCrashReporting();
    installCrashHandlers();

    m_updaterController = m_services.m_updater.get();
    setAutomaticUpdateChecks(
        defaults.boolObject(QString(settingkeys::updateAutomticallyPref)).value_or(true));
    runMenuBarIconReset();

    if (const std::optional<bool> hidden = defaults.boolObject(QString(settingkeys::hideMenuBarIconPref)))
        values.hideMenuBarIconPref.set(*hidden);
    if (const std::optional<bool> disabled =
            defaults.boolObject(QString(settingkeys::disableMenuBarPopupsPref)))
        values.disableMenuBarPopupsPref.set(*disabled);
    logMessage(QStringLiteral("The app was launched with hideMenuBarIcon: ") +
               boolText(values.hideMenuBarIconPref.get()) + QStringLiteral(" and disableMenuBarPopups: ") +
               boolText(values.disableMenuBarPopupsPref.get()) + QStringLiteral("..."));

    if (!values.hideMenuBarIconPref.get())
        m_statusItem = m_services.m_statusBar->makeStatusItem();
    if (m_statusItem && m_statusItem->hasButton()) {
        m_statusItem->setButtonImage(QStringLiteral("menuBarIcon"));
        m_services.m_statusMenu->createMainMenu(*m_statusItem);
    }

    values.appName.set(m_services.m_applicationName.isEmpty() ? QStringLiteral("AppName")
                                                              : m_services.m_applicationName);
    values.appVersion.set(m_services.m_applicationVersion.isEmpty() ? QStringLiteral("AppVersion")
                                                                    : m_services.m_applicationVersion);

    const QPointer<AppDelegate> weakSelf(this);
    m_services.m_globalShortcuts->onKeyUp(globalshortcuts::appKsShowHideKestrup, [weakSelf] {
        if (weakSelf)
            weakSelf->handleShowHideShortcut();
    });
    m_services.m_globalShortcuts->onKeyUp(globalshortcuts::appKsExpandCollapseKestrup, [weakSelf] {
        if (weakSelf)
            weakSelf->handleExpandCollapseShortcut();
    });

    m_preferencesWindowController = m_services.m_settingsWindow.get();
    m_services.m_settingsWindow->syncSystemAppNames();

    g_appLaunchTotalCount = nextLaunchCount(defaults);
    defaults.set(kLaunchCountKey, QString::number(g_appLaunchTotalCount));
    logMessage(QStringLiteral("App launched, launch count: ") + QString::number(g_appLaunchTotalCount));

    logMessage(QStringLiteral("Launching the app..."));
    openMainWindows(QStringLiteral("applicationDidFinishLaunching"));

    if (m_statusItem && m_statusItem->hasButton())
        m_services.m_statusMenu->buildAndAttach(*m_statusItem);

    addRequiredObservers();

    m_settingsProfileKnownScreenNames = knownScreenNames();
    m_settingsProfileKnownScreenCount = int(Screens::shared().screens().size());

    registerExternalRequestHandlers();
    m_services.m_dropShelfManager->start();
    if (m_services.m_restartFinderSyncExtension)
        m_services.m_restartFinderSyncExtension();
    removeStatusItemIfHidden();

    if (values.updateAutomticallyPref.get() && m_updaterController)
        m_updaterController->checkForUpdatesInBackground();

    logMessage(QStringLiteral("Observer status check - dockObserver: ") +
               (m_dockObserver ? QStringLiteral("Optional(ScreenParametersObserver #%1)").arg(*m_dockObserver)
                               : QStringLiteral("nil")));

    attachSettingsSnapshot();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    const QString preferencesChanged = QString::fromLatin1(preferencesChangedNotification);
    m_preferencesChangedObservers.append(
        center.addObserver(preferencesChanged, [weakSelf](const Notification&) {
            if (weakSelf)
                weakSelf->startOrStopCrashReporting();
        }));
    m_preferencesChangedObservers.append(
        center.addObserver(preferencesChanged, [weakSelf](const Notification&) {
            if (weakSelf)
                weakSelf->applyAppIconDockVisibilityFromPreferences();
        }));

    dispatch::runAfter(kAdvancedLoggingReminderFirstCheckDelay, [weakSelf] {
        if (weakSelf)
            weakSelf->checkAdvancedLoggingReminder(0);
    });
    const std::shared_ptr<SettingsProfileTriggers> profiles = m_services.m_settingsProfiles;
    dispatch::runSoon([profiles] { profiles->refreshSettingsBackups(); });
}

void AppDelegate::runCommandInBackground(const QString& path, const QStringList& arguments) {
    dispatch::concurrent([path, arguments] { runCommand(path, arguments); });
}

// --- crash and restart bookkeeping ---------------------------------------------------

void AppDelegate::installCrashHandlers() {
    m_services.m_crashReporting->installCrashHandlers();
}

void AppDelegate::reportPreviousUncaughtException() {
    m_services.m_crashReporting->reportPreviousUncaughtException();
}

void AppDelegate::evaluateLastRestartReason() {
    m_services.m_crashReporting->evaluateLastRestartReason();
}

void AppDelegate::startOrStopCrashReporting() {
    m_services.m_crashReporting->startOrStopCrashReporting();
}

bool AppDelegate::toggleCrashReports(bool itemWasOn) {
    return m_services.m_crashReporting->toggleCrashReports(itemWasOn);
}

void AppDelegate::attachSettingsSnapshot() {
    m_services.m_crashReporting->attachSettingsSnapshot();
}

// --- the store's and the gate's view --------------------------------------------------

std::shared_ptr<AppDelegateActions> AppDelegate::settingsActions() {
    return std::make_shared<DelegateSettingsActions>(this);
}

bool AppDelegate::hasModalWindow() const {
    return m_services.m_hasModalWindow && m_services.m_hasModalWindow();
}

} // namespace kestrup
