#pragma once

// What the settings store asks of the rest of the program: the screens, the
// shelf windows, the Dock's settings, the full-screen applications, the drop
// shelves, the Clipboard History folder, the catalog rows that settings
// profiles capture, the optimiser, the Secret Service and the login
// registration. Each is an
// interface with a plain default, so the store runs (and tests run it) before
// the parts that own these things exist; their owners install the real ones.

#include "app/preferences/ai_workflow_settings.h"
#include "app/preferences/settings_profile.h"
#include "app/settings/settings_profile_capture.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

class LaunchAtLogin;

// One connected screen as the settings see it; frames in logical points,
// origin at the bottom-left corner of the primary screen, y growing upwards.
struct SettingsScreen {
    QString m_localizedName;
    QRectF m_frame;
    QRectF m_visibleFrame;
    std::optional<quint32> m_number;

    QSizeF size() const { return m_frame.size(); }
    bool operator==(const SettingsScreen& other) const = default;
};

// The screens, their names and the resolution of a stored screen name.
class SettingsScreens {
public:
    virtual ~SettingsScreens() = default;
    // The connected screens in the system's order.
    virtual QList<SettingsScreen> screens() const = 0;
    // The main screen, if any.
    virtual std::optional<SettingsScreen> mainScreen() const = 0;
    // The name under which a screen is shown and stored.
    virtual QString screenDisplayName(const std::optional<SettingsScreen>& screen) const = 0;
    // The screen a stored name stands for, or none.
    virtual std::optional<SettingsScreen> resolveStoredScreen(const std::optional<QString>& name) const = 0;

    // --- shelf sizes, position mode and screen selection ---
    // The number of the main display; none where screens carry no numbers.
    virtual std::optional<quint32> mainDisplayNumber() const { return std::nullopt; }
    // The trace forms of one screen ("nil" for none) and of all of them.
    virtual QString screenDebugDescription(const std::optional<SettingsScreen>& screen) const {
        return screen ? screenDisplayName(screen) : QStringLiteral("nil");
    }
    virtual QString screenInventoryDescription() const {
        const QList<SettingsScreen> all = screens();
        if (all.isEmpty())
            return QStringLiteral("<no-screens>");
        QStringList entries;
        for (qsizetype i = 0; i < all.size(); ++i)
            entries.append(QLatin1Char('[') + QString::number(i) + QStringLiteral("] ") +
                           screenDebugDescription(all.at(i)));
        return entries.join(QStringLiteral(" | "));
    }
};

// The two docked shelves' windows.
enum class ShelfWindowKind { files, screenshotsDownloads };

struct ShelfWindowState {
    bool m_visible = false;
    std::optional<SettingsScreen> m_screen; // none when the window is on no screen
    QRectF m_frame;
};

class ShelfWindows {
public:
    virtual ~ShelfWindows() = default;
    // The windows of the shelf's controllers in the application's window
    // order (controllers without a window left out).
    virtual QList<ShelfWindowState> windows(ShelfWindowKind kind) const = 0;
};

// --- shelf sizes, position mode and screen selection ---
// What the store asks of the shelves' window controllers. A call reaches
// every window of the application whose controller belongs to the shelf, in
// the application's window order.
class ShelfWindowControllers {
public:
    virtual ~ShelfWindowControllers() = default;
    // Each controller re-applies its shelf's size and position from the
    // settings and lays the shelf out again.
    virtual void applyLiveShelfSizingChange(ShelfWindowKind kind) = 0;
    // Every Files and Screenshots & Downloads shelf window, in window order,
    // moves next to the Dock on `screen`.
    virtual void positionWindowsNextToDock(const SettingsScreen& screen) = 0;
    // The screen that the first of the shelf's controllers choosing one
    // picks for its shelf; none when none does.
    virtual std::optional<SettingsScreen> targetScreenForShelf(ShelfWindowKind kind) const = 0;
};

// The Dock's own settings (its suite "com.apple.dock"): a value as stored,
// invalid when absent.
class DockSuiteReader {
public:
    virtual ~DockSuiteReader() = default;
    virtual QVariant dockValue(const QString& key) const = 0;
};

// The names of the applications that show a full-screen window now.
class FullScreenApplications {
public:
    virtual ~FullScreenApplications() = default;
    virtual QStringList fullScreenAppNames() const = 0;
};

// Makes `applications` (not owned; it must live until the process ends) the
// answer of the default services' full-screen applications, which answer
// none until then; null puts that back.
void installFullScreenApplications(const FullScreenApplications* applications);

// The summaries of the drop shelves that the settings window lists. Until the
// drop shelves exist they are opaque entries.
class DropShelfSummaries {
public:
    virtual ~DropShelfSummaries() = default;
    virtual QVariantList recentDropShelfSummaries() const = 0;
    virtual QVariantList savedDropShelfSummaries() const = 0;
    virtual QVariantList savedDestinationGridShelfSummaries() const = 0;
};

// Moves an older Clipboard History folder into the storage folder.
class ClipboardHistoryFolderMigration {
public:
    virtual ~ClipboardHistoryFolderMigration() = default;
    virtual void migrateClipboardHistoryFolder(const QUrl& filesFolder) = 0;
};

// The managed rows of the settings catalog, which the capture of a profile's
// values reads: each setting's key and the text of its value in use. Unset,
// the store reads its own catalog; a replacement answering none makes no
// capture, so no profile is rewritten.
class SettingsCatalogRows {
public:
    virtual ~SettingsCatalogRows() = default;
    virtual std::optional<QList<SettingsProfileCaptureRow>> settingsProfileManagedRows() const = 0;
};

// Whether the image optimiser is installed.
class OptimiserBackEnd {
public:
    virtual ~OptimiserBackEnd() = default;
    virtual bool isClopAppInstalled() const = 0;
};

// --- behaviour, Dock tuning and appearance setters ---

// Relaunches the program; the frame may refuse when it restarted too often
// in a short time. The caller has saved the user defaults first.
class AppRestarter {
public:
    virtual ~AppRestarter() = default;
    virtual void restartApp(const QString& reason) = 0;
};

// What the application delegate does at once when a setting changes.
class AppDelegateActions {
public:
    virtual ~AppDelegateActions() = default;
    // Follows the Dock's size and magnification while either enhanced
    // resizing setting is on, and stops otherwise.
    virtual void updateDockGeometryMonitoring() = 0;
    // Shows or hides the program's icon in the task bar as the setting says.
    virtual void applyAppIconDockVisibility() = 0;
    virtual void setAutomaticUpdateChecks(bool enabled) = 0;
    // Takes the status item away while the menu-bar icon is hidden.
    virtual void removeStatusItemIfHidden() = 0;
};

// --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---

// What the settings ask of the drop shelf manager (its shared instance).
class DropShelfManagerActions {
public:
    virtual ~DropShelfManagerActions() = default;
    // Re-reads the drop-shelf settings, restarting or stopping the
    // background monitors to match.
    virtual void reloadPreferences() = 0;
    // The open drop shelves take the changed look.
    virtual void refreshShelvesAfterPreferencesChange() = 0;
    // Asks modally and forgets the recent drop shelves; done when it returns.
    virtual void clearRecentDropShelves() = 0;
};

// The cache of file thumbnails the drop shelves show.
class ThumbnailCacheActions {
public:
    virtual ~ThumbnailCacheActions() = default;
    virtual void clearAll() = 0;
};

// --- Files shelf and Screenshots & Downloads shelf content settings ---

// The window that follows the diagnostics log file.
class DiagnosticsLogWindow {
public:
    virtual ~DiagnosticsLogWindow() = default;
    virtual void showWindow() = 0;
    // Reads the log again, showing that it loads when asked.
    virtual void reloadEntries(bool showLoading) = 0;
    virtual void restartRefreshTimer() = 0;
    // Makes the window the active one, in front of other programs' windows.
    virtual void bringToFront() = 0;
};

// Makes the diagnostics log window for a log file.
class DiagnosticsLogWindows {
public:
    virtual ~DiagnosticsLogWindows() = default;
    virtual std::shared_ptr<DiagnosticsLogWindow> makeWindow(const QString& logFilePath) = 0;
};

// The application frame's What's New window.
class WhatsNewWindow {
public:
    virtual ~WhatsNewWindow() = default;
    virtual void showWhatsNewWindow() = 0;
};

struct SettingsServices {
    std::shared_ptr<const SettingsScreens> m_screens;
    std::shared_ptr<const ShelfWindows> m_shelfWindows;
    std::shared_ptr<const DockSuiteReader> m_dockSuite;
    std::shared_ptr<const FullScreenApplications> m_fullScreenApplications;
    std::shared_ptr<const DropShelfSummaries> m_dropShelfSummaries;
    std::shared_ptr<ClipboardHistoryFolderMigration> m_clipboardHistoryMigration;
    std::shared_ptr<const SettingsCatalogRows> m_catalogRows;
    std::shared_ptr<const OptimiserBackEnd> m_optimiser;
    // Not owned: the registration lives for the process.
    LaunchAtLogin* m_launchAtLogin = nullptr;
    // Reads the AI service's key (from the Secret Service).
    std::function<AIWorkflowAPIKey()> m_loadAIWorkflowAPIKey;
    // Stores the key there (an empty key removes it); true once confirmed.
    std::function<bool(const QString&)> m_storeAIWorkflowAPIKey;

    // --- shelf sizes, position mode and screen selection ---
    std::shared_ptr<ShelfWindowControllers> m_shelfWindowControllers;

    // --- behaviour, Dock tuning and appearance setters ---
    // None: nothing restarts.
    std::shared_ptr<AppRestarter> m_restartApp;
    // None: the program runs without its application delegate (as in tools),
    // and the setters skip what it would do.
    std::shared_ptr<AppDelegateActions> m_appDelegate;

    // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
    // None: the drop shelves and their thumbnails are not there to tell.
    std::shared_ptr<DropShelfManagerActions> m_dropShelfManager;
    std::shared_ptr<ThumbnailCacheActions> m_thumbnailCache;
    // --- Files shelf and Screenshots & Downloads shelf content settings ---
    // None: no log window is shown (until the diagnostics window exists).
    std::shared_ptr<DiagnosticsLogWindows> m_diagnosticsLogWindows;
    // None: the program runs without its application frame, and the release
    // notes open in the browser instead.
    std::shared_ptr<WhatsNewWindow> m_whatsNewWindow;

    // The services the program runs with until their owners install theirs:
    // the system's screens, no shelf windows, the Dock's suite from the Dock
    // stand-in (the application frame installs the answer to where the Dock
    // stands before the store is made), the
    // installed full-screen applications (none until installed), no drop
    // shelves, no folder migration, the store's own catalog rows, no
    // optimiser, the XDG autostart entry and the Secret Service; no shelf
    // window controllers; a restart and delegate actions that do nothing
    // until the application frame installs its own; a drop shelf manager and
    // a thumbnail cache that do nothing until the drop shelves install theirs.
    static SettingsServices defaults();
};

} // namespace kestrup
