#include "app/settings/preferences_store.h"

#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

QString firstModeName(const QList<ScreenshotsShelfAreaMode>& modes) {
    return rawValue(modes.isEmpty() ? ScreenshotsShelfAreaMode::off : modes.first());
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

} // namespace kestrup
