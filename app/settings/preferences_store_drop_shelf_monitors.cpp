#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "platform/defaults/defaults.h"

#include <algorithm>

namespace kestrup {

namespace {

QString backgroundBehavior(const QString& behavior) {
    return exactlyOneOf(behavior, {"newShelf"}, "appendSameShelf");
}

} // namespace

void PreferencesStore::setTemporaryDropShelvesScreenshotsBackgroundBehavior(const QString& behavior) {
    writeSetting(*this, storeproperties::temporaryDropShelvesScreenshotsBackgroundBehaviorValue,
                 settingValues().temporaryDropShelvesScreenshotsBackgroundBehaviorPref,
                 backgroundBehavior(behavior));
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesDownloadsBackgroundBehavior(const QString& behavior) {
    writeSetting(*this, storeproperties::temporaryDropShelvesDownloadsBackgroundBehaviorValue,
                 settingValues().temporaryDropShelvesDownloadsBackgroundBehaviorPref,
                 backgroundBehavior(behavior));
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesFolderMonitorBackgroundBehavior(const QString& behavior) {
    writeSetting(*this, storeproperties::temporaryDropShelvesFolderMonitorBackgroundBehaviorValue,
                 settingValues().temporaryDropShelvesFolderMonitorBackgroundBehaviorPref,
                 backgroundBehavior(behavior));
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesScreenshotsDefaultLocation(const QString& location) {
    writeSetting(*this, storeproperties::temporaryDropShelvesScreenshotsDefaultLocationValue,
                 settingValues().temporaryDropShelvesScreenshotsDefaultLocationPref, location);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesDownloadsDefaultLocation(const QString& location) {
    writeSetting(*this, storeproperties::temporaryDropShelvesDownloadsDefaultLocationValue,
                 settingValues().temporaryDropShelvesDownloadsDefaultLocationPref, location);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesFolderMonitorDefaultLocation(const QString& location) {
    writeSetting(*this, storeproperties::temporaryDropShelvesFolderMonitorDefaultLocationValue,
                 settingValues().temporaryDropShelvesFolderMonitorDefaultLocationPref, location);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesMonitorExcludedFilePatternsText(const QString& text) {
    writeListTextSetting(*this, storeproperties::temporaryDropShelvesMonitorExcludedFilePatternsTextValue,
                         settingValues().temporaryDropShelvesMonitorExcludedFilePatternsPref, text);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesMonitorExcludedSubfolderPatternsText(const QString& text) {
    writeListTextSetting(*this,
                         storeproperties::temporaryDropShelvesMonitorExcludedSubfolderPatternsTextValue,
                         settingValues().temporaryDropShelvesMonitorExcludedSubfolderPatternsPref, text);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesFolderMonitorConfigs(
    const QList<TemporaryDropShelfFolderMonitorConfig>& configs) {
    SettingValue<QList<TemporaryDropShelfFolderMonitorConfig>>& value =
        settingValues().temporaryDropShelvesFolderMonitorConfigsPref;
    setPublishedValue(storeproperties::temporaryDropShelvesFolderMonitorConfigsValue,
                      QVariant::fromValue(configs));
    value.set(configs);
    value.writeTo(Defaults::standard());
    reloadDropShelves();
}

void PreferencesStore::removeTemporaryDropShelfFolderMonitor(const QString& id) {
    const QList<TemporaryDropShelfFolderMonitorConfig> current =
        settingValues().temporaryDropShelvesFolderMonitorConfigsPref.get();
    QList<TemporaryDropShelfFolderMonitorConfig> kept;
    for (const TemporaryDropShelfFolderMonitorConfig& config : current) {
        if (config.m_id != id)
            kept.append(config);
    }
    // A stored list that could not be read shows as empty; rewriting it
    // unchanged would throw away what the user had.
    if (kept.size() == current.size() && current.isEmpty() &&
        Defaults::standard()
            .object(QString(settingkeys::temporaryDropShelvesFolderMonitorConfigsPref))
            .isValid())
        return;
    setTemporaryDropShelvesFolderMonitorConfigs(kept);
}

void PreferencesStore::updateTemporaryDropShelfFolderMonitor(
    const TemporaryDropShelfFolderMonitorConfig& config) {
    QList<TemporaryDropShelfFolderMonitorConfig> configs =
        settingValues().temporaryDropShelvesFolderMonitorConfigsPref.get();
    const auto found = std::find_if(configs.begin(), configs.end(),
                                    [&](const auto& existing) { return existing.m_id == config.m_id; });
    if (found == configs.end())
        return;
    TemporaryDropShelfFolderMonitorConfig normalized = config;
    normalized.m_folderPath = normalizedDirectoryPath(config.m_folderPath).value_or(config.m_folderPath);
    normalized.m_subfolderDepth = std::clamp(config.m_subfolderDepth, minimumDropShelfMonitorSubfolderDepth,
                                             maximumDropShelfMonitorSubfolderDepth);
    normalized.m_excludedFilePatterns =
        parseSettingsListText(config.m_excludedFilePatterns.join(QLatin1Char('\n')));
    normalized.m_excludedSubfolderPatterns =
        parseSettingsListText(config.m_excludedSubfolderPatterns.join(QLatin1Char('\n')));
    *found = normalized;
    setTemporaryDropShelvesFolderMonitorConfigs(configs);
}

} // namespace kestrup
