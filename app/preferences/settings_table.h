#pragma once

// The one table of the program's settings: every key the program keeps in its
// user-defaults domain appears here once, with what is known about it. Code
// that needs a setting's facts reads them from this table, so a key is never
// listed twice; new facts about the settings become new columns of
// `SettingDefinition`, filled in the same rows.

#include "app/preferences/managed_setting_kinds.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <span>

namespace kestrup {

// Keys that code names directly. Each is spelt only here; the table's row of
// the key uses the constant.
namespace settingkeys {
inline constexpr QLatin1StringView settingsProfilesPref{"settingsProfilesPref"};
inline constexpr QLatin1StringView activeSettingsProfileIDPref{"activeSettingsProfileIDPref"};
inline constexpr QLatin1StringView previousActiveSettingsProfileIDPref{"previousActiveSettingsProfileIDPref"};
inline constexpr QLatin1StringView settingsProfileExternalDisplayFallbackIDPref{
    "settingsProfileExternalDisplayFallbackIDPref"};
// The stored form of the two global keyboard shortcuts, under the names the
// key-grab registry gives them: the JSON text of the shortcut, or false.
inline constexpr QLatin1StringView appKsShowHideKestrup{"shortcut.appKsShowHideKestrup"};
inline constexpr QLatin1StringView appKsExpandCollapseKestrup{"shortcut.appKsExpandCollapseKestrup"};
// Where an older version kept the AI service's API key in clear; read only to
// move it into the Secret Service.
inline constexpr QLatin1StringView aiWorkflowGeminiAPIKeyPref{"aiWorkflowGeminiAPIKeyPref"};
// The folder where settings backups are looked for.
inline constexpr QLatin1StringView settingsBackupDirectoryPath{"settingsBackupDirectoryPath"};
} // namespace settingkeys

// A key as the table spells it: a plain literal or one of the constants above.
class SettingKey {
public:
    template <std::size_t N>
    consteval SettingKey(const char (&text)[N]) : m_text(text, static_cast<qsizetype>(N - 1)) {}
    constexpr SettingKey(QLatin1StringView text) : m_text(text) {}
    constexpr QLatin1StringView view() const { return m_text; }
    QString toString() const { return QString(m_text); }

private:
    QLatin1StringView m_text;
};

struct SettingDefinition {
    SettingKey key;
    // The form the value must have when backups and settings profiles carry
    // the setting; none for a setting they leave out.
    std::optional<SettingsBackup::Kind> backupKind;
};

// Every row, in table order.
std::span<const SettingDefinition> settingsTable();

// The row of `key`, or nullptr when the program keeps no such setting.
const SettingDefinition* findSetting(QStringView key);

} // namespace kestrup
