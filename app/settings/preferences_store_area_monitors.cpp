#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/settings/preferences_store.h"
#include "app/settings/shelf_content_setter_support.h"

namespace kestrup {

void PreferencesStore::setFilesShelfAreaMonitorConfigs(const QList<FilesShelfAreaMonitorConfig>& configs,
                                                       const std::optional<QList<bool>>& activeFlags,
                                                       bool announce) {
    SettingValues& v = settingValues();
    const QList<FilesShelfAreaMonitorConfig> normalized = monitoredDirectoryURLs(configs);

    // Unchanged configurations still count as a change when the given area
    // flags switch the monitor on or off.
    QList<bool> monitorEnabled;
    for (const FilesShelfAreaMonitorConfig& config : normalized)
        monitorEnabled.append(config.m_isEnabled);
    const QList<bool> flags =
        normalizedDragDropAreaActiveFlags(activeFlags.value_or(v.filesShelfDragDropAreaActivesPref.get()),
                                          clampedDragDropAreaCount(v.filesShelfDragDropAreaCountPref.get()));
    const bool enabled = anyActiveAreaMonitorEnabled(monitorEnabled, flags);
    const QVariant published = publishedValue(storeproperties::filesShelfAreaMonitorConfigsValue);
    if (published.canConvert<QList<FilesShelfAreaMonitorConfig>>() &&
        published.value<QList<FilesShelfAreaMonitorConfig>>() == normalized &&
        v.filesShelfAreaMonitorConfigsPref.get() == normalized &&
        v.enableFilesMonitorInFilesShelfPref.get() == enabled)
        return;

    Defaults::standard().set(QString(settingkeys::filesShelfAreaMonitorConfigsPref),
                             encodeAreaMonitorConfigs(normalized));
    syncFilesMonitorFromAreaConfigs(normalized, activeFlags);
    if (announce)
        postPreferencesChanged();
}

void PreferencesStore::setDropAreaActivationTrigger(const QString& trigger) {
    storeSetting(*this, settingValues().dropAreaActivationTriggerPref, trigger);
}

void PreferencesStore::setDragActivationExcludedApplicationsText(const QString& text) {
    storeListText(*this, settingValues().dragActivationExcludedApplicationsPref, text);
}

void PreferencesStore::setFilesShelfAdditionalClipboardNamesText(const QString& text) {
    storeListText(*this, settingValues().filesShelfAdditionalClipboardNamesPref, text);
}

} // namespace kestrup
