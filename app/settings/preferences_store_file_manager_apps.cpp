#include "app/foundation/log.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"
#include "platform/workspace/applications.h"
#include "platform/workspace/desktop_entry.h"

#include <QFileInfo>

#include <algorithm>

namespace kestrup {

void PreferencesStore::setFinderReplacementApps(const QList<FinderReplacementAppConfig>& apps) {
    QList<FinderReplacementAppConfig> kept;
    for (const FinderReplacementAppConfig& app : apps) {
        if (!app.m_name.trimmed().isEmpty() && !app.m_appPath.trimmed().isEmpty())
            kept.append(app);
    }
    SettingValue<QList<FinderReplacementAppConfig>>& value = settingValues().finderReplacementAppsPref;
    setPublishedValue(storeproperties::finderReplacementAppsValue, QVariant::fromValue(kept));
    value.set(kept);
    value.writeTo(Defaults::standard());
}

void PreferencesStore::addFinderReplacementApp(const QUrl& application) {
    const QString path = files::cleanPath(application.toLocalFile());
    const QFileInfo file(path);
    // Applications are desktop entries; a program or folder is not one.
    const std::optional<DesktopEntry> entry =
        file.suffix() == QLatin1String("desktop") ? readDesktopEntry(path) : std::nullopt;
    if (!entry || entry->m_type != QLatin1String("Application")) {
        logMessage(QStringLiteral("Not a file manager's desktop entry: ") + path, LogMessageType::warning);
        return;
    }
    QString name = applicationName(*entry).trimmed();
    if (name.isEmpty())
        name = file.completeBaseName().trimmed();
    if (name.isEmpty())
        name = file.fileName();
    const QString identifier = bundleIdentifierOf(file.fileName()).trimmed();
    const std::optional<QString> bundleIdentifier =
        identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier);

    QList<FinderReplacementAppConfig> apps = settingValues().finderReplacementAppsPref.get();
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const FinderReplacementAppConfig& app) {
        return app.m_appPath == path || (bundleIdentifier && app.m_bundleIdentifier == bundleIdentifier);
    });
    if (found != apps.end()) {
        found->m_name = name;
        found->m_bundleIdentifier = bundleIdentifier;
        found->m_appPath = path;
    } else {
        apps.append(FinderReplacementAppConfig::newEntry(name, path, bundleIdentifier));
    }
    setFinderReplacementApps(apps);
}

void PreferencesStore::removeFinderReplacementApp(const QString& id) {
    const QList<FinderReplacementAppConfig> current = settingValues().finderReplacementAppsPref.get();
    QList<FinderReplacementAppConfig> kept;
    for (const FinderReplacementAppConfig& app : current) {
        if (app.m_id != id)
            kept.append(app);
    }
    // A stored list that could not be read shows as empty; rewriting it
    // unchanged would throw away what the user had.
    if (current.isEmpty() &&
        Defaults::standard().object(QString(settingkeys::finderReplacementAppsPref)).isValid())
        return;
    setFinderReplacementApps(kept);
}

void PreferencesStore::setFinderReplacementRevealMode(const QString& id, FinderReplacementRevealMode mode) {
    QList<FinderReplacementAppConfig> apps = settingValues().finderReplacementAppsPref.get();
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const FinderReplacementAppConfig& app) { return app.m_id == id; });
    if (found == apps.end())
        return;
    found->m_revealModeRawValue = rawValue(mode);
    setFinderReplacementApps(apps);
}

} // namespace kestrup
