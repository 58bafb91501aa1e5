#pragma once

// The settings catalog: every user-visible setting as one row of texts (its
// user-defaults key, a display name, the settings tab, the value in effect and
// the default) plus seven rows that describe the running system. The CSV
// export writes every row; the capture of a settings profile takes the rows of
// real settings. Keys, types, defaults and value rules are the settings
// table's: the catalog adds only each row's display name, tab and how it
// writes its value, in the fixed order the export keeps.
//
// The catalog is built afresh on every request and changes nothing.

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <span>

namespace kestrup {

class Defaults;

struct SettingsExportRow {
    // Sets `m_defaultChanged` itself: the two value texts compared exactly.
    SettingsExportRow(QString technicalKey, QString displayName, QString tab, QString currentValue,
                      QString defaultValue);

    QString m_technicalKey;
    QString m_displayName;
    QString m_tab;
    QString m_currentValue;
    QString m_defaultValue;
    bool m_defaultChanged = false;

    bool operator==(const SettingsExportRow& other) const = default;
};

// How a row finds and writes its current value. "Stored" is what the user
// defaults hold under the row's key; "in use" is the setting's process-wide
// value (for a key without one, the table's default).
enum class CatalogValue {
    boolean,           // a stored Boolean (or a number 0 or 1), else in use; "true" or "false"
    booleanElseFalse,  // the same without the value in use: "false"
    integer,           // a stored number that is exactly an integer, else in use; decimal digits
    integerChecked,    // as integer, then the table's value check (an unknown value gives the default)
    number,            // a stored number that is exactly a double, else in use; `plainDecimalText`
    numberLimited,     // as number, limited to the table's range
    text,              // the stored text (a number as its text), else in use
    textElse,          // the stored text, else `m_text`
    textElseWhenEmpty, // as text; an empty result gives `m_text`
    list,              // a stored list of texts, else in use; joined with ", "
    barList,           // the same joined with " | "
    reading,           // the table's reading of the key (older key included), else the default
    readingElseInUse,  // the table's reading of the key, else in use
    tagFilter,         // the stored tag filter described ("No Filter" for none)
    areaTagFilters,    // each area's tag filter in use described, joined with " | "
    recordCount,       // the number of records in use
    alwaysTrue,        // "true" whatever is stored
    // The System rows.
    language,           // the first stored language, else the locale's identifier
    appVersion,         // the program's version, else "-"
    systemVersion,      // major.minor.patch
    multipleScreens,    // "Yes" with two screens or more, else "No"
    displayArrangement, // each screen's frame, joined with "; "; "<None>" without screens
    fullScreenApps,     // the store's full-screen applications, ", "; "<None>" for none
    ignoredSystemApps,  // the store's ignored applications, ", "; "<None>" for none
};

// How a row writes its default: by its own value rule from the table's
// default, unless it says otherwise.
enum class CatalogDefault {
    table,
    text,                       // `m_defaultText`
    liquidGlassForDefaultTheme, // the glass default of the default shelf theme
    olderKeyBoolean,            // the Boolean stored under the table's older key, else "false"
};

struct SettingsCatalogEntry {
    // A constant of settingkeys, or a System row's own identifier.
    QLatin1StringView m_key;
    const char* m_displayName;
    const char* m_tab;
    CatalogValue m_value;
    const char* m_text = nullptr;
    CatalogDefault m_default = CatalogDefault::table;
    const char* m_defaultText = nullptr;
    // The tab goes through the base localisation too.
    bool m_localizedTab = false;

    constexpr SettingsCatalogEntry orElse(const char* text) const {
        SettingsCatalogEntry entry = *this;
        entry.m_text = text;
        return entry;
    }
    constexpr SettingsCatalogEntry defaultShownAs(const char* text) const {
        SettingsCatalogEntry entry = *this;
        entry.m_default = CatalogDefault::text;
        entry.m_defaultText = text;
        return entry;
    }
    constexpr SettingsCatalogEntry defaultFrom(CatalogDefault rule) const {
        SettingsCatalogEntry entry = *this;
        entry.m_default = rule;
        return entry;
    }
    constexpr SettingsCatalogEntry withLocalizedTab() const {
        SettingsCatalogEntry entry = *this;
        entry.m_localizedTab = true;
        return entry;
    }
};

inline constexpr char settingsCatalogSystemTab[] = "System";

// Every entry, in catalog order: the seven System rows first.
std::span<const SettingsCatalogEntry> settingsCatalog();

// What the System rows describe, as the store sees it when the catalog is built.
struct SettingsCatalogSystem {
    QString m_appVersion;         // empty: unknown
    QString m_systemVersion;      // "major.minor.patch"
    QList<QRectF> m_screenFrames; // in the platform's order, the main screen first
    QStringList m_fullScreenApps;
    QStringList m_ignoredSystemApps;
};

// The rows of every entry, from `defaults`, the process-wide values and
// `system`.
QList<SettingsExportRow> settingsExportRows(const Defaults& defaults, const SettingsCatalogSystem& system);

// The rows of real settings: no System row, no empty key and none of the keys
// that identify the running system or the profiles themselves.
QList<SettingsExportRow> settingsProfileManagedRows(const QList<SettingsExportRow>& rows);

// The header line, then one line per row; every field of a row quoted with
// its inner quotes doubled, lines joined with a line feed.
inline constexpr char settingsCSVHeader[] =
    "Technical Key,Display Name,Tab,Current Value,Default Value,Default Changed";
QString settingsCSVText(const QList<SettingsExportRow>& rows);

// "Kestrup-Settings-", the moment in UTC as an ISO 8601 date and time with
// "-" for ":", then ".csv".
QString settingsCSVFileName(const QDateTime& moment);

} // namespace kestrup
