#pragma once

// Reals taken as integers. Converting a double outside the integer's range
// (or NaN) with a plain cast is undefined behaviour, so every such conversion
// of the program goes through here.

#include <QMetaType>
#include <QVariant>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <optional>

namespace kestrup {

// The real cut toward zero and held to the qint64 range; NaN gives 0.
inline qint64 doubleToInteger(double d) {
    if (std::isnan(d))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it is out of range.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// The one rule for whether a real stands for an integer wherever a stored
// record or setting must hold one: it does when it is finite, has no fraction
// and fits qint64, so 465.0 is 465 while 465.5, 1e19 and NaN are not integers.
inline std::optional<qint64> exactInteger(double d) {
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(d);
}

// A stored value that stands for an integer by the same rule: an integer, or
// a real that `exactInteger` takes. Booleans, texts and everything else never
// do.
inline std::optional<qint64> exactInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return exactInteger(value.toDouble());
    default:
        return std::nullopt;
    }
}

} // namespace kestrup
