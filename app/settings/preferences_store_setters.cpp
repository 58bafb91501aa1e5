#include "app/settings/preferences_store.h"

#include "app/foundation/log.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include <QUrl>

namespace kestrup {

void PreferencesStore::setDropShelfFolderMonitorConfigs(
    const QList<TemporaryDropShelfFolderMonitorConfig>& configs) {
    setTemporaryDropShelvesFolderMonitorConfigs(configs);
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

} // namespace kestrup
