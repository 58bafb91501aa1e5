#pragma once

// The one table of the program's settings: every key the program keeps in its
// user-defaults domain appears here once, with what is known about it. Code
// that needs a setting's facts reads them from this table, so a key is never
// listed twice; new facts about the settings become new columns of
// `SettingDefinition`, filled in the same rows.
//
// The rows themselves are in settings_table_rows.inc, one macro call per key,
// so that the same rows also make the key constants below, the `SettingId`
// of each row and the process-wide values (setting_values.h).

#include "app/foundation/setting_keys.h"
#include "app/preferences/managed_setting_kinds.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

namespace kestrup {

// The constant of every key, named after its row: the row's name is the key
// unless the row gives the key itself. Code that names a key uses these.
namespace settingkeys {
#define KESTRUP_SETTING(name, ...) inline constexpr QLatin1StringView name{#name};
#define KESTRUP_KEY(name, ...) inline constexpr QLatin1StringView name{#name};
#define KESTRUP_SETTING_KEYED(name, key, ...) inline constexpr QLatin1StringView name{key};
#define KESTRUP_KEY_KEYED(name, key, ...) inline constexpr QLatin1StringView name{key};
#include "app/preferences/settings_table_rows.inc"
#undef KESTRUP_SETTING
#undef KESTRUP_KEY
#undef KESTRUP_SETTING_KEYED
#undef KESTRUP_KEY_KEYED
} // namespace settingkeys

// Each row's number: its position in the table.
enum class SettingId : int {
#define KESTRUP_SETTING(name, ...) name,
#define KESTRUP_KEY(name, ...) name,
#define KESTRUP_SETTING_KEYED(name, ...) name,
#define KESTRUP_KEY_KEYED(name, ...) name,
#include "app/preferences/settings_table_rows.inc"
#undef KESTRUP_SETTING
#undef KESTRUP_KEY
#undef KESTRUP_SETTING_KEYED
#undef KESTRUP_KEY_KEYED
};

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

// The type of a setting's value as the program holds it.
enum class SettingType {
    boolean,                 // Bool
    integer,                 // Int (signed 64-bit)
    real,                    // Double
    string,                  // String
    stringList,              // string list
    boolList,                // Bool list
    tagFilter,               // Int list: Finder colour-label numbers (an older form stores one number)
    tagFilters,              // one Int list per drag-and-drop area
    areaModes,               // the sources of a Screenshots & Downloads area (string list)
    finderReplacementApps,   // data (JSON): FinderReplacementAppConfig records
    dropShelfFolderMonitors, // data (JSON): TemporaryDropShelfFolderMonitorConfig records
    dropZones,               // data (JSON): FilesShelfDropZoneConfig records
    areaMonitors,            // data (JSON): FilesShelfAreaMonitorConfig records
    // Types of keys that have no process-wide value; their readers read them.
    data,       // data (JSON) of other records
    dictionary, // a dictionary
    shortcut,   // false, or a text holding the JSON of a keyboard shortcut
};

// How a stored value is brought into the setting's accepted values.
enum class SettingRule {
    none,                   // kept as read
    clamp,                  // limited to minimum...maximum; a NaN gives the minimum
    screenClamp,            // as clamp; the loader narrows the upper end to the shelf's screen
    oneOf,                  // one of acceptedValues exactly, else the default
    oneOfTrimmed,           // trimmed of white space and newlines, then as oneOf
    oneOfLowercased,        // lower-cased, then as oneOf
    glassVariant,           // a raw value of ShelfLiquidGlassVariant, else the default
    dropShelfGlassVariant,  // as glassVariant, without the variants drop shelves cannot show
    alwaysDefault,          // whatever is stored reads as the default
    dockGlassBlur,          // not finite gives the default; then as clamp
    recentsCount,           // the nearest allowed recents count (the smaller on a tie)
    clipboardHistoryLimit,  // limited to 1...100, then the nearest of 10, 25, 50, 100 (the larger on a tie)
    autoDismissSeconds,     // one of acceptedValues, else the default
    stringList,             // entries trimmed, empty entries and repeats dropped
    directoryPathSet,       // entries as canonical folder paths, each once
    applicationPaths,       // entries trimmed, kept when they name an application, each once
    quickToggleIDs,         // known quick-toggle ids, each once, at most 16
    systemInfoIDs,          // known system-information ids, each once, at most 8
    tagFilter,              // colour-label numbers 1...7, each once, in the canonical order
    tagFilters,             // three tag filters, each normalised
    filesContentMode,       // "mediaControls" or "systemInfo", else "files"
    screenshotsContentMode, // "mediaControls", "calendar" or "systemInfo", else the default
    dragDropAreaNames,      // three names; blank ones get their area's default name
    dragDropAreaSymbols,    // three symbols; blank ones get their area's default symbol
};

// How a value comes into being.
enum class SettingInit {
    plain,          // starts at the default; the key is not read until the loader runs
    lazy,           // reads its key on first use; numbers as stored, strings normalised
    lazyNormalized, // reads its key on first use and normalises it, numbers included
};

// Where the value lives.
enum class SettingStorage {
    userDefaults,
    secretStore, // the Secret Service: never read from or written to the user defaults
};

// A key's default. Defaults that depend on other settings or on the system
// are `derived`; `note` then says how they come about, and the values compute
// them.
struct SettingDefault {
    enum class Form { none, boolean, integer, real, text, texts, bools, derived };
    Form form = Form::none;
    bool boolean = false;
    qint64 integer = 0;
    double real = 0;
    const char* text = nullptr; // also the note of a derived default
    std::span<const char* const> texts{};
    std::span<const bool> bools{};
};
constexpr SettingDefault noDefault() {
    return {};
}
constexpr SettingDefault defaultBool(bool value) {
    return {.form = SettingDefault::Form::boolean, .boolean = value};
}
constexpr SettingDefault defaultInt(qint64 value) {
    return {.form = SettingDefault::Form::integer, .integer = value};
}
constexpr SettingDefault defaultReal(double value) {
    return {.form = SettingDefault::Form::real, .real = value};
}
constexpr SettingDefault defaultText(const char* value) {
    return {.form = SettingDefault::Form::text, .text = value};
}
constexpr SettingDefault defaultTexts(std::span<const char* const> values) {
    return {.form = SettingDefault::Form::texts, .texts = values};
}
constexpr SettingDefault defaultBools(std::span<const bool> values) {
    return {.form = SettingDefault::Form::bools, .bools = values};
}
constexpr SettingDefault derivedDefault(const char* note) {
    return {.form = SettingDefault::Form::derived, .text = note};
}

// The published property of the settings store that mirrors a key.
struct StoreProperty {
    enum class Naming {
        rule,  // the key without "Pref", first letter lower-cased, then "Value"
        text,  // the same with "Text" before "Value": a list edited as text
        named, // `name` (and `secondName`, a second property the key feeds)
        none,  // the store shows no property for the key
    };
    Naming naming = Naming::rule;
    const char* name = nullptr;
    const char* secondName = nullptr;
};
inline constexpr StoreProperty ruleProperty{};
inline constexpr StoreProperty textProperty{.naming = StoreProperty::Naming::text};
inline constexpr StoreProperty noProperty{.naming = StoreProperty::Naming::none};
constexpr StoreProperty namedProperty(const char* name, const char* secondName = nullptr) {
    return {.naming = StoreProperty::Naming::named, .name = name, .secondName = secondName};
}

struct SettingDefinition {
    SettingKey key;
    // The form the value must have when backups and settings profiles carry
    // the setting; none for a setting they leave out.
    std::optional<SettingsBackup::Kind> backupKind;
    SettingType type = SettingType::boolean;
    // The value while the key is absent or holds a value of another type.
    SettingDefault defaultValue{};
    // The accepted values or range, and what happens to others.
    SettingRule rule = SettingRule::none;
    double minimum = 0;
    double maximum = 0;
    std::span<const char* const> acceptedValues{};
    // The older key this one replaced: read when this one is absent.
    const char* olderKey = nullptr;
    // The older key wins when both are stored (an older override that users
    // may still have set by hand).
    bool olderKeyWins = false;
    // The loader resets the value to its default when the key is absent,
    // instead of keeping the value it holds.
    bool absentGivesDefault = false;
    SettingInit init = SettingInit::plain;
    SettingStorage storage = SettingStorage::userDefaults;
    StoreProperty property{};
    // Whether the row has a process-wide value (set by the row macros).
    bool hasValue = false;
};

// Every row, in table order (the order of `SettingId`).
std::span<const SettingDefinition> settingsTable();
const SettingDefinition& settingDefinition(SettingId id);

// The row of `key`, or nullptr when the program keeps no such setting.
const SettingDefinition* findSetting(QStringView key);

// The older key as a view (empty when there is none).
inline QLatin1StringView olderKeyOf(const SettingDefinition& row) {
    return row.olderKey ? QLatin1StringView(row.olderKey) : QLatin1StringView();
}

// The type's name as the settings tables write it ("Bool", "Int", "Double",
// "String", "string list", "Bool list", "Int list", "data (JSON)", ...).
QString settingTypeName(SettingType type);

// The key's default as a QVariant of the stored form: bool, qlonglong, double,
// QString, QStringList, a QVariantList of bools; invalid for no default and
// for a derived default (its value computes it).
QVariant staticDefaultValue(const SettingDefinition& row);
// The accepted values as a list.
QStringList acceptedValues(const SettingDefinition& row);

// --- the settings store's published properties ----------------------------------

// The store's property of a key ("debugModeKey" gives
// "advancedLoggingModeValue", "maxFilesCount" "maxFilesCountValue"); empty
// when the store shows none.
QString storePropertyName(const SettingDefinition& row);
QString storePropertyName(QStringView key);
// Every property the key feeds (one, two, or none).
QStringList storePropertyNames(const SettingDefinition& row);
// The row whose key feeds `property`, or nullptr.
const SettingDefinition* findSettingByStoreProperty(QStringView property);

// --- key lists ---------------------------------------------------------------------

// The rows of one type, in table order.
QList<const SettingDefinition*> settingsOfType(SettingType type);
// The keys of one type, in table order.
QStringList settingKeysOfType(SettingType type);
// The keys kept in the user defaults (every row but the secret-store one).
QStringList userDefaultsKeys();
// The keys that have a process-wide value.
QStringList keysWithValues();
// The keys that the store mirrors in a published property.
QStringList keysWithStoreProperties();

} // namespace kestrup
