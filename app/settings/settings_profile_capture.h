#pragma once

// The capture of the current settings as a profile's values. Every managed
// row of the settings catalog gives one value: what the user defaults hold
// under its key when that has a profile value's form, else the value parsed
// back from the row's current-value text. The sizes kept per orientation of
// the shelves and the active drag-and-drop areas are then read from their own
// keys, since the catalog shows only the current side's sizes. Main thread;
// nothing is written.

#include "app/preferences/settings_profile.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrup {

class Defaults;

// What the capture takes of one managed catalog row.
struct SettingsProfileCaptureRow {
    QString m_technicalKey;
    QString m_currentValue; // the catalog's text of the value in use
    bool operator==(const SettingsProfileCaptureRow& other) const = default;
};

// The profile value of a stored object: a text, a boolean, an integer, a real,
// a list of texts (an empty list counts as one), a list of booleans or bytes,
// each as stored; none for anything else (dates, dictionaries, mixed lists).
std::optional<SettingsProfileValue> classifiedSettingsProfileValue(const QVariant& stored);

// The profile value a catalog text stands for, by the form backups give the
// setting: a list of texts is split at " | " or ", " (no text or "<None>"
// gives the empty list); JSON records and integer arrays give empty data
// and the area flags an empty list, since their text is a count or a
// summary; any other setting gives a boolean for exactly "true" or "false",
// else an integer, else a finite real in the C locale, else the text itself.
// None for no key.
std::optional<SettingsProfileValue> settingsProfileValueFromCatalogText(const QString& key,
                                                                        const QString& text);

// The values of the managed rows, in their order, then the per-orientation
// entries of both shelves and the area flags.
QMap<QString, SettingsProfileValue> captureSettingsProfileValues(const QList<SettingsProfileCaptureRow>& rows,
                                                                 const Defaults& defaults);

} // namespace kestrup
