#pragma once

// The application delegate: the one object that starts and stops the
// program. It runs the launch sequence, opens the shelf windows, owns the
// status item, the observers of the session, the Dock geometry monitor, the
// permission gate and the deferred work of the program, and shuts them down
// in order at quit. Everything it does not own itself it reaches through
// AppDelegateServices.
//
// The class spans several topic files:
//   app_delegate.cpp                        construction, launch sequence, command runner
//   app_delegate_migrations.cpp             launch-time setting migrations and setting operations
//   app_delegate_logging_reminder.cpp       advanced logging toggle and long-running reminder
//   app_delegate_main_windows.cpp           shelf windows at launch and What's New
//   app_delegate_shortcuts.cpp              global shortcut handlers and hide reasons
//   app_delegate_shutdown.cpp               shutdown
//   app_delegate_observers.cpp              workspace and system observers
//   app_delegate_dock_geometry.cpp          Dock geometry routing
//   app_delegate_wake.cpp                   wake and session recovery
//   app_delegate_screen_parameters.cpp      screen-parameter changes
//   app_delegate_breadcrumb.cpp             screen-parameter breadcrumb and diagnostics
//   app_delegate_dock_handoff.cpp           Dock screen hand-off and glass refresh
//   app_delegate_popover.cpp                status item popover and drop highlight
//   app_delegate_hide_explanation.cpp       why the shelves hide: menus and full-screen explanation
//   app_delegate_hide_toggle.cpp            the hide toggle's action
//   app_delegate_requests.cpp               requests from outside: URLs, payloads, actions
//
// Main thread only.

#include "app/dock/accessibility_permission_recovery.h"
#include "app/dock/dock_geometry.h"
#include "app/lifecycle/app_delegate_services.h"
#include "app/settings/settings_services.h"
#include "platform/dispatch/dispatch.h"
#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

class DockGeometryChangeMonitor;
class Popover;
namespace menus {
class MenuModel;
struct MenuEntry;
} // namespace menus
class ExternalActions;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(AppDelegateServices services, QObject* parent = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    const AppDelegateServices& services() const { return m_services; }

    // The running program's own delegate (none in tests that make their own
    // and do not install it).
    static AppDelegate* programDelegate();
    static void setProgramDelegate(AppDelegate* delegate);

    // --- the reveal engine's answers (forwarded to the engine) -------------------
    bool shouldKeepShelvesHidden(bool refreshDockState);
    bool isReverseHideVisibleModeActive(bool refreshDockState);
    bool hideModeDecisionForInteraction(bool forceRefresh);
    // The screen the shelves stand on; none without screens.
    std::optional<Screen> shelvesScreen();

    // --- start-up (app_delegate.cpp) ---------------------------------------------
    // The launch sequence, in its fixed order.
    void applicationDidFinishLaunching();
    // Hands the command to the extension's command runner on a background
    // queue; the caller does not wait.
    void runCommandInBackground(const QString& path, const QStringList& arguments);

    // --- crash and restart bookkeeping (forwarded to the crash steps) ------------
    void installCrashHandlers();
    void reportPreviousUncaughtException();
    void evaluateLastRestartReason();
    void startOrStopCrashReporting();
    // The menu item's state after the toggle.
    bool toggleCrashReports(bool itemWasOn);
    void attachSettingsSnapshot();

    // --- setting migrations and operations (app_delegate_migrations.cpp) ---------
    void applyAppIconDockVisibilityFromPreferences();
    void runDockGeometryMigration();
    void runMenuBarIconReset();
    void setAutomaticUpdateChecks(bool enabled);
    // The names of the connected screens; a screen without a name counts as
    // "Screen <n> - No name" by its position.
    QSet<QString> knownScreenNames() const;
    bool shelvesUseDockGlassVariant() const;

    // --- advanced logging (app_delegate_logging_reminder.cpp) --------------------
    // The menu item's state after the toggle (the program then restarts).
    bool toggleAdvancedLogging(bool itemWasOn);
    void checkAdvancedLoggingReminder(int attempt);
    void presentAdvancedLoggingReminder();

    // --- shelf windows and What's New (app_delegate_main_windows.cpp) ------------
    // Queues the opening of the shelf windows; `caller` only names it in traces.
    void openMainWindows(const QString& caller);
    // The opening itself, on the main queue.
    void createMainWindows(const QString& caller);
    // A quarter of a second after the windows were created: shows them or
    // keeps them hidden.
    void revealMainWindowsAfterCreation();
    void showAllShelfWindows();
    bool isFilesVisibleOverrideActive() const;
    void hideScreenshotsShelfKeepingFiles();
    void applyFilesShelfKeepVisibleOverride();
    void showWhatsNewIfNeeded();
    void showWhatsNewWindow(const QString& sender);

    // --- global shortcuts and hide reasons (app_delegate_shortcuts.cpp) ----------
    void handleShowHideShortcut();
    void handleExpandCollapseShortcut();
    static QStringList hideReasons(const AutoHideState& state);

    // --- shutdown (app_delegate_shutdown.cpp) -------------------------------------
    void applicationWillTerminate();

    // --- workspace and system observers (app_delegate_observers.cpp) -------------
    void addRequiredObservers();
    void handleSpaceDidChange();
    // An application with `identity` launched or terminated.
    void handleWorkspaceChange(const QString& identity);
    void handleWorkspaceWillSuspendPermissions(const QString& notificationName);
    void resetAllShelfSizes(const QString& source);
    void removeStatusItemIfHidden();

    // --- Dock geometry routing (app_delegate_dock_geometry.cpp) ------------------
    void updateDockGeometryMonitoring();
    bool hadRecentInteractiveDockResize(double seconds);
    void scheduleIgnoredMagnificationSettleChecks();
    void cancelIgnoredMagnificationSettleChecks();
    void runIgnoredMagnificationSettleCheck(int index);
    void handleDockGeometryChange(const DockGeometryChange& change);
    // Created on first use.
    DockGeometryChangeMonitor& dockGeometryChangeMonitor();

    // --- wake and session recovery (app_delegate_wake.cpp) -----------------------
    void handleWorkspaceDidWake(const QString& notificationName);
    void scheduleShelfWakeInteractionRecovery(const QString& reason);
    void recoverMonitoringAfterWake(const QString& reason);

    // --- screen-parameter changes (app_delegate_screen_parameters.cpp) -----------
    void handleScreenParametersNotification();
    void scheduleScreenParametersChange(int retry);
    void handleScreenParametersChange(int retry);
    int evaluateSettingsProfileScreenTriggers();

    // --- screen-parameter breadcrumb (app_delegate_breadcrumb.cpp) ---------------
    QString screenParametersDiagnosticLine(const QString& event, std::optional<int> retry) const;
    void recordScreenParametersBreadcrumb(const QString& event, std::optional<int> retry);
    void clearScreenParametersBreadcrumb(const QString& event);
    void checkScreenParametersCrashBreadcrumb();

    // --- Dock screen hand-off and glass refresh (app_delegate_dock_handoff.cpp) --
    void scheduleDockScreenHandoffChecks(const QString& reason);
    void settleDockScreenHandoff(const QString& reason);
    std::optional<Screen> resolveDockScreen(const QString& reason);
    bool scheduleLiquidGlassScreenRefresh(const QString& source);
    void refreshLiquidGlassForScreenChange(const QString& source);

    // --- status item popover and drop highlight (app_delegate_popover.cpp) -------
    // Shows `m_popover` at the status item, or closes it when it is shown.
    void togglePopover();
    // Shows `popover` at the status item and places it on the next turn; the
    // caller has stored it in `m_popover` and closed any other.
    void presentMenuBarPopover(const std::shared_ptr<Popover>& popover);
    // Places the popover's window under the status item's button.
    void anchorMenuBarPopover(const std::shared_ptr<Popover>& popover);
    // Swaps the button's image for the drag symbol, and back.
    void setStatusItemDropHighlight(bool on);
    // Shows a message popover at the status item for `displayTime` seconds,
    // unless the icon or popups are off, either object is gone or `check`
    // answers false; `shown` runs once it is on screen.
    static void showStatusPopover(QPointer<AppDelegate> delegate, std::weak_ptr<Popover> popover,
                                  std::function<bool()> check, std::function<void()> shown,
                                  double displayTime);
    // The status item's button frame; where the tray does not tell, a 24 x 24
    // square at the top-right corner of the primary screen's usable area.
    // None without a status item, a button or any screen.
    std::optional<QRectF> statusItemButtonFrame() const;
    static QRectF unknownStatusItemButtonFrame(const QRectF& usableArea);
    // Where a popover of `size` goes under `buttonFrame`, kept 6 points inside
    // `visibleFrame` sideways, and above the button when there is no room
    // below.
    static QPointF anchoredPopoverOrigin(const QRectF& buttonFrame, const QRectF& visibleFrame,
                                         const QSizeF& size);

    // --- why the shelves hide (app_delegate_hide_explanation.cpp) ---------------
    // Explains a full-screen situation on `screen`: the applications by name,
    // each with whether full screen was confirmed. Sets the tool tip, and
    // shows the popover 0.8 s later for a situation not explained before.
    void showFullscreenExplanation(const QMap<QString, bool>& evidence, const std::optional<Screen>& screen);
    void clearFullscreenExplanation();
    static void presentFullscreenExplanationPopover(QPointer<AppDelegate> delegate, const QString& signature,
                                                    const QString& message);
    static bool shouldShowFullscreenExplanation(QPointer<AppDelegate> delegate, const QString& signature);
    static void recordFullscreenExplanationShown(QPointer<AppDelegate> delegate, const QString& signature);
    // The menu actions: the sender's represented object names the application.
    void excludeFullscreenAppFromHiding(const QVariant& representedObject);
    void ignoreDockAutoHidingFromMenu();
    // Whether the Dock hides the shelves, by the cached Dock state.
    bool dockHidesShelves() const;
    // "Why Kestrup Hides" with its submenu of reasons; hidden while nothing
    // hides the shelves.
    menus::MenuEntry makeHideExplanationMenuItem();
    // Fills `menu` with the reasons the shelves hide now and the entries that
    // switch each off.
    void rebuildFullscreenReasonsMenu(menus::MenuModel& menu);
    // Brings the status menu's warning line up to date.
    void updateAutomaticHidingWarningItem();
    // Refreshes a hide-settings or reasons menu as it opens; false for any
    // other menu.
    bool handleHideMenuWillOpen(menus::MenuModel& menu);
    // Drops a full-screen hiding state that no longer holds and shows or
    // hides the shelves again (the reveal engine's).
    void recoverFromStaleFullScreenState(const QString& source);
    // --- the hide toggle (app_delegate_hide_toggle.cpp) ----------------------------
    // The toggle's action: switches hiding on when the shelves do not hide;
    // otherwise off, asking first when the Dock or full-screen applications
    // hide them, and drops those reasons as well.
    void handleKestrupHideMenuAction();

    // --- full-screen notices and desktop changes (app_delegate_fullscreen.cpp) ----
    // Shows `text` under the status item after `showDelay` seconds for
    // `displayTime` seconds, unless the icon or popups are off or
    // `condition` answers false by then; `onShown` runs once it is on screen.
    void showStatusPopover(const QString& text, std::function<bool()> condition,
                           std::function<void()> onShown, double showDelay, double displayTime);
    // Hands the engine what its full-screen detection asks of the delegate.
    void installFullScreenHooks();

    // --- requests from outside (app_delegate_requests.cpp) ------------------------
    // URLs and file URIs as raw text, as the single instance received them.
    void handleOpenedURLs(const QStringList& urls);
    // Observes the quick-action payload signal (once, however often this
    // runs), then registers the rest through the status menu's seam.
    void registerExternalRequestHandlers();
    // The router, the services and the actions, over this delegate's shelves.
    ExternalActions& externalActions();

    // --- what the settings store and the permission gate ask of the delegate -----
    // The settings store's view of the delegate; it forwards to the
    // delegate's operations while the delegate lives.
    std::shared_ptr<AppDelegateActions> settingsActions();
    bool hasModalWindow() const;
    AccessibilityPermissionRecovery& accessibilityRecovery() { return *m_accessibilityRecovery; }

    // --- breadcrumb keys -----------------------------------------------------------
    static constexpr const char* screenParametersCrashBreadcrumbKey = "screenParametersCrashBreadcrumbPref";
    static constexpr const char* screenParametersCrashBreadcrumbTimestampKey =
        "screenParametersCrashBreadcrumbTimestampPref";

    // --- windows and controllers ---------------------------------------------------
    std::shared_ptr<StatusItem> m_statusItem;
    SettingsWindowOperations* m_preferencesWindowController = nullptr; // set once brought into being
    std::shared_ptr<FilesShelfController> m_filesWindowController;
    std::shared_ptr<ScreenshotsShelfController> m_screenshotsAndDownloadsWindowController;
    std::shared_ptr<WhatsNewWindowController> m_whatsNewWindowController;

    // --- updates -------------------------------------------------------------------------
    UpdaterOperations* m_updaterController = nullptr; // set when the updater was started

    // --- debounce and settle work items ------------------------------------------
    dispatch::WorkItem m_debounceWorkItem;
    dispatch::WorkItem m_screenParametersDebounceWorkItem;
    dispatch::WorkItem m_shelfWakeInteractionRecoveryWorkItem;
    QList<dispatch::WorkItem> m_dockLiquidGlassScreenRefreshWorkItems;

    // --- screens -------------------------------------------------------------------------
    std::optional<KestrupPhysicalScreenConfiguration> m_lastPhysicalScreenConfiguration;
    bool m_pendingPhysicalScreenConfigurationChange = false;
    QSet<QString> m_settingsProfileKnownScreenNames;
    int m_settingsProfileKnownScreenCount = 0;

    // --- Dock geometry -----------------------------------------------------------------
    dispatch::WorkItem m_deferredDockGeometryRelayoutWorkItem;
    QList<dispatch::WorkItem> m_ignoredDockMagnificationSettleWorkItems;
    QList<dispatch::WorkItem> m_dockScreenHandoffSettleWorkItems;
    double m_lastDockGeometryLiveRouteLogAt = 0;
    double m_lastDockGeometryLiveTimingLogAt = 0;
    std::shared_ptr<DockMonitorSources> m_dockMonitorSources; // made with the monitor
    std::unique_ptr<DockGeometryChangeMonitor> m_dockGeometryChangeMonitor;

    // --- observers and monitors ----------------------------------------------------
    std::optional<quint64> m_mouseMonitor;
    std::optional<WorkspaceEvents::Token> m_dockObserver; // the screen-parameter observer
    std::optional<quint64> m_globalKeyMonitor;
    std::optional<quint64> m_localKeyMonitor;
    std::optional<WorkspaceEvents::Token> m_spaceChangeObserver;

    // --- cached Dock state ---------------------------------------------------------------
    bool m_cachedSystemDockAutoHideEnabled = false;
    QStringList m_cachedDockReplacementAppNames;

    // --- launch state ----------------------------------------------------------------------
    bool m_isOpeningMainWindows = false;

    // --- the status item's popover ---------------------------------------------
    // The popover attached to the status item, kept after it closes.
    std::shared_ptr<Popover> m_popover;
    // Counts the timed presentations, so the timer of an earlier one leaves a
    // popover that was presented again alone.
    quint64 m_transientPopoverPresentations = 0;

    // --- full-screen explanation ---------------------------------------------------
    QString m_fullscreenExplanationSignature;
    dispatch::WorkItem m_fullscreenExplanationWorkItem;
    std::weak_ptr<Popover> m_fullscreenExplanationPopover;
    // The status menu's warning line, and the menu that holds it.
    std::shared_ptr<menus::MenuEntry> m_automaticHidingWarningItem;
    QPointer<menus::MenuModel> m_automaticHidingWarningMenu;
    std::optional<quint32> m_fullScreenDetectionScreenID;

private Q_SLOTS:
    // The quick-action payload signal's argument.
    void handleQuickActionPayloadNotification(const QVariantMap& userInfo);

private:
    class RecoveryHost;

    // --- Dock geometry routing (app_delegate_dock_geometry.cpp) ------------------
    // Whether the user is resizing either shelf with the mouse now.
    bool isAnyShelfMouseResizing() const;

    // --- why the shelves hide (app_delegate_hide_explanation.cpp) ---------------
    // Whether the explained full-screen situation still holds on the shelves'
    // screen.
    bool isFullScreenStateRelevant(const QString& signature);
    // Whether the Dock or a full-screen window hides the shelves now, asked
    // of the reveal engine after a refresh.
    bool shelvesHideForAReason();

    AppDelegateServices m_services;
    std::unique_ptr<RecoveryHost> m_recoveryHost;
    // The two "PreferencesChanged" observers of the launch.
    QList<quint64> m_preferencesChangedObservers;
    // The permission gate: its policy, the pending alert, the re-check and the
    // alerts on screen.
    std::unique_ptr<AccessibilityPermissionRecovery> m_accessibilityRecovery;
    // Made on first use.
    std::unique_ptr<ExternalActions> m_externalActions;
};

// The program's process-wide launch count ("appLaunchTotalCountPref8"); 0
// until the launch is counted.
int appLaunchTotalCount();
void setAppLaunchTotalCount(int count);

// The program's name and version as the launch read them ("AppName" and
// "AppVersion" until then).
QString applicationName();
QString applicationVersion();

} // namespace kestrup
