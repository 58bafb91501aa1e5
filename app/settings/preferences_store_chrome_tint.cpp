#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "platform/defaults/defaults.h"

#include <cmath>

namespace kestrup {

namespace {

QString tintColorKey() {
    return QString(settingkeys::shelfChromeTintColorHexPref);
}

QString tintAlphaKey() {
    return QString(settingkeys::shelfChromeTintAlphaPercentPref);
}

// An empty text means no tint; anything else becomes "#RRGGBB".
QString normalizedTintColor(const QString& text) {
    if (text.trimmed().isEmpty())
        return QString();
    return normalizedColorHexText(text);
}

// The stored colour; a missing entry counts as no tint.
QString storedTintColor() {
    return Defaults::standard().stringForKey(tintColorKey()).value_or(QString());
}

double defaultTintAlphaPercent() {
    return settingValues().shelfChromeTintAlphaPercentPref.defaultValue();
}

// The stored opacity; missing or not a number counts as the process-wide one.
double storedTintAlphaPercent() {
    return Defaults::standard()
        .doubleObject(tintAlphaKey())
        .value_or(settingValues().shelfChromeTintAlphaPercentPref.get());
}

} // namespace

void PreferencesStore::setShelfFilenameFontWeight(const QString& weight) {
    const QString normalized = weight == QLatin1String("semibold") || weight == QLatin1String("bold")
                                   ? weight
                                   : QStringLiteral("regular");
    writeSetting(*this, storeproperties::shelfFilenameFontWeightValue,
                 settingValues().shelfFilenameFontWeightPref, normalized);
    postPreferencesChanged();
}

// The colour well reports the same colour many times a second: a report
// that changes nothing writes and announces nothing.
void PreferencesStore::setShelfChromeTintColorHex(const QString& hex) {
    const QString color = normalizedTintColor(hex);
    SettingValue<QString>& value = settingValues().shelfChromeTintColorHexPref;
    if (publishedString(storeproperties::shelfChromeTintColorHexValue) == color && value.get() == color &&
        storedTintColor() == color)
        return;
    setPublishedValue(storeproperties::shelfChromeTintColorHexValue, color);
    value.set(color);
    // No tint is stored as the empty text, not as a missing key.
    Defaults::standard().set(tintColorKey(), color);
    schedulePreferencesChangedAfterDelay(DebouncedAnnouncement::shelfChromeTint,
                                         shelfChromeTintPreferencesChangedDebounceSeconds);
}

void PreferencesStore::setShelfChromeTintAlphaPercent(double percent) {
    // Not a number: the lowest opacity, never the value as given.
    const double clamped =
        std::isnan(percent) ? 5.0 : settingValues().shelfChromeTintAlphaPercentPref.normalized(percent);
    if (publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue) == clamped &&
        settingValues().shelfChromeTintAlphaPercentPref.get() == clamped &&
        storedTintAlphaPercent() == clamped)
        return;
    publishShelfChromeTintAlphaPercent(clamped);
    Defaults::standard().set(tintAlphaKey(), clamped);
    schedulePreferencesChangedAfterDelay(DebouncedAnnouncement::shelfChromeTint,
                                         shelfChromeTintPreferencesChangedDebounceSeconds);
}

void PreferencesStore::resetShelfChromeTint() {
    const double defaultAlpha = defaultTintAlphaPercent();
    SettingValue<QString>& color = settingValues().shelfChromeTintColorHexPref;
    const bool noColor = publishedString(storeproperties::shelfChromeTintColorHexValue).isEmpty() &&
                         color.get().isEmpty() && storedTintColor().isEmpty();
    const bool alphaIsDefault =
        publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue) == defaultAlpha &&
        settingValues().shelfChromeTintAlphaPercentPref.get() == defaultAlpha &&
        storedTintAlphaPercent() == defaultAlpha;
    if (noColor && alphaIsDefault)
        return;
    setPublishedValue(storeproperties::shelfChromeTintColorHexValue, QString());
    color.set(QString());
    Defaults::standard().set(tintColorKey(), QString());
    publishShelfChromeTintAlphaPercent(defaultAlpha);
    Defaults::standard().set(tintAlphaKey(), defaultAlpha);
    schedulePreferencesChangedAfterDelay(DebouncedAnnouncement::shelfChromeTint,
                                         shelfChromeTintPreferencesChangedDebounceSeconds);
}

void PreferencesStore::resetShelfChromeTintAlpha() {
    const double defaultAlpha = defaultTintAlphaPercent();
    if (publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue) == defaultAlpha &&
        settingValues().shelfChromeTintAlphaPercentPref.get() == defaultAlpha &&
        storedTintAlphaPercent() == defaultAlpha)
        return;
    publishShelfChromeTintAlphaPercent(defaultAlpha);
    Defaults::standard().set(tintAlphaKey(), defaultAlpha);
    schedulePreferencesChangedAfterDelay(DebouncedAnnouncement::shelfChromeTint,
                                         shelfChromeTintPreferencesChangedDebounceSeconds);
}

} // namespace kestrup
