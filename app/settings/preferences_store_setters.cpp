#include "app/settings/preferences_store.h"

#include "app/foundation/helpers/recent_directories.h"
#include "app/foundation/log.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include <QUrl>

namespace kestrup {

void PreferencesStore::setFilesShelfFavoriteFolderPaths(const QStringList& paths) {
    // Only empty and repeated paths go here; the loader's next pass also
    // drops folders that no longer exist.
    QStringList normalized;
    for (const QString& path : paths) {
        if (!path.isEmpty() && !normalized.contains(path))
            normalized.append(path);
    }
    setPublishedValue(storeproperties::filesShelfFavoriteFolderPathsValue, normalized);
    settingValues().filesShelfFavoriteFolderPathsPref.set(normalized);
    Defaults::standard().set(QString(settingkeys::filesShelfFavoriteFolderPathsPref), normalized);
    // The destination menus offer favourite folders among the recent ones.
    for (const QString& path : std::as_const(normalized))
        recordRecentDirectory(QUrl::fromLocalFile(path));
    postPreferencesChanged();
}

void PreferencesStore::setDropShelfFolderMonitorConfigs(
    const QList<TemporaryDropShelfFolderMonitorConfig>& configs) {
    SettingValue<QList<TemporaryDropShelfFolderMonitorConfig>>& value =
        settingValues().temporaryDropShelvesFolderMonitorConfigsPref;
    value.set(configs);
    setPublishedValue(storeproperties::temporaryDropShelvesFolderMonitorConfigsValue, value.variant());
    const QString key = QString(settingkeys::temporaryDropShelvesFolderMonitorConfigsPref);
    if (configs.isEmpty())
        Defaults::standard().remove(key);
    else
        Defaults::standard().set(key, encodeDropShelfFolderMonitorConfigs(configs));
    Q_EMIT dropShelfSettingsChanged();
}

void PreferencesStore::setScreenshotsShelfIgnoreList(const QString& text) {
    setPublishedValue(storeproperties::screenshotsShelfIgnoreListText, text);
    const QStringList entries = parseSettingsListText(text);
    settingValues().screenshotsShelfIgnoreListPref.set(entries);
    Defaults::standard().set(QString(settingkeys::screenshotsShelfIgnoreListPref), entries);
    postPreferencesChanged();
}

void PreferencesStore::setAIWorkflowGeminiAPIKey(const QString& key) {
    const QString trimmed = key.trimmed();
    // The key goes to the Secret Service only, never to the user defaults.
    const bool stored = m_services.m_storeAIWorkflowAPIKey && m_services.m_storeAIWorkflowAPIKey(trimmed);
    if (!stored)
        logMessage(QStringLiteral("Error: the AI service's key could not be saved in the Secret Service."),
                   LogMessageType::error);
    setPublishedValue(storeproperties::aiWorkflowGeminiAPIKeyValue, trimmed);
    settingValues().aiWorkflowGeminiAPIKey.set(trimmed);
    postPreferencesChanged();
}

void PreferencesStore::setShelfChromeTintAlphaPercent(double percent) {
    SettingValue<double>& value = settingValues().shelfChromeTintAlphaPercentPref;
    const double clamped = value.normalized(percent);
    const double current = value.get();
    const double stored = Defaults::standard()
                              .doubleObject(QString(settingkeys::shelfChromeTintAlphaPercentPref))
                              .value_or(current);
    if (publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue) == clamped && current == clamped &&
        stored == clamped)
        return;
    publishShelfChromeTintAlphaPercent(clamped);
    Defaults::standard().set(QString(settingkeys::shelfChromeTintAlphaPercentPref), clamped);
    schedulePreferencesChangedAfterDelay(DebouncedAnnouncement::shelfChromeTint,
                                         shelfChromeTintPreferencesChangedDebounceSeconds);
}

} // namespace kestrup
