#pragma once

// A typed text of a stored or held value, so that a table of expected values
// can be compared whatever list type holds the entries, and a failure shows
// both sides readably. "<absent>" stands for no value.

#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

namespace kestrup::test {

inline QString valueText(const QVariant& value) {
    if (!value.isValid())
        return QStringLiteral("<absent>");
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QStringLiteral("int:") + QString::number(value.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("real:") + QString::number(value.toDouble(), 'g', 12);
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::QByteArray:
        return QStringLiteral("data:") + QString::fromUtf8(value.toByteArray());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& element : value.toList())
            parts.append(valueText(element));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default:
        return QStringLiteral("<%1>").arg(QString::fromLatin1(value.metaType().name()));
    }
}

inline ::testing::AssertionResult sameValueText(const QVariant& actual, const QVariant& expected) {
    const QString a = valueText(actual);
    const QString e = valueText(expected);
    if (a == e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "is " << a.toStdString() << ", expected " << e.toStdString();
}

} // namespace kestrup::test
