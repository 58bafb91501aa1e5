#pragma once

// Reading the members of stored JSON records strictly: a required member that
// is missing (or null), or any member of the wrong JSON type, fails the record,
// and the first failure is remembered with where it happened. A list of records
// is read in one piece: one bad record fails the whole list.

#include "app/preferences/preference_enums.h"
#include "app/preferences/settings_profile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace kestrup {

// A JSON number as a whole 64-bit number, by the one rule of
// number_conversion.h: "465" and "465.0" are 465; "465.5", 1e19 and text are
// not integers. Every stored record reads its integers through here.
std::optional<qint64> jsonInteger(const QJsonValue& value);

class JsonMemberReader {
public:
    JsonMemberReader(const QJsonObject& object, const QString& path, JsonDecodingError* error)
        : m_object(object), m_path(path), m_error(error) {}

    bool ok() const { return m_ok; }
    // Whether the member is there at all (null included).
    bool has(const QString& member) const { return m_object.contains(member); }
    // Whether the member is there and not null.
    bool hasValue(const QString& member) const { return !present(member).isUndefined(); }

    QString text(const QString& member);
    std::optional<QString> optionalText(const QString& member);
    bool flag(const QString& member);
    bool optionalFlag(const QString& member, bool fallback);
    // A whole number: a JSON number without a fraction that fits 64 bits and
    // lies within minimum..maximum.
    qint64 integer(const QString& member, qint64 minimum = std::numeric_limits<qint64>::min(),
                   qint64 maximum = std::numeric_limits<qint64>::max());
    std::optional<qint64> optionalInteger(const QString& member);
    QStringList texts(const QString& member);
    QStringList optionalTexts(const QString& member, const QStringList& fallback);

    // A raw value of the enumeration; an unknown one fails.
    template <RawValueEnumeration E> E enumeration(const QString& member, E fallback) {
        return caseOf<E>(member, text(member), fallback);
    }
    template <RawValueEnumeration E> E optionalEnumeration(const QString& member, E fallback) {
        const std::optional<QString> raw = optionalText(member);
        if (!raw)
            return fallback;
        return caseOf<E>(member, *raw, fallback);
    }
    template <RawValueEnumeration E> std::optional<E> presentEnumeration(const QString& member) {
        const std::optional<QString> raw = optionalText(member);
        if (!raw || !m_ok)
            return std::nullopt;
        const std::optional<E> value = fromRawValue<E>(*raw);
        if (!value)
            fail(member, QStringLiteral("unknown value \"%1\"").arg(*raw));
        return value;
    }

private:
    template <RawValueEnumeration E> E caseOf(const QString& member, const QString& raw, E fallback) {
        if (!m_ok)
            return fallback;
        const std::optional<E> value = fromRawValue<E>(raw);
        if (!value) {
            fail(member, QStringLiteral("unknown value \"%1\"").arg(raw));
            return fallback;
        }
        return *value;
    }

    // The member's value, or an undefined value when it is missing or null.
    QJsonValue present(const QString& member) const;
    QJsonValue required(const QString& member);
    void wrongType(const QString& member) { fail(member, QStringLiteral("wrong JSON type")); }
    void fail(const QString& member, const QString& message);

    const QJsonObject& m_object;
    QString m_path;
    JsonDecodingError* m_error;
    bool m_ok = true;
};

// The records of a JSON array, or none when the data is not a JSON array of
// objects that all decode.
template <typename Record>
std::optional<QList<Record>> decodeJsonRecordList(const QByteArray& data, JsonDecodingError* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        if (error)
            *error = {QString(), parseError.error != QJsonParseError::NoError
                                     ? parseError.errorString()
                                     : QStringLiteral("expected an array")};
        return std::nullopt;
    }
    QList<Record> records;
    const QJsonArray array = document.array();
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QString path = QStringLiteral("[%1]").arg(index);
        if (!array.at(index).isObject()) {
            if (error)
                *error = {path, QStringLiteral("wrong JSON type")};
            return std::nullopt;
        }
        std::optional<Record> record = Record::fromJson(array.at(index).toObject(), error, path);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

// A compact JSON array of the records' objects, as a plain encoder writes it.
template <typename Record> QByteArray encodeJsonRecordList(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace kestrup
