#pragma once

// Recording fakes of the settings store's services and the fixture of the
// settings tests: a fresh HOME, fresh process-wide setting values and a store
// built on the fakes.

#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "app/settings/settings_services.h"
#include "platform/autostart/autostart.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/kestrup_test.h"

#include <QStringList>

#include <memory>

namespace kestrup::test {

// Every fake appends what it was asked to one shared log, so tests can check
// the order of the calls.
using CallLog = std::shared_ptr<QStringList>;

class FakeScreens : public SettingsScreens {
public:
    explicit FakeScreens(CallLog log) : m_log(std::move(log)) {}
    QList<SettingsScreen> m_screens;
    std::optional<int> m_mainIndex;

    QList<SettingsScreen> screens() const override { return m_screens; }
    std::optional<SettingsScreen> mainScreen() const override {
        if (!m_mainIndex || *m_mainIndex >= m_screens.size())
            return std::nullopt;
        return m_screens.at(*m_mainIndex);
    }
    QString screenDisplayName(const std::optional<SettingsScreen>& screen) const override {
        return screen ? screen->m_localizedName.trimmed() : QStringLiteral("Screen");
    }
    // Exact display names, then "Screen <n>".
    std::optional<SettingsScreen> resolveStoredScreen(const std::optional<QString>& name) const override {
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

private:
    CallLog m_log;
};

class FakeShelfWindows : public ShelfWindows {
public:
    QList<ShelfWindowState> m_files;
    QList<ShelfWindowState> m_screenshots;
    QList<ShelfWindowState> windows(ShelfWindowKind kind) const override {
        return kind == ShelfWindowKind::files ? m_files : m_screenshots;
    }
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
    QStringList fullScreenAppNames() const override {
        m_log->append(QStringLiteral("fullScreenAppNames"));
        return m_names;
    }

private:
    CallLog m_log;
};

class FakeDropShelfSummaries : public DropShelfSummaries {
public:
    explicit FakeDropShelfSummaries(CallLog log) : m_log(std::move(log)) {}
    QVariantList recentDropShelfSummaries() const override {
        m_log->append(QStringLiteral("dropShelves.recent"));
        return {QStringLiteral("recent")};
    }
    QVariantList savedDropShelfSummaries() const override {
        m_log->append(QStringLiteral("dropShelves.saved"));
        return {};
    }
    QVariantList m_grids;
    QVariantList savedDestinationGridShelfSummaries() const override {
        m_log->append(QStringLiteral("dropShelves.grids"));
        return m_grids;
    }

private:
    CallLog m_log;
};

class RecordingClipboardHistoryMigration : public ClipboardHistoryFolderMigration {
public:
    explicit RecordingClipboardHistoryMigration(CallLog log) : m_log(std::move(log)) {}
    QList<QUrl> m_folders;
    void migrateClipboardHistoryFolder(const QUrl& filesFolder) override {
        m_log->append(QStringLiteral("migrateClipboardHistoryFolder"));
        m_folders.append(filesFolder);
    }

private:
    CallLog m_log;
};

class FakeValueCapture : public SettingsValueCapture {
public:
    std::optional<QMap<QString, SettingsProfileValue>> m_values;
    mutable int m_captures = 0;
    std::optional<QMap<QString, SettingsProfileValue>> captureCurrentSettingsProfileValues() const override {
        ++m_captures;
        return m_values;
    }
};

class FakeOptimiser : public OptimiserBackEnd {
public:
    explicit FakeOptimiser(CallLog log) : m_log(std::move(log)) {}
    bool m_installed = false;
    bool isClopAppInstalled() const override {
        m_log->append(QStringLiteral("isClopAppInstalled"));
        return m_installed;
    }

private:
    CallLog m_log;
};

class RecordingLaunchAtLogin : public LaunchAtLogin {
public:
    explicit RecordingLaunchAtLogin(CallLog log) : m_log(std::move(log)) {}
    QList<bool> m_calls;
    bool isEnabled() const override { return !m_calls.isEmpty() && m_calls.last(); }
    bool setEnabled(bool enabled) override {
        m_log->append(QStringLiteral("launchAtLogin:") +
                      (enabled ? QStringLiteral("on") : QStringLiteral("off")));
        m_calls.append(enabled);
        return true;
    }

private:
    CallLog m_log;
};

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
        m_capture = std::make_shared<FakeValueCapture>();
        m_optimiser = std::make_shared<FakeOptimiser>(m_log);
        m_launchAtLogin = std::make_unique<RecordingLaunchAtLogin>(m_log);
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
        s.m_valueCapture = m_capture;
        s.m_optimiser = m_optimiser;
        s.m_launchAtLogin = m_launchAtLogin.get();
        s.m_loadAIWorkflowAPIKey = [this] {
            m_log->append(QStringLiteral("loadAIWorkflowAPIKey"));
            return AIWorkflowAPIKey{m_apiKey, true};
        };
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
    std::shared_ptr<FakeValueCapture> m_capture;
    std::shared_ptr<FakeOptimiser> m_optimiser;
    std::unique_ptr<RecordingLaunchAtLogin> m_launchAtLogin;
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
