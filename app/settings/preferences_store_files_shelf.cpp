#include "app/settings/preferences_store.h"

#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_kinds.h"
#include "app/settings/shelf_content_setter_support.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"

namespace kestrup {

namespace {

bool isStandardFolderChoice(const QString& choice) {
    return paths::standardFolder(choice).has_value();
}

bool isAreaIndex(qint64 area) {
    return area >= 0 && area < dragDropAreaCount;
}

// Trimmed, without dots at either end, in lower case.
QString normalizedNotesExtension(const QString& text) {
    QString extension = text.trimmed();
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    while (extension.endsWith(QLatin1Char('.')))
        extension.chop(1);
    return extension.toLower();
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

// --- content mode, stacks, drag-out and text ------------------------------------------------------

void PreferencesStore::setFilesShelfContentMode(const QString& mode) {
    storeSetting(*this, settingValues().filesShelfContentModePref, normalizedFilesShelfAreaKind(mode));
    postPreferencesChanged();
}

namespace {

// The stack settings change what the settings window derives from them: it
// reads everything again once the change is out.
void reloadSettingsSoon(PreferencesStore& store) {
    QPointer<PreferencesStore> weakStore(&store);
    dispatch::runSoon([weakStore] {
        if (weakStore)
            weakStore->loadFromUserDefaults();
    });
}

} // namespace

void PreferencesStore::setEnableAutoStackFiles(bool enabled) {
    storeSetting(*this, settingValues().enableAutoStackFilesPref, enabled);
    postPreferencesChanged();
    reloadSettingsSoon(*this);
}

void PreferencesStore::setAllowFilesStackCreation(bool allowed) {
    storeSetting(*this, settingValues().allowFilesStackCreationPref, allowed);
    postPreferencesChanged();
    reloadSettingsSoon(*this);
}

void PreferencesStore::setMoveFilesOnDragOut(bool move) {
    SettingValues& v = settingValues();
    storeSetting(*this, v.MoveFilesOnDragOutPref, move);
    // A moved file has left the shelf already.
    if (move)
        storeSetting(*this, v.RemoveFileOnDragOutPref, false);
    postPreferencesChanged();
}

void PreferencesStore::setRemoveFileOnDragOut(bool remove) {
    SettingValues& v = settingValues();
    if (publishedBool(shownProperty(v.MoveFilesOnDragOutPref))) {
        storeSetting(*this, v.RemoveFileOnDragOutPref, false);
        return;
    }
    storeSetting(*this, v.RemoveFileOnDragOutPref, remove);
    postPreferencesChanged();
}

void PreferencesStore::setFilesShelfTextDropFormat(const std::optional<QString>& format) {
    storeSetting(*this, settingValues().filesShelfTextDropFormatPref, normalizedTextDropFormat(format));
    postPreferencesChanged();
}

void PreferencesStore::setFilesShelfTextDragOutBehavior(const QString& behavior) {
    storeSetting(*this, settingValues().filesShelfTextDragOutBehaviorPref,
                 normalizedTextDragOutBehavior(behavior));
    postPreferencesChanged();
}

// --- drag-and-drop areas -------------------------------------------------------------------------

void PreferencesStore::setFilesShelfDragDropAreas(qint64 count, const QStringList& names,
                                                  const QStringList& symbols,
                                                  const std::optional<QList<bool>>& activeFlags,
                                                  bool announce) {
    SettingValues& v = settingValues();
    const QStringList newNames = normalizedDragDropAreaNames(names);
    const QStringList newSymbols = normalizedDragDropAreaSymbols(symbols);
    const QList<bool> flags = normalizedDragDropAreaActiveFlags(
        activeFlags.value_or(v.filesShelfDragDropAreaActivesPref.get()), clampedDragDropAreaCount(count));
    // The count follows the flags, whatever was asked.
    const qint64 activeCount = clampedDragDropAreaCount(std::count(flags.begin(), flags.end(), true));
    if (holdsAlready(*this, v.filesShelfDragDropAreaCountPref, activeCount) &&
        holdsAlready(*this, v.filesShelfDragDropAreaActivesPref, flags) &&
        holdsAlready(*this, v.filesShelfDragDropAreaNamesPref, newNames) &&
        holdsAlready(*this, v.filesShelfDragDropAreaSymbolsPref, newSymbols))
        return;
    storeSetting(*this, v.filesShelfDragDropAreaCountPref, activeCount);
    storeSetting(*this, v.filesShelfDragDropAreaActivesPref, flags);
    storeSetting(*this, v.filesShelfDragDropAreaNamesPref, newNames);
    storeSetting(*this, v.filesShelfDragDropAreaSymbolsPref, newSymbols);
    syncFilesMonitorFromAreaConfigs(v.filesShelfAreaMonitorConfigsPref.get(), flags);
    if (announce)
        postPreferencesChanged();
}

bool PreferencesStore::repairDragDropAreaSymbolsIfNeeded(bool announce) {
    SettingValues& v = settingValues();
    Defaults& defaults = Defaults::standard();
    const QString versionKey = QString(settingkeys::filesShelfDragDropAreaSymbolsRepairVersionPref);
    if (defaults.integerForKey(versionKey) > 0)
        return false;
    const std::optional<QStringList> replacement =
        upgradedDragDropAreaSymbols(v.filesShelfDragDropAreaSymbolsPref.get());
    if (replacement)
        setFilesShelfDragDropAreas(v.filesShelfDragDropAreaCountPref.get(),
                                   v.filesShelfDragDropAreaNamesPref.get(), *replacement,
                                   v.filesShelfDragDropAreaActivesPref.get(), announce);
    // Once per user-defaults domain, also when nothing needed it.
    defaults.set(versionKey, qint64(1));
    return replacement.has_value();
}

void PreferencesStore::setFilesShelfAreaTagFilter(qint64 area, const QList<int>& colours) {
    if (!isAreaIndex(area))
        return;
    SettingValue<QList<QList<int>>>& value = settingValues().filesShelfAreaTagFiltersPref;
    QList<QList<int>> filters = normalizedDragDropAreaTagFilters(value.get());
    filters[area] = normalizedTagColorFilter(colours);
    if (holdsAlready(*this, value, filters))
        return;
    storeSetting(*this, value, filters);
    postPreferencesChanged();
}

// --- per-area monitors ---------------------------------------------------------------------------

bool PreferencesStore::editAreaMonitorConfig(qint64 area,
                                             const std::function<void(FilesShelfAreaMonitorConfig&)>& edit) {
    if (!isAreaIndex(area))
        return false;
    const QVariant published = publishedValue(storeproperties::filesShelfAreaMonitorConfigsValue);
    QList<FilesShelfAreaMonitorConfig> configs =
        monitoredDirectoryURLs(published.canConvert<QList<FilesShelfAreaMonitorConfig>>()
                                   ? published.value<QList<FilesShelfAreaMonitorConfig>>()
                                   : settingValues().filesShelfAreaMonitorConfigsPref.get());
    edit(configs[area]);
    setFilesShelfAreaMonitorConfigs(configs, std::nullopt, true);
    return true;
}

void PreferencesStore::setAreaMonitorEnabled(qint64 area, bool enabled) {
    editAreaMonitorConfig(area, [enabled](FilesShelfAreaMonitorConfig& c) { c.m_isEnabled = enabled; });
}

void PreferencesStore::setAreaClipboardMonitoringEnabled(qint64 area, bool enabled) {
    editAreaMonitorConfig(
        area, [enabled](FilesShelfAreaMonitorConfig& c) { c.m_isClipboardMonitoringEnabled = enabled; });
}

void PreferencesStore::setAreaLinkedDropZoneID(qint64 area, const std::optional<QString>& id) {
    editAreaMonitorConfig(area, [&id](FilesShelfAreaMonitorConfig& c) {
        c.m_linkedDropZoneID = id ? std::optional<QString>(id->trimmed()) : std::nullopt;
    });
}

void PreferencesStore::setAreaIncludeSubfolders(qint64 area, bool include) {
    editAreaMonitorConfig(area, [include](FilesShelfAreaMonitorConfig& c) {
        c.m_includeSubfolders = include;
        // Subfolder patterns mean nothing without subfolders.
        if (!include)
            c.m_excludedSubfolderPatterns.clear();
    });
}

void PreferencesStore::setAreaExcludedFilePatternsText(qint64 area, const QString& text) {
    editAreaMonitorConfig(area, [&text](FilesShelfAreaMonitorConfig& c) {
        c.m_excludedFilePatterns = parseSettingsListText(text);
    });
}

void PreferencesStore::setAreaExcludedSubfolderPatternsText(qint64 area, const QString& text) {
    editAreaMonitorConfig(area, [&text](FilesShelfAreaMonitorConfig& c) {
        c.m_excludedSubfolderPatterns = parseSettingsListText(text);
    });
}

void PreferencesStore::setAreaClipboardExcludedApplicationsText(qint64 area, const QString& text) {
    editAreaMonitorConfig(area, [&text](FilesShelfAreaMonitorConfig& c) {
        c.m_clipboardExcludedApplications = parseSettingsListText(text);
    });
}

void PreferencesStore::setAreaClipboardExcludedPasteboardTypesText(qint64 area, const QString& text) {
    editAreaMonitorConfig(area, [&text](FilesShelfAreaMonitorConfig& c) {
        c.m_clipboardExcludedPasteboardTypes = parseSettingsListText(text);
    });
}

void PreferencesStore::setAreaClipboardExcludedRegexPatternsText(qint64 area, const QString& text) {
    editAreaMonitorConfig(area, [&text](FilesShelfAreaMonitorConfig& c) {
        c.m_clipboardExcludedRegexPatterns = parseSettingsListText(text);
    });
}

void PreferencesStore::resetAreaMonitorConfig(qint64 area, bool keepSwitches) {
    editAreaMonitorConfig(area, [keepSwitches](FilesShelfAreaMonitorConfig& c) {
        FilesShelfAreaMonitorConfig fresh = FilesShelfAreaMonitorConfig::defaultConfig();
        if (keepSwitches) {
            fresh.m_isEnabled = c.m_isEnabled;
            fresh.m_isClipboardMonitoringEnabled = c.m_isClipboardMonitoringEnabled;
        }
        c = fresh;
    });
}

// --- drop zones ----------------------------------------------------------------------------------

void PreferencesStore::setFilesShelfDropZones(const QList<FilesShelfDropZoneConfig>& zones) {
    SettingValue<QList<FilesShelfDropZoneConfig>>& value = settingValues().filesShelfDropZonesPref;
    const QList<FilesShelfDropZoneConfig> kept = zones.mid(0, maximumDropZoneCount);
    if (holdsAlready(*this, value, kept))
        return;
    storeSetting(*this, value, kept);
    // The zone editor changes the list on every keystroke: one announcement
    // once the edits pause.
    schedulePreferencesChangedAfterDelay(DebouncedAnnouncement::filesShelfDropZones,
                                         filesShelfDropZonesPreferencesChangedDebounceSeconds);
}

// --- notes ---------------------------------------------------------------------------------------

void PreferencesStore::setNotesExtension(const QString& extension) {
    const QString normalized = normalizedNotesExtension(extension);
    if (normalized.isEmpty())
        return;
    SettingValue<QString>& value = settingValues().kestrupNotesExtensionPref;
    setPublishedValue(storeproperties::notesExtensionValue, normalized);
    setPublishedValue(storeproperties::customNotesExtensionDraftValue, normalized);
    value.set(normalized);
    Defaults::standard().set(value.key(), normalized);
}

void PreferencesStore::setCustomNotesExtensionDraft(const QString& draft) {
    const QString normalized = normalizedNotesExtension(draft);
    setPublishedValue(storeproperties::customNotesExtensionDraftValue, normalized);
    if (!normalized.isEmpty())
        setNotesExtension(normalized);
}

void PreferencesStore::setNotesAppPath(const std::optional<QUrl>& location) {
    storeApplicationPath(*this, settingValues().kestrupNotesAppPathPref, location);
}

void PreferencesStore::chooseNotesApp() {
    if (const std::optional<QUrl> application =
            chooseApplication(localized(QStringLiteral("Choose an app for Kestrup notes."))))
        setNotesAppPath(application);
}

} // namespace kestrup
