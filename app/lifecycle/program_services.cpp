#include "app/lifecycle/program_services.h"

#include "app/dock/accessibility_permission_recovery.h"
#include "app/lifecycle/crash_restart_bookkeeping.h"
#include "app/lifecycle/files_shelf_controller_adapter.h"
#include "app/lifecycle/reveal_engine_operations.h"
#include "app/settings/preferences_window_controller.h"
#include "platform/crashclient/crash_client.h"
#include "platform/hotkeys/global_shortcut_registry.h"
#include "platform/systemevents/system_events.h"
#include "platform/updater/updater.h"

#include <QHash>
#include <QMetaObject>

namespace kestrup {

namespace {

// The session's events, each registration a set of signal connections.
class PlatformWorkspaceEvents final : public WorkspaceEvents {
public:
    explicit PlatformWorkspaceEvents(SystemEvents& events) : m_events(events) {}

    Token observeSpaceChanges(std::function<void()> handler) override {
        return add({QObject::connect(&m_events, &SystemEvents::activeSpaceChanged, &m_events, handler)});
    }
    Token observeApplicationLaunches(std::function<void(const QString& identity)> handler) override {
        return add({QObject::connect(
            &m_events, &SystemEvents::applicationLaunched, &m_events,
            [handler](const ApplicationIdentity& application) { handler(application.m_bundleIdentifier); })});
    }
    Token observeApplicationTerminations(std::function<void(const QString& identity)> handler) override {
        return add({QObject::connect(
            &m_events, &SystemEvents::applicationTerminated, &m_events,
            [handler](const ApplicationIdentity& application) { handler(application.m_bundleIdentifier); })});
    }
    Token observeWakes(std::function<void(const QString& name)> handler) override {
        return add({named(&SystemEvents::didWake, kWorkspaceDidWakeNotification, handler),
                    named(&SystemEvents::screensDidWake, kWorkspaceScreensDidWakeNotification, handler),
                    named(&SystemEvents::sessionDidBecomeActive, kWorkspaceSessionDidBecomeActiveNotification,
                          handler)});
    }
    Token observeSuspensions(std::function<void(const QString& name)> handler) override {
        return add({named(&SystemEvents::willSleep, kWorkspaceWillSleepNotification, handler),
                    named(&SystemEvents::screensDidSleep, kWorkspaceScreensDidSleepNotification, handler),
                    named(&SystemEvents::sessionDidResignActive, kWorkspaceSessionDidResignActiveNotification,
                          handler)});
    }
    Token observeScreenParameters(std::function<void()> handler) override {
        return add({QObject::connect(&m_events, &SystemEvents::screenParametersChanged, &m_events, handler)});
    }
    void removeObserver(Token token) override {
        for (const QMetaObject::Connection& connection : m_connections.take(token))
            QObject::disconnect(connection);
    }

private:
    QMetaObject::Connection named(void (SystemEvents::*signal)(), const char* name,
                                  const std::function<void(const QString&)>& handler) {
        const QString notification = QString::fromLatin1(name);
        return QObject::connect(&m_events, signal, &m_events,
                                [handler, notification] { handler(notification); });
    }
    Token add(QList<QMetaObject::Connection> connections) {
        const Token token = ++m_lastToken;
        m_connections.insert(token, std::move(connections));
        return token;
    }

    SystemEvents& m_events;
    QHash<Token, QList<QMetaObject::Connection>> m_connections;
    Token m_lastToken = 0;
};

class RegistryGlobalShortcuts final : public GlobalShortcuts {
public:
    void onKeyUp(const QString& name, std::function<void()> handler) override {
        GlobalShortcutRegistry::shared().setHandler(name, std::move(handler));
    }
};

class BookkeepingCrashSteps final : public CrashReportingSteps {
public:
    void installCrashHandlers() override { m_bookkeeping.installCrashHandlers(); }
    void reportPreviousUncaughtException() override { m_bookkeeping.reportPreviousUncaughtException(); }
    void evaluateLastRestartReason() override { m_bookkeeping.evaluateLastRestartReason(); }
    void startOrStopCrashReporting() override { m_bookkeeping.startOrStopCrashReporting(); }
    bool toggleCrashReports(bool itemWasOn) override {
        // The relaunch that follows ends this process.
        m_bookkeeping.toggleCrashReports(!itemWasOn);
        return !itemWasOn;
    }
    void attachSettingsSnapshot() override {
        crashclient::configureScope(
            [this](crashclient::Scope& scope) { m_bookkeeping.attachSettingsSnapshot(scope); });
    }
    void restartApp(const QString& reason) override {
        PreferencesWindowController::shared().restartApp(reason);
    }

private:
    CrashRestartBookkeeping m_bookkeeping;
};

class PlatformUpdater final : public UpdaterOperations {
public:
    void setAutomaticallyChecksForUpdates(bool enabled) override {
        updater::Updater::shared().setAutomaticallyChecksForUpdates(enabled);
    }
    bool automaticallyChecksForUpdates() const override {
        return updater::Updater::shared().automaticallyChecksForUpdates();
    }
    void checkForUpdatesInBackground() override { updater::Updater::shared().checkForUpdatesInBackground(); }
    void checkForUpdates() override { updater::Updater::shared().checkForUpdates(); }
};

// The settings window's controller; it has no window yet, so opening one
// only says so.
class ControllerSettingsWindow final : public SettingsWindowOperations {
public:
    void showPreferencesWindow(int tab) override {
        PreferencesWindowController::shared().showPreferencesWindow(tab);
    }
};

// The shelves' window controllers; the other shelf comes later.
class ProgramControllerFactory final : public ControllerFactory {
public:
    explicit ProgramControllerFactory(std::shared_ptr<RevealEngineOperations> revealEngine)
        : m_revealEngine(std::move(revealEngine)) {}
    std::shared_ptr<FilesShelfController> makeFilesWindowController() override {
        return makeProgramFilesWindowController(m_revealEngine);
    }

private:
    std::shared_ptr<RevealEngineOperations> m_revealEngine;
};

} // namespace

void installProgramServices(AppDelegateServices& services) {
    services.m_revealEngine = std::make_shared<EngineRevealOperations>();
    services.m_controllers = std::make_shared<ProgramControllerFactory>(services.m_revealEngine);
    services.m_systemEvents = std::make_shared<PlatformWorkspaceEvents>(SystemEvents::shared());
    services.m_globalShortcuts = std::make_shared<RegistryGlobalShortcuts>();
    services.m_crashReporting = std::make_shared<BookkeepingCrashSteps>();
    services.m_updater = std::make_shared<PlatformUpdater>();
    services.m_settingsWindow = std::make_shared<ControllerSettingsWindow>();
}

} // namespace kestrup
