#include "app/preferences/setting_values.h"

#include "app/foundation/log.h"
#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/shelf_kinds.h"
#include "platform/defaults/defaults.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaType>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace kestrup {

namespace {

// --- reading helpers ---------------------------------------------------------------

QStringList toStringList(std::span<const char* const> texts) {
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

bool isOneOf(const QString& text, const SettingDefinition& row) {
    for (const char* accepted : row.acceptedValues) {
        if (text == QLatin1String(accepted))
            return true;
    }
    return false;
}

// A list whose elements are all texts; none otherwise.
std::optional<QStringList> takeAsStringList(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList();
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    QStringList list;
    for (const QVariant& element : value.toList()) {
        if (element.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

std::optional<QList<bool>> takeAsBoolList(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    QList<bool> flags;
    for (const QVariant& element : value.toList()) {
        const std::optional<bool> flag = takeAsBool(element);
        if (!flag)
            return std::nullopt;
        flags.append(*flag);
    }
    return flags;
}

// A whole number: an integer, a bool, or a real without a fraction.
std::optional<qint64> takeAsWholeNumber(const QVariant& value) {
    const std::optional<double> number = takeAsDouble(value);
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number)
        return std::nullopt;
    return takeAsInteger(value);
}

std::optional<QList<int>> takeAsIntList(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    QList<int> numbers;
    for (const QVariant& element : value.toList()) {
        const std::optional<qint64> number = takeAsWholeNumber(element);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            return std::nullopt;
        numbers.append(static_cast<int>(*number));
    }
    return numbers;
}

QVariantList toVariantList(const QList<int>& numbers) {
    QVariantList list;
    for (int number : numbers)
        list.append(static_cast<qlonglong>(number));
    return list;
}

double clampedReal(double value, const SettingDefinition& row) {
    if (std::isnan(value))
        return row.minimum;
    return std::clamp(value, row.minimum, row.maximum);
}

qint64 clampedInteger(qint64 value, const SettingDefinition& row) {
    return std::clamp(value, static_cast<qint64>(row.minimum), static_cast<qint64>(row.maximum));
}

QList<ScreenshotsShelfAreaMode> withoutRepeatsAndOff(const QList<ScreenshotsShelfAreaMode>& modes) {
    QList<ScreenshotsShelfAreaMode> result;
    for (ScreenshotsShelfAreaMode mode : modes) {
        if (mode != ScreenshotsShelfAreaMode::off && !result.contains(mode))
            result.append(mode);
    }
    return result;
}

std::optional<QList<ScreenshotsShelfAreaMode>> areaModesFromStrings(const QStringList& list) {
    // A present list is all that counts, even when nothing in it names a mode.
    return parseScreenshotsShelfAreaModes(list, std::nullopt, ScreenshotsShelfAreaMode::off);
}

// --- the rules of each type --------------------------------------------------------
//
// Codec<T> knows how a value of type T is read from the user defaults (by the
// reading rules, without normalising), normalised by its row, turned into and
// from a QVariant, and written back.

template <typename T> struct Codec;

template <> struct Codec<bool> {
    static std::optional<bool> read(const Defaults& defaults, const QString& key, const SettingDefinition&) {
        return defaults.boolObject(key);
    }
    static bool normalize(bool value, const SettingDefinition&) { return value; }
    static std::optional<bool> fromVariant(const QVariant& value) { return takeAsBool(value); }
    static QVariant toVariant(bool value) { return value; }
    static QVariant toStored(bool value, const SettingDefinition&) { return value; }
    static bool staticDefault(const SettingDefinition& row) { return row.defaultValue.boolean; }
};

template <> struct Codec<qint64> {
    static std::optional<qint64> read(const Defaults& defaults, const QString& key,
                                      const SettingDefinition&) {
        return defaults.integerObject(key);
    }
    static qint64 normalize(qint64 value, const SettingDefinition& row) {
        switch (row.rule) {
        case SettingRule::clamp:
        case SettingRule::screenClamp:
            return clampedInteger(value, row);
        case SettingRule::recentsCount:
            return snappedRecentsCount(value);
        case SettingRule::clipboardHistoryLimit:
            return nearestClipboardHistoryLimit(value);
        case SettingRule::autoDismissSeconds:
            return validatedAutoDismissSeconds(value).value_or(row.defaultValue.integer);
        default:
            return value;
        }
    }
    static std::optional<qint64> fromVariant(const QVariant& value) { return takeAsInteger(value); }
    static QVariant toVariant(qint64 value) { return static_cast<qlonglong>(value); }
    static QVariant toStored(qint64 value, const SettingDefinition&) { return static_cast<qlonglong>(value); }
    static qint64 staticDefault(const SettingDefinition& row) { return row.defaultValue.integer; }
};

template <> struct Codec<double> {
    static std::optional<double> read(const Defaults& defaults, const QString& key,
                                      const SettingDefinition& row) {
        const std::optional<double> number = defaults.doubleObject(key);
        // A number that is not finite means nothing for a setting without
        // limits (a delay, a factor): it counts as absent there. Rows with
        // limits bring it into range themselves.
        if (number && !std::isfinite(*number) && row.rule == SettingRule::none)
            return std::nullopt;
        return number;
    }
    static double normalize(double value, const SettingDefinition& row) {
        switch (row.rule) {
        case SettingRule::clamp:
        case SettingRule::screenClamp:
            return clampedReal(value, row);
        case SettingRule::dockGlassBlur:
            if (!std::isfinite(value))
                return staticDefault(row);
            return clampedReal(value, row);
        default:
            return value;
        }
    }
    static std::optional<double> fromVariant(const QVariant& value) { return takeAsDouble(value); }
    static QVariant toVariant(double value) { return value; }
    static QVariant toStored(double value, const SettingDefinition&) { return value; }
    static double staticDefault(const SettingDefinition& row) {
        if (row.defaultValue.form == SettingDefault::Form::integer)
            return static_cast<double>(row.defaultValue.integer);
        return row.defaultValue.real;
    }
};

template <> struct Codec<QString> {
    static std::optional<QString> read(const Defaults& defaults, const QString& key,
                                       const SettingDefinition&) {
        return defaults.stringForKey(key);
    }
    static QString normalize(const QString& value, const SettingDefinition& row) {
        const QString fallback = staticDefault(row);
        switch (row.rule) {
        case SettingRule::oneOf:
            return isOneOf(value, row) ? value : fallback;
        case SettingRule::oneOfTrimmed: {
            const QString trimmed = value.trimmed();
            return isOneOf(trimmed, row) ? trimmed : fallback;
        }
        case SettingRule::oneOfLowercased: {
            const QString lowered = value.toLower();
            return isOneOf(lowered, row) ? lowered : fallback;
        }
        case SettingRule::glassVariant:
            return fromRawValue<ShelfLiquidGlassVariant>(value) ? value : fallback;
        case SettingRule::dropShelfGlassVariant: {
            const std::optional<ShelfLiquidGlassVariant> variant =
                fromRawValue<ShelfLiquidGlassVariant>(value);
            return variant && isDropShelfGlassVariant(*variant) ? value : fallback;
        }
        case SettingRule::alwaysDefault:
            return fallback;
        case SettingRule::filesContentMode:
            return normalizedFilesShelfAreaKind(value);
        case SettingRule::screenshotsContentMode:
            return normalizedScreenshotsShelfAreaKind(value);
        default:
            return value;
        }
    }
    static std::optional<QString> fromVariant(const QVariant& value) {
        if (value.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        return value.toString();
    }
    static QVariant toVariant(const QString& value) { return value; }
    static QVariant toStored(const QString& value, const SettingDefinition& row) {
        // A setting without a default is an optional text: empty removes it.
        if (value.isEmpty() && row.defaultValue.form == SettingDefault::Form::none)
            return {};
        return value;
    }
    static QString staticDefault(const SettingDefinition& row) {
        return row.defaultValue.form == SettingDefault::Form::text ? QString::fromUtf8(row.defaultValue.text)
                                                                   : QString();
    }
};

template <> struct Codec<QStringList> {
    static std::optional<QStringList> read(const Defaults& defaults, const QString& key,
                                           const SettingDefinition&) {
        return defaults.stringArrayForKey(key);
    }
    static QStringList normalize(const QStringList& value, const SettingDefinition& row) {
        switch (row.rule) {
        case SettingRule::stringList:
            return normalizedStringList(value);
        case SettingRule::directoryPathSet:
            return normalizedDirectoryPathSet(value);
        case SettingRule::applicationPaths:
            // Paths differ by letter case on Linux: only exact repeats go.
            return normalizedApplicationPaths(value);
        case SettingRule::quickToggleIDs:
            return normalizedQuickToggleKindIDs(value);
        case SettingRule::systemInfoIDs:
            return normalizedShelfSystemInfoKindIDs(value);
        case SettingRule::dragDropAreaNames:
            return normalizedDragDropAreaNames(value);
        case SettingRule::dragDropAreaSymbols:
            return normalizedDragDropAreaSymbols(value);
        default:
            return value;
        }
    }
    static std::optional<QStringList> fromVariant(const QVariant& value) { return takeAsStringList(value); }
    static QVariant toVariant(const QStringList& value) { return value; }
    static QVariant toStored(const QStringList& value, const SettingDefinition&) { return value; }
    static QStringList staticDefault(const SettingDefinition& row) {
        if (row.defaultValue.form == SettingDefault::Form::texts)
            return toStringList(row.defaultValue.texts);
        if (row.rule == SettingRule::dragDropAreaNames)
            return normalizedDragDropAreaNames({});
        return {};
    }
};

template <> struct Codec<QList<bool>> {
    // An absent key, or an array whose elements are not all Booleans, reads
    // as an empty list (never as absent).
    static std::optional<QList<bool>> read(const Defaults& defaults, const QString& key,
                                           const SettingDefinition&) {
        return takeAsBoolList(defaults.object(key)).value_or(QList<bool>());
    }
    static QList<bool> normalize(const QList<bool>& value, const SettingDefinition&) { return value; }
    static std::optional<QList<bool>> fromVariant(const QVariant& value) { return takeAsBoolList(value); }
    static QVariant toVariant(const QList<bool>& value) {
        QVariantList list;
        for (bool flag : value)
            list.append(flag);
        return list;
    }
    static QVariant toStored(const QList<bool>& value, const SettingDefinition&) { return toVariant(value); }
    static QList<bool> staticDefault(const SettingDefinition& row) {
        return QList<bool>(row.defaultValue.bools.begin(), row.defaultValue.bools.end());
    }
};

template <> struct Codec<QList<int>> {
    // A list of numbers, or a single number 1...7; anything else (absence
    // included) gives no filter.
    static std::optional<QList<int>> read(const Defaults& defaults, const QString& key,
                                          const SettingDefinition&) {
        return areaTagFilterSetting(defaults, key);
    }
    static QList<int> normalize(const QList<int>& value, const SettingDefinition&) {
        return normalizedTagColorFilter(value);
    }
    static std::optional<QList<int>> fromVariant(const QVariant& value) { return takeAsIntList(value); }
    static QVariant toVariant(const QList<int>& value) { return toVariantList(value); }
    static QVariant toStored(const QList<int>& value, const SettingDefinition&) {
        return toVariantList(value);
    }
    static QList<int> staticDefault(const SettingDefinition&) { return {}; }
};

template <> struct Codec<QList<QList<int>>> {
    static std::optional<QList<QList<int>>> read(const Defaults& defaults, const QString& key,
                                                 const SettingDefinition&) {
        if (!defaults.object(key).isValid())
            return std::nullopt;
        return loadFilesShelfAreaTagFilters(defaults);
    }
    static QList<QList<int>> normalize(const QList<QList<int>>& value, const SettingDefinition&) {
        return normalizedDragDropAreaTagFilters(value);
    }
    static std::optional<QList<QList<int>>> fromVariant(const QVariant& value) {
        if (value.metaType() == QMetaType::fromType<QList<QList<int>>>())
            return value.value<QList<QList<int>>>();
        if (value.metaType() != QMetaType::fromType<QVariantList>())
            return std::nullopt;
        QList<QList<int>> filters;
        for (const QVariant& element : value.toList()) {
            const std::optional<QList<int>> filter = takeAsIntList(element);
            if (!filter)
                return std::nullopt;
            filters.append(*filter);
        }
        return filters;
    }
    static QVariant toVariant(const QList<QList<int>>& value) {
        QVariantList list;
        for (const QList<int>& filter : value)
            list.append(QVariant(toVariantList(filter)));
        return list;
    }
    static QVariant toStored(const QList<QList<int>>& value, const SettingDefinition&) {
        return toVariant(value);
    }
    static QList<QList<int>> staticDefault(const SettingDefinition&) {
        return normalizedDragDropAreaTagFilters({});
    }
};

template <> struct Codec<QList<ScreenshotsShelfAreaMode>> {
    using Modes = QList<ScreenshotsShelfAreaMode>;
    static std::optional<Modes> read(const Defaults& defaults, const QString& key, const SettingDefinition&) {
        const std::optional<QStringList> stored = defaults.stringArrayForKey(key);
        if (!stored)
            return std::nullopt;
        return areaModesFromStrings(*stored);
    }
    // The older key holds one mode as a text.
    static std::optional<Modes> readOlder(const Defaults& defaults, const QString& key,
                                          const SettingDefinition&) {
        const std::optional<QString> stored = defaults.stringForKey(key);
        if (!stored)
            return std::nullopt;
        const std::optional<ScreenshotsShelfAreaMode> mode =
            fromRawValue<ScreenshotsShelfAreaMode>(stored->trimmed());
        if (!mode)
            return std::nullopt;
        return withoutRepeatsAndOff({*mode});
    }
    static Modes normalize(const Modes& value, const SettingDefinition&) {
        return withoutRepeatsAndOff(value);
    }
    static std::optional<Modes> fromVariant(const QVariant& value) {
        if (value.metaType() == QMetaType::fromType<Modes>())
            return value.value<Modes>();
        const std::optional<QStringList> list = takeAsStringList(value);
        if (!list)
            return std::nullopt;
        return areaModesFromStrings(*list);
    }
    static QVariant toVariant(const Modes& value) { return areaModeRawValues(value); }
    static QVariant toStored(const Modes& value, const SettingDefinition&) {
        return areaModeRawValues(value);
    }
    static Modes staticDefault(const SettingDefinition& row) {
        const std::optional<ScreenshotsShelfAreaMode> mode =
            fromRawValue<ScreenshotsShelfAreaMode>(QString::fromUtf8(row.defaultValue.text));
        return mode ? Modes{*mode} : Modes{};
    }
};

// Lists of records stored as JSON data. An undecodable list reads as empty
// and the stored data is left as it is.
template <typename Record> struct RecordsCodec {
    using Records = QList<Record>;
    static std::optional<Records> fromVariant(const QVariant& value) {
        if (value.metaType() != QMetaType::fromType<Records>())
            return std::nullopt;
        return value.value<Records>();
    }
    static QVariant toVariant(const Records& value) { return QVariant::fromValue(value); }
    static Records staticDefault(const SettingDefinition&) { return {}; }
};

template <> struct Codec<QList<FinderReplacementAppConfig>> : RecordsCodec<FinderReplacementAppConfig> {
    static std::optional<Records> read(const Defaults& defaults, const QString& key,
                                       const SettingDefinition&) {
        if (!defaults.object(key).isValid())
            return std::nullopt;
        return loadFinderReplacementApps(defaults);
    }
    static Records normalize(const Records& value, const SettingDefinition&) {
        Records kept;
        for (const FinderReplacementAppConfig& app : value) {
            if (!app.m_name.trimmed().isEmpty() && !app.m_appPath.isEmpty())
                kept.append(app);
        }
        return kept;
    }
    // An empty list removes the key.
    static QVariant toStored(const Records& value, const SettingDefinition&) {
        return value.isEmpty() ? QVariant() : QVariant(encodeFinderReplacementApps(value));
    }
};

template <>
struct Codec<QList<TemporaryDropShelfFolderMonitorConfig>>
    : RecordsCodec<TemporaryDropShelfFolderMonitorConfig> {
    static std::optional<Records> read(const Defaults& defaults, const QString& key,
                                       const SettingDefinition&) {
        if (!defaults.object(key).isValid())
            return std::nullopt;
        return loadDropShelfFolderMonitorConfigs(defaults);
    }
    static Records normalize(const Records& value, const SettingDefinition&) {
        Records limited = value;
        for (TemporaryDropShelfFolderMonitorConfig& config : limited)
            config.m_subfolderDepth =
                std::clamp(config.m_subfolderDepth, minimumDropShelfMonitorSubfolderDepth,
                           maximumDropShelfMonitorSubfolderDepth);
        return limited;
    }
    static QVariant toStored(const Records& value, const SettingDefinition&) {
        return value.isEmpty() ? QVariant() : QVariant(encodeDropShelfFolderMonitorConfigs(value));
    }
};

template <> struct Codec<QList<FilesShelfDropZoneConfig>> : RecordsCodec<FilesShelfDropZoneConfig> {
    static std::optional<Records> read(const Defaults& defaults, const QString& key,
                                       const SettingDefinition&) {
        const QVariant stored = defaults.object(key);
        if (!stored.isValid())
            return std::nullopt;
        if (stored.metaType() != QMetaType::fromType<QByteArray>())
            return Records();
        return decodeDropZoneConfigs(stored.toByteArray()).value_or(Records());
    }
    static Records normalize(const Records& value, const SettingDefinition&) {
        return value.mid(0, maximumDropZoneCount);
    }
    // Stored even when empty: an empty list keeps the built-in zones away.
    static QVariant toStored(const Records& value, const SettingDefinition&) {
        return encodeDropZoneConfigs(value);
    }
};

template <> struct Codec<QList<FilesShelfAreaMonitorConfig>> : RecordsCodec<FilesShelfAreaMonitorConfig> {
    static std::optional<Records> read(const Defaults& defaults, const QString& key,
                                       const SettingDefinition&) {
        if (!defaults.object(key).isValid())
            return std::nullopt;
        return loadFilesShelfAreaMonitorConfigs(defaults);
    }
    static Records normalize(const Records& value, const SettingDefinition&) {
        return normalizedAreaMonitorConfigs(value);
    }
    static QVariant toStored(const Records& value, const SettingDefinition&) {
        return encodeAreaMonitorConfigs(value);
    }
    static Records staticDefault(const SettingDefinition&) { return normalizedAreaMonitorConfigs({}); }
};

template <typename T>
concept HasOlderReader = requires(const Defaults& defaults, const QString& key,
                                  const SettingDefinition& row) {
    Codec<T>::readOlder(defaults, key, row);
};

template <typename T>
std::optional<T> readOlderKey(const Defaults& defaults, const QString& key, const SettingDefinition& row) {
    if constexpr (HasOlderReader<T>)
        return Codec<T>::readOlder(defaults, key, row);
    else
        return Codec<T>::read(defaults, key, row);
}

// Defaults that depend on other settings or on the system.
template <typename T> T derivedDefault(SettingId id, const SettingDefinition& row) {
    if constexpr (std::is_same_v<T, bool>) {
        if (id == SettingId::ShelfLiquidGlassEnabled)
            return defaultLiquidGlassEnabled(settingValues().KestrupTheme.get(), std::nullopt);
    }
    return Codec<T>::staticDefault(row);
}

// The first use of some values is their reader's own load, which also knows
// the older settings those values came from.
template <typename T> std::optional<T> firstUseReading(SettingId, Defaults&) {
    return std::nullopt;
}
template <>
std::optional<QList<FilesShelfDropZoneConfig>>
firstUseReading<QList<FilesShelfDropZoneConfig>>(SettingId, Defaults& defaults) {
    return loadDropZoneConfigs(defaults, maximumDropZoneCount);
}
template <>
std::optional<QList<FilesShelfAreaMonitorConfig>>
firstUseReading<QList<FilesShelfAreaMonitorConfig>>(SettingId, Defaults& defaults) {
    return loadFilesShelfAreaMonitorConfigs(defaults, filesMonitorLegacySettings(settingValues()));
}

// Where a value's change reaches beyond the value itself.
template <typename T> void afterStore(SettingId id, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (id == SettingId::debugModeKey)
            debugModeEnabled.store(value, std::memory_order_relaxed);
    } else {
        Q_UNUSED(id);
        Q_UNUSED(value);
    }
}

} // namespace

// --- SettingValueBase ---------------------------------------------------------------

const SettingDefinition& SettingValueBase::definition() const {
    return settingDefinition(m_id);
}

QString SettingValueBase::key() const {
    return definition().key.toString();
}

// --- SettingValue<T> ------------------------------------------------------------------

template <typename T> SettingValue<T>::SettingValue(SettingId id) : SettingValueBase(id) {
    resetForTesting();
}

template <typename T> SettingValue<T>::~SettingValue() = default;

template <typename T> void SettingValue<T>::store(const T& value) const {
    if constexpr (isScalar)
        m_cell.store(value, std::memory_order_release);
    else
        m_cell.store(std::make_shared<const T>(value), std::memory_order_release);
    afterStore<T>(id(), value);
}

template <typename T> T SettingValue<T>::load() const {
    if constexpr (isScalar) {
        return m_cell.load(std::memory_order_acquire);
    } else {
        const std::shared_ptr<const T> value = m_cell.load(std::memory_order_acquire);
        return value ? *value : T();
    }
}

template <typename T> void SettingValue<T>::createLazily() const {
    QMutexLocker locker(&m_creation);
    if (m_ready.load(std::memory_order_acquire))
        return;
    const SettingDefinition& row = definition();
    T value;
    if (row.init == SettingInit::plain || row.storage == SettingStorage::secretStore) {
        value = defaultValue();
    } else {
        Defaults& defaults = Defaults::standard();
        const std::optional<T> ownReading = firstUseReading<T>(id(), defaults);
        value = ownReading ? *ownReading : readOrDefault(defaults);
    }
    store(value);
    m_ready.store(true, std::memory_order_release);
}

template <typename T> T SettingValue<T>::get() const {
    if (!m_ready.load(std::memory_order_acquire))
        createLazily();
    return load();
}

template <typename T> void SettingValue<T>::set(const T& value) {
    if (!m_ready.load(std::memory_order_acquire)) {
        // A first use racing with this call must not overwrite it.
        QMutexLocker locker(&m_creation);
        store(value);
        m_ready.store(true, std::memory_order_release);
        return;
    }
    store(value);
}

template <typename T> T SettingValue<T>::normalized(const T& value) const {
    return Codec<T>::normalize(value, definition());
}

template <typename T> T SettingValue<T>::defaultValue() const {
    const SettingDefinition& row = definition();
    if (row.defaultValue.form == SettingDefault::Form::derived)
        return derivedDefault<T>(id(), row);
    return Codec<T>::staticDefault(row);
}

template <typename T> std::optional<T> SettingValue<T>::readStored(const Defaults& defaults) const {
    const SettingDefinition& row = definition();
    if (row.storage == SettingStorage::secretStore)
        return std::nullopt;
    return Codec<T>::read(defaults, key(), row);
}

template <typename T> std::optional<T> SettingValue<T>::read(const Defaults& defaults) const {
    const SettingDefinition& row = definition();
    if (row.storage == SettingStorage::secretStore)
        return std::nullopt;
    const QString olderKey = row.olderKey ? QString::fromLatin1(row.olderKey) : QString();
    if (row.olderKey && row.olderKeyWins) {
        if (const std::optional<T> older = readOlderKey<T>(defaults, olderKey, row))
            return normalized(*older);
    }
    if (const std::optional<T> stored = readStored(defaults))
        return normalized(*stored);
    if (row.olderKey && !row.olderKeyWins) {
        if (const std::optional<T> older = readOlderKey<T>(defaults, olderKey, row))
            return normalized(*older);
    }
    return std::nullopt;
}

template <typename T> T SettingValue<T>::readOrDefault(const Defaults& defaults) const {
    const SettingDefinition& row = definition();
    // Numbers keep what is stored unless the row asks for its range on first
    // use; every other type is always read in its accepted form.
    constexpr bool isNumber = std::is_same_v<T, qint64> || std::is_same_v<T, double>;
    if (isNumber && row.init != SettingInit::lazyNormalized) {
        const QString olderKey = row.olderKey ? QString::fromLatin1(row.olderKey) : QString();
        std::optional<T> value;
        if (row.olderKey && row.olderKeyWins)
            value = readOlderKey<T>(defaults, olderKey, row);
        if (!value)
            value = readStored(defaults);
        if (!value && row.olderKey && !row.olderKeyWins)
            value = readOlderKey<T>(defaults, olderKey, row);
        return value ? *value : defaultValue();
    }
    if (const std::optional<T> value = read(defaults))
        return *value;
    return normalized(defaultValue());
}

template <typename T> QVariant SettingValue<T>::variant() const {
    return Codec<T>::toVariant(get());
}

template <typename T> bool SettingValue<T>::setVariant(const QVariant& value) {
    const std::optional<T> taken = Codec<T>::fromVariant(value);
    if (!taken)
        return false;
    set(normalized(*taken));
    return true;
}

template <typename T> QVariant SettingValue<T>::defaultVariant() const {
    return Codec<T>::toVariant(defaultValue());
}

template <typename T> void SettingValue<T>::reload(const Defaults& defaults) {
    const SettingDefinition& row = definition();
    if (row.storage == SettingStorage::secretStore)
        return;
    if (const std::optional<T> value = read(defaults))
        set(*value);
    else if (row.absentGivesDefault)
        set(normalized(defaultValue()));
    else
        set(normalized(get()));
}

template <typename T> void SettingValue<T>::writeTo(Defaults& defaults) const {
    const SettingDefinition& row = definition();
    if (row.storage == SettingStorage::secretStore)
        return;
    const QVariant stored = Codec<T>::toStored(get(), row);
    if (stored.isValid())
        defaults.set(key(), stored);
    else
        defaults.remove(key());
}

template <typename T> void SettingValue<T>::resetForTesting() {
    QMutexLocker locker(&m_creation);
    const SettingDefinition& row = definition();
    // A plain value holds its default from the start; a default computed from
    // other settings waits for the first use, like a lazy value.
    const bool startsReady =
        row.init == SettingInit::plain && row.defaultValue.form != SettingDefault::Form::derived;
    const T initial = startsReady ? Codec<T>::staticDefault(row) : T();
    if constexpr (isScalar)
        m_cell.store(initial, std::memory_order_release);
    else
        m_cell.store(std::make_shared<const T>(initial), std::memory_order_release);
    if (startsReady)
        afterStore<T>(id(), initial);
    m_ready.store(startsReady, std::memory_order_release);
}

template class SettingValue<bool>;
template class SettingValue<qint64>;
template class SettingValue<double>;
template class SettingValue<QString>;
template class SettingValue<QStringList>;
template class SettingValue<QList<bool>>;
template class SettingValue<QList<int>>;
template class SettingValue<QList<QList<int>>>;
template class SettingValue<QList<ScreenshotsShelfAreaMode>>;
template class SettingValue<QList<FinderReplacementAppConfig>>;
template class SettingValue<QList<TemporaryDropShelfFolderMonitorConfig>>;
template class SettingValue<QList<FilesShelfDropZoneConfig>>;
template class SettingValue<QList<FilesShelfAreaMonitorConfig>>;

// --- DerivedSettingValue<T> ---------------------------------------------------------------

template <typename T> DerivedSettingValue<T>::DerivedSettingValue(T initial) : m_initial(std::move(initial)) {
    resetForTesting();
}

template <typename T>
DerivedSettingValue<T>::DerivedSettingValue(std::function<T()> compute) : m_compute(std::move(compute)) {
    resetForTesting();
}

template <typename T> DerivedSettingValue<T>::~DerivedSettingValue() = default;

template <typename T> void DerivedSettingValue<T>::store(const T& value) const {
    if constexpr (isScalar)
        m_cell.store(value, std::memory_order_release);
    else
        m_cell.store(std::make_shared<const T>(value), std::memory_order_release);
}

template <typename T> T DerivedSettingValue<T>::get() const {
    if (!m_ready.load(std::memory_order_acquire)) {
        QMutexLocker locker(&m_creation);
        if (!m_ready.load(std::memory_order_acquire)) {
            store(m_compute());
            m_ready.store(true, std::memory_order_release);
        }
    }
    if constexpr (isScalar) {
        return m_cell.load(std::memory_order_acquire);
    } else {
        const std::shared_ptr<const T> value = m_cell.load(std::memory_order_acquire);
        return value ? *value : T();
    }
}

template <typename T> void DerivedSettingValue<T>::set(const T& value) {
    QMutexLocker locker(&m_creation);
    store(value);
    m_ready.store(true, std::memory_order_release);
}

template <typename T> void DerivedSettingValue<T>::resetForTesting() {
    QMutexLocker locker(&m_creation);
    store(m_initial.value_or(T()));
    m_ready.store(m_initial.has_value(), std::memory_order_release);
}

template class DerivedSettingValue<bool>;
template class DerivedSettingValue<double>;
template class DerivedSettingValue<QString>;
template class DerivedSettingValue<QStringList>;
template class DerivedSettingValue<QUrl>;
template class DerivedSettingValue<QDateTime>;

// --- SettingValues ------------------------------------------------------------------------

namespace {

QUrl standardFolder(const char* name) {
    return standardDirectoryURL(QString::fromLatin1(name)).value_or(QUrl());
}

QString firstModeName(const QList<ScreenshotsShelfAreaMode>& modes) {
    return modes.isEmpty() ? rawValue(ScreenshotsShelfAreaMode::off) : rawValue(modes.first());
}

// The maker's site; the usage tips are a page of it.
constexpr char usageTipsAddress[] = "https://wrenfold.com/kestrup-usage-tips";

} // namespace

SettingValues::SettingValues()
    : hideModeInEffect([this] { return enableKestrupHideModePref.get(); }),
      animationsEnabled([this] { return !reduceMotionForShelvesPref.get(); }),
      shelfChromeTintAlphaFractionValue(
          [this] { return shelfChromeTintAlphaFraction(shelfChromeTintAlphaPercentPref.get()); }),
      primaryScreenshotsShelfAreaModeName(
          [this] { return firstModeName(screenshotsShelfPrimaryAreaModesPref.get()); }),
      secondaryScreenshotsShelfAreaModeName(
          [this] { return firstModeName(screenshotsShelfSecondaryAreaModesPref.get()); }),
      filesFolderURL([] { return standardFolder("Downloads"); }),
      notesFolderURL([] { return standardFolder("Downloads"); }),
      filesMonitorFolderURL([] { return standardFolder("Downloads"); }),
      screenshotsFolderURL([] { return standardFolder("Desktop"); }),
      downloadsFolderURL([] { return standardFolder("Downloads"); }), screenshotsSmartFolderURL(QUrl()),
      downloadsSmartFolderURL(QUrl()), appName([] {
          const QString name = QCoreApplication::applicationName();
          return name.isEmpty() ? QStringLiteral("AppName") : name;
      }),
      appVersion([] {
          const QString version = QCoreApplication::applicationVersion();
          return version.isEmpty() ? QStringLiteral("AppVersion") : version;
      }),
      menuBarCustomizationAppNames(QStringList{QStringLiteral("Ice"), QStringLiteral("Bartender 5")}),
      usageTipsURL(QUrl(QString::fromLatin1(usageTipsAddress))),
      kestrupUsageTipsURL(QUrl(QString::fromLatin1(usageTipsAddress))),
      firstUseDate([] { return QDateTime::currentDateTime(); }) {}

SettingValues::~SettingValues() = default;

SettingValues& settingValues() {
    static SettingValues values;
    return values;
}

FilesMonitorLegacySettings filesMonitorLegacySettings(const SettingValues& values) {
    FilesMonitorLegacySettings legacy;
    legacy.m_enabled = values.enableFilesMonitorInFilesShelfPref.get();
    legacy.m_includeSubfolders = values.filesMonitorIncludeSubfoldersPref.get();
    legacy.m_subfolderDepth = values.filesMonitorSubfolderDepthPref.get();
    legacy.m_excludedFilePatterns = values.filesMonitorExcludedFilePatternsPref.get();
    legacy.m_filePatternsIncludeOnly = values.filesMonitorFilePatternsIncludeOnlyPref.get();
    legacy.m_excludedSubfolderPatterns = values.filesMonitorExcludedSubfolderPatternsPref.get();
    return legacy;
}

namespace {

struct ValueIndex {
    QList<SettingValueBase*> all;
    QHash<QString, SettingValueBase*> byKey;
};

const ValueIndex& valueIndex() {
    static const ValueIndex index = [] {
        ValueIndex made;
        SettingValues& values = settingValues();
#define KESTRUP_SETTING(name, ...) made.all.append(&values.name);
#define KESTRUP_SETTING_KEYED(name, ...) made.all.append(&values.name);
#define KESTRUP_KEY(name, ...)
#define KESTRUP_KEY_KEYED(name, ...)
#include "app/preferences/settings_table_rows.inc"
#undef KESTRUP_SETTING
#undef KESTRUP_SETTING_KEYED
#undef KESTRUP_KEY
#undef KESTRUP_KEY_KEYED
        for (SettingValueBase* value : made.all)
            made.byKey.insert(value->key(), value);
        return made;
    }();
    return index;
}

} // namespace

SettingValueBase* findSettingValue(QStringView key) {
    return valueIndex().byKey.value(key.toString(), nullptr);
}

const QList<SettingValueBase*>& allSettingValues() {
    return valueIndex().all;
}

QVariant settingValueVariant(QStringView key) {
    const SettingValueBase* value = findSettingValue(key);
    return value ? value->variant() : QVariant();
}

bool setSettingValueVariant(QStringView key, const QVariant& value) {
    SettingValueBase* setting = findSettingValue(key);
    return setting && setting->setVariant(value);
}

void resetSettingValuesForTesting() {
    for (SettingValueBase* value : allSettingValues())
        value->resetForTesting();
    SettingValues& values = settingValues();
    values.hideModeInEffect.resetForTesting();
    values.animationsEnabled.resetForTesting();
    values.shelfChromeTintAlphaFractionValue.resetForTesting();
    values.primaryScreenshotsShelfAreaModeName.resetForTesting();
    values.secondaryScreenshotsShelfAreaModeName.resetForTesting();
    values.filesFolderURL.resetForTesting();
    values.notesFolderURL.resetForTesting();
    values.filesMonitorFolderURL.resetForTesting();
    values.screenshotsFolderURL.resetForTesting();
    values.downloadsFolderURL.resetForTesting();
    values.screenshotsSmartFolderURL.resetForTesting();
    values.downloadsSmartFolderURL.resetForTesting();
    values.appName.resetForTesting();
    values.appVersion.resetForTesting();
    values.menuBarCustomizationAppNames.resetForTesting();
    values.usageTipsURL.resetForTesting();
    values.kestrupUsageTipsURL.resetForTesting();
    values.firstUseDate.resetForTesting();
}

} // namespace kestrup
