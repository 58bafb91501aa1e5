#include "app/settings/setter_support.h"

#include "app/foundation/string_format.h"
#include "app/preferences/setting_normalizers.h"

namespace kestrup {

QString normalizedColorHexText(const QString& text) {
    QString rest = text.trimmed();
    rest.remove(QLatin1Char('#'));
    const quint64 number = scanHexadecimal(rest);
    return QStringLiteral("#%1").arg(number & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---

void writeListTextSetting(PreferencesStore& store, QLatin1StringView property,
                          SettingValue<QStringList>& value, const QString& text) {
    const QStringList entries = parseSettingsListText(text);
    store.setPublishedValue(property, entries.join(QLatin1Char('\n')));
    value.set(entries);
    value.writeTo(Defaults::standard());
}

QString exactlyOneOf(const QString& text, std::initializer_list<const char*> accepted, const char* fallback) {
    for (const char* candidate : accepted) {
        if (text == QLatin1String(candidate))
            return text;
    }
    return QString::fromLatin1(fallback);
}

} // namespace kestrup
