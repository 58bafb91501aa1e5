#pragma once

// Recording fakes of the services the settings store asks for. Their answers
// are plain fields that a test sets; every call that matters for the order of
// the store's work is appended to one shared log.

#include "app/settings/settings_services.h"
#include "platform/autostart/autostart.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include <memory>
#include <optional>

namespace kestrup::test {

// The log the fakes share, so tests can check the order of the calls.
using CallLog = std::shared_ptr<QStringList>;

// Resolves a stored name by exact display name, then as "Screen <n>".
class FakeScreens : public SettingsScreens {
public:
    explicit FakeScreens(CallLog log) : m_log(std::move(log)) {}
    QList<SettingsScreen> m_screens;
    std::optional<int> m_mainIndex;

    QList<SettingsScreen> screens() const override { return m_screens; }
    std::optional<SettingsScreen> mainScreen() const override;
    QString screenDisplayName(const std::optional<SettingsScreen>& screen) const override;
    std::optional<SettingsScreen> resolveStoredScreen(const std::optional<QString>& name) const override;

private:
    CallLog m_log;
};

class FakeShelfWindows : public ShelfWindows {
public:
    QList<ShelfWindowState> m_files;
    QList<ShelfWindowState> m_screenshots;
    QList<ShelfWindowState> windows(ShelfWindowKind kind) const override;
};

class FakeDockSuite : public DockSuiteReader {
public:
    QVariantMap m_values;
    QVariant dockValue(const QString& key) const override { return m_values.value(key); }
};

class FakeFullScreenApplications : public FullScreenApplications {
public:
    explicit FakeFullScreenApplications(CallLog log) : m_log(std::move(log)) {}
    QStringList m_names;
    QStringList fullScreenAppNames() const override;

private:
    CallLog m_log;
};

// One recent shelf, no saved ones, and the grids a test sets.
class FakeDropShelfSummaries : public DropShelfSummaries {
public:
    explicit FakeDropShelfSummaries(CallLog log) : m_log(std::move(log)) {}
    QVariantList m_grids;
    QVariantList recentDropShelfSummaries() const override;
    QVariantList savedDropShelfSummaries() const override;
    QVariantList savedDestinationGridShelfSummaries() const override;

private:
    CallLog m_log;
};

class RecordingClipboardHistoryMigration : public ClipboardHistoryFolderMigration {
public:
    explicit RecordingClipboardHistoryMigration(CallLog log) : m_log(std::move(log)) {}
    QList<QUrl> m_folders;
    void migrateClipboardHistoryFolder(const QUrl& filesFolder) override;

private:
    CallLog m_log;
};

// Answers the rows a test sets (none: no catalog) and counts the requests.
class FakeCatalogRows : public SettingsCatalogRows {
public:
    std::optional<QList<SettingsProfileCaptureRow>> m_rows;
    mutable int m_requests = 0;
    std::optional<QList<SettingsProfileCaptureRow>> settingsProfileManagedRows() const override;
};

class FakeOptimiser : public OptimiserBackEnd {
public:
    explicit FakeOptimiser(CallLog log) : m_log(std::move(log)) {}
    bool m_installed = false;
    bool isClopAppInstalled() const override;

private:
    CallLog m_log;
};

// Enabled exactly when the last call enabled it; every call succeeds.
class RecordingLaunchAtLogin : public LaunchAtLogin {
public:
    explicit RecordingLaunchAtLogin(CallLog log) : m_log(std::move(log)) {}
    QList<bool> m_calls;
    bool isEnabled() const override { return !m_calls.isEmpty() && m_calls.last(); }
    bool setEnabled(bool enabled) override;

private:
    CallLog m_log;
};

// --- shelf sizes, position mode and screen selection ---
// Records every call as "applyLiveShelfSizingChange:files" (or
// ":screenshotsDownloads") and "positionWindowsNextToDock:<screen name>";
// answers the target screens a test sets.
class RecordingShelfWindowControllers : public ShelfWindowControllers {
public:
    explicit RecordingShelfWindowControllers(CallLog log) : m_log(std::move(log)) {}
    std::optional<SettingsScreen> m_filesTarget;
    std::optional<SettingsScreen> m_screenshotsTarget;
    void applyLiveShelfSizingChange(ShelfWindowKind kind) override;
    void positionWindowsNextToDock(const SettingsScreen& screen) override;
    std::optional<SettingsScreen> targetScreenForShelf(ShelfWindowKind kind) const override;
    // The calls recorded so far, and none from now on.
    QStringList takeCalls();

private:
    CallLog m_log;
    QStringList m_calls;
};

// --- behaviour, Dock tuning and appearance setters ---

// Records each restart with its reason and whether the user defaults still
// had changes waiting to be written at that moment.
class RecordingAppRestarter : public AppRestarter {
public:
    explicit RecordingAppRestarter(CallLog log) : m_log(std::move(log)) {}
    struct Restart {
        QString m_reason;
        bool m_defaultsHadUnsavedChanges = false;
    };
    QList<Restart> m_restarts;
    void restartApp(const QString& reason) override;

private:
    CallLog m_log;
};

// Logs each action as "delegate.<name>" (the update checks with ":on"/":off").
class RecordingAppDelegate : public AppDelegateActions {
public:
    explicit RecordingAppDelegate(CallLog log) : m_log(std::move(log)) {}
    void updateDockGeometryMonitoring() override;
    void applyAppIconDockVisibility() override;
    void setAutomaticUpdateChecks(bool enabled) override;
    void removeStatusItemIfHidden() override;

private:
    CallLog m_log;
};

// --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---

// Logs "dropShelves.reloadPreferences", "dropShelves.refreshShelves" and
// "dropShelves.clearRecent"; clearing runs `m_onClearRecent` when set (the
// user's answer and what the manager then forgets).
class RecordingDropShelfManager : public DropShelfManagerActions {
public:
    explicit RecordingDropShelfManager(CallLog log) : m_log(std::move(log)) {}
    std::function<void()> m_onClearRecent;
    void reloadPreferences() override;
    void refreshShelvesAfterPreferencesChange() override;
    void clearRecentDropShelves() override;

private:
    CallLog m_log;
};

// --- Files shelf and Screenshots & Downloads shelf content settings ---

// Logs the windows it makes as "logWindow.make:<path>" and each call on them
// as "logWindow.<call>".
class RecordingDiagnosticsLogWindows : public DiagnosticsLogWindows {
public:
    explicit RecordingDiagnosticsLogWindows(CallLog log) : m_log(std::move(log)) {}
    int m_made = 0;
    std::shared_ptr<DiagnosticsLogWindow> makeWindow(const QString& logFilePath) override;

private:
    CallLog m_log;
};

// Logs "thumbnails.clearAll".
class RecordingThumbnailCache : public ThumbnailCacheActions {
public:
    explicit RecordingThumbnailCache(CallLog log) : m_log(std::move(log)) {}
    void clearAll() override;

private:
    CallLog m_log;
};

// Logs "whatsNew.show".
class RecordingWhatsNewWindow : public WhatsNewWindow {
public:
    explicit RecordingWhatsNewWindow(CallLog log) : m_log(std::move(log)) {}
    void showWhatsNewWindow() override;

private:
    CallLog m_log;
};

} // namespace kestrup::test
