#include "app/preferences/json_settings_validation.h"

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/managed_setting_kinds.h"
#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_profile.h"
#include "app/preferences/settings_table.h"

#include <QSet>

namespace kestrup {

namespace {

using SettingsBackup::Error;
using SettingsBackup::Failure;

Error decodingError(const JsonDecodingError& error) {
    const QString detail =
        error.path.isEmpty() ? error.message : error.path + QStringLiteral(": ") + error.message;
    return SettingsBackup::ForeignError{error.description(), detail};
}

template <typename Records, std::optional<Records> (*decode)(const QByteArray&, JsonDecodingError*)>
std::optional<Error> decodeRecords(const QByteArray& data, const QVariantMap&) {
    JsonDecodingError error{QString(), QStringLiteral("undecodable")};
    if (!decode(data, &error))
        return decodingError(error);
    return std::nullopt;
}

// Names of the profile id keys, in the order they are compared.
constexpr QLatin1StringView kProfileIDKeys[] = {
    settingkeys::activeSettingsProfileIDPref,
    settingkeys::previousActiveSettingsProfileIDPref,
    settingkeys::settingsProfileExternalDisplayFallbackIDPref,
};

std::optional<Error> checkSettingsProfiles(const QByteArray& data, const QVariantMap& settings) {
    const auto decoded = decodeSettingsProfiles(data);
    if (const JsonDecodingError* error = std::get_if<JsonDecodingError>(&decoded))
        return decodingError(*error);
    const QList<SettingsProfile>& profiles = std::get<QList<SettingsProfile>>(decoded);
    if (profiles.size() > 5)
        return Failure::invalidDocument();
    QSet<QString> ids;
    for (const SettingsProfile& profile : profiles) {
        if (ids.contains(uuidText(profile.m_id)))
            return Failure::invalidDocument();
        ids.insert(uuidText(profile.m_id));
    }

    for (const SettingsProfile& profile : profiles) {
        // An empty data value stands for "nothing stored" in a capture.
        SettingsProfile checked = profile;
        checked.m_values.clear();
        QVariantMap plain;
        for (auto it = profile.m_values.cbegin(); it != profile.m_values.cend(); ++it) {
            if (it.value().type() == SettingsProfileValue::ValueType::data &&
                it.value().dataValue().isEmpty())
                continue;
            checked.m_values.insert(it.key(), it.value());
            plain.insert(it.key(), it.value().toPlainValue());
        }
        if (std::optional<Failure> failure = validateSettingsProfile(checked))
            return *failure;
        // A profile holds no profile list, so this goes one level deep.
        if (std::optional<Error> error = validateJSONSettings(plain))
            return error;
    }

    for (QLatin1StringView key : kProfileIDKeys) {
        const QVariant value = settings.value(QString(key));
        if (value.typeId() == QMetaType::QString && !ids.contains(value.toString()))
            return Failure::invalidSetting(QString(key));
    }
    return std::nullopt;
}

constexpr JsonSettingCheck kChecks[] = {
    {settingkeys::filesShelfDropZonesPref,
     decodeRecords<QList<FilesShelfDropZoneConfig>, decodeDropZoneConfigs>},
    {settingkeys::filesShelfAreaMonitorConfigsPref,
     decodeRecords<QList<FilesShelfAreaMonitorConfig>, decodeAreaMonitorConfigs>},
    {settingkeys::temporaryDropShelvesFolderMonitorConfigsPref,
     decodeRecords<QList<TemporaryDropShelfFolderMonitorConfig>, decodeDropShelfFolderMonitorConfigs>},
    {settingkeys::finderReplacementAppsPref,
     decodeRecords<QList<FinderReplacementAppConfig>, decodeFinderReplacementApps>},
    // The drop shelves' own records: their decoders come with the drop shelves.
    {settingkeys::temporaryDropShelvesDestinationGridConfigurations, nullptr},
    {settingkeys::temporaryDropShelvesPersistedShelves, nullptr},
    {settingkeys::temporaryDropShelvesRecentShelves, nullptr},
    {settingkeys::settingsProfilesPref, checkSettingsProfiles},
};

} // namespace

std::span<const JsonSettingCheck> jsonSettingChecks() {
    return kChecks;
}

std::optional<SettingsBackup::Error> validateJSONSettings(const QVariantMap& settings) {
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QByteArray || it.value().toByteArray().isEmpty())
            continue;
        for (const JsonSettingCheck& check : kChecks) {
            if (it.key() != check.m_key)
                continue;
            if (check.m_decode) {
                if (std::optional<Error> error = check.m_decode(it.value().toByteArray(), settings))
                    return error;
            } else if (!SettingsBackup::valueMatchesKind(it.value(), SettingsBackup::Kind::jsonData)) {
                return Failure::invalidSetting(it.key());
            }
        }
    }
    return std::nullopt;
}

} // namespace kestrup
