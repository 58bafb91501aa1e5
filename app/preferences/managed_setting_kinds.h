#pragma once

// The settings that backups and settings profiles carry, each with the form
// its stored value must have, and the test of one value against that form.
// Values are the ones a property list or the user defaults hold: QString,
// bool, integers, double, QByteArray, QDateTime, QVariantList (or QStringList)
// and QVariantMap.

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrup::SettingsBackup {

// The form of a managed setting's value, in this order.
enum class Kind {
    string,        // a text
    bool_,         // a boolean
    number,        // a plain number: not a boolean, finite, at most 1e9 in size
    strings,       // an array of texts
    bools,         // an array of booleans
    integers,      // a plain number, or an array of plain numbers
    integerArrays, // an array of integers 0...7, or an array of arrays of whole plain numbers
    tagColors,     // a dictionary of whole plain numbers 0...7
    jsonData,      // bytes holding JSON (or none), at most 16 MiB
    shortcut,      // false, or a text holding the JSON of a keyboard shortcut
};

// The largest backup document, file or JSON value that is read: 16 MiB.
inline constexpr qint64 maximumDataSize = 16 * 1024 * 1024;

// The name of a kind as written above ("bool" for `bool_`).
QString kindName(Kind kind);

// Every managed key with its kind, made once from the settings table on first
// use (from any thread) and never changed.
const QHash<QString, Kind>& settingsBackupKeyKinds();

// Whether `value` is acceptable for `kind`. Never fails, never changes the value.
bool valueMatchesKind(const QVariant& value, Kind kind);

// The parts of the test that other checks share.
// Whether the value is a number object: an integer, a real or a boolean.
bool isNumberObject(const QVariant& value);
bool isBooleanValue(const QVariant& value);
bool isPlainNumber(const QVariant& value);

} // namespace kestrup::SettingsBackup
