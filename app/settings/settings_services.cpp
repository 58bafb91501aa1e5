#include "app/settings/settings_services.h"

#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/installable_provider.h"
#include "platform/autostart/autostart.h"
#include "platform/defaults/defaults.h"
#include "platform/dock/dock.h"
#include "platform/screens/screens.h"
#include "platform/secrets/secrets.h"

namespace kestrup {

namespace {

SettingsScreen settingsScreen(const Screen& screen) {
    return SettingsScreen{screen.m_localizedName, screen.m_frame, screen.m_visibleFrame,
                          screenNumber(screen)};
}

std::optional<SettingsScreen> settingsScreen(const std::optional<Screen>& screen) {
    return screen ? std::optional(settingsScreen(*screen)) : std::nullopt;
}

// The system's screens, named and resolved as everywhere else.
class SystemSettingsScreens : public SettingsScreens {
public:
    QList<SettingsScreen> screens() const override {
        QList<SettingsScreen> result;
        const QList<Screen> current = Screens::shared().screens();
        for (const Screen& screen : current)
            result.append(settingsScreen(screen));
        return result;
    }
    std::optional<SettingsScreen> mainScreen() const override {
        return settingsScreen(Screens::shared().mainScreen());
    }
    QString screenDisplayName(const std::optional<SettingsScreen>& screen) const override {
        return kestrup::screenDisplayName(platformScreen(screen));
    }
    std::optional<SettingsScreen> resolveStoredScreen(const std::optional<QString>& name) const override {
        return settingsScreen(kestrup::resolveStoredScreen(name));
    }
    std::optional<quint32> mainDisplayNumber() const override {
        return Screens::shared().mainDisplayNumber();
    }
    QString screenDebugDescription(const std::optional<SettingsScreen>& screen) const override {
        return kestrup::screenDebugDescription(platformScreen(screen));
    }
    QString screenInventoryDescription() const override { return kestrup::screenInventoryDescription(); }

private:
    // The current screen a settings record was made from, so that a screen
    // without a name gets its ordinal; a record of no current screen stands
    // alone.
    static std::optional<Screen> platformScreen(const std::optional<SettingsScreen>& screen) {
        if (!screen)
            return std::nullopt;
        const QList<Screen> current = Screens::shared().screens();
        for (const Screen& candidate : current) {
            if (settingsScreen(candidate) == *screen)
                return candidate;
        }
        Screen detached;
        detached.m_localizedName = screen->m_localizedName;
        detached.m_frame = screen->m_frame;
        detached.m_visibleFrame = screen->m_visibleFrame;
        detached.m_number = screen->m_number;
        return detached;
    }
};

class NoShelfWindows : public ShelfWindows {
public:
    QList<ShelfWindowState> windows(ShelfWindowKind) const override { return {}; }
};

class NoShelfWindowControllers : public ShelfWindowControllers {
public:
    void applyLiveShelfSizingChange(ShelfWindowKind) override {}
    void positionWindowsNextToDock(const SettingsScreen&) override {}
    std::optional<SettingsScreen> targetScreenForShelf(ShelfWindowKind) const override {
        return std::nullopt;
    }
};

// The Dock's suite as the Dock stand-in answers it: the simulated domain,
// else what a dock window implies.
class DockStandInSuite : public DockSuiteReader {
public:
    QVariant dockValue(const QString& key) const override { return Dock::shared().suiteValue(key); }
};

class NoFullScreenApplications : public FullScreenApplications {
public:
    QStringList fullScreenAppNames() const override { return {}; }
};

const NoFullScreenApplications noFullScreenApplications;
InstallableProvider<FullScreenApplications> installedFullScreenApplications(noFullScreenApplications);

// Asks whatever is installed at the time of the question, so a store made
// before the window scans are installed gets their answer too.
class InstalledFullScreenApplications : public FullScreenApplications {
public:
    QStringList fullScreenAppNames() const override {
        return installedFullScreenApplications.current().fullScreenAppNames();
    }
};

class NoDropShelves : public DropShelfSummaries {
public:
    QVariantList recentDropShelfSummaries() const override { return {}; }
    QVariantList savedDropShelfSummaries() const override { return {}; }
    QVariantList savedDestinationGridShelfSummaries() const override { return {}; }
};

// Moving user files is left to the migration itself; until it exists nothing
// is moved.
class NoClipboardHistoryMigration : public ClipboardHistoryFolderMigration {
public:
    void migrateClipboardHistoryFolder(const QUrl&) override {}
};

class NoOptimiser : public OptimiserBackEnd {
public:
    bool isClopAppInstalled() const override { return false; }
};

// Until the application frame exists there is nothing to relaunch.
class NoAppRestart : public AppRestarter {
public:
    void restartApp(const QString&) override {}
};

class NoAppDelegateActions : public AppDelegateActions {
public:
    void updateDockGeometryMonitoring() override {}
    void applyAppIconDockVisibility() override {}
    void setAutomaticUpdateChecks(bool) override {}
    void removeStatusItemIfHidden() override {}
};

// --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
// Until the drop shelves exist there is nothing to reload or clear.
class NoDropShelfManager : public DropShelfManagerActions {
public:
    void reloadPreferences() override {}
    void refreshShelvesAfterPreferencesChange() override {}
    void clearRecentDropShelves() override {}
};

class NoThumbnailCache : public ThumbnailCacheActions {
public:
    void clearAll() override {}
};

} // namespace

void installFullScreenApplications(const FullScreenApplications* applications) {
    installedFullScreenApplications.install(applications);
}

SettingsServices SettingsServices::defaults() {
    SettingsServices services;
    services.m_screens = std::make_shared<SystemSettingsScreens>();
    services.m_shelfWindows = std::make_shared<NoShelfWindows>();
    // Made here, on the main thread, before the store's probes read the
    // suite from their worker threads.
    Dock::shared();
    services.m_dockSuite = std::make_shared<DockStandInSuite>();
    services.m_fullScreenApplications = std::make_shared<InstalledFullScreenApplications>();
    services.m_dropShelfSummaries = std::make_shared<NoDropShelves>();
    services.m_clipboardHistoryMigration = std::make_shared<NoClipboardHistoryMigration>();
    services.m_optimiser = std::make_shared<NoOptimiser>();
    services.m_launchAtLogin = &launchAtLogin();
    services.m_loadAIWorkflowAPIKey = [] {
        return loadAIWorkflowGeminiAPIKey(Defaults::standard(), Secrets::shared());
    };
    services.m_storeAIWorkflowAPIKey = [](const QString& key) {
        return storeAIWorkflowGeminiAPIKey(key, Secrets::shared());
    };
    services.m_shelfWindowControllers = std::make_shared<NoShelfWindowControllers>();
    services.m_restartApp = std::make_shared<NoAppRestart>();
    services.m_appDelegate = std::make_shared<NoAppDelegateActions>();
    // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
    services.m_dropShelfManager = std::make_shared<NoDropShelfManager>();
    services.m_thumbnailCache = std::make_shared<NoThumbnailCache>();
    return services;
}

} // namespace kestrup
