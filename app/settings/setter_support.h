#pragma once

// What the settings store's setters share: the write of one setting in the
// order every setter follows, and the colour texts of the tint settings.

#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

namespace kestrup {

// Sets the published property, then the process-wide value, then the key
// (with the type the settings table gives it).
template <typename T>
void writeSetting(PreferencesStore& store, QLatin1StringView property, SettingValue<T>& value,
                  const T& newValue) {
    store.setPublishedValue(property, QVariant::fromValue(newValue));
    value.set(newValue);
    value.writeTo(Defaults::standard());
}

// A colour text as the tint settings store it: every "#" removed, the
// leading hexadecimal digits read as a number (none: 0; too many: all bits
// set), its low 24 bits as red, green and blue, written "#RRGGBB" in upper
// case.
QString normalizedColorHexText(const QString& text);

} // namespace kestrup
