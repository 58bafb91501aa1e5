#include "app/foundation/notification_names.h"
#include "app/foundation/settings_performance.h"
#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/notifications/notification_center.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

const QString kDockInspired = QStringLiteral("dockInspired");

void post(QLatin1String name) {
    NotificationCenter::defaultCenter().post(QString(name));
}

// Observers of the glass look redraw without re-reading every setting.
void postShelfAppearanceChanged() {
    settingsPerfCount(QStringLiteral("PREF_CHANGE shelfAppearancePost"), QStringLiteral("sync"), 5);
    post(shelfAppearanceChangedNotification);
}

// Later, from the main queue, so that observers of the appearance change see
// the new values before the shelves rebuild their glass.
void queueForcedShelfGlassRefresh() {
    dispatch::runSoon(postForcedShelfGlassRefresh);
}

bool isDockGlassVariant(const std::optional<QString>& rawName) {
    if (!rawName)
        return false;
    const std::optional<ShelfLiquidGlassVariant> variant = fromRawValue<ShelfLiquidGlassVariant>(*rawName);
    return variant == ShelfLiquidGlassVariant::appleDock || variant == ShelfLiquidGlassVariant::dockDark ||
           variant == ShelfLiquidGlassVariant::dockLight;
}

// The raw name of the variant configured for the appearance: the stored
// text, else the process-wide value, read as a variant.
QString glassVariantForAppearance(bool dark) {
    SettingValues& v = settingValues();
    const QLatin1StringView key =
        dark ? settingkeys::ShelfLiquidGlassDarkVariant : settingkeys::ShelfLiquidGlassLightVariant;
    const QString current = dark ? v.ShelfLiquidGlassDarkVariant.get() : v.ShelfLiquidGlassLightVariant.get();
    return rawValue(storedShelfGlassVariant(dark, Defaults::standard().stringForKey(QString(key)), current));
}

// A variant name as stored: a known raw name, else the appearance's Dock glass.
QString normalizedGlassVariant(const QString& text, SettingValue<QString>& value) {
    return fromRawValue<ShelfLiquidGlassVariant>(text) ? text : value.defaultValue();
}

// Not finite: the full default strength; otherwise held to 0...200.
double normalizedBlurPercent(double percent) {
    if (!std::isfinite(percent))
        return 100;
    return std::clamp(percent, 0.0, 200.0);
}

} // namespace

void PreferencesStore::setDockInspiredStyle(const QString& style) {
    const bool known = style == QLatin1String("default") || style == QLatin1String("semiTranslucent") ||
                       style == QLatin1String("opaque");
    writeSetting(*this, storeproperties::dockInspiredStyleValue, settingValues().DockInspiredStylePref,
                 known ? style : QStringLiteral("default"));
    postPreferencesChanged();
}

void PreferencesStore::setShelfLiquidGlassEnabled(bool enabled) {
    SettingValues& v = settingValues();
    writeSetting(*this, storeproperties::shelfLiquidGlassEnabledValue, v.ShelfLiquidGlassEnabled, enabled);
    // A tint opacity never chosen follows the default; its key stays unwritten.
    if (!Defaults::standard().object(QString(settingkeys::shelfChromeTintAlphaPercentPref)).isValid())
        publishShelfChromeTintAlphaPercent(v.shelfChromeTintAlphaPercentPref.defaultValue());
    // Liquid Glass replaces the Dock-inspired theme's own styles.
    if (enabled && publishedString(storeproperties::kestrupThemeValue) == kDockInspired)
        writeSetting(*this, storeproperties::dockInspiredStyleValue, v.DockInspiredStylePref,
                     QStringLiteral("default"));
    postShelfAppearanceChanged();
    if (enabled) {
        const bool dark = isDarkAppearance(publishedString(storeproperties::appThemeValue));
        if (usesDockGlassVariant(QStringLiteral("automatic"), glassVariantForAppearance(dark)))
            queueForcedShelfGlassRefresh();
    }
}

void PreferencesStore::setShelfLiquidGlassLightVariant(const QString& variant) {
    SettingValue<QString>& value = settingValues().ShelfLiquidGlassLightVariant;
    const QString normalized = normalizedGlassVariant(variant, value);
    const QString previous = publishedString(storeproperties::shelfLiquidGlassLightVariantValue);
    writeSetting(*this, storeproperties::shelfLiquidGlassLightVariantValue, value, normalized);
    postShelfAppearanceChanged();
    refreshDockGlassIfNeeded(previous, normalized,
                             !isDarkAppearance(publishedString(storeproperties::appThemeValue)));
}

void PreferencesStore::setShelfLiquidGlassDarkVariant(const QString& variant) {
    SettingValue<QString>& value = settingValues().ShelfLiquidGlassDarkVariant;
    const QString normalized = normalizedGlassVariant(variant, value);
    const QString previous = publishedString(storeproperties::shelfLiquidGlassDarkVariantValue);
    writeSetting(*this, storeproperties::shelfLiquidGlassDarkVariantValue, value, normalized);
    postShelfAppearanceChanged();
    refreshDockGlassIfNeeded(previous, normalized,
                             isDarkAppearance(publishedString(storeproperties::appThemeValue)));
}

void PreferencesStore::setShelfDockGlassBlurPercent(double percent) {
    const double normalized = normalizedBlurPercent(percent);
    if (publishedDouble(storeproperties::shelfDockGlassBlurPercentValue) == normalized)
        return;
    writeSetting(*this, storeproperties::shelfDockGlassBlurPercentValue,
                 settingValues().ShelfDockGlassBlurPercent, normalized);
    post(appleDockGlassParamsChangedNotification);
}

void PreferencesStore::setDropShelfDockGlassBlurPercent(double percent) {
    const double normalized = normalizedBlurPercent(percent);
    if (publishedDouble(storeproperties::dropShelfDockGlassBlurPercentValue) == normalized)
        return;
    writeSetting(*this, storeproperties::dropShelfDockGlassBlurPercentValue,
                 settingValues().DropShelfDockGlassBlurPercent, normalized);
    post(appleDockGlassParamsChangedNotification);
}

void PreferencesStore::setShelfLiquidGlassTintHex(const QString& hex) {
    writeSetting(*this, storeproperties::shelfLiquidGlassTintHexValue,
                 settingValues().ShelfLiquidGlassTintHex, normalizedColorHexText(hex));
    postShelfAppearanceChanged();
}

void PreferencesStore::setShelfOpaqueColorHex(const QString& hex) {
    writeSetting(*this, storeproperties::shelfOpaqueColorHexValue, settingValues().ShelfOpaqueColorHex, hex);
    postPreferencesChanged();
}

void PreferencesStore::setShelfOpaqueBorderColorHex(const QString& hex) {
    writeSetting(*this, storeproperties::shelfOpaqueBorderColorHexValue,
                 settingValues().ShelfOpaqueBorderColorHex, hex);
    postPreferencesChanged();
}

bool PreferencesStore::usesDockGlassVariant(const std::optional<QString>& first,
                                            const std::optional<QString>& second) const {
    return publishedString(storeproperties::kestrupThemeValue) == kDockInspired &&
           publishedBool(storeproperties::shelfLiquidGlassEnabledValue) &&
           (isDockGlassVariant(first) || isDockGlassVariant(second));
}

void PreferencesStore::refreshDockGlassIfNeeded(const QString& previous, const QString& current,
                                                bool isVariantInEffect) {
    if (isVariantInEffect && usesDockGlassVariant(previous, current))
        queueForcedShelfGlassRefresh();
}

void PreferencesStore::updateDockInspiredGlassVariant(bool wasDark, bool isDark) {
    if (wasDark == isDark)
        return;
    if (publishedString(storeproperties::kestrupThemeValue) != kDockInspired ||
        !publishedBool(storeproperties::shelfLiquidGlassEnabledValue))
        return;
    if (usesDockGlassVariant(glassVariantForAppearance(wasDark), glassVariantForAppearance(isDark)))
        queueForcedShelfGlassRefresh();
}

} // namespace kestrup
