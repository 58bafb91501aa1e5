#include "app/preferences/area_monitor_settings.h"

#include "app/preferences/setting_normalizers.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include <QVariant>

#include <algorithm>

namespace kestrup {

namespace {

QStringList trimmedNonEmpty(const QStringList& list) {
    QStringList result;
    for (const QString& entry : list) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

bool isTag(qint64 value) {
    return value >= 1 && value <= 7;
}

// A stored number, by the one "take as" rule for numbers.
std::optional<qint64> storedInteger(const QVariant& value) {
    return takeAsInteger(value);
}

// The elements as numbers, or none when any element is not a number.
std::optional<QList<qint64>> storedIntegers(const QVariantList& list) {
    QList<qint64> numbers;
    for (const QVariant& element : list) {
        const std::optional<qint64> number = storedInteger(element);
        if (!number)
            return std::nullopt;
        numbers.append(*number);
    }
    return numbers;
}

QList<int> singleTagFilter(qint64 value) {
    if (!isTag(value))
        return {};
    return {static_cast<int>(value)};
}

} // namespace

FilesShelfAreaMonitorConfig normalizedAreaMonitorConfig(const FilesShelfAreaMonitorConfig& config) {
    FilesShelfAreaMonitorConfig normalized = config;
    normalized.m_directorySelection = config.m_directorySelection.trimmed();
    if (normalized.m_directorySelection.isEmpty())
        normalized.m_directorySelection = QStringLiteral("Downloads");
    if (config.m_linkedDropZoneID) {
        const QString trimmed = config.m_linkedDropZoneID->trimmed();
        normalized.m_linkedDropZoneID = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
    normalized.m_excludedFilePatterns = trimmedNonEmpty(config.m_excludedFilePatterns);
    normalized.m_excludedSubfolderPatterns = trimmedNonEmpty(config.m_excludedSubfolderPatterns);
    normalized.m_clipboardExcludedApplications = trimmedNonEmpty(config.m_clipboardExcludedApplications);
    normalized.m_clipboardExcludedPasteboardTypes =
        trimmedNonEmpty(config.m_clipboardExcludedPasteboardTypes);
    normalized.m_clipboardExcludedRegexPatterns = trimmedNonEmpty(config.m_clipboardExcludedRegexPatterns);
    normalized.m_subfolderDepth = std::clamp(config.m_subfolderDepth, minimumAreaMonitorSubfolderDepth,
                                             maximumAreaMonitorSubfolderDepth);
    return normalized;
}

QList<FilesShelfAreaMonitorConfig>
normalizedAreaMonitorConfigs(const QList<FilesShelfAreaMonitorConfig>& configs) {
    QList<FilesShelfAreaMonitorConfig> normalized;
    for (const FilesShelfAreaMonitorConfig& config : configs)
        normalized.append(normalizedAreaMonitorConfig(config));
    while (normalized.size() < filesShelfAreaCount)
        normalized.append(FilesShelfAreaMonitorConfig::defaultConfig());
    return normalized;
}

QList<FilesShelfAreaMonitorConfig> monitoredDirectoryURLs(const QList<FilesShelfAreaMonitorConfig>& configs) {
    return normalizedAreaMonitorConfigs(configs.mid(0, filesShelfAreaCount));
}

QList<FilesShelfAreaMonitorConfig>
loadFilesShelfAreaMonitorConfigs(const Defaults& defaults, const FilesMonitorLegacySettings& current) {
    if (const std::optional<QByteArray> data =
            defaults.dataForKey(QString(settingkeys::filesShelfAreaMonitorConfigsPref))) {
        if (const auto stored = decodeAreaMonitorConfigs(*data))
            return normalizedAreaMonitorConfigs(*stored);
    }

    // The older single-folder settings become the first area.
    const auto flag = [&defaults](QLatin1StringView key, bool fallback) {
        return defaults.boolObject(QString(key)).value_or(fallback);
    };
    const auto list = [&defaults](QLatin1StringView key, const QStringList& fallback) {
        return defaults.stringArrayForKey(QString(key)).value_or(fallback);
    };
    FilesShelfAreaMonitorConfig migrated;
    migrated.m_isEnabled = flag(settingkeys::enableFilesMonitorInFilesShelfPref, current.m_enabled);
    migrated.m_isClipboardMonitoringEnabled = false;
    const QVariant directory = defaults.object(QString(settingkeys::filesMonitorDirectory));
    migrated.m_directorySelection =
        directory.typeId() == QMetaType::QString ? directory.toString() : current.m_directory;
    migrated.m_includeSubfolders =
        flag(settingkeys::filesMonitorIncludeSubfoldersPref, current.m_includeSubfolders);
    migrated.m_subfolderDepth = defaults.integerObject(QString(settingkeys::filesMonitorSubfolderDepthPref))
                                    .value_or(current.m_subfolderDepth);
    migrated.m_excludedFilePatterns =
        list(settingkeys::filesMonitorExcludedFilePatternsPref, current.m_excludedFilePatterns);
    migrated.m_filePatternsIncludeOnly =
        flag(settingkeys::filesMonitorFilePatternsIncludeOnlyPref, current.m_filePatternsIncludeOnly);
    migrated.m_excludedSubfolderPatterns =
        list(settingkeys::filesMonitorExcludedSubfolderPatternsPref, current.m_excludedSubfolderPatterns);
    return {normalizedAreaMonitorConfig(migrated), FilesShelfAreaMonitorConfig::defaultConfig(),
            FilesShelfAreaMonitorConfig::defaultConfig()};
}

QList<QList<int>> loadFilesShelfAreaTagFilters(const Defaults& defaults) {
    const std::optional<QVariantList> stored =
        defaults.arrayForKey(QString(settingkeys::filesShelfAreaTagFiltersPref));
    QList<QList<int>> filters;
    if (stored) {
        if (const std::optional<QList<qint64>> numbers = storedIntegers(*stored)) {
            for (qint64 number : *numbers)
                filters.append(singleTagFilter(number));
        } else {
            for (const QVariant& element : *stored) {
                if (element.typeId() == QMetaType::QVariantList) {
                    const std::optional<QList<qint64>> tags = storedIntegers(element.toList());
                    filters.append(tags ? normalizedTagColorFilter(*tags) : QList<int>());
                } else if (const std::optional<qint64> number = storedInteger(element)) {
                    filters.append(singleTagFilter(*number));
                } else {
                    filters.append(QList<int>());
                }
            }
        }
    }
    while (filters.size() < filesShelfAreaCount)
        filters.append(QList<int>());
    return filters;
}

QList<int> areaTagFilterSetting(const Defaults& defaults, const QString& key) {
    const QVariant stored = defaults.object(key);
    if (stored.typeId() == QMetaType::QVariantList) {
        if (const std::optional<QList<qint64>> numbers = storedIntegers(stored.toList()))
            return normalizedTagColorFilter(*numbers);
        return {};
    }
    if (const std::optional<qint64> number = storedInteger(stored))
        return singleTagFilter(*number);
    return {};
}

} // namespace kestrup
