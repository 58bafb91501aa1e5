#pragma once

// Property lists as Qt values. A property-list value is held in a QVariant of
// exactly one of these types, whatever its depth:
//
//   bool, qint64, double, QString, QByteArray (data), QDateTime (UTC, whole
//   seconds), QVariantList (array), QVariantMap (dictionary)
//
// Reading accepts the XML and the binary form; writing produces the XML form.

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace kestrup::plist {

// The property-list form of a Qt value: the other integer types become qint64
// (unsigned ones only up to the largest qint64), float becomes double,
// QStringList an array of strings, QVariantHash a dictionary, a date its UTC
// instant cut to the whole second (the XML form holds no fractions). Nothing
// for an invalid value, an invalid date, or a type a property list cannot hold
// (anywhere inside arrays and dictionaries too).
std::optional<QVariant> normalized(const QVariant& value);

// The XML form of a value. Nothing when `normalized` would give nothing.
std::optional<QByteArray> toXml(const QVariant& value);

// The value of a property list in the XML or the binary form; nothing when the
// data is not a readable property list.
std::optional<QVariant> fromData(const QByteArray& data);

} // namespace kestrup::plist
