#include "app/settings/preferences_store.h"

#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/settings/shelf_orientation.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

const QString kAutomatic = QStringLiteral("Automatic");
const QString kManual = QStringLiteral("Manual");
const QString kSystem = QStringLiteral("System");
const QString kDark = QStringLiteral("Dark");

bool isAppTheme(const QString& theme) {
    return theme == kSystem || theme == QLatin1String("Light") || theme == kDark;
}

void writeKey(QLatin1StringView key, const QVariant& value) {
    Defaults::standard().set(QString(key), value);
}

} // namespace

void PreferencesStore::setShelfEdge(const QString& edge) {
    SettingValues& v = settingValues();
    if (edge == kAutomatic) {
        // The manual edge keeps its value and key for a later return to it.
        setPublishedValue(storeproperties::kestrupShelfEdgeModeValue, kAutomatic);
        v.kestrupShelfEdgeModePref.set(kAutomatic);
        writeKey(settingkeys::kestrupShelfEdgeModePref, kAutomatic);
        setPublishedValue(storeproperties::kestrupShelfEdgeValue, kAutomatic);
    } else {
        setPublishedValue(storeproperties::kestrupShelfEdgeModeValue, kManual);
        v.kestrupShelfEdgeModePref.set(kManual);
        writeKey(settingkeys::kestrupShelfEdgeModePref, kManual);
        v.kestrupShelfEdgePref.set(edge);
        writeKey(settingkeys::kestrupShelfEdgePref, edge);
        setPublishedValue(storeproperties::kestrupShelfEdgeValue, edge);
    }
    // Asked without a Dock position, the Automatic mode asks the Dock.
    shelfEdgeName(v.kestrupShelfEdgeModePref.get(), v.kestrupShelfEdgePref.get());
    reloadOrientationDependentShelfSizes(currentShelfSide());
    postPreferencesChanged();
}

void PreferencesStore::setShelfTheme(const QString& theme) {
    SettingValues& v = settingValues();
    const QString previousAppTheme = publishedString(storeproperties::appThemeValue);
    setPublishedValue(storeproperties::kestrupThemeValue, theme);
    v.KestrupTheme.set(theme);

    QString appTheme = previousAppTheme;
    if (publishedBool(storeproperties::alwaysPreferDarkModeValue))
        appTheme = kDark;
    else if (!isAppTheme(appTheme))
        appTheme = kDark;
    setPublishedValue(storeproperties::appThemeValue, appTheme);
    writeKey(settingkeys::KestrupTheme, theme);
    writeKey(settingkeys::AppTheme, appTheme);

    // While the glass switch was never set, it and the tint follow the
    // theme's defaults; neither key is written, so both keep following them.
    const Defaults& defaults = Defaults::standard();
    if (!defaults.object(QString(settingkeys::ShelfLiquidGlassEnabled)).isValid()) {
        const bool glass = defaultLiquidGlassEnabled(theme, std::nullopt);
        setPublishedValue(storeproperties::shelfLiquidGlassEnabledValue, glass);
        v.ShelfLiquidGlassEnabled.set(glass);
        if (!defaults.object(QString(settingkeys::shelfChromeTintAlphaPercentPref)).isValid())
            publishShelfChromeTintAlphaPercent(defaultShelfChromeTintAlphaPercent());
    }

    postPreferencesChanged();
    updateDockInspiredGlassVariant(isDarkAppearance(previousAppTheme), isDarkAppearance(appTheme));
}

void PreferencesStore::setAppTheme(const QString& theme) {
    const QString previousAppTheme = publishedString(storeproperties::appThemeValue);
    setPublishedValue(storeproperties::appThemeValue, theme);
    writeKey(settingkeys::AppTheme, theme);
    postPreferencesChanged();
    updateDockInspiredGlassVariant(isDarkAppearance(previousAppTheme), isDarkAppearance(theme));
}

void PreferencesStore::applyAppTheme(bool alwaysPreferDark) {
    const QString previousAppTheme = publishedString(storeproperties::appThemeValue);
    setPublishedValue(storeproperties::alwaysPreferDarkModeValue, alwaysPreferDark);
    settingValues().alwaysPreferDarkModePref.set(alwaysPreferDark);
    writeKey(settingkeys::alwaysPreferDarkModePref, alwaysPreferDark);
    if (alwaysPreferDark) {
        setPublishedValue(storeproperties::appThemeValue, kDark);
        writeKey(settingkeys::AppTheme, kDark);
    } else if (publishedString(storeproperties::kestrupThemeValue) != QLatin1String("transparent")) {
        // The transparent theme keeps the dark app theme the switch had set.
        setPublishedValue(storeproperties::appThemeValue, kSystem);
        writeKey(settingkeys::AppTheme, kSystem);
    }
    postPreferencesChanged();
    updateDockInspiredGlassVariant(isDarkAppearance(previousAppTheme),
                                   isDarkAppearance(publishedString(storeproperties::appThemeValue)));
}

void PreferencesStore::publishShelfChromeTintAlphaPercent(double percent) {
    setPublishedValue(storeproperties::shelfChromeTintAlphaPercentValue, percent);
    SettingValues& v = settingValues();
    v.shelfChromeTintAlphaPercentPref.set(percent);
    // The loader's fraction and the one the shelves read always agree.
    v.shelfChromeTintAlphaFractionValue.set(shelfChromeTintAlphaFraction(percent));
    RuntimeValues::shared().setShelfChromeTintAlphaPercent(percent);
}

} // namespace kestrup
