#pragma once

// The check of the settings whose values are JSON data, run before a settings
// backup is written and before one is imported: every non-empty value is
// decoded as a list of its key's record type, so a backup never carries, and
// an import never brings back, records that the program cannot read.

#include "app/preferences/settings_backup_failure.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QVariantMap>

#include <optional>
#include <span>

namespace kestrup {

// Decodes one setting's data; `settings` is the whole map under test.
using JsonSettingDecoder = std::optional<SettingsBackup::Error> (*)(const QByteArray& data,
                                                                    const QVariantMap& settings);

struct JsonSettingCheck {
    QLatin1StringView m_key;
    // Null while the key's record type has no decoder: the value then only
    // has to be JSON data (its kind's test), and otherwise fails with
    // `invalidSetting`.
    JsonSettingDecoder m_decode = nullptr;
};

// The keys whose values are checked, each with its decoder.
std::span<const JsonSettingCheck> jsonSettingChecks();

// Checks each entry whose value is non-empty data and whose key has a check;
// every other entry passes. The first failure is returned: the decoder's
// error unchanged, or a backup failure. The settings profile list is decoded
// with its further rules: at most five profiles with distinct ids, each
// profile's values (empty data left out) passing the profile check and, one
// level down, this check; and a text stored under one of the three profile id
// keys must name a profile of the list in upper case.
std::optional<SettingsBackup::Error> validateJSONSettings(const QVariantMap& settings);

} // namespace kestrup
