#pragma once

// What the settings store's setters share: the write of one setting in the
// order every setter follows, and the colour texts of the tint settings.

#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <initializer_list>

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

// --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---

// The entries of a list edited as text (parseSettingsListText): one per
// line in the published property, the list in the value and the key.
void writeListTextSetting(PreferencesStore& store, QLatin1StringView property,
                          SettingValue<QStringList>& value, const QString& text);
// `text` when it equals one of `accepted` exactly, else `fallback`.
QString exactlyOneOf(const QString& text, std::initializer_list<const char*> accepted, const char* fallback);

} // namespace kestrup
