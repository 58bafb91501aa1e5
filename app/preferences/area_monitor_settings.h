#pragma once

// The Files shelf's per-area settings stored as structured values: the three
// areas' folder monitor configurations ("filesShelfAreaMonitorConfigsPref")
// and their colour-tag filters ("filesShelfAreaTagFiltersPref"). The readers
// repair what they read and always return one entry per area (at least
// three), so the shelf never sees a malformed value. Older versions watched a
// single folder with settings of their own; while no per-area configurations
// are stored (or they cannot be read) the first area is made from those.
// Nothing here writes to the user defaults.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/setting_normalizers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kestrup {

class Defaults;

inline constexpr int filesShelfAreaCount = 3;
inline constexpr qint64 minimumAreaMonitorSubfolderDepth = 1;
inline constexpr qint64 maximumAreaMonitorSubfolderDepth = 5;

// The single-folder monitor settings of older versions as the program holds
// them at the moment: the value each stands for when its key is absent or of
// another type. The members start at the settings' defaults.
struct FilesMonitorLegacySettings {
    bool m_enabled = tableDefault(SettingId::enableFilesMonitorInFilesShelfPref).toBool();
    QString m_directory = tableDefault(SettingId::filesMonitorDirectory).toString();
    bool m_includeSubfolders = tableDefault(SettingId::filesMonitorIncludeSubfoldersPref).toBool();
    qint64 m_subfolderDepth = tableDefault(SettingId::filesMonitorSubfolderDepthPref).toLongLong();
    QStringList m_excludedFilePatterns =
        tableDefault(SettingId::filesMonitorExcludedFilePatternsPref).toStringList();
    bool m_filePatternsIncludeOnly =
        tableDefault(SettingId::filesMonitorFilePatternsIncludeOnlyPref).toBool();
    QStringList m_excludedSubfolderPatterns =
        tableDefault(SettingId::filesMonitorExcludedSubfolderPatternsPref).toStringList();
};

// A copy with the folder choice trimmed ("Downloads" when blank), the linked
// zone id trimmed (none when blank), every entry of the five pattern and
// exclusion lists trimmed and empty ones dropped (repeats kept), and the depth
// limited to 1...5.
FilesShelfAreaMonitorConfig normalizedAreaMonitorConfig(const FilesShelfAreaMonitorConfig& config);
// Every entry normalised, padded with the default configuration to at least
// three; longer lists keep every entry.
QList<FilesShelfAreaMonitorConfig>
normalizedAreaMonitorConfigs(const QList<FilesShelfAreaMonitorConfig>& configs);
// Exactly three: the first three entries normalised, padded with the default
// configuration.
QList<FilesShelfAreaMonitorConfig> monitoredDirectoryURLs(const QList<FilesShelfAreaMonitorConfig>& configs);

// The stored configurations, normalised. When none can be read, the first area
// is made from the older single-folder settings (`current` standing for each of
// them that is not stored) and the other two are the default configuration.
QList<FilesShelfAreaMonitorConfig>
loadFilesShelfAreaMonitorConfigs(const Defaults& defaults, const FilesMonitorLegacySettings& current = {});

// The stored tag filters, one per area (at least three; more are kept). An
// element that is a number gives that tag alone when it is 1...7, an element
// that is a list gives its tags 1...7 once each in the canonical order, and
// anything else no filter.
QList<QList<int>> loadFilesShelfAreaTagFilters(const Defaults& defaults);
// One tag filter stored under `key` ("screenshotsAreaTagFilterPref",
// "downloadsAreaTagFilterPref"): a list of numbers normalised, or a single
// number 1...7; anything else gives no filter.
QList<int> areaTagFilterSetting(const Defaults& defaults, const QString& key);

} // namespace kestrup
