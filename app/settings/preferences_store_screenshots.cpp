#include "app/settings/preferences_store.h"

#include "app/foundation/notification_names.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_kinds.h"
#include "app/settings/shelf_content_setter_support.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/notification_center.h"

#include <algorithm>

namespace kestrup {

namespace {

QString firstModeName(const QList<ScreenshotsShelfAreaMode>& modes) {
    return rawValue(modes.isEmpty() ? ScreenshotsShelfAreaMode::off : modes.first());
}

void postCalendarAccessRequest() {
    NotificationCenter::defaultCenter().post(QString(screenshotsCalendarShelfAccessRequestedNotification));
}

void storeWidthShare(PreferencesStore& store, double share) {
    storeSetting(store, settingValues().screenshotsWidthPercentage, share);
}

} // namespace

void PreferencesStore::applyScreenshotsShelfAreaModes(const QList<ScreenshotsShelfAreaMode>& primary,
                                                      const QList<ScreenshotsShelfAreaMode>& secondary) {
    SettingValues& v = settingValues();
    Defaults& defaults = Defaults::standard();

    v.screenshotsShelfPrimaryAreaModesPref.set(primary);
    v.screenshotsShelfSecondaryAreaModesPref.set(secondary);
    setPublishedValue(storeproperties::screenshotsShelfPrimaryAreaModesValue, areaModeRawValues(primary));
    setPublishedValue(storeproperties::screenshotsShelfSecondaryAreaModesValue, areaModeRawValues(secondary));

    const QString primaryName = firstModeName(primary);
    const QString secondaryName = firstModeName(secondary);
    v.primaryScreenshotsShelfAreaModeName.set(primaryName);
    v.secondaryScreenshotsShelfAreaModeName.set(secondaryName);
    setPublishedValue(storeproperties::screenshotsShelfPrimaryAreaModeValue, primaryName);
    setPublishedValue(storeproperties::screenshotsShelfSecondaryAreaModeValue, secondaryName);

    defaults.set(QString(settingkeys::screenshotsShelfPrimaryAreaModesPref), areaModeRawValues(primary));
    defaults.set(QString(settingkeys::screenshotsShelfSecondaryAreaModesPref), areaModeRawValues(secondary));
    defaults.set(QString(settingkeys::screenshotsShelfPrimaryAreaModePref), primaryName);
    defaults.set(QString(settingkeys::screenshotsShelfSecondaryAreaModePref), secondaryName);
}

bool PreferencesStore::applyClipboardHistoryAutoDeleteDefaultsIfNeeded(bool announce) {
    SettingValues& v = settingValues();
    Defaults& defaults = Defaults::standard();
    if (defaults.boolObject(QString(settingkeys::clipboardHistoryAutoDeleteDefaultsAppliedPref))
            .value_or(false))
        return false;

    const auto apply = [this](auto& value, const auto& newValue) {
        setPublishedValue(storePropertyName(value.definition()), QVariant::fromValue(newValue));
        value.set(newValue);
    };
    apply(v.autoDeleteScreenshotsFilesPref, true);
    apply(v.autoDeleteScreenshotsIntervalPref, qint64(30));
    apply(v.autoDeleteScreenshotsUnitPref, QStringLiteral("days"));
    v.autoDeleteScreenshotsFilesPref.writeTo(defaults);
    v.autoDeleteScreenshotsIntervalPref.writeTo(defaults);
    v.autoDeleteScreenshotsUnitPref.writeTo(defaults);
    defaults.set(QString(settingkeys::clipboardHistoryAutoDeleteDefaultsAppliedPref), true);

    if (announce)
        postPreferencesChanged();
    return true;
}

// --- shelf and area visibility -------------------------------------------------------------------

void PreferencesStore::setShowScreenshotsShelf(bool shown) {
    SettingValues& v = settingValues();
    storeSetting(*this, v.dontShowScreenshotsShelfPref, shown);
    // A shelf shown with nothing in it would be an empty bar.
    if (shown && !publishedBool(storeproperties::showScreenshotsAreaValue) &&
        !publishedBool(storeproperties::showDownloadsAreaValue)) {
        storeSetting(*this, v.showScreenshotsAreaPref, true);
        storeSetting(*this, v.showDownloadsAreaPref, true);
        storeWidthShare(*this, 0.5);
    }
    postPreferencesChanged();
    // The shelf's windows are made at start only.
    restartAppAfterSaving(QStringLiteral("preferences"));
}

void PreferencesStore::setShowScreenshotsArea(bool shown) {
    setScreenshotsShelfAreaShown(true, shown);
}

void PreferencesStore::setShowDownloadsArea(bool shown) {
    setScreenshotsShelfAreaShown(false, shown);
}

void PreferencesStore::setScreenshotsShelfAreaShown(bool primary, bool shown) {
    SettingValues& v = settingValues();
    SettingValue<bool>& area = primary ? v.showScreenshotsAreaPref : v.showDownloadsAreaPref;
    SettingValue<bool>& otherArea = primary ? v.showDownloadsAreaPref : v.showScreenshotsAreaPref;
    if (holdsAlready(*this, area, shown))
        return;
    storeSetting(*this, area, shown);
    const bool otherShown = publishedBool(shownProperty(otherArea));
    if (shown) {
        storeWidthShare(*this, otherShown ? 0.5 : (primary ? 1.0 : 0.0));
        postPreferencesChanged();
        return;
    }
    // With no area left the shelf goes.
    const bool hideShelf = !otherShown;
    if (hideShelf)
        storeSetting(*this, v.dontShowScreenshotsShelfPref, false);
    storeWidthShare(*this, primary ? 0.0 : 1.0);
    postPreferencesChanged();
    if (hideShelf)
        restartAppAfterSaving(QStringLiteral("preferences"));
}

// --- content and media ---------------------------------------------------------------------------

void PreferencesStore::setScreenshotsDownloadsShelfContentMode(const QString& mode) {
    SettingValue<QString>& value = settingValues().screenshotsDownloadsShelfContentModePref;
    const QString normalized = normalizedScreenshotsShelfAreaKind(mode);
    const QString previous = value.get();
    storeSetting(*this, value, normalized);
    postPreferencesChanged();
    if (normalized == QLatin1String("calendar") && previous != QLatin1String("calendar"))
        postCalendarAccessRequest();
}

void PreferencesStore::setScreenshotsShelfMediaProviderPreference(const QString& provider) {
    SettingValue<QString>& value = settingValues().screenshotsShelfMediaProviderPreferencePref;
    storeSetting(*this, value, value.normalized(provider));
    postPreferencesChanged();
}

void PreferencesStore::setScreenshotsShelfCustomMediaAppPath(const std::optional<QUrl>& location) {
    storeApplicationPath(*this, settingValues().screenshotsShelfCustomMediaAppPathPref, location);
}

void PreferencesStore::chooseScreenshotsShelfCustomMediaApp() {
    const std::optional<QUrl> application =
        chooseApplication(localized(QStringLiteral("Choose a media app for the Screenshots shelf.")));
    if (!application)
        return;
    setScreenshotsShelfCustomMediaAppPath(application);
    setScreenshotsShelfMediaProviderPreference(QStringLiteral("custom"));
}

// --- area sources --------------------------------------------------------------------------------

void PreferencesStore::setScreenshotsShelfPrimaryAreaModes(const QStringList& modes) {
    setScreenshotsShelfAreaModes(true, modes);
}

void PreferencesStore::setScreenshotsShelfSecondaryAreaModes(const QStringList& modes) {
    setScreenshotsShelfAreaModes(false, modes);
}

void PreferencesStore::setScreenshotsShelfAreaModes(bool primary, const QStringList& names) {
    SettingValues& v = settingValues();
    using Modes = QList<ScreenshotsShelfAreaMode>;
    const Modes previous =
        (primary ? v.screenshotsShelfPrimaryAreaModesPref : v.screenshotsShelfSecondaryAreaModesPref).get();
    const Modes other =
        (primary ? v.screenshotsShelfSecondaryAreaModesPref : v.screenshotsShelfPrimaryAreaModesPref).get();
    const QString currentFirst =
        (primary ? v.primaryScreenshotsShelfAreaModeName : v.secondaryScreenshotsShelfAreaModeName).get();
    const Modes modes = parseScreenshotsShelfAreaModes(names, currentFirst,
                                                       primary ? ScreenshotsShelfAreaMode::screenshots
                                                               : ScreenshotsShelfAreaMode::downloads);

    performPreferencesChangeBatch(true, [&] {
        if (primary)
            applyScreenshotsShelfAreaModes(modes, other);
        else
            applyScreenshotsShelfAreaModes(other, modes);
        if (modes.contains(ScreenshotsShelfAreaMode::clipboardHistory) ||
            other.contains(ScreenshotsShelfAreaMode::clipboardHistory))
            applyClipboardHistoryAutoDeleteDefaultsIfNeeded(true);
        setScreenshotsShelfAreaShown(primary, !modes.isEmpty());
        postPreferencesChanged();
    });
    // Posted before the batch's announcement, which comes on the main queue.
    if (modes.contains(ScreenshotsShelfAreaMode::calendar) &&
        !previous.contains(ScreenshotsShelfAreaMode::calendar))
        postCalendarAccessRequest();
}

void PreferencesStore::swapScreenshotsShelfAreas() {
    SettingValues& v = settingValues();
    const QList<ScreenshotsShelfAreaMode> primary = v.screenshotsShelfPrimaryAreaModesPref.get();
    const QList<ScreenshotsShelfAreaMode> secondary = v.screenshotsShelfSecondaryAreaModesPref.get();
    const bool screenshotsShown = publishedBool(storeproperties::showScreenshotsAreaValue);
    const bool downloadsShown = publishedBool(storeproperties::showDownloadsAreaValue);
    const QList<int> screenshotsFilter = v.screenshotsAreaTagFilterPref.get();
    const QList<int> downloadsFilter = v.downloadsAreaTagFilterPref.get();
    const double share = v.screenshotsWidthPercentage.get();

    performPreferencesChangeBatch(true, [&] {
        applyScreenshotsShelfAreaModes(secondary, primary);
        storeSetting(*this, v.showScreenshotsAreaPref, downloadsShown);
        storeSetting(*this, v.showDownloadsAreaPref, screenshotsShown);
        storeSetting(*this, v.screenshotsAreaTagFilterPref, downloadsFilter);
        storeSetting(*this, v.downloadsAreaTagFilterPref, screenshotsFilter);
        // One area alone takes the whole width; otherwise the share stays.
        double newShare = share;
        if (downloadsShown != screenshotsShown)
            newShare = downloadsShown ? 1.0 : 0.0;
        storeWidthShare(*this, newShare);
        postPreferencesChanged();
    });
}

// --- automatic deletion, lists and filters -------------------------------------------------------

namespace {

void storeAutoDelete(PreferencesStore& store, SettingValue<bool>& flag, SettingValue<qint64>& interval,
                     SettingValue<QString>& unit, bool enabled, qint64 requestedInterval,
                     const QString& requestedUnit) {
    const qint64 clamped = std::clamp<qint64>(requestedInterval, 1, 999);
    const QString normalizedUnit =
        requestedUnit.toLower() == QLatin1String("hours") ? QStringLiteral("hours") : QStringLiteral("days");
    store.setPublishedValue(shownProperty(flag), enabled);
    flag.set(enabled);
    store.setPublishedValue(shownProperty(interval), shownForm(clamped));
    interval.set(clamped);
    store.setPublishedValue(shownProperty(unit), normalizedUnit);
    unit.set(normalizedUnit);
    Defaults& defaults = Defaults::standard();
    flag.writeTo(defaults);
    interval.writeTo(defaults);
    unit.writeTo(defaults);
    store.postPreferencesChanged();
}

// The applications list has no process-wide value: the property and the key.
void storeApplications(PreferencesStore& store, const SettingValueBase& value, const QStringList& paths) {
    const QStringList normalized = normalizedApplicationPaths(paths);
    store.setPublishedValue(shownProperty(value), normalized);
    Defaults::standard().set(value.key(), normalized);
    store.postPreferencesChanged();
}

void storeTagFilter(PreferencesStore& store, SettingValue<QList<int>>& value, const QList<int>& colours) {
    const QList<int> normalized = normalizedTagColorFilter(colours);
    if (holdsAlready(store, value, normalized))
        return;
    storeSetting(store, value, normalized);
    store.postPreferencesChanged();
}

} // namespace

void PreferencesStore::setScreenshotsAutoDelete(bool enabled, qint64 interval, const QString& unit) {
    SettingValues& v = settingValues();
    storeAutoDelete(*this, v.autoDeleteScreenshotsFilesPref, v.autoDeleteScreenshotsIntervalPref,
                    v.autoDeleteScreenshotsUnitPref, enabled, interval, unit);
}

void PreferencesStore::setDownloadsAutoDelete(bool enabled, qint64 interval, const QString& unit) {
    SettingValues& v = settingValues();
    storeAutoDelete(*this, v.autoDeleteDownloadsFilesPref, v.autoDeleteDownloadsIntervalPref,
                    v.autoDeleteDownloadsUnitPref, enabled, interval, unit);
}

void PreferencesStore::setScreenshotsApplications(const QStringList& paths) {
    storeApplications(*this, settingValues().screenshotsShelfApplicationsPref, paths);
}

void PreferencesStore::setDownloadsApplications(const QStringList& paths) {
    storeApplications(*this, settingValues().downloadsShelfApplicationsPref, paths);
}

void PreferencesStore::setScreenshotsShelfInfoItemIDs(const QStringList& ids) {
    storeSetting(*this, settingValues().screenshotsShelfInfoItemIDsPref,
                 normalizedShelfSystemInfoKindIDs(ids));
    postPreferencesChanged();
}

void PreferencesStore::setScreenshotsAreaTagFilter(const QList<int>& colours) {
    storeTagFilter(*this, settingValues().screenshotsAreaTagFilterPref, colours);
}

void PreferencesStore::setDownloadsAreaTagFilter(const QList<int>& colours) {
    storeTagFilter(*this, settingValues().downloadsAreaTagFilterPref, colours);
}

void PreferencesStore::setScreenshotsMonitorExcludedFilePatternsText(const QString& text) {
    storeListText(*this, settingValues().screenshotsMonitorExcludedFilePatternsPref, text);
}

void PreferencesStore::setScreenshotsMonitorExcludedSubfolderPatternsText(const QString& text) {
    storeListText(*this, settingValues().screenshotsMonitorExcludedSubfolderPatternsPref, text);
}

void PreferencesStore::setDownloadsMonitorExcludedFilePatternsText(const QString& text) {
    storeListText(*this, settingValues().downloadsMonitorExcludedFilePatternsPref, text);
}

void PreferencesStore::setDownloadsMonitorExcludedSubfolderPatternsText(const QString& text) {
    storeListText(*this, settingValues().downloadsMonitorExcludedSubfolderPatternsPref, text);
}

void PreferencesStore::setDownloadsRecentsExcludedApplicationsText(const QString& text) {
    storeListText(*this, settingValues().downloadsRecentsExcludedApplicationsPref, text);
}

// --- edge offset ---------------------------------------------------------------------------------

void PreferencesStore::updateScreenshotsDownloadsShelfEdgeOffset(qint64 requested) {
    updateShelfEdgeOffset(ShelfWindowKind::screenshotsDownloads, requested);
}

} // namespace kestrup
