#pragma once

// Property lists as Qt values. A property-list value is held in a QVariant of
// exactly one of these types, whatever its depth:
//
//   bool, qint64, double, QString, QByteArray (data), QDateTime (UTC, whole
//   seconds), QVariantList (array), QVariantMap (dictionary)
//
// Reading accepts the XML and the binary form; writing produces the XML form.
//
// libplist trusts what it reads: it recurses once per level, follows binary
// references blindly and aborts on a dictionary key holding U+0000. Data
// therefore passes `preScan` before libplist sees it.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrup::plist {

// The most levels of arrays and dictionaries a property list may hold (a
// domain's values sit one level below its root dictionary). Deeper data is
// unreadable and a deeper value is never written.
inline constexpr int kMaximumDepth = 512;

// The largest property-list file that is read.
inline constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;

// The property-list form of a Qt value: the other integer types become qint64
// (unsigned ones only up to the largest qint64), float becomes double,
// QStringList an array of strings, QVariantHash a dictionary, a date its UTC
// instant cut to the whole second (the XML form holds no fractions). Nothing
// for an invalid value, an invalid date, or a type a property list cannot hold
// (anywhere inside arrays and dictionaries too), or a value with more than
// `maximumDepth` levels of arrays and dictionaries.
std::optional<QVariant> normalized(const QVariant& value, int maximumDepth = kMaximumDepth);

// The XML form of a value. Nothing when `normalized` would give nothing.
std::optional<QByteArray> toXml(const QVariant& value);

// The value of a property list in the XML or the binary form; nothing when the
// data is not a readable property list or fails `preScan`.
std::optional<QVariant> fromData(const QByteArray& data);

// The cheap structural check made before libplist parses the data, without
// recursion. The binary form: a sound trailer and offset table, every object
// inside the object area with a known marker, every reference in range,
// dictionary keys that are strings, no string holding U+0000, no cycle, at
// most kMaximumDepth levels. The XML form: at most kMaximumDepth levels of
// open array and dictionary elements, and no markup the check cannot follow
// (a document type with an internal subset, '<' inside a tag). False means
// the data is unreadable; true says nothing about the rest of its syntax.
bool preScan(const QByteArray& data);

// Reading a property-list file without trusting it: opened without blocking
// (a FIFO with no writer must not stall the reader), only a regular file (after
// following links) is read, and at most kMaximumFileSize + 1 bytes of it, so a
// larger file is seen as too large without being read to its end.
struct FileRead {
    enum Status {
        absent,     // no file at the path (a dangling link counts as none)
        read,       // `bytes` holds the whole file
        unreadable, // not a regular file, or larger than kMaximumFileSize
        failed      // it could not be opened or read; `error` says why
    } status = absent;
    QByteArray bytes;
    QString error;
};
FileRead readFile(const QString& path);

} // namespace kestrup::plist
