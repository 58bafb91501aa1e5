#pragma once

// printf-style formatting of user-visible texts with Qt values: flags
// (- + space # 0, and ' which is accepted but never groups), width and
// precision (numbers, * and *m$), length modifiers (hh h l ll q z t j L),
// conversions d i u x X o f F e E g G c s @ %, and n$ argument positions.
// Numbers use the given locale's decimal separator and no grouping. A
// conversion that is malformed, unknown or has no argument left stays in the
// text as written.

#include <QLocale>
#include <QString>
#include <QVariantList>

namespace kestrup {

QString formatPrintf(const QString& format, const QVariantList& arguments, const QLocale& locale = QLocale());

} // namespace kestrup
