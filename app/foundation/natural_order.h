#pragma once

// The order in which a file manager lists names: letter case and character
// width do not matter, runs of digits compare by their value ("File 2" before
// "File 10"), and letters follow the user's language. It is the one order in
// which the program sorts file names and the titles of listed entries.

#include <QLocale>
#include <QString>

namespace kestrup {

// Negative, zero or positive as `a` sorts before, with or after `b` in the
// order of `locale`. Names that the order holds equal (they differ only in
// case, width or leading zeros) are still told apart, first by case and then
// by their characters, so that only identical names compare as zero and every
// sort gives the same result. The C locale, which asks for no language,
// sorts as English does (the default order of Unicode): Qt itself would
// compare C-locale text by character codes and ignore the values of numbers.
// Any thread.
int naturalCompare(const QString& a, const QString& b, const QLocale& locale = QLocale());

// True when `a` sorts strictly before `b`.
inline bool naturalLessThan(const QString& a, const QString& b, const QLocale& locale = QLocale()) {
    return naturalCompare(a, b, locale) < 0;
}

} // namespace kestrup
