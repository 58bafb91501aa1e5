#pragma once

// Settings profiles: named sets of stored setting values that the user applies
// together, by hand or when an external display connects. The records here
// are plain values; a list of profiles is stored as one JSON array whose form
// (dates as seconds since 1 January 2001, UUIDs in upper case, bytes as
// Base64, each value as {"type": T, T: payload}) is shared with settings
// backups, so it never changes.

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <variant>

namespace kestrup {

// Why stored JSON could not be read: where and what.
struct JsonDecodingError {
    QString path;    // the member that failed ("[0].values.maxFilesCount.int")
    QString message; // what was wrong with it
    QString description() const;
};

class SettingsProfileTrigger {
public:
    enum class Kind { none, externalDisplayAny, externalDisplayNamed };

    SettingsProfileTrigger() = default;
    SettingsProfileTrigger(Kind kind, std::optional<QString> displayName)
        : m_kind(kind), m_displayName(std::move(displayName)) {}

    // Applied only by hand; the trigger of a new profile and of one stored
    // without a trigger.
    static const SettingsProfileTrigger& manual();
    // Applied when any external display connects.
    static const SettingsProfileTrigger& anyExternalDisplay();

    static QString kindRawValue(Kind kind);

    QJsonObject toJson() const;
    // Never fails on content: an unknown kind reads as `none`, a blank
    // display name as none. Only a member of the wrong JSON type fails.
    static std::optional<SettingsProfileTrigger> fromJson(const QJsonObject& object, JsonDecodingError* error,
                                                          const QString& path = {});

    bool operator==(const SettingsProfileTrigger& other) const = default;

    Kind m_kind = Kind::none;
    std::optional<QString> m_displayName;
};

size_t qHash(const SettingsProfileTrigger& trigger, size_t seed = 0);

// One entry of the trigger chooser.
struct SettingsProfileTriggerOption {
    SettingsProfileTrigger m_trigger;
    QString m_title;

    // The kind's stored value, "|", then the display name (nothing when absent).
    QString id() const;
};

// One typed setting value.
class SettingsProfileValue {
public:
    // The cases, in this order; the stored "type" and the payload's member
    // name are the raw value ("bool" for `bool_`).
    enum class ValueType { string, bool_, int_, double_, stringArray, boolArray, data };

    SettingsProfileValue() = default;
    static SettingsProfileValue string(const QString& value) {
        return SettingsProfileValue(Payload(std::in_place_index<0>, value));
    }
    static SettingsProfileValue boolean(bool value) {
        return SettingsProfileValue(Payload(std::in_place_index<1>, value));
    }
    static SettingsProfileValue integer(qint64 value) {
        return SettingsProfileValue(Payload(std::in_place_index<2>, value));
    }
    static SettingsProfileValue real(double value) {
        return SettingsProfileValue(Payload(std::in_place_index<3>, value));
    }
    static SettingsProfileValue stringArray(const QStringList& value) {
        return SettingsProfileValue(Payload(std::in_place_index<4>, value));
    }
    static SettingsProfileValue boolArray(const QList<bool>& value) {
        return SettingsProfileValue(Payload(std::in_place_index<5>, value));
    }
    static SettingsProfileValue data(const QByteArray& value) {
        return SettingsProfileValue(Payload(std::in_place_index<6>, value));
    }

    static QString typeRawValue(ValueType type);

    ValueType type() const { return static_cast<ValueType>(m_payload.index()); }
    QString stringValue() const;
    bool boolValue() const;
    qint64 intValue() const;
    double doubleValue() const;
    QStringList stringArrayValue() const;
    QList<bool> boolArrayValue() const;
    QByteArray dataValue() const;

    // The value as the user defaults hold it: QString, bool, qint64, double,
    // QStringList, a QVariantList of bool, or QByteArray.
    QVariant toPlainValue() const;

    // The text by which two values are compared ("d:0.100000", "sa:" ...),
    // numbers always in the C locale.
    QString comparisonText() const;

    QJsonObject toJson() const;
    static std::optional<SettingsProfileValue> fromJson(const QJsonObject& object, JsonDecodingError* error,
                                                        const QString& path = {});

    // Same case and equal payload; doubles compare as numbers.
    bool operator==(const SettingsProfileValue& other) const = default;

private:
    using Payload = std::variant<QString, bool, qint64, double, QStringList, QList<bool>, QByteArray>;
    explicit SettingsProfileValue(Payload payload) : m_payload(std::move(payload)) {}

    Payload m_payload;
};

struct SettingsProfile {
    QUuid m_id;
    QString m_name;
    QString m_iconName;
    SettingsProfileTrigger m_trigger = SettingsProfileTrigger::manual();
    double m_createdAt = 0; // seconds since 1 January 2001
    double m_updatedAt = 0; // seconds since 1 January 2001
    QMap<QString, SettingsProfileValue> m_values;

    QJsonObject toJson() const;
    static std::optional<SettingsProfile> fromJson(const QJsonObject& object, JsonDecodingError* error,
                                                   const QString& path = {});

    bool operator==(const SettingsProfile& other) const = default;
};

size_t qHash(const SettingsProfile& profile, size_t seed = 0);

// The canonical text of a UUID as profiles store it: 36 characters, upper case.
QString uuidText(const QUuid& id);
// The UUID of a canonical 36-character text (either letter case), or none.
std::optional<QUuid> uuidFromText(const QString& text);

// The stored form of a list of profiles. Fails (nothing to store) when a
// value cannot be written as JSON: a double that is not finite.
std::optional<QByteArray> encodeSettingsProfiles(const QList<SettingsProfile>& profiles);
// Reads a stored list in one piece: a single bad value fails the whole list.
std::variant<QList<SettingsProfile>, JsonDecodingError> decodeSettingsProfiles(const QByteArray& data);

} // namespace kestrup
