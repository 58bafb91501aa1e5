#pragma once

// The fixture of the settings tests: a fresh HOME, fresh process-wide setting
// values and a store built on the recording fakes of its services.

#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/settings_doubles.h"

#include <QStringList>

#include <memory>

namespace kestrup::test {

class SettingsStoreTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        resetSettingValuesForTesting();
        m_log = std::make_shared<QStringList>();
        m_screens = std::make_shared<FakeScreens>(m_log);
        m_windows = std::make_shared<FakeShelfWindows>();
        m_dock = std::make_shared<FakeDockSuite>();
        m_fullScreen = std::make_shared<FakeFullScreenApplications>(m_log);
        m_dropShelves = std::make_shared<FakeDropShelfSummaries>(m_log);
        m_migration = std::make_shared<RecordingClipboardHistoryMigration>(m_log);
        m_catalogRows = std::make_shared<FakeCatalogRows>();
        m_optimiser = std::make_shared<FakeOptimiser>(m_log);
        m_launchAtLogin = std::make_unique<RecordingLaunchAtLogin>(m_log);
        // --- shelf sizes, position mode and screen selection ---
        m_shelfControllers = std::make_shared<RecordingShelfWindowControllers>(m_log);
        // --- behaviour, Dock tuning and appearance setters ---
        m_restarter = std::make_shared<RecordingAppRestarter>(m_log);
        m_appDelegate = std::make_shared<RecordingAppDelegate>(m_log);
        // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
        m_dropShelfManager = std::make_shared<RecordingDropShelfManager>(m_log);
        m_thumbnailCache = std::make_shared<RecordingThumbnailCache>(m_log);
        // --- Files shelf and Screenshots & Downloads shelf content settings ---
        m_logWindows = std::make_shared<RecordingDiagnosticsLogWindows>(m_log);
    }
    void TearDown() override {
        // The background probes report to the main queue; let them finish
        // before the folders they read go away.
        if (m_store) {
            EXPECT_TRUE(waitUntil([this] { return !m_store->hasPendingProbes(); }));
        }
        m_store.reset();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    SettingsServices services() {
        SettingsServices s;
        s.m_screens = m_screens;
        s.m_shelfWindows = m_windows;
        s.m_dockSuite = m_dock;
        s.m_fullScreenApplications = m_fullScreen;
        s.m_dropShelfSummaries = m_dropShelves;
        s.m_clipboardHistoryMigration = m_migration;
        s.m_catalogRows = m_catalogRows;
        s.m_optimiser = m_optimiser;
        s.m_launchAtLogin = m_launchAtLogin.get();
        s.m_loadAIWorkflowAPIKey = [this] {
            m_log->append(QStringLiteral("loadAIWorkflowAPIKey"));
            return AIWorkflowAPIKey{m_apiKey, true};
        };
        s.m_storeAIWorkflowAPIKey = [this](const QString& key) {
            m_log->append(QStringLiteral("storeAIWorkflowAPIKey"));
            m_apiKey = key;
            return true;
        };
        // --- shelf sizes, position mode and screen selection ---
        s.m_shelfWindowControllers = m_shelfControllers;
        // --- behaviour, Dock tuning and appearance setters ---
        s.m_restartApp = m_restarter;
        s.m_appDelegate = m_appDelegate;
        // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
        s.m_dropShelfManager = m_dropShelfManager;
        s.m_thumbnailCache = m_thumbnailCache;
        // --- Files shelf and Screenshots & Downloads shelf content settings ---
        s.m_diagnosticsLogWindows = m_logWindows;
        return s;
    }

    // Builds the store: its construction runs one loader pass.
    PreferencesStore& makeStore() {
        m_store = std::make_unique<PreferencesStore>(services());
        return *m_store;
    }

    static Defaults& defaults() { return Defaults::standard(); }
    static SettingValues& values() { return settingValues(); }

    CallLog m_log;
    std::shared_ptr<FakeScreens> m_screens;
    std::shared_ptr<FakeShelfWindows> m_windows;
    std::shared_ptr<FakeDockSuite> m_dock;
    std::shared_ptr<FakeFullScreenApplications> m_fullScreen;
    std::shared_ptr<FakeDropShelfSummaries> m_dropShelves;
    std::shared_ptr<RecordingClipboardHistoryMigration> m_migration;
    std::shared_ptr<FakeCatalogRows> m_catalogRows;
    std::shared_ptr<FakeOptimiser> m_optimiser;
    std::unique_ptr<RecordingLaunchAtLogin> m_launchAtLogin;
    // --- shelf sizes, position mode and screen selection ---
    std::shared_ptr<RecordingShelfWindowControllers> m_shelfControllers;
    // --- behaviour, Dock tuning and appearance setters ---
    std::shared_ptr<RecordingAppRestarter> m_restarter;
    std::shared_ptr<RecordingAppDelegate> m_appDelegate;
    // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
    std::shared_ptr<RecordingDropShelfManager> m_dropShelfManager;
    std::shared_ptr<RecordingThumbnailCache> m_thumbnailCache;
    // --- Files shelf and Screenshots & Downloads shelf content settings ---
    std::shared_ptr<RecordingDiagnosticsLogWindows> m_logWindows;
    QString m_apiKey = QStringLiteral("test-key");
    std::unique_ptr<PreferencesStore> m_store;
};

// Counts "PreferencesChanged" posts while it lives.
class PreferencesChangedCounter {
public:
    PreferencesChangedCounter() {
        m_registration = ObserverRegistration(NotificationCenter::defaultCenter(),
                                              NotificationCenter::defaultCenter().addObserver(
                                                  QString::fromLatin1(preferencesChangedNotification),
                                                  [this](const Notification&) { ++m_count; }));
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
    ObserverRegistration m_registration;
};

} // namespace kestrup::test
