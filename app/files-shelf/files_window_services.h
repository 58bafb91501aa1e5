#pragma once

// What the Files shelf controller asks of the parts of the program around it
// (the settings store, the Dock, the areas and menus, the reveal engine, ...).
// Each call is a virtual whose default does nothing or answers "absent", so
// the controller runs, and tests record its calls, before those parts exist;
// their owners override them as they land.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QEvent;
class QWidget;

namespace kestrup {

class FilesShelfHideModeDelegate;
class FilesWindowController;
class NotificationCenter;

namespace input {
class LocalEventMonitors;
}

class FilesWindowServices {
public:
    virtual ~FilesWindowServices() = default;

    // --- where the controller registers ---
    // The notification centre of the settings and appearance announcements.
    virtual NotificationCenter& notificationCenter();
    // The registry of the shelf's local event monitors.
    virtual input::LocalEventMonitors& localEventMonitors();
    // Calls `handler` on the main thread whenever the screens change; the
    // answer removes it through `removeScreenParametersObserver`.
    virtual quint64 observeScreenParameters(std::function<void()> handler);
    virtual void removeScreenParametersObserver(quint64 token);
    // A new, unshown window for the shelf.
    virtual QWidget* makeShelfWindow();

    // --- facts of the process ---
    // Reloads every setting from the user defaults through the settings store.
    virtual void loadFromUserDefaults() {}
    // The launch count: launches so far plus this one, at most 100.
    virtual int launchCount() const { return 2; }
    // Whether the Dock hides itself automatically.
    virtual bool isDockAutoHiding() const { return false; }
    // Whether the program's own application delegate runs the process.
    virtual bool hasProgramDelegate() const { return false; }
    // The shelf edge in effect ("Left", "Right" or "Bottom") from the edge
    // settings and the Dock edge last known.
    virtual QString effectiveShelfEdge() const;

    // --- steps of the window set-up that other parts of the shelf own ---
    virtual void installLocalKeyMonitor(FilesWindowController&) {}
    virtual void startMonitoringGlobalDragEvents(FilesWindowController&) {}
    virtual void connectContentModeControllers(FilesWindowController&) {}
    virtual void loadFileHistory(FilesWindowController&) {}
    virtual void disableMenuBarPopupsForCustomisationApps(FilesWindowController&) {}
    virtual void applyContentCornerRadius(FilesWindowController&, double radius) { Q_UNUSED(radius); }
    virtual void applyTheme(FilesWindowController&) {}
    virtual void applyThemeWithoutChecks(FilesWindowController&) {}
    virtual void decorateDockThemeView(FilesWindowController&, bool refresh) { Q_UNUSED(refresh); }
    virtual void applyAppearanceChange(FilesWindowController&) {}
    virtual void removeNonExistentFiles(FilesWindowController&, const QString& caller) { Q_UNUSED(caller); }
    virtual void updateThemeViewCornerRadius(FilesWindowController&) {}
    virtual void updateNoFilesLabelColor(FilesWindowController&) {}
    // The header buttons' actions.
    virtual void showPanel(FilesWindowController&) {}
    virtual void toggleFilesShelfSearch(FilesWindowController&) {}
    virtual void refreshKestrup(FilesWindowController&) {}
    virtual void openPreferencesWithTabIndex(FilesWindowController&, int tab) { Q_UNUSED(tab); }
    virtual void handleFilesShelfClearButton(FilesWindowController&) {}
    virtual void applyExpandedWindow(FilesWindowController&) {}
    // The content-mode cycle button; none while the content modes are absent.
    virtual QWidget* makeFilesShelfContentModeCycleButton(FilesWindowController&) { return nullptr; }
    virtual void updateAddButtonAppearance(FilesWindowController&, double pointSize) { Q_UNUSED(pointSize); }
    virtual void reloadKestrup(FilesWindowController&) {}
    virtual void updateDockGeometryMonitoring() {}
    virtual void resetInactivityTimer(FilesWindowController&) {}
    virtual void monitorDirectoryForFiles(FilesWindowController&) {}
    virtual void monitorAutoTriggerSourcesForDropZones(FilesWindowController&) {}
    virtual void startClipboardMonitoring(FilesWindowController&) {}
    virtual void checkForNewFiles(FilesWindowController&) {}
    virtual void checkAppDrawerChange(FilesWindowController&) {}
    // Both run the controller's own operation of that name.
    virtual void startMonitoringDockSize(FilesWindowController& controller);
    virtual void checkKestrupHideMode(FilesWindowController& controller);
    // The reveal engine's side of the hide-mode re-evaluation; none while the
    // program's application delegate does not run the process.
    virtual FilesShelfHideModeDelegate* hideModeDelegate() { return nullptr; }
    virtual void startAutoDeleteTimer(FilesWindowController&) {}
    virtual void enableOrDisableNotesButton(FilesWindowController&) {}
    virtual void applyShelfAppearanceOnly(FilesWindowController&) {}
    virtual void handleDockLiquidGlassForceShelfRefresh(FilesWindowController&) {}
    virtual void contextMenuWillOpen(FilesWindowController&) {}
    virtual void contextMenuDidClose(FilesWindowController&) {}
    virtual void contextMenuDidSendAction(FilesWindowController&) {}
    virtual void showWideDockWarningOnce(FilesWindowController&) {}
    virtual void showFirstLaunchWelcome(FilesWindowController&) {}
    virtual void addTrackingAreaToTheWindow(FilesWindowController&) {}
    virtual void updateShelfChromeVisibility(FilesWindowController&) {}
    // The first step of the first-launch introduction, with its three delays.
    virtual void startIntroduction(FilesWindowController&, double first, double second, double third) {
        Q_UNUSED(first);
        Q_UNUSED(second);
        Q_UNUSED(third);
    }
    // The introduction's closing step.
    virtual void finishIntroduction(FilesWindowController&) {}
    // The launch-time tip of the eleventh launch.
    virtual void showHints(FilesWindowController&, const QString& hint) { Q_UNUSED(hint); }

    // --- reactions to the observers set-up installs ---
    virtual void screenParametersChanged(FilesWindowController&) {}
    virtual void dockThemeViewAppearanceChanged(FilesWindowController&) {}
    virtual void dockThemeViewFrameChanged(FilesWindowController&) {}

    // --- local mouse monitors: each handler sees the event and passes it on ---
    virtual void handleLocalLeftMouseDown(FilesWindowController&, QEvent*) {}
    virtual void handleLocalLeftMouseUp(FilesWindowController&, QEvent*) {}
    virtual void handleLocalRightMouse(FilesWindowController&, QEvent*) {}
    // The event to pass on; none passes the original on.
    virtual QEvent* handleFilesShelfPagingScrollWheel(FilesWindowController&, QEvent* event) { return event; }

    // --- steps with nothing to do on this system ---
    // Asks the outside image optimiser to drop the requests it still has.
    virtual void cancelOutstandingOptimisationRequests() {}
    // The slide-show monitor of the presentation program.
    virtual void startPowerPointMonitor(FilesWindowController&) {}
    // Warms the sharing services up by making a picker and dropping it.
    virtual void makeDummySharingServicePicker() {}
};

} // namespace kestrup
