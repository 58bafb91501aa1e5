#pragma once

// The stored JSON form of a record, declared once as a list of its members
// that both the encoder and the decoder walk, so that a member's name, type and
// rule are never written twice. Each member's JSON name is its field's name
// without "m_". A member is either required (missing or null fails the record)
// or optional: an optional field (std::optional) is written only when it holds
// a value and read as none when missing; any other optional member keeps the
// value the record starts with when it is missing. Members whose rules fit no
// type (older values, migrations) give their own read and write functions.

#include "app/preferences/preference_enums.h"
#include "app/preferences/stored_json_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <limits>
#include <optional>
#include <span>

namespace kestrup {

template <typename Record> struct JsonMember {
    const char* name;
    // Either may be null: a member that is only written, or read elsewhere.
    void (*write)(QJsonObject& object, const QString& name, const Record& record) = nullptr;
    void (*read)(JsonMemberReader& reader, const QString& name, Record& record) = nullptr;
};

namespace jsonmember {

inline void write(QJsonObject& object, const QString& name, const QString& value) {
    object.insert(name, value);
}
inline void write(QJsonObject& object, const QString& name, bool value) {
    object.insert(name, value);
}
inline void write(QJsonObject& object, const QString& name, qint64 value) {
    object.insert(name, value);
}
inline void write(QJsonObject& object, const QString& name, int value) {
    object.insert(name, value);
}
inline void write(QJsonObject& object, const QString& name, const QStringList& value) {
    object.insert(name, QJsonArray::fromStringList(value));
}
template <RawValueEnumeration E> void write(QJsonObject& object, const QString& name, E value) {
    object.insert(name, rawValue(value));
}
template <typename T> void write(QJsonObject& object, const QString& name, const std::optional<T>& value) {
    if (value)
        write(object, name, *value);
}

inline void readRequired(JsonMemberReader& reader, const QString& name, QString& field) {
    field = reader.text(name);
}
inline void readRequired(JsonMemberReader& reader, const QString& name, bool& field) {
    field = reader.flag(name);
}
inline void readRequired(JsonMemberReader& reader, const QString& name, qint64& field) {
    field = reader.integer(name);
}
inline void readRequired(JsonMemberReader& reader, const QString& name, int& field) {
    field = static_cast<int>(
        reader.integer(name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline void readRequired(JsonMemberReader& reader, const QString& name, QStringList& field) {
    field = reader.texts(name);
}
template <RawValueEnumeration E> void readRequired(JsonMemberReader& reader, const QString& name, E& field) {
    field = reader.enumeration(name, field);
}

inline void readOptional(JsonMemberReader& reader, const QString& name, bool& field) {
    field = reader.optionalFlag(name, field);
}
inline void readOptional(JsonMemberReader& reader, const QString& name, QStringList& field) {
    field = reader.optionalTexts(name, field);
}
template <RawValueEnumeration E> void readOptional(JsonMemberReader& reader, const QString& name, E& field) {
    field = reader.optionalEnumeration(name, field);
}
inline void readOptional(JsonMemberReader& reader, const QString& name, std::optional<QString>& field) {
    field = reader.optionalText(name);
}
inline void readOptional(JsonMemberReader& reader, const QString& name, std::optional<qint64>& field) {
    field = reader.optionalInteger(name);
}

template <typename> struct MemberPointer;
template <typename R, typename F> struct MemberPointer<F R::*> { using Record = R; };

template <auto Field, bool Required>
constexpr JsonMember<typename MemberPointer<decltype(Field)>::Record> member(const char* name) {
    using Record = typename MemberPointer<decltype(Field)>::Record;
    return {name,
            [](QJsonObject& object, const QString& key, const Record& record) {
                write(object, key, record.*Field);
            },
            [](JsonMemberReader& reader, const QString& key, Record& record) {
                if constexpr (Required)
                    readRequired(reader, key, record.*Field);
                else
                    readOptional(reader, key, record.*Field);
            }};
}

} // namespace jsonmember

// A member named after its field `m_<name>` of `Record`.
#define KESTRUP_JSON_REQUIRED(Record, name) ::kestrup::jsonmember::member<&Record::m_##name, true>(#name)
#define KESTRUP_JSON_OPTIONAL(Record, name) ::kestrup::jsonmember::member<&Record::m_##name, false>(#name)

// `member` read by a function of its own (older values, fallbacks).
template <typename Record>
constexpr JsonMember<Record> readWith(JsonMember<Record> member,
                                      void (*read)(JsonMemberReader& reader, const QString& name,
                                                   Record& record)) {
    member.read = read;
    return member;
}

// Every member's value, into `object`.
template <typename Record>
void writeJsonMembers(QJsonObject& object, const Record& record,
                      std::span<const JsonMember<Record>> members) {
    for (const JsonMember<Record>& member : members) {
        if (member.write)
            member.write(object, QString::fromLatin1(member.name), record);
    }
}

// Every member, in list order, into `record`; the reader remembers the first
// failure.
template <typename Record>
void readJsonMembers(JsonMemberReader& reader, Record& record, std::span<const JsonMember<Record>> members) {
    for (const JsonMember<Record>& member : members) {
        if (member.read)
            member.read(reader, QString::fromLatin1(member.name), record);
    }
}

} // namespace kestrup
