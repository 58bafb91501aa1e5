#include "app/preferences/managed_setting_kinds.h"

#include "app/preferences/settings_table.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace kestrup::SettingsBackup {

namespace {

constexpr double kLargestPlainNumber = 1'000'000'000.0;

// A number equals its nearest integer, halves going away from zero.
bool isWhole(double number) {
    return std::isfinite(number) && std::round(number) == number;
}

bool isWholePlainNumber(const QVariant& value) {
    return isPlainNumber(value) && isWhole(value.toDouble());
}

// A number object (a boolean included) whose value is exactly a 64-bit integer.
std::optional<qint64> exactInteger(const QVariant& value) {
    if (!isNumberObject(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!isWhole(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(value.toULongLong());
    default:
        return value.toLongLong();
    }
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// The elements of an array value, or none when the value is no array.
std::optional<QVariantList> arrayElements(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList elements;
        for (const QString& text : value.toStringList())
            elements.append(text);
        return elements;
    }
    return std::nullopt;
}

bool isArrayWhere(const QVariant& value, bool (*test)(const QVariant&)) {
    const std::optional<QVariantList> elements = arrayElements(value);
    if (!elements)
        return false;
    for (const QVariant& element : *elements) {
        if (!test(element))
            return false;
    }
    return true;
}

std::optional<QVariantMap> dictionaryEntries(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() == QMetaType::QVariantHash) {
        QVariantMap entries;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            entries.insert(it.key(), it.value());
        return entries;
    }
    return std::nullopt;
}

bool isIntegerArrays(const QVariant& value) {
    const std::optional<QVariantList> elements = arrayElements(value);
    if (!elements)
        return false;
    // First form: a flat array of integers. Once every element is an integer
    // the range alone decides; the nested form is not tried.
    bool allIntegers = true;
    for (const QVariant& element : *elements) {
        if (!exactInteger(element)) {
            allIntegers = false;
            break;
        }
    }
    if (allIntegers) {
        for (const QVariant& element : *elements) {
            const qint64 number = *exactInteger(element);
            if (number < 0 || number > 7)
                return false;
        }
        return true;
    }
    // Second form: an array of arrays of whole plain numbers, without a range.
    for (const QVariant& element : *elements) {
        if (!isArrayWhere(element, isWholePlainNumber))
            return false;
    }
    return true;
}

bool isTagColors(const QVariant& value) {
    const std::optional<QVariantMap> entries = dictionaryEntries(value);
    if (!entries)
        return false;
    for (const QVariant& colour : *entries) {
        if (!isWholePlainNumber(colour))
            return false;
        const double number = colour.toDouble();
        if (number < 0 || number > 7)
            return false;
    }
    return true;
}

bool isJsonData(const QVariant& value) {
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() > maximumDataSize)
        return false;
    if (bytes.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && (document.isArray() || document.isObject());
}

bool isShortcut(const QVariant& value) {
    if (isBooleanValue(value))
        return !value.toBool();
    if (!isText(value))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject shortcut = document.object();
    if (!shortcut.contains(QLatin1String("carbonKeyCode")) ||
        !shortcut.contains(QLatin1String("carbonModifiers")))
        return false;
    const QVariant keyCode = shortcut.value(QLatin1String("carbonKeyCode")).toVariant();
    const QVariant modifiers = shortcut.value(QLatin1String("carbonModifiers")).toVariant();
    if (!isWholePlainNumber(keyCode) || !isWholePlainNumber(modifiers))
        return false;
    return keyCode.toDouble() >= 0 && keyCode.toDouble() <= 65535 && modifiers.toDouble() >= 0;
}

} // namespace

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::string:
        return QStringLiteral("string");
    case Kind::bool_:
        return QStringLiteral("bool");
    case Kind::number:
        return QStringLiteral("number");
    case Kind::strings:
        return QStringLiteral("strings");
    case Kind::bools:
        return QStringLiteral("bools");
    case Kind::integers:
        return QStringLiteral("integers");
    case Kind::integerArrays:
        return QStringLiteral("integerArrays");
    case Kind::tagColors:
        return QStringLiteral("tagColors");
    case Kind::jsonData:
        return QStringLiteral("jsonData");
    case Kind::shortcut:
        return QStringLiteral("shortcut");
    }
    return {};
}

const QHash<QString, Kind>& settingsBackupKeyKinds() {
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> table;
        for (const SettingDefinition& row : settingsTable()) {
            if (row.backupKind)
                table.insert(row.key.toString(), *row.backupKind);
        }
        return table;
    }();
    return kinds;
}

bool isNumberObject(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isBooleanValue(const QVariant& value) {
    return value.typeId() == QMetaType::Bool;
}

bool isPlainNumber(const QVariant& value) {
    if (!isNumberObject(value) || isBooleanValue(value))
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::fabs(number) <= kLargestPlainNumber;
}

bool valueMatchesKind(const QVariant& value, Kind kind) {
    switch (kind) {
    case Kind::string:
        return isText(value);
    case Kind::bool_:
        return isBooleanValue(value);
    case Kind::number:
        return isPlainNumber(value);
    case Kind::strings:
        return isArrayWhere(value, isText);
    case Kind::bools:
        return isArrayWhere(value, isBooleanValue);
    case Kind::integers:
        return isPlainNumber(value) || isArrayWhere(value, isPlainNumber);
    case Kind::integerArrays:
        return isIntegerArrays(value);
    case Kind::tagColors:
        return isTagColors(value);
    case Kind::jsonData:
        return isJsonData(value);
    case Kind::shortcut:
        return isShortcut(value);
    }
    return false;
}

} // namespace kestrup::SettingsBackup
