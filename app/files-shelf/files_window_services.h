#pragma once

// What the Files shelf controller asks of the parts of the program around it
// (the settings store, the Dock, the areas and menus, the reveal engine, ...).
// Each call is a virtual whose default does nothing or answers "absent", so
// the controller runs, and tests record its calls, before those parts exist;
// their owners override them as they land.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kestrup {

class FilesWindowController;

class FilesWindowServices {
public:
    virtual ~FilesWindowServices() = default;

    // --- settings and stored items ---
    // Reloads every setting from the user defaults through the settings store.
    virtual void loadFromUserDefaults() {}
    // The launch count: launches so far plus this one, at most 100.
    virtual int launchCount() const { return 2; }
    // Whether the Dock hides itself automatically.
    virtual bool isDockAutoHiding() const { return false; }
    // Whether the program's own application delegate runs the process.
    virtual bool hasProgramDelegate() const { return false; }

    // --- steps of the window set-up that other parts of the shelf own ---
    virtual void installLocalKeyMonitor(FilesWindowController&) {}
    virtual void startMonitoringGlobalDragEvents(FilesWindowController&) {}
    virtual void connectContentModeControllers(FilesWindowController&) {}
    virtual void loadFileHistory(FilesWindowController&) {}
    virtual void disableMenuBarPopupsForCustomisationApps(FilesWindowController&) {}
    virtual void removeLocalMouseMonitors(FilesWindowController&) {}
    virtual void applyContentCornerRadius(FilesWindowController&, double radius) { Q_UNUSED(radius); }
    virtual void applyTheme(FilesWindowController&) {}
    virtual void decorateDockThemeView(FilesWindowController&, bool refresh) { Q_UNUSED(refresh); }
    virtual void applyAppearanceChange(FilesWindowController&) {}
    virtual void removeNonExistentFiles(FilesWindowController&, const QString& caller) { Q_UNUSED(caller); }
    virtual void updateThemeViewCornerRadius(FilesWindowController&) {}
    virtual void updateNoFilesLabelColor(FilesWindowController&) {}
    // The content-mode cycle button; none when the content modes are absent.
    virtual QWidget* makeFilesShelfContentModeCycleButton(FilesWindowController&) { return nullptr; }
    virtual void updateAddButtonAppearance(FilesWindowController&, double pointSize) { Q_UNUSED(pointSize); }
    virtual void reloadKestrup(FilesWindowController&) {}
    virtual void updateDockGeometryMonitoring() {}
    virtual void resetInactivityTimer(FilesWindowController&) {}
    virtual void monitorDirectoryForFiles(FilesWindowController&) {}
    virtual void monitorAutoTriggerSourcesForDropZones(FilesWindowController&) {}
    virtual void startClipboardMonitoring(FilesWindowController&) {}
    virtual void checkForNewFiles(FilesWindowController&) {}
    virtual void enableOrDisableNotesButton(FilesWindowController&) {}
    virtual void showWideDockWarningOnce(FilesWindowController&) {}
    virtual void showFirstLaunchWelcome(FilesWindowController&) {}
    virtual void startAutoDeleteTimer(FilesWindowController&) {}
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
};

} // namespace kestrup
