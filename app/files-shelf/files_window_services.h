#pragma once

// What the Files shelf controller asks of the parts of the program around it
// (the settings store, the Dock, the areas and menus, the reveal engine, ...).
// Each call is a virtual whose default does nothing or answers "absent", so
// the controller runs, and tests record its calls, before those parts exist;
// their owners override them as they land.

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <qnamespace.h>

#include <functional>
#include <optional>

class QEvent;
class QWidget;

namespace kestrup {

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
    // The controller's own sweep of items whose files are gone.
    virtual void removeNonExistentFiles(FilesWindowController& controller, const QString& caller);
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
    virtual void startMonitoringDockSize(FilesWindowController&) {}
    virtual void checkKestrupHideMode(FilesWindowController&) {}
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

    // --- the item store, adding and removal ---
    // The modifier keys held now (platform input); the add operation maps
    // them as a drop: Shift is the Command (move), Ctrl the Option (copy).
    virtual Qt::KeyboardModifiers currentKeyboardModifiers() const;
    virtual void saveFileHistory(FilesWindowController&) {}
    virtual void closeActivePreviews(FilesWindowController&) {}
    virtual void suppressIconPreviewsAfterClick(FilesWindowController&) {}
    virtual void clearSelectedIcons(FilesWindowController&) {}
    virtual void removeThumbnail(const QUrl& url) { Q_UNUSED(url); }
    // Repairs or dissolves the shelf's stack files after a sweep; whether the
    // shelf changed.
    virtual bool repairStackFilesAfterSweep(FilesWindowController&) { return false; }
    // The outside image optimiser: whether it answers (asked off the main
    // thread, waited for at most 0.3 s), and the hand-over of a file.
    virtual bool isImageOptimiserAvailable() { return false; }
    virtual void optimiseFiles(FilesWindowController&, const QList<QUrl>& urls) { Q_UNUSED(urls); }
    // Writes a PNG beside the WebP image and puts it on the shelf in its place.
    virtual void convertWebPToPNG(FilesWindowController&, const QUrl& url) { Q_UNUSED(url); }
    // Whether the item can be read now (a file under "/CloudStorage/" is
    // fetched by reading its first byte). Called off the main thread.
    virtual bool readCloudItem(const QUrl& url);

    // --- steps with nothing to do on this system ---
    // Asks the outside image optimiser to drop the requests it still has.
    virtual void cancelOutstandingOptimisationRequests() {}
    // The slide-show monitor of the presentation program.
    virtual void startPowerPointMonitor(FilesWindowController&) {}
    // Warms the sharing services up by making a picker and dropping it.
    virtual void makeDummySharingServicePicker() {}
};

} // namespace kestrup
