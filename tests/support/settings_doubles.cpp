#include "tests/support/settings_doubles.h"

#include "platform/defaults/defaults.h"

#include <utility>

namespace kestrup::test {

std::optional<SettingsScreen> FakeScreens::mainScreen() const {
    if (!m_mainIndex || *m_mainIndex >= m_screens.size())
        return std::nullopt;
    return m_screens.at(*m_mainIndex);
}

QString FakeScreens::screenDisplayName(const std::optional<SettingsScreen>& screen) const {
    return screen ? screen->m_localizedName.trimmed() : QStringLiteral("Screen");
}

std::optional<SettingsScreen> FakeScreens::resolveStoredScreen(const std::optional<QString>& name) const {
    m_log->append(QStringLiteral("screens.resolve:") + name.value_or(QStringLiteral("<none>")));
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    const QString wanted = name->trimmed();
    for (const SettingsScreen& screen : m_screens) {
        if (screenDisplayName(screen) == wanted)
            return screen;
    }
    for (int i = 0; i < m_screens.size(); ++i) {
        if (wanted == QStringLiteral("Screen %1").arg(i + 1))
            return m_screens.at(i);
    }
    return std::nullopt;
}

QList<ShelfWindowState> FakeShelfWindows::windows(ShelfWindowKind kind) const {
    return kind == ShelfWindowKind::files ? m_files : m_screenshots;
}

QStringList FakeFullScreenApplications::fullScreenAppNames() const {
    m_log->append(QStringLiteral("fullScreenAppNames"));
    return m_names;
}

QVariantList FakeDropShelfSummaries::recentDropShelfSummaries() const {
    m_log->append(QStringLiteral("dropShelves.recent"));
    return {QStringLiteral("recent")};
}

QVariantList FakeDropShelfSummaries::savedDropShelfSummaries() const {
    m_log->append(QStringLiteral("dropShelves.saved"));
    return {};
}

QVariantList FakeDropShelfSummaries::savedDestinationGridShelfSummaries() const {
    m_log->append(QStringLiteral("dropShelves.grids"));
    return m_grids;
}

void RecordingClipboardHistoryMigration::migrateClipboardHistoryFolder(const QUrl& filesFolder) {
    m_log->append(QStringLiteral("migrateClipboardHistoryFolder"));
    m_folders.append(filesFolder);
}

std::optional<QList<SettingsProfileCaptureRow>> FakeCatalogRows::settingsProfileManagedRows() const {
    ++m_requests;
    return m_rows;
}

bool FakeOptimiser::isClopAppInstalled() const {
    m_log->append(QStringLiteral("isClopAppInstalled"));
    return m_installed;
}

bool RecordingLaunchAtLogin::setEnabled(bool enabled) {
    m_log->append(QStringLiteral("launchAtLogin:") +
                  (enabled ? QStringLiteral("on") : QStringLiteral("off")));
    m_calls.append(enabled);
    return true;
}

void RecordingShelfWindowControllers::applyLiveShelfSizingChange(ShelfWindowKind kind) {
    const QString call =
        QStringLiteral("applyLiveShelfSizingChange:") +
        (kind == ShelfWindowKind::files ? QStringLiteral("files") : QStringLiteral("screenshotsDownloads"));
    m_calls.append(call);
    m_log->append(call);
}

void RecordingShelfWindowControllers::positionWindowsNextToDock(const SettingsScreen& screen) {
    const QString call = QStringLiteral("positionWindowsNextToDock:") + screen.m_localizedName;
    m_calls.append(call);
    m_log->append(call);
}

std::optional<SettingsScreen>
RecordingShelfWindowControllers::targetScreenForShelf(ShelfWindowKind kind) const {
    return kind == ShelfWindowKind::files ? m_filesTarget : m_screenshotsTarget;
}

QStringList RecordingShelfWindowControllers::takeCalls() {
    return std::exchange(m_calls, {});
}

// --- behaviour, Dock tuning and appearance setters ---

void RecordingAppRestarter::restartApp(const QString& reason) {
    m_log->append(QStringLiteral("restartApp:") + reason);
    m_restarts.append({reason, Defaults::standard().hasUnsavedChanges()});
}

void RecordingAppDelegate::updateDockGeometryMonitoring() {
    m_log->append(QStringLiteral("delegate.updateDockGeometryMonitoring"));
}

void RecordingAppDelegate::applyAppIconDockVisibility() {
    m_log->append(QStringLiteral("delegate.applyAppIconDockVisibility"));
}

void RecordingAppDelegate::setAutomaticUpdateChecks(bool enabled) {
    m_log->append(QStringLiteral("delegate.setAutomaticUpdateChecks:") +
                  (enabled ? QStringLiteral("on") : QStringLiteral("off")));
}

void RecordingAppDelegate::removeStatusItemIfHidden() {
    m_log->append(QStringLiteral("delegate.removeStatusItemIfHidden"));
}

// --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---

void RecordingDropShelfManager::reloadPreferences() {
    m_log->append(QStringLiteral("dropShelves.reloadPreferences"));
}

void RecordingDropShelfManager::refreshShelvesAfterPreferencesChange() {
    m_log->append(QStringLiteral("dropShelves.refreshShelves"));
}

void RecordingDropShelfManager::clearRecentDropShelves() {
    m_log->append(QStringLiteral("dropShelves.clearRecent"));
    if (m_onClearRecent)
        m_onClearRecent();
}

void RecordingThumbnailCache::clearAll() {
    m_log->append(QStringLiteral("thumbnails.clearAll"));
}

// --- Files shelf and Screenshots & Downloads shelf content settings ---

namespace {

class RecordingDiagnosticsLogWindow : public DiagnosticsLogWindow {
public:
    explicit RecordingDiagnosticsLogWindow(CallLog log) : m_log(std::move(log)) {}
    void showWindow() override { m_log->append(QStringLiteral("logWindow.show")); }
    void reloadEntries(bool showLoading) override {
        m_log->append(QStringLiteral("logWindow.reload:") +
                      (showLoading ? QStringLiteral("loading") : QStringLiteral("quiet")));
    }
    void restartRefreshTimer() override { m_log->append(QStringLiteral("logWindow.restartTimer")); }
    void bringToFront() override { m_log->append(QStringLiteral("logWindow.front")); }

private:
    CallLog m_log;
};

} // namespace

std::shared_ptr<DiagnosticsLogWindow> RecordingDiagnosticsLogWindows::makeWindow(const QString& logFilePath) {
    ++m_made;
    m_log->append(QStringLiteral("logWindow.make:") + logFilePath);
    return std::make_shared<RecordingDiagnosticsLogWindow>(m_log);
}

void RecordingWhatsNewWindow::showWhatsNewWindow() {
    m_log->append(QStringLiteral("whatsNew.show"));
}

} // namespace kestrup::test
