// One full pass of the settings loader over a populated store. It runs every
// time the settings window becomes key, so it has to stay well below a frame.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/autostart/autostart.h"
#include "platform/defaults/defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

// Login registration is not what is measured; the pass only asks for it.
class NoLaunchAtLogin : public LaunchAtLogin {
public:
    bool isEnabled() const override { return m_enabled; }
    bool setEnabled(bool enabled) override {
        m_enabled = enabled;
        return true;
    }

private:
    bool m_enabled = false;
};

// A temporary HOME holding a populated settings domain: every key of the
// table with a value of its type, plus the lists and records a long-used
// installation collects.
void populate(const QString& home) {
    Defaults& defaults = Defaults::standard();
    for (const SettingDefinition& row : settingsTable()) {
        const QVariant value = staticDefaultValue(row);
        if (value.isValid())
            defaults.set(row.key.toString(), value);
    }
    QStringList favourites;
    for (int i = 0; i < 12; ++i) {
        const QString folder = home + QStringLiteral("/Projects/project-%1").arg(i);
        QDir().mkpath(folder);
        favourites.append(folder);
    }
    defaults.set(QString(settingkeys::filesShelfFavoriteFolderPathsPref), favourites);
    QStringList applications;
    for (int i = 0; i < 30; ++i)
        applications.append(QStringLiteral("application %1").arg(i));
    defaults.set(QString(settingkeys::dragActivationExcludedApplicationsPref), applications);
    defaults.set(QString(settingkeys::screenshotsShelfIgnoreListPref), applications);
    QList<FilesShelfDropZoneConfig> zones;
    for (int i = 0; i < 8; ++i)
        zones.append(FilesShelfDropZoneConfig::newZone());
    defaults.set(QString(settingkeys::filesShelfDropZonesPref), encodeDropZoneConfigs(zones));
    defaults.set(QString(settingkeys::filesShelfAreaMonitorConfigsPref),
                 encodeAreaMonitorConfigs({FilesShelfAreaMonitorConfig::defaultConfig(),
                                           FilesShelfAreaMonitorConfig::defaultConfig(),
                                           FilesShelfAreaMonitorConfig::defaultConfig()}));
    defaults.set(QString(settingkeys::screenshotsShelfPrimaryAreaModesPref),
                 QStringList{QStringLiteral("screenshots"), QStringLiteral("clipboardHistory")});
    defaults.flush();
}

PreferencesStore& populatedStore() {
    static QTemporaryDir home;
    static NoLaunchAtLogin login;
    static PreferencesStore* store = [] {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.cache")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/state")));
        static int argc = 1;
        static char name[] = "settings_loader_bench";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        populate(home.path());
        SettingsServices services = SettingsServices::defaults();
        services.m_launchAtLogin = &login;
        services.m_loadAIWorkflowAPIKey = [] { return AIWorkflowAPIKey{}; };
        return new PreferencesStore(services);
    }();
    return *store;
}

void BM_LoaderPassOverAPopulatedStore(benchmark::State& state) {
    PreferencesStore& store = populatedStore();
    for (auto _ : state) {
        store.loadFromUserDefaults();
        benchmark::DoNotOptimize(store.publishedValues().size());
        // The write-backs are saved on the main loop, as in the program.
        QCoreApplication::processEvents();
    }
    state.counters["properties"] = static_cast<double>(store.publishedValues().size());
}
BENCHMARK(BM_LoaderPassOverAPopulatedStore)->Unit(benchmark::kMillisecond);

} // namespace
