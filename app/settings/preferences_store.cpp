#include "app/settings/preferences_store.h"

#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include <atomic>
#include <mutex>

namespace kestrup {

namespace {

const QString kTextMark = QStringLiteral("Text");

QString joinedLines(const QStringList& list) {
    return list.join(QLatin1Char('\n'));
}

QString pathOf(const QUrl& url) {
    return url.isEmpty() ? QString() : url.toLocalFile();
}

} // namespace

namespace {

// Made once and kept for the life of the process.
std::atomic<PreferencesStore*> sharedStore{nullptr};
std::mutex sharedStoreLock;

} // namespace

PreferencesStore& PreferencesStore::shared() {
    if (PreferencesStore* store = sharedStore.load(std::memory_order_acquire))
        return *store;
    return installShared(SettingsServices::defaults());
}

PreferencesStore& PreferencesStore::installShared(SettingsServices services) {
    const std::lock_guard<std::mutex> locker(sharedStoreLock);
    if (PreferencesStore* store = sharedStore.load(std::memory_order_acquire))
        return *store;
    auto* store = new PreferencesStore(std::move(services));
    sharedStore.store(store, std::memory_order_release);
    return *store;
}

PreferencesStore::PreferencesStore(SettingsServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    construct();
}

PreferencesStore::~PreferencesStore() {
    // Pending debounced announcements die with the store.
    m_shelfChromeTintPreferencesChangedWorkItem.cancel();
    m_filesShelfDropZonesPreferencesChangedWorkItem.cancel();
    m_settingsProfileStatusClearWorkItem.cancel();
}

// --- published properties -------------------------------------------------------

QVariant PreferencesStore::publishedValue(const QString& name) const {
    return m_published.value(name);
}

void PreferencesStore::setPublishedValue(const QString& name, const QVariant& value) {
    Q_EMIT publishedValueWillChange(name);
    m_published.insert(name, value);
    Q_EMIT publishedValueChanged(name, value);
}

void PreferencesStore::setPublishedValueIfChanged(const QString& name, const QVariant& value) {
    const auto it = m_published.constFind(name);
    if (it != m_published.constEnd() && *it == value)
        return;
    setPublishedValue(name, value);
}

std::optional<QString> PreferencesStore::selectedScreenName() const {
    const QVariant value = publishedValue(storeproperties::selectedScreenName);
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Every property that mirrors a setting takes the setting's process-wide
// value, in table order. Lists edited as text show their entries one a line,
// area-mode lists their raw names. The stored screen name is not shown as it
// is: its property is the name of the screen it resolves to, set by the
// caller.
void PreferencesStore::publishFromSettingValues() {
    SettingValues& v = settingValues();
    for (SettingValueBase* value : allSettingValues()) {
        const SettingDefinition& row = value->definition();
        if (value == &v.defaultScreenName)
            continue;
        const QStringList names = storePropertyNames(row);
        if (names.isEmpty())
            continue;
        if (value == &v.screenshotsShelfPrimaryAreaModesPref ||
            value == &v.screenshotsShelfSecondaryAreaModesPref) {
            const auto& modes = static_cast<SettingValue<QList<ScreenshotsShelfAreaMode>>&>(*value);
            for (const QString& name : names)
                setPublishedValue(name, areaModeRawValues(modes.get()));
            continue;
        }
        const QVariant shown = value->variant();
        for (const QString& name : names) {
            if (row.type == SettingType::stringList && name.contains(kTextMark))
                setPublishedValue(name, joinedLines(shown.toStringList()));
            else
                setPublishedValue(name, shown);
        }
    }
}

void PreferencesStore::publishSettingsProfileState() {
    setPublishedValue(storeproperties::newSettingsProfileName, QString());
    setPublishedValue(storeproperties::newSettingsProfileIconName, QStringLiteral("slider.horizontal.3"));
    setPublishedValue(storeproperties::renamingSettingsProfileID, QVariant());
    setPublishedValue(storeproperties::renamingSettingsProfileName, QString());
    setPublishedValue(storeproperties::settingsProfileStatusMessage, QString());
}

// The folder choices as stored (with their defaults) and the folders they
// resolved to, the application theme and the shelf edge shown.
void PreferencesStore::publishFoldersAndChoices() {
    SettingValues& v = settingValues();
    const Defaults& defaults = Defaults::standard();
    const auto storedText = [&](QLatin1StringView key) { return defaults.stringForKey(QString(key)); };
    setPublishedValue(storeproperties::appThemeValue,
                      storedText(settingkeys::AppTheme).value_or(QStringLiteral("System")));
    setPublishedValue(storeproperties::filesDirectorySelectionValue,
                      storedText(settingkeys::filesDirectory).value_or(QStringLiteral("Downloads")));
    setPublishedValue(storeproperties::filesDirectoryPath, pathOf(v.filesFolderURL.get()));
    const QString notesChoice = storedText(settingkeys::notesDirectory).value_or(QString());
    setPublishedValue(storeproperties::notesDirectorySelectionValue,
                      notesChoice.isEmpty() ? QStringLiteral("Default") : notesChoice);
    setPublishedValue(storeproperties::notesDirectoryPath, pathOf(v.notesFolderURL.get()));
    setPublishedValue(storeproperties::filesMonitorDirectorySelectionValue,
                      storedText(settingkeys::filesMonitorDirectory).value_or(QStringLiteral("Downloads")));
    setPublishedValue(storeproperties::filesMonitorDirectoryPath, pathOf(v.filesMonitorFolderURL.get()));
    setPublishedValue(storeproperties::screenshotsDirectorySelectionValue,
                      storedText(settingkeys::screenshotsDirectory).value_or(QStringLiteral("Desktop")));
    setPublishedValue(storeproperties::screenshotsDirectoryPath, pathOf(v.screenshotsFolderURL.get()));
    setPublishedValue(storeproperties::screenshotsSmartFolderPathValue,
                      pathOf(v.screenshotsSmartFolderURL.get()));
    setPublishedValue(storeproperties::downloadsDirectorySelectionValue,
                      storedText(settingkeys::downloadsDirectory).value_or(QStringLiteral("Downloads")));
    setPublishedValue(storeproperties::downloadsDirectoryPath, pathOf(v.downloadsFolderURL.get()));
    setPublishedValue(storeproperties::downloadsSmartFolderPathValue,
                      pathOf(v.downloadsSmartFolderURL.get()));
    setPublishedValue(
        storeproperties::temporaryDropShelvesScreenshotsDirectoryPathValue,
        dropShelfScreenshotsFolderPath(storedText(settingkeys::temporaryDropShelvesScreenshotsDirectory),
                                       v.temporaryDropShelvesScreenshotsDirectory.get()));
    setPublishedValue(
        storeproperties::temporaryDropShelvesDownloadsDirectoryPathValue,
        dropShelfDownloadsFolderPath(storedText(settingkeys::temporaryDropShelvesDownloadsDirectory),
                                     v.temporaryDropShelvesDownloadsDirectory.get()));
    setPublishedValue(storeproperties::kestrupShelfEdgeValue,
                      v.kestrupShelfEdgeModePref.get() == QLatin1String("Automatic")
                          ? QStringLiteral("Automatic")
                          : v.kestrupShelfEdgePref.get());
}

// --- construction -------------------------------------------------------------------

void PreferencesStore::construct() {
    SettingValues& v = settingValues();
    const Defaults& defaults = Defaults::standard();

    // 1. Transient state of the settings window.
    setPublishedValue(storeproperties::availableSettingsBackups, QVariantList());
    setPublishedValue(storeproperties::isScanningSettingsBackups, false);
    setPublishedValue(storeproperties::settingsBackupFolderError, QVariant());
    m_settingsBackupScanGeneration = 0;
    m_shelfChromeTintPreferencesChangedWorkItem = {};
    m_filesShelfDropZonesPreferencesChangedWorkItem = {};
    m_preferencesChangedBatchDepth = 0;
    m_hasPendingPreferencesChangedNotification = false;
    m_shouldDispatchPendingPreferencesChangedAsync = false;
    m_isApplyingSettingsProfile = false;
    m_isAutoSavingActiveSettingsProfile = false;
    setPublishedValue(storeproperties::selectedSection, 0); // the General section
    setPublishedValue(storeproperties::preferencesSaveOnCloseInProgressValue, false);
    setPublishedValue(storeproperties::filesShelfDropZonesHasPendingDraftChangesValue, false);
    setPublishedValue(storeproperties::filesShelfDragDropAreasHasPendingDraftChangesValue, false);

    // 2. Every setting property from its process-wide value.
    publishFromSettingValues();

    // 3. and 4. Read directly from the user defaults, and derived.
    publishFoldersAndChoices();
    setPublishedValue(storeproperties::screenshotsApplicationsValue,
                      defaults.stringArrayForKey(QString(settingkeys::screenshotsShelfApplicationsPref))
                          .value_or(QStringList()));
    setPublishedValue(storeproperties::downloadsApplicationsValue,
                      defaults.stringArrayForKey(QString(settingkeys::downloadsShelfApplicationsPref))
                          .value_or(QStringList()));
    const QVariant multiplier = defaults.object(QString(settingkeys::previewSizeMultiplierPref));
    setPublishedValue(storeproperties::previewSizeMultiplierValue,
                      takeAsDouble(multiplier).value_or(v.previewSizeMultiplierPref.get()));
    const std::optional<QString> screenName = resolvedDefaultScreenName();
    setPublishedValue(storeproperties::selectedScreenName, screenName ? QVariant(*screenName) : QVariant());
    if (m_services.m_dropShelfSummaries) {
        setPublishedValue(storeproperties::recentDropShelfSummariesValue,
                          m_services.m_dropShelfSummaries->recentDropShelfSummaries());
        setPublishedValue(storeproperties::savedDropShelfSummariesValue,
                          m_services.m_dropShelfSummaries->savedDropShelfSummaries());
        setPublishedValue(storeproperties::savedDestinationGridShelfSummariesValue,
                          m_services.m_dropShelfSummaries->savedDestinationGridShelfSummaries());
    }

    // 5. Clamped (nothing is written back).
    for (SettingValue<double>* value :
         {&v.shelfUtilityButtonScalePercentPref, &v.shelfFilenameFontSizePref,
          &v.shelfFilenameAlphaPercentPref, &v.filesShelfBottomIconSpacingPercentPref,
          &v.filesShelfVerticalIconSpacingPercentPref, &v.shelfChromeTintAlphaPercentPref,
          &v.shelfEmptyStateAlphaMultiplierPercentPref})
        setPublishedValue(storePropertyName(value->definition()), value->normalized(value->get()));
    setPublishedValue(storeproperties::shelfFilenameFontWeightValue,
                      normalizedFilenameFontWeight(v.shelfFilenameFontWeightPref.get()));

    // 6. Fixed values.
    setSettingsProfiles({});
    setActiveSettingsProfileID(std::nullopt);
    publishSettingsProfileState();
    m_settingsProfileStatusClearWorkItem = {};
    setPublishedValue(storeproperties::dockMagnificationEnabled, false);
    setPublishedValue(storeproperties::dockHidingEnabled, false);
    setPublishedValue(storeproperties::screenshotPreviewEnabled, true);
    setPublishedValue(storeproperties::ignoredSystemApps, QStringList());
    setPublishedValue(storeproperties::fullScreenApps, QStringList());
    setPublishedValue(storeproperties::ignoredSystemAppsText, QString());
    setPublishedValue(storeproperties::fullScreenAppsText, QString());
    setPublishedValue(storeproperties::isClopAppInstalled, false);

    // 7. to 11.
    m_isLoading = false;
    loadSettingsProfiles();
    loadFromUserDefaults();
    probeDockAndScreenshotSettings();
    probeDockAutoHideTiming();
    refreshSystemAppNames(false);
}

} // namespace kestrup
