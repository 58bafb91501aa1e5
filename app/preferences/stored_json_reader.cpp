#include "app/preferences/stored_json_reader.h"

#include "platform/defaults/number_conversion.h"

namespace kestrup {

QJsonValue JsonMemberReader::present(const QString& member) const {
    const QJsonValue value = m_object.value(member);
    if (value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    return value;
}

QJsonValue JsonMemberReader::required(const QString& member) {
    if (!m_ok)
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = present(member);
    if (value.isUndefined())
        fail(member, QStringLiteral("missing"));
    return value;
}

QString JsonMemberReader::text(const QString& member) {
    const QJsonValue value = required(member);
    if (!m_ok)
        return {};
    if (!value.isString()) {
        wrongType(member);
        return {};
    }
    return value.toString();
}

std::optional<QString> JsonMemberReader::optionalText(const QString& member) {
    const QJsonValue value = present(member);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString()) {
        wrongType(member);
        return std::nullopt;
    }
    return value.toString();
}

bool JsonMemberReader::flag(const QString& member) {
    const QJsonValue value = required(member);
    if (!m_ok)
        return false;
    if (!value.isBool()) {
        wrongType(member);
        return false;
    }
    return value.toBool();
}

bool JsonMemberReader::optionalFlag(const QString& member, bool fallback) {
    const QJsonValue value = present(member);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool()) {
        wrongType(member);
        return fallback;
    }
    return value.toBool();
}

std::optional<qint64> jsonInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // The parser keeps a whole number that fits 64 bits as an integer itself,
    // whether it was written "465" or "465.0"; anything else is a real.
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    return exactInteger(value.toDouble());
}

qint64 JsonMemberReader::integer(const QString& member, qint64 minimum, qint64 maximum) {
    const QJsonValue value = required(member);
    if (!m_ok)
        return 0;
    const std::optional<qint64> number = jsonInteger(value);
    if (!number || *number < minimum || *number > maximum) {
        wrongType(member);
        return 0;
    }
    return *number;
}

std::optional<qint64> JsonMemberReader::optionalInteger(const QString& member) {
    const QJsonValue value = present(member);
    if (value.isUndefined())
        return std::nullopt;
    const std::optional<qint64> number = jsonInteger(value);
    if (!number)
        wrongType(member);
    return number;
}

namespace {

std::optional<QStringList> stringArray(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QStringList result;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        result.append(element.toString());
    }
    return result;
}

} // namespace

QStringList JsonMemberReader::texts(const QString& member) {
    const QJsonValue value = required(member);
    if (!m_ok)
        return {};
    std::optional<QStringList> list = stringArray(value);
    if (!list) {
        wrongType(member);
        return {};
    }
    return *list;
}

QStringList JsonMemberReader::optionalTexts(const QString& member, const QStringList& fallback) {
    const QJsonValue value = present(member);
    if (value.isUndefined())
        return fallback;
    std::optional<QStringList> list = stringArray(value);
    if (!list) {
        wrongType(member);
        return fallback;
    }
    return *list;
}

void JsonMemberReader::fail(const QString& member, const QString& message) {
    if (!m_ok)
        return;
    m_ok = false;
    if (m_error)
        *m_error = {m_path.isEmpty() ? member : m_path + QLatin1Char('.') + member, message};
}

} // namespace kestrup
