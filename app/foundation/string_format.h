#pragma once

// printf-style formatting of user-visible texts with Qt values: flags
// (- + space # 0, and ' which is accepted but never groups), width and
// precision (numbers, * and *m$), length modifiers (hh h l ll q z t j L),
// conversions d i u x X o f F e E g G c s @ %, and n$ argument positions.
// Numbers use the given locale's decimal separator and no grouping. A
// conversion that is malformed, unknown or has no argument left stays in the
// text as written.

#include <QLocale>
#include <QRectF>
#include <QString>
#include <QVariantList>

namespace kestrup {

QString formatPrintf(const QString& format, const QVariantList& arguments, const QLocale& locale = QLocale());

// A number as trace lines write one, always with a fraction: the shortest
// digits that read back as the same number, "2.0", "0.5", "-0.0", "1e+16",
// "1e-05", "inf", "nan". Exponents below 1e-4 and from 1e16 on.
QString decimalDescription(double value);
// A number as settings are written as text (the settings catalog and its
// CSV): the shortest digits that read back as the same number, in the C
// locale, whole numbers with ".0" and never an exponent: "2.0", "0.1",
// "-0.0", "1000000000000000000000.0"; "inf", "-inf" and "nan" as they are.
QString plainDecimalText(double value);
// The leading hexadecimal number of `text`, as a hex scanner reads it: white
// space and an optional "0x" skipped, then digits (none: 0); a number too
// large for 64 bits saturates.
quint64 scanHexadecimal(const QString& text);
// A rectangle as trace lines write one: "(0.0, 0.0, 1512.0, 982.0)", x, y,
// width and height as `decimalDescription` writes them.
QString rectDescription(const QRectF& rect);
// A rectangle in the platform's standard text, "{{x, y}, {width, height}}",
// each number in its shortest form without a needless fraction:
// "{{0, 70}, {1440, 805.5}}".
QString standardRectDescription(const QRectF& rect);

} // namespace kestrup
