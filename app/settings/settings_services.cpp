#include "app/settings/settings_services.h"

#include "app/foundation/localized.h"
#include "platform/autostart/autostart.h"
#include "platform/defaults/defaults.h"
#include "platform/secrets/secrets.h"

namespace kestrup {

namespace {

// No screens are known until the screen integration installs its own.
class NoScreens : public SettingsScreens {
public:
    QList<SettingsScreen> screens() const override { return {}; }
    std::optional<SettingsScreen> mainScreen() const override { return std::nullopt; }
    QString screenDisplayName(const std::optional<SettingsScreen>& screen) const override {
        if (!screen)
            return localized(QStringLiteral("Screen"));
        return screen->m_localizedName.trimmed();
    }
    std::optional<SettingsScreen> resolveStoredScreen(const std::optional<QString>&) const override {
        return std::nullopt;
    }
};

class NoShelfWindows : public ShelfWindows {
public:
    QList<ShelfWindowState> windows(ShelfWindowKind) const override { return {}; }
};

// The Dock's suite as the simulated domain holds it.
class SimulatedDockSuite : public DockSuiteReader {
public:
    QVariant dockValue(const QString& key) const override {
        return Defaults::suite(QStringLiteral("com.apple.dock")).object(key);
    }
};

class NoFullScreenApplications : public FullScreenApplications {
public:
    QStringList fullScreenAppNames() const override { return {}; }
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

class NoValueCapture : public SettingsValueCapture {
public:
    std::optional<QMap<QString, SettingsProfileValue>> captureCurrentSettingsProfileValues() const override {
        return std::nullopt;
    }
};

class NoOptimiser : public OptimiserBackEnd {
public:
    bool isClopAppInstalled() const override { return false; }
};

} // namespace

SettingsServices SettingsServices::defaults() {
    SettingsServices services;
    services.m_screens = std::make_shared<NoScreens>();
    services.m_shelfWindows = std::make_shared<NoShelfWindows>();
    services.m_dockSuite = std::make_shared<SimulatedDockSuite>();
    services.m_fullScreenApplications = std::make_shared<NoFullScreenApplications>();
    services.m_dropShelfSummaries = std::make_shared<NoDropShelves>();
    services.m_clipboardHistoryMigration = std::make_shared<NoClipboardHistoryMigration>();
    services.m_valueCapture = std::make_shared<NoValueCapture>();
    services.m_optimiser = std::make_shared<NoOptimiser>();
    services.m_launchAtLogin = &launchAtLogin();
    services.m_loadAIWorkflowAPIKey = [] {
        return loadAIWorkflowGeminiAPIKey(Defaults::standard(), Secrets::shared());
    };
    return services;
}

} // namespace kestrup
