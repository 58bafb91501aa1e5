#include "app/preferences/settings_table.h"

#include "app/preferences/default_exclusion_lists.h"

#include <QHash>

#include <array>

namespace kestrup {

namespace {

using namespace SettingsBackup;
using enum SettingsBackup::Kind;
using enum SettingRule;
using enum SettingInit;
using enum SettingStorage;

// A row that backups and settings profiles leave out.
inline constexpr std::optional<Kind> unmanaged = std::nullopt;

// --- value sets and default lists that the rows name ---------------------------------

constexpr std::array<const char*, 3> kDropAreaActivationTriggers{
    "when dragging is near the shelf...",
    "when dragging starts...",
    "when dragging starts, at the cursor position...",
};
// Applications whose windows are ignored when looking for full-screen windows.
constexpr std::array<const char*, 20> kSystemAppNames{
    "Dock",
    "Kestrup",
    "loginwindow",
    "Wallpaper",
    "Window Server",
    "Control Center",
    "Control Centre",
    "Notification Centre",
    "Notification Center",
    "Finder",
    "Logi Options+",
    "Logi Options",
    "Magnet",
    "Screenshot",
    "screencapture",
    "CleanShot X",
    "HazeOver",
    "Highlight",
    "MacWhisper",
    "Muffle",
};
constexpr std::array<const char*, 3> kShelfThemes{"transparent", "dockInspired", "opaque"};
constexpr std::array<const char*, 3> kDockInspiredStyles{"default", "semiTranslucent", "opaque"};
constexpr std::array<const char*, 3> kAppThemes{"System", "Light", "Dark"};
constexpr std::array<const char*, 3> kFilenameFontWeights{"regular", "semibold", "bold"};
constexpr std::array<const char*, 4> kAnimationSpeeds{"relaxed", "normal", "snappy", "fast"};
constexpr std::array<const char*, 2> kPositionModes{"Automatic", "Manual"};
constexpr std::array<const char*, 2> kPositionPlacements{"Bottom", "Top"};
constexpr std::array<const char*, 2> kEdgeModes{"Automatic", "Manual"};
constexpr std::array<const char*, 3> kShelfEdges{"Bottom", "Left", "Right"};
constexpr std::array<const char*, 3> kFilesContentModes{"files", "mediaControls", "systemInfo"};
constexpr std::array<const char*, 3> kStandardFolders{"Desktop", "Documents", "Downloads"};
constexpr std::array<const char*, 4> kTextDropFormats{"txt", "md", "rtf", "textClipping"};
constexpr std::array<const char*, 2> kTextDragOutBehaviors{"plainText", "file"};
constexpr std::array<const char*, 2> kHoverExpandModes{"normalExpand", "paginationExpand"};
constexpr std::array<const char*, 2> kPaginationExpansionLayouts{"gridPages", "listView"};
constexpr std::array<const char*, 2> kSwipeGestureModes{"currentDefault", "swipeThroughVisibleItems"};
constexpr std::array<const char*, 2> kSizeModes{"automatic", "manual"};
constexpr std::array<bool, 3> kDefaultAreaActives{true, false, false};
constexpr std::array<const char*, 3> kDefaultAreaSymbols{"doc.on.doc", "tray", "tray"};
constexpr std::array<const char*, 5> kNotesFolderChoices{"Default", "Same as Files", "Desktop", "Documents",
                                                         "Downloads"};
constexpr std::array<const char*, 4> kNotesExtensions{"txt", "rtf", "md", "bike"};
constexpr std::array<const char*, 4> kModifierKeys{"shift", "option", "command", "control"};
constexpr std::array<const char*, 3> kShakeSensitivities{"low", "normal", "high"};
constexpr std::array<const char*, 4> kDropShelfCorners{"topRight", "topLeft", "bottomRight", "bottomLeft"};
constexpr std::array<const char*, 2> kAddingFilesBehaviors{"sameShelf", "newShelf"};
constexpr std::array<const char*, 1> kDropShelfStyles{"compact"};
constexpr std::array<const char*, 2> kTuckTargets{"screenEdge", "dock"};
constexpr std::array<const char*, 2> kBackgroundBehaviors{"appendSameShelf", "newShelf"};
constexpr std::array<const char*, 5> kAutoDismissSeconds{"0", "15", "60", "120", "240"};
constexpr std::array<const char*, 12> kAreaModes{
    "off",       "screenshots", "images",       "folderMonitoring", "smartFolder",   "clipboardHistory",
    "downloads", "recents",     "applications", "calendar",         "mediaControls", "systemInfo",
};
constexpr std::array<const char*, 4> kScreenshotsContentModes{"screenshotsDownloads", "mediaControls",
                                                              "calendar", "systemInfo"};
constexpr std::array<const char*, 11> kRecentsCounts{"1",  "3",  "5",  "10", "15", "20",
                                                     "25", "30", "50", "75", "100"};
constexpr std::array<const char*, 2> kAutoDeleteUnits{"days", "hours"};
constexpr std::array<const char*, 6> kMediaProviders{"automatic", "spotify",     "appleMusic",
                                                     "audible",   "systemMedia", "custom"};
constexpr std::array<const char*, 10> kDefaultToggleItemIDs{
    "darkMode",          "muteAudio",    "dockAutoHide", "dockMagnification", "recentDockApps",
    "screenshotPreview", "desktopIcons", "hiddenFiles",  "fileExtensions",    "finderPathBar",
};
constexpr std::array<const char*, 4> kDefaultInfoItemIDs{"cpuUsage", "memoryUsage", "diskFree",
                                                         "thermalState"};
constexpr std::array<const char*, 3> kClipboardCaptureScopes{"history", "screenshotsOnly", "imagesOnly"};
constexpr std::array<const char*, 4> kClipboardHistoryLimits{"10", "25", "50", "100"};
constexpr std::array<const char*, 2> kAIWorkflowProviders{"gemini", "chatGPTShortcut"};

constexpr SettingDefinition kSettings[] = {
#define KESTRUP_SETTING(name_, backup_, type_, ...)                                                          \
    SettingDefinition{.key = settingkeys::name_,                                                             \
                      .backupKind = backup_,                                                                 \
                      .type = SettingType::type_,                                                            \
                      __VA_ARGS__ __VA_OPT__(, ).hasValue = true},
#define KESTRUP_KEY(name_, backup_, type_, ...)                                                              \
    SettingDefinition{.key = settingkeys::name_,                                                             \
                      .backupKind = backup_,                                                                 \
                      .type = SettingType::type_,                                                            \
                      __VA_ARGS__ __VA_OPT__(, ).hasValue = false},
// The key is already in settingkeys::name_.
#define KESTRUP_SETTING_KEYED(name_, key_, ...) KESTRUP_SETTING(name_, __VA_ARGS__)
#define KESTRUP_KEY_KEYED(name_, key_, ...) KESTRUP_KEY(name_, __VA_ARGS__)
#include "app/preferences/settings_table_rows.inc"
#undef KESTRUP_SETTING
#undef KESTRUP_KEY
#undef KESTRUP_SETTING_KEYED
#undef KESTRUP_KEY_KEYED
};

QString ruleName(QLatin1StringView key, bool asText) {
    QString base(key);
    if (base.endsWith(QLatin1String("Pref")))
        base.chop(4);
    if (!base.isEmpty())
        base[0] = base.at(0).toLower();
    return base + (asText ? QLatin1String("TextValue") : QLatin1String("Value"));
}

} // namespace

std::span<const SettingDefinition> settingsTable() {
    return kSettings;
}

const SettingDefinition& settingDefinition(SettingId id) {
    return kSettings[static_cast<std::size_t>(id)];
}

const SettingDefinition* findSetting(QStringView key) {
    static const QHash<QString, const SettingDefinition*> index = [] {
        QHash<QString, const SettingDefinition*> rows;
        for (const SettingDefinition& row : kSettings)
            rows.insert(row.key.toString(), &row);
        return rows;
    }();
    return index.value(key.toString(), nullptr);
}

QString settingTypeName(SettingType type) {
    switch (type) {
    case SettingType::boolean:
        return QStringLiteral("Bool");
    case SettingType::integer:
        return QStringLiteral("Int");
    case SettingType::real:
        return QStringLiteral("Double");
    case SettingType::string:
        return QStringLiteral("String");
    case SettingType::stringList:
    case SettingType::areaModes:
        return QStringLiteral("string list");
    case SettingType::boolList:
        return QStringLiteral("Bool list");
    case SettingType::tagFilter:
        return QStringLiteral("Int list");
    case SettingType::tagFilters:
        return QStringLiteral("list of Int lists");
    case SettingType::finderReplacementApps:
    case SettingType::dropShelfFolderMonitors:
    case SettingType::dropZones:
    case SettingType::areaMonitors:
    case SettingType::data:
        return QStringLiteral("data (JSON)");
    case SettingType::dictionary:
        return QStringLiteral("dictionary");
    case SettingType::shortcut:
        return QStringLiteral("shortcut");
    }
    return {};
}

QVariant staticDefaultValue(const SettingDefinition& row) {
    const SettingDefault& value = row.defaultValue;
    switch (value.form) {
    case SettingDefault::Form::none:
    case SettingDefault::Form::derived:
        return {};
    case SettingDefault::Form::boolean:
        return value.boolean;
    case SettingDefault::Form::integer:
        if (row.type == SettingType::real)
            return static_cast<double>(value.integer);
        return static_cast<qlonglong>(value.integer);
    case SettingDefault::Form::real:
        return value.real;
    case SettingDefault::Form::text:
        return QString::fromUtf8(value.text);
    case SettingDefault::Form::texts: {
        QStringList list;
        for (const char* text : value.texts)
            list.append(QString::fromUtf8(text));
        return list;
    }
    case SettingDefault::Form::bools: {
        QVariantList list;
        for (bool flag : value.bools)
            list.append(flag);
        return list;
    }
    }
    return {};
}

QStringList acceptedValues(const SettingDefinition& row) {
    QStringList values;
    for (const char* text : row.acceptedValues)
        values.append(QString::fromUtf8(text));
    return values;
}

QStringList storePropertyNames(const SettingDefinition& row) {
    switch (row.property.naming) {
    case StoreProperty::Naming::rule:
        return {ruleName(row.key.view(), false)};
    case StoreProperty::Naming::text:
        return {ruleName(row.key.view(), true)};
    case StoreProperty::Naming::named: {
        QStringList names{QString::fromLatin1(row.property.name)};
        if (row.property.secondName)
            names.append(QString::fromLatin1(row.property.secondName));
        return names;
    }
    case StoreProperty::Naming::none:
        return {};
    }
    return {};
}

QString storePropertyName(const SettingDefinition& row) {
    const QStringList names = storePropertyNames(row);
    return names.isEmpty() ? QString() : names.first();
}

QString storePropertyName(QStringView key) {
    const SettingDefinition* row = findSetting(key);
    return row ? storePropertyName(*row) : QString();
}

const SettingDefinition* findSettingByStoreProperty(QStringView property) {
    static const QHash<QString, const SettingDefinition*> index = [] {
        QHash<QString, const SettingDefinition*> rows;
        for (const SettingDefinition& row : kSettings) {
            for (const QString& name : storePropertyNames(row))
                rows.insert(name, &row);
        }
        return rows;
    }();
    return index.value(property.toString(), nullptr);
}

QList<const SettingDefinition*> settingsOfType(SettingType type) {
    QList<const SettingDefinition*> rows;
    for (const SettingDefinition& row : kSettings) {
        if (row.type == type)
            rows.append(&row);
    }
    return rows;
}

QStringList settingKeysOfType(SettingType type) {
    QStringList keys;
    for (const SettingDefinition* row : settingsOfType(type))
        keys.append(row->key.toString());
    return keys;
}

QStringList userDefaultsKeys() {
    QStringList keys;
    for (const SettingDefinition& row : kSettings) {
        if (row.storage == SettingStorage::userDefaults)
            keys.append(row.key.toString());
    }
    return keys;
}

QStringList keysWithValues() {
    QStringList keys;
    for (const SettingDefinition& row : kSettings) {
        if (row.hasValue)
            keys.append(row.key.toString());
    }
    return keys;
}

QStringList keysWithStoreProperties() {
    QStringList keys;
    for (const SettingDefinition& row : kSettings) {
        if (row.property.naming != StoreProperty::Naming::none)
            keys.append(row.key.toString());
    }
    return keys;
}

} // namespace kestrup
