#pragma once

// What the application delegate asks of the parts of the program around it:
// the two shelf window controllers, the reveal engine, the drop shelves, the
// settings window, What's New, the settings profiles, the status item and its
// menu, the crash bookkeeping, the global shortcuts, the updater, the system
// events and the clock. Each is an interface whose default does nothing (or
// answers "absent"), so the delegate starts, and tests drive it, before those
// parts exist; their owners install the real ones when they land.

#include "app/dock/dock_monitor_sources.h"
#include "platform/screens/screens.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

class RevealShelfHost;
struct RevealShowRequest;

namespace input {
class RawInputSource;
}
namespace menus {
class MenuModel;
}

// The two shelves beside the Dock.
enum class ShelfKind { files, screenshotsAndDownloads };

// The state of one shelf window, as the delegate reads it.
struct ShelfWindowFacts {
    bool m_exists = false;
    bool m_visible = false;
    std::optional<Screen> m_screen;
    QRectF m_frame;
};

// What both shelf window controllers offer the delegate.
class ShelfWindowController {
public:
    virtual ~ShelfWindowController() = default;

    // --- themes and timers ---
    virtual void applyTheme() {}
    virtual void resetInactivityTimer() {}
    // Re-applies the stored theme under `name` ("Dark" or "Default").
    virtual void reapplySavedTheme(const QString& name) { Q_UNUSED(name); }
    virtual void reapplySavedThemeQuietly(const QString& name) { Q_UNUSED(name); }
    virtual void applyThemeWithoutChecks() {}
    // Whether the shelf follows a stored theme preference.
    virtual bool currentThemePreference() const { return false; }

    // --- placement next to the Dock ---
    virtual void handleDockPositionChange() {}
    virtual void repairWakeInteraction(const QString& reason) { Q_UNUSED(reason); }
    virtual void positionWindowNextToDock(const std::optional<Screen>& screen, const QString& caller) {
        Q_UNUSED(screen);
        Q_UNUSED(caller);
    }
    // Empties the per-screen caches: the Dock size and shelf edge per screen,
    // and the name of the last screen with the Dock.
    virtual void resetPerScreenCaches() {}
    virtual void forceDockLiquidGlassRefresh() {}
    // Expands the shelf, or collapses it when it is expanded.
    virtual void applyExpandedWindow() {}
    // Whether the user is resizing the shelf with the mouse now.
    virtual bool isShelfMouseResizing() const { return false; }

    // --- the window ---
    virtual ShelfWindowFacts window() const { return {}; }
    // Prepares the window for every desktop without showing it: it joins the
    // active desktop, stays beside full-screen windows and is realised once.
    virtual void prepareWindowOffScreen() {}
    // Shows the window, makes it key and brings it to the front.
    virtual void showWindow() {}
    virtual void orderFront() {}
    virtual void hideWindow() {}
    // The window takes `frame` without redisplay (the resting frame of a
    // shelf that is being hidden).
    virtual void setWindowFrame(const QRectF& frame) { Q_UNUSED(frame); }
    // Drops a pending auto-hide frame layout and the permission to take
    // off-screen auto-hide frames.
    virtual void dropPendingAutoHideLayout() {}
    // The rectangle the shelf is placed at now, if known.
    virtual std::optional<QRectF> shelfPositionRect() const { return std::nullopt; }
};

class FilesShelfController : public ShelfWindowController {
public:
    // The controller as the reveal engine sees it; none for a controller
    // without a window of the program's.
    virtual RevealShelfHost* revealHost() { return nullptr; }
    // `ignoreEverything`, `onlyOnce`, `relayout`, the override Dock size (none
    // for no override), `sizeUnknown`, and `notInteractive`, which is off for
    // interactive Dock resizes.
    virtual void adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool relayout,
                                         std::optional<double> overrideWidth,
                                         std::optional<double> overrideHeight, bool sizeUnknown,
                                         bool notInteractive) {
        Q_UNUSED(ignoreEverything);
        Q_UNUSED(onlyOnce);
        Q_UNUSED(relayout);
        Q_UNUSED(overrideWidth);
        Q_UNUSED(overrideHeight);
        Q_UNUSED(sizeUnknown);
        Q_UNUSED(notInteractive);
    }
    virtual void resetKestrupSizeWithOverrideEverthing(bool first, bool second, bool third,
                                                       bool overrideEverything) {
        Q_UNUSED(first);
        Q_UNUSED(second);
        Q_UNUSED(third);
        Q_UNUSED(overrideEverything);
    }
    // The screen the shelf would pick for itself.
    virtual std::optional<Screen> targetScreenForShelf() const { return std::nullopt; }

    // --- requests from outside: URLs, services and actions ---
    // Adds one file as a drop would; `caller` tags the add ("dragOperation",
    // "clipboard"), `area` names the target area (none: the shelf chooses).
    // Answers the added item, none when nothing was added.
    virtual std::optional<QUrl> addFileToShelf(const QUrl& file, const QString& caller,
                                               std::optional<int> area) {
        Q_UNUSED(file);
        Q_UNUSED(caller);
        Q_UNUSED(area);
        return std::nullopt;
    }
    // Stores `text` as a text clipping.
    virtual void addTextItem(const QString& text) { Q_UNUSED(text); }
    // Removes every item after the shelf's own confirmation (unless the user
    // chose not to be asked); returns when the confirmation has closed.
    virtual void clearAllFiles() {}
    // The shelf's items in their stored order, and the items removed last.
    virtual QList<QUrl> storedFiles() const { return {}; }
    virtual QList<QUrl> lastDeletedFiles() const { return {}; }
    virtual void setLastDeletedFiles(const QList<QUrl>& files) { Q_UNUSED(files); }
    // Regroups the stack that was ungrouped last; false when there is none.
    virtual bool undoLastStackUngroup() { return false; }
    // Takes back the last ungroup, else puts the items removed last back on
    // the shelf and forgets them.
    virtual void restoreRemovedFiles() {
        if (undoLastStackUngroup())
            return;
        for (const QUrl& file : lastDeletedFiles())
            addFileToShelf(file, QStringLiteral("dragOperation"), std::nullopt);
        setLastDeletedFiles({});
    }
    // The clipboard imports; each answers whether something was added.
    virtual bool addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> area,
                                      const QString& caller, const QString& callerName) {
        Q_UNUSED(files);
        Q_UNUSED(area);
        Q_UNUSED(caller);
        Q_UNUSED(callerName);
        return false;
    }
    virtual bool addClipboardWebLink(const QUrl& link, std::optional<int> area) {
        Q_UNUSED(link);
        Q_UNUSED(area);
        return false;
    }
    virtual bool addClipboardImage(const QImage& image, std::optional<int> area) {
        Q_UNUSED(image);
        Q_UNUSED(area);
        return false;
    }
    // A link, a path or URL in the text, or plain text kept as a clipping.
    virtual bool importClipboardText(const QString& text, std::optional<int> area) {
        Q_UNUSED(text);
        Q_UNUSED(area);
        return false;
    }
    // A short message beside the shelf.
    virtual void showTemporaryMessage(const QString& text, double seconds) {
        Q_UNUSED(text);
        Q_UNUSED(seconds);
    }
};

class ScreenshotsShelfController : public ShelfWindowController {
public:
    virtual void adjustWindowForDockSize(bool ignoreEverything, bool relayout,
                                         std::optional<double> overrideWidth,
                                         std::optional<double> overrideHeight, bool sizeUnknown,
                                         bool notInteractive) {
        Q_UNUSED(ignoreEverything);
        Q_UNUSED(relayout);
        Q_UNUSED(overrideWidth);
        Q_UNUSED(overrideHeight);
        Q_UNUSED(sizeUnknown);
        Q_UNUSED(notInteractive);
    }
    virtual void resetKestrupSize(bool first, bool second, bool third) {
        Q_UNUSED(first);
        Q_UNUSED(second);
        Q_UNUSED(third);
    }
    virtual void applyTemporaryTheme(const QString& name, bool flag) {
        Q_UNUSED(name);
        Q_UNUSED(flag);
    }
    virtual void restoreElementsFromPeekMode() {}
    virtual std::optional<Screen> getScreenWithDock() const { return std::nullopt; }

    // --- requests from outside: a short message beside the shelf ---
    virtual void showTemporaryMessage(const QString& text, double seconds) {
        Q_UNUSED(text);
        Q_UNUSED(seconds);
    }
};

// The window with the notes of a new version.
class WhatsNewWindowController {
public:
    virtual ~WhatsNewWindowController() = default;
    // Prepares the content for `sender`, then calls `ready`.
    virtual void prepareContent(const QString& sender, std::function<void()> ready) {
        Q_UNUSED(sender);
        Q_UNUSED(ready);
    }
    // Activates the program, makes the window key, brings it to the front and
    // centres it on the main screen's usable area.
    virtual void showAndPlace() {}
};

// Creates the controllers the program's windows come from; the default
// creates none.
class ControllerFactory {
public:
    virtual ~ControllerFactory() = default;
    virtual std::shared_ptr<FilesShelfController> makeFilesWindowController() { return nullptr; }
    virtual std::shared_ptr<ScreenshotsShelfController> makeScreenshotsAndDownloadsWindowController() {
        return nullptr;
    }
    virtual std::shared_ptr<WhatsNewWindowController> makeWhatsNewWindowController(const QString& version) {
        Q_UNUSED(version);
        return nullptr;
    }
};

// The reveal engine's hide state: set when the Dock auto-hides and the
// shelves follow it, and the applications with a full-screen window.
struct AutoHideState {
    bool m_dockAutoHiding = false;
    QStringList m_fullScreenAppNames;
    // The shelves hide at all: for the Dock, full screen, hide mode or
    // reverse-hide mode.
    bool m_hiding = false;
};

// An application that makes the shelves hide for full screen, and whether
// the window manager confirmed it full screen (else a window merely fills the
// screen).
struct FullscreenHideEvidence {
    QString m_appName;
    bool m_axConfirmed = false;
    bool operator==(const FullscreenHideEvidence& other) const = default;
};

// What the full-screen detection and the desktop changes ask of the
// delegate: the explanation of a pass (applications by name, each with
// whether full screen was confirmed; empty ends it), a notice under the
// status item (text, show delay, display time), closing the settings window,
// the Dock geometry monitor's switch and the settings' list of detected
// full-screen applications.
struct FullScreenDelegateHooks {
    std::function<void(const QMap<QString, bool>&, const std::optional<Screen>&)> m_updateExplanation;
    std::function<void(const QString&, double, double)> m_showStatusPopover;
    std::function<void()> m_closeSettingsWindow;
    std::function<void()> m_updateDockGeometryMonitoring;
    std::function<void()> m_refreshDetectedFullScreenApps;
};

// The engine that shows and hides the shelves with the Dock, the pointer and
// full-screen applications.
class RevealEngineOperations {
public:
    virtual ~RevealEngineOperations() = default;
    virtual void refreshDockAutoHideCache() {}
    virtual void checkIfAnyWindowOccupiesEntireScreen(const QString& caller) { Q_UNUSED(caller); }
    virtual bool shouldKeepShelvesHidden(bool log) {
        Q_UNUSED(log);
        return false;
    }
    virtual bool isReverseHideVisibleModeActive(bool log) {
        Q_UNUSED(log);
        return false;
    }
    // Whether hide mode governs the current pointer interaction.
    virtual bool hideModeDecisionForInteraction(bool forceRefresh) {
        Q_UNUSED(forceRefresh);
        return false;
    }
    // The shelf window controllers as the engine sees them (not owned; null
    // for a shelf without one).
    virtual void setShelfHosts(RevealShelfHost* files, RevealShelfHost* screenshots) {
        Q_UNUSED(files);
        Q_UNUSED(screenshots);
    }
    // What clears the status item's full-screen explanation.
    virtual void setFullScreenExplanationClearer(std::function<void()> clear) { Q_UNUSED(clear); }
    virtual void monitorMouseMovement(bool hideModeRequest) { Q_UNUSED(hideModeRequest); }
    virtual void disableHideModeMotionMonitoring() {}
    virtual void applyFilesShelfKeepVisibleOverride() {}
    // --- showing and hiding the shelves ---
    virtual void showKestrup(const RevealShowRequest& request) { Q_UNUSED(request); }
    virtual void hideKestrupWindows(bool force, std::optional<double> mouseSpeed) {
        Q_UNUSED(force);
        Q_UNUSED(mouseSpeed);
    }
    // A file drag started: the hidden shelves peek from their edge.
    virtual void peekShelvesOnDragStart() {}
    // The pointer state machine's pass for `screen`.
    virtual void checkMousePosition(const Screen& screen) { Q_UNUSED(screen); }
    // The pointer left the bottom area: hides the shelves when the rules say so.
    virtual void handleMouseExitedBottom(const QString& caller, std::optional<double> mouseSpeed) {
        Q_UNUSED(caller);
        Q_UNUSED(mouseSpeed);
    }
    virtual void hideScreenshotsShelfImmediately() {}
    virtual void handleSpaceDidChange() {}
    virtual void handleDockHiddenState() {}
    virtual void handleDockHiddenStateLite() {}
    virtual void discardReverseHideEdgeSensors(const QString& reason) { Q_UNUSED(reason); }
    // Writes one reveal trace line in debug mode, within the event's limits;
    // `details` is built only for a line that passes its interval.
    virtual void logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force,
                                     double minimumInterval, const std::function<QString()>& details) {
        Q_UNUSED(event);
        Q_UNUSED(signatureDedupe);
        Q_UNUSED(force);
        Q_UNUSED(minimumInterval);
        Q_UNUSED(details);
    }
    virtual void restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) {
        Q_UNUSED(screen);
        Q_UNUSED(immediate);
    }
    // Clears the latest full-screen pointer sample and removes the global and
    // local hot-area monitors.
    virtual void stopHideModePointerMonitors() {}
    // Removes an event monitor the engine installed.
    virtual void removeEventMonitor(quint64 token) { Q_UNUSED(token); }
    // Removes the global and local modifier-key monitors (termination).
    virtual void removeModifierKeyMonitors() {}
    // Shows or hides the program's icon in the task bar; true on success.
    virtual bool applyAppIconDockVisibility(bool show) {
        Q_UNUSED(show);
        return true;
    }
    virtual AutoHideState hideStateSummary() { return {}; }
    virtual void clearOrdinaryDockRevealMeasurement() {}

    // --- flags the delegate clears before the shelves are shown ---
    virtual bool isDockHidden() const { return false; }
    virtual bool fullScreenWindowFound() const { return false; }
    // Clears the Dock-hidden, full-screen-found and third reveal flags.
    virtual void clearRevealFlags() {}
    // Whether the shelves are hidden now, and setting it.
    virtual bool shelvesHidden() const { return false; }
    virtual void setShelvesHidden(bool hidden) { Q_UNUSED(hidden); }

    // --- the state of one shelf window ---
    virtual void setRestingFrame(ShelfKind kind, const QRectF& frame) {
        Q_UNUSED(kind);
        Q_UNUSED(frame);
    }
    // Clears the window's slide-down and slide-up flags and its transition
    // token.
    virtual void clearSlideState(ShelfKind kind) { Q_UNUSED(kind); }
    // Makes the next placement of each shelf re-read its screen.
    virtual void raiseDockScreenChangedFlag() {}

    // --- what the hide explanations read and ask for ---
    // The applications that make the shelves hide for full screen, in the
    // scan's order.
    virtual QList<FullscreenHideEvidence> fullScreenAppEvidence() { return {}; }
    virtual QStringList fullScreenAppNames() { return hideStateSummary().m_fullScreenAppNames; }
    // The screen the shelves are placed on.
    virtual std::optional<Screen> shelvesScreen() { return std::nullopt; }
    // Drops a full-screen hiding state that no longer holds; true when it did.
    virtual bool clearStaleFullScreenState(const QString& source) {
        Q_UNUSED(source);
        return false;
    }
    // When a stale state was dropped, shows or hides the shelves again.
    virtual void recoverFromStaleFullScreenState(const QString& source) { Q_UNUSED(source); }
    // "Turn Hiding Off" or "Turn Hiding On" with the shortcut.
    virtual QString hideToggleMenuTitle(bool refresh) {
        Q_UNUSED(refresh);
        return {};
    }

    // --- full-screen detection and desktop changes ---
    virtual void setFullScreenDelegateHooks(FullScreenDelegateHooks hooks) { Q_UNUSED(hooks); }
};

// The drop shelves.
class DropShelfManagerOperations {
public:
    virtual ~DropShelfManagerOperations() = default;
    virtual void start() {}
    virtual void toggleExpandCollapseAll() {}

    // --- shelves opened from the status menu ---
    // A new shelf at the corner the setting names ("topRight", ...), opened
    // with its animation, for `reason`.
    virtual void createShelf(const QString& corner, const QString& reason) {
        Q_UNUSED(corner);
        Q_UNUSED(reason);
    }
    // A destination grid shelf at the pointer, in the program's screen space.
    virtual void createDestinationGridShelf(const QPointF& pointer) { Q_UNUSED(pointer); }
    // Refreshes the open Shelf Manager shelf, or opens one.
    virtual void refreshShelfManagerShelf() {}
    // --- requests from outside: URLs, services and actions ---
    // Opens an empty shelf at the corner the settings name, reason "default".
    virtual void openDefaultDropShelf() {}
    // Opens one new shelf holding all of `files`.
    virtual void openShelfWithFiles(const QList<QUrl>& files) { Q_UNUSED(files); }
    // Empties every shelf; the shelves stay open.
    virtual void clearAllShelves() {}
};

// The settings window.
class SettingsWindowOperations {
public:
    virtual ~SettingsWindowOperations() = default;
    // Brings the stored system-application names up to date.
    virtual void syncSystemAppNames() {}
    // Opens the window on section `tab` (0 is the first).
    virtual void showPreferencesWindow(int tab) { Q_UNUSED(tab); }
    // Closes the window, as every desktop change does.
    virtual void closePreferencesWindow() {}
};

// The triggers of the settings profiles and their backups.
class SettingsProfileTriggers {
public:
    virtual ~SettingsProfileTriggers() = default;
    virtual void screenConnected(const QStringList& names) { Q_UNUSED(names); }
    virtual void screenDisconnected() {}
    virtual void refreshSettingsBackups() {}
};

// The status item: the program's icon in the system tray.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    // Whether the item has a button to draw in (no button, no menu).
    virtual bool hasButton() const = 0;
    virtual void setButtonImage(const QString& name) = 0;
    virtual void setToolTip(const QString& text) = 0;

    // --- the popover and the drag highlight ---
    // The button's frame in the program's screen space; none where the tray
    // does not tell (a StatusNotifierItem host).
    virtual std::optional<QRectF> buttonFrame() const { return std::nullopt; }
    // What assistive technology reads for the button's image.
    virtual void setButtonImageDescription(const QString& text) { Q_UNUSED(text); }
    // Whether the button's image is drawn in the panel's own text colour.
    virtual void setButtonImageTemplate(bool isTemplate) { Q_UNUSED(isTemplate); }
    // Shows `menu` when the item is clicked.
    virtual void attachMenu(const std::shared_ptr<menus::MenuModel>& menu) { Q_UNUSED(menu); }
};

// Where status items come from; the default has no tray.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    // A new item, none where the system has no tray.
    virtual std::shared_ptr<StatusItem> makeStatusItem() { return nullptr; }
    virtual void removeStatusItem(StatusItem& item) { Q_UNUSED(item); }
};

// The status menu and the requests from outside.
class StatusMenuOperations {
public:
    virtual ~StatusMenuOperations() = default;
    // Creates the empty main menu of an item with a button.
    virtual void createMainMenu(StatusItem& item) { Q_UNUSED(item); }
    // Builds the status menu and attaches it to `item`.
    virtual void buildAndAttach(StatusItem& item) { Q_UNUSED(item); }
    // Clears the full-screen explanation's signature, work item and popover.
    virtual void clearFullscreenExplanation() {}
    // The quick-action announcement and the services provider.
    virtual void registerExternalRequestHandlers() {}
};

// The crash and restart bookkeeping.
class CrashReportingSteps {
public:
    virtual ~CrashReportingSteps() = default;
    virtual void installCrashHandlers() {}
    virtual void reportPreviousUncaughtException() {}
    virtual void evaluateLastRestartReason() {}
    virtual void startOrStopCrashReporting() {}
    // The menu item's state after the toggle.
    virtual bool toggleCrashReports(bool itemWasOn) { return !itemWasOn; }
    virtual void attachSettingsSnapshot() {}
    // Starts a new instance and ends this one; no return when it restarts.
    virtual void restartApp(const QString& reason) { Q_UNUSED(reason); }
};

// The registry of system-wide keyboard shortcuts.
class GlobalShortcuts {
public:
    virtual ~GlobalShortcuts() = default;
    // `handler` runs on the main thread when the shortcut's keys are released.
    virtual void onKeyUp(const QString& name, std::function<void()> handler) {
        Q_UNUSED(name);
        Q_UNUSED(handler);
    }
};

// The update framework.
class UpdaterOperations {
public:
    virtual ~UpdaterOperations() = default;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) { Q_UNUSED(enabled); }
    virtual bool automaticallyChecksForUpdates() const { return false; }
    virtual void checkForUpdatesInBackground() {}
    // A check the user asked for.
    virtual void checkForUpdates() {}
};

// What happens in the session around the program. Each registration answers
// a token that `removeObserver` takes.
class WorkspaceEvents {
public:
    virtual ~WorkspaceEvents() = default;
    using Token = quint64;
    virtual Token observeSpaceChanges(std::function<void()> handler) {
        Q_UNUSED(handler);
        return 0;
    }
    // The identity of the application that launched or terminated.
    virtual Token observeApplicationLaunches(std::function<void(const QString& identity)> handler) {
        Q_UNUSED(handler);
        return 0;
    }
    virtual Token observeApplicationTerminations(std::function<void(const QString& identity)> handler) {
        Q_UNUSED(handler);
        return 0;
    }
    // Wake, screens waking and the session becoming active; sleep, screens
    // sleeping and the session resigning: each with its notification's name.
    virtual Token observeWakes(std::function<void(const QString& name)> handler) {
        Q_UNUSED(handler);
        return 0;
    }
    virtual Token observeSuspensions(std::function<void(const QString& name)> handler) {
        Q_UNUSED(handler);
        return 0;
    }
    virtual Token observeScreenParameters(std::function<void()> handler) {
        Q_UNUSED(handler);
        return 0;
    }
    virtual void removeObserver(Token token) { Q_UNUSED(token); }
};

struct AppDelegateServices {
    std::shared_ptr<ControllerFactory> m_controllers;
    std::shared_ptr<RevealEngineOperations> m_revealEngine;
    // Whether a shelf drag is under way.
    std::function<bool()> m_isShelfDragActive;
    std::shared_ptr<DropShelfManagerOperations> m_dropShelfManager;
    std::shared_ptr<SettingsWindowOperations> m_settingsWindow;
    std::shared_ptr<SettingsProfileTriggers> m_settingsProfiles;
    std::shared_ptr<StatusBar> m_statusBar;
    std::shared_ptr<StatusMenuOperations> m_statusMenu;
    std::shared_ptr<CrashReportingSteps> m_crashReporting;
    std::shared_ptr<GlobalShortcuts> m_globalShortcuts;
    // None: no updater exists, and its steps only log.
    std::shared_ptr<UpdaterOperations> m_updater;
    std::shared_ptr<WorkspaceEvents> m_systemEvents;
    // The file-manager extension's restart and stop.
    std::function<void()> m_restartFinderSyncExtension;
    std::function<void()> m_stopFinderSyncExtension;
    // Where the Dock geometry monitor reads the Dock; none: the system's,
    // made when the monitor is first needed.
    std::shared_ptr<DockMonitorSources> m_dockMonitorSources;
    input::RawInputSource* m_rawInput = nullptr; // none: the shared one
    // Whether a modal window (an alert, a dialog) is up.
    std::function<bool()> m_hasModalWindow;
    // The program's name and version ("AppName" and "AppVersion" when
    // unknown).
    QString m_applicationName;
    QString m_applicationVersion;

    // Every seam doing nothing, the extension control of app/lifecycle, the
    // program's name and version.
    static AppDelegateServices defaults();
};

} // namespace kestrup
