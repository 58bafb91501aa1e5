#include "app/settings/preferences_store.h"

#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/paths/paths.h"

namespace kestrup {

namespace {

bool isStandardFolderChoice(const QString& choice) {
    return paths::standardFolder(choice).has_value();
}

} // namespace

void PreferencesStore::syncFilesMonitorFromAreaConfigs(const QList<FilesShelfAreaMonitorConfig>& configs,
                                                       const std::optional<QList<bool>>& activeFlags) {
    SettingValues& v = settingValues();
    Defaults& defaults = Defaults::standard();

    const QList<FilesShelfAreaMonitorConfig> normalized = monitoredDirectoryURLs(configs);
    const QList<bool> flags =
        normalizedDragDropAreaActiveFlags(activeFlags.value_or(v.filesShelfDragDropAreaActivesPref.get()),
                                          clampedDragDropAreaCount(v.filesShelfDragDropAreaCountPref.get()));
    QList<bool> monitorEnabled;
    for (const FilesShelfAreaMonitorConfig& config : normalized)
        monitorEnabled.append(config.m_isEnabled);
    const bool enabled = anyActiveAreaMonitorEnabled(monitorEnabled, flags);

    const FilesShelfAreaMonitorConfig& first = normalized.first();
    QUrl folder = standardDirectoryURL(first.m_directorySelection).value_or(QUrl());
    if (folder.isEmpty()) {
        const QString downloads = paths::downloads();
        folder = QUrl::fromLocalFile(downloads.isEmpty() ? paths::home() : downloads);
    }

    const auto publish = [this](const SettingValueBase& value, const QVariant& shown) {
        setPublishedValue(storePropertyName(value.definition()), shown);
    };
    const auto joined = [](const QStringList& list) { return list.join(QLatin1Char('\n')); };

    v.filesShelfAreaMonitorConfigsPref.set(normalized);
    publish(v.filesShelfAreaMonitorConfigsPref, v.filesShelfAreaMonitorConfigsPref.variant());
    publish(v.enableFilesMonitorInFilesShelfPref, enabled);
    v.enableFilesMonitorInFilesShelfPref.set(enabled);
    setPublishedValue(storeproperties::filesMonitorDirectorySelectionValue, first.m_directorySelection);
    setPublishedValue(storeproperties::filesMonitorDirectoryPath, folder.toLocalFile());
    v.filesMonitorFolderURL.set(folder);
    publish(v.filesMonitorIncludeSubfoldersPref, first.m_includeSubfolders);
    v.filesMonitorIncludeSubfoldersPref.set(first.m_includeSubfolders);
    publish(v.filesMonitorSubfolderDepthPref, first.m_subfolderDepth);
    v.filesMonitorSubfolderDepthPref.set(first.m_subfolderDepth);
    publish(v.filesMonitorExcludedFilePatternsPref, joined(first.m_excludedFilePatterns));
    v.filesMonitorExcludedFilePatternsPref.set(first.m_excludedFilePatterns);
    publish(v.filesMonitorFilePatternsIncludeOnlyPref, first.m_filePatternsIncludeOnly);
    v.filesMonitorFilePatternsIncludeOnlyPref.set(first.m_filePatternsIncludeOnly);
    publish(v.filesMonitorExcludedSubfolderPatternsPref, joined(first.m_excludedSubfolderPatterns));
    v.filesMonitorExcludedSubfolderPatternsPref.set(first.m_excludedSubfolderPatterns);

    v.enableFilesMonitorInFilesShelfPref.writeTo(defaults);
    defaults.set(QString(settingkeys::filesMonitorDirectory), first.m_directorySelection);
    if (isStandardFolderChoice(first.m_directorySelection))
        defaults.remove(QString(settingkeys::customFilesMonitorDirectory));
    else
        defaults.set(QString(settingkeys::customFilesMonitorDirectory), first.m_directorySelection);
    v.filesMonitorIncludeSubfoldersPref.writeTo(defaults);
    v.filesMonitorSubfolderDepthPref.writeTo(defaults);
    v.filesMonitorExcludedFilePatternsPref.writeTo(defaults);
    v.filesMonitorFilePatternsIncludeOnlyPref.writeTo(defaults);
    v.filesMonitorExcludedSubfolderPatternsPref.writeTo(defaults);
}

} // namespace kestrup
