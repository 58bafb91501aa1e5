#pragma once

// What the setters of the two shelves' content settings share: the form in
// which a value is published (the form the loader publishes it in), the
// guarded and unguarded writes of one setting, and the list texts.

#include "app/foundation/localized.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/applications.h"

#include <QUrl>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace kestrup {

// The published property of a setting.
inline QString shownProperty(const SettingValueBase& value) {
    return storePropertyName(value.definition());
}

template <typename T> QVariant shownForm(const T& value) {
    return QVariant::fromValue(value);
}
inline QVariant shownForm(qint64 value) {
    return static_cast<qlonglong>(value);
}
inline QVariant shownForm(const QList<bool>& flags) {
    QVariantList list;
    for (bool flag : flags)
        list.append(flag);
    return list;
}
inline QVariant shownForm(const QList<int>& numbers) {
    QVariantList list;
    for (int number : numbers)
        list.append(number);
    return list;
}
inline QVariant shownForm(const QList<QList<int>>& lists) {
    QVariantList list;
    for (const QList<int>& numbers : lists)
        list.append(shownForm(numbers));
    return list;
}

// The property, then the process-wide value, then the key.
template <typename T> void storeSetting(PreferencesStore& store, SettingValue<T>& value, const T& newValue) {
    store.setPublishedValue(shownProperty(value), shownForm(newValue));
    value.set(newValue);
    value.writeTo(Defaults::standard());
}

// Whether both the property and the process-wide value hold `newValue`
// already, so a guarded setter has nothing to do.
template <typename T>
bool holdsAlready(const PreferencesStore& store, const SettingValue<T>& value, const T& newValue) {
    return store.publishedValue(shownProperty(value)) == shownForm(newValue) && value.get() == newValue;
}

// A list edited as text: the property shows the cleaned entries one a line,
// the value and the key hold the list. Announces.
inline void storeListText(PreferencesStore& store, SettingValue<QStringList>& value, const QString& text) {
    const QStringList entries = parseSettingsListText(text);
    store.setPublishedValue(shownProperty(value), entries.join(QLatin1Char('\n')));
    value.set(entries);
    value.writeTo(Defaults::standard());
    store.postPreferencesChanged();
}

// An application's path: shown and kept as given; none (or an empty path)
// removes the key. Announces.
inline void storeApplicationPath(PreferencesStore& store, SettingValue<QString>& value,
                                 const std::optional<QUrl>& location) {
    const QString path = location ? location->toLocalFile().trimmed() : QString();
    store.setPublishedValue(shownProperty(value), path);
    value.set(path);
    if (path.isEmpty())
        Defaults::standard().remove(value.key());
    else
        value.writeTo(Defaults::standard());
    store.postPreferencesChanged();
}

// Asks for one application (a desktop entry), starting in the system's
// folder of them; none when the user cancels.
inline std::optional<QUrl> chooseApplication(const QString& message) {
    OpenPanel panel;
    panel.m_message = message;
    panel.m_prompt = localized(QStringLiteral("Choose"));
    const QStringList folders = applicationFolders();
    panel.m_directory = folders.isEmpty() ? QString() : folders.last();
    panel.m_canChooseFiles = true;
    panel.m_canChooseDirectories = false;
    panel.m_allowsMultipleSelection = false;
    panel.m_allowedMimeTypes = {QStringLiteral("application/x-desktop")};
    const PanelResult result = Prompter::shared().runOpenPanel(panel);
    if (!result.isOK())
        return std::nullopt;
    return QUrl::fromLocalFile(result.m_paths.first());
}

} // namespace kestrup
