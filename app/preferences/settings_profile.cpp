#include "app/preferences/settings_profile.h"

#include "app/foundation/localized.h"
#include "app/preferences/stored_json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVariantList>

#include <cmath>

namespace kestrup {

namespace {

constexpr QChar kUnitSeparator(0x1f);

const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kIconName = QStringLiteral("iconName");
const QString kTrigger = QStringLiteral("trigger");
const QString kCreatedAt = QStringLiteral("createdAt");
const QString kUpdatedAt = QStringLiteral("updatedAt");
const QString kValues = QStringLiteral("values");
const QString kKind = QStringLiteral("kind");
const QString kDisplayName = QStringLiteral("displayName");
const QString kType = QStringLiteral("type");

QString memberPath(const QString& path, const QString& member) {
    return path.isEmpty() ? member : path + QLatin1Char('.') + member;
}

bool fail(JsonDecodingError* error, const QString& path, const QString& message) {
    if (error)
        *error = {path, message};
    return false;
}

// A required member of the given JSON type; null counts as missing.
bool requireMember(const QJsonObject& object, const QString& member, QJsonValue::Type type,
                   const QString& path, JsonDecodingError* error, QJsonValue* value) {
    const QJsonValue found = object.value(member);
    if (found.isUndefined() || found.isNull())
        return fail(error, memberPath(path, member), QStringLiteral("missing"));
    if (found.type() != type)
        return fail(error, memberPath(path, member), QStringLiteral("wrong JSON type"));
    *value = found;
    return true;
}

// An optional text member: absent or null gives none, another type fails.
bool optionalText(const QJsonObject& object, const QString& member, const QString& path,
                  JsonDecodingError* error, std::optional<QString>* text) {
    const QJsonValue found = object.value(member);
    if (found.isUndefined() || found.isNull()) {
        *text = std::nullopt;
        return true;
    }
    if (!found.isString())
        return fail(error, memberPath(path, member), QStringLiteral("wrong JSON type"));
    *text = found.toString();
    return true;
}

bool allFinite(const SettingsProfile& profile) {
    if (!std::isfinite(profile.m_createdAt) || !std::isfinite(profile.m_updatedAt))
        return false;
    for (const SettingsProfileValue& value : profile.m_values) {
        if (value.type() == SettingsProfileValue::ValueType::double_ && !std::isfinite(value.doubleValue()))
            return false;
    }
    return true;
}

} // namespace

QString JsonDecodingError::description() const {
    return localized(QStringLiteral("The data couldn’t be read because it isn’t in the correct format."));
}

// --- triggers -------------------------------------------------------------------

const SettingsProfileTrigger& SettingsProfileTrigger::manual() {
    static const SettingsProfileTrigger trigger(Kind::none, std::nullopt);
    return trigger;
}

const SettingsProfileTrigger& SettingsProfileTrigger::anyExternalDisplay() {
    static const SettingsProfileTrigger trigger(Kind::externalDisplayAny, std::nullopt);
    return trigger;
}

QString SettingsProfileTrigger::kindRawValue(Kind kind) {
    switch (kind) {
    case Kind::none:
        return QStringLiteral("none");
    case Kind::externalDisplayAny:
        return QStringLiteral("externalDisplayAny");
    case Kind::externalDisplayNamed:
        return QStringLiteral("externalDisplayNamed");
    }
    return {};
}

QJsonObject SettingsProfileTrigger::toJson() const {
    QJsonObject object{{kKind, kindRawValue(m_kind)}};
    if (m_displayName)
        object.insert(kDisplayName, *m_displayName);
    return object;
}

std::optional<SettingsProfileTrigger>
SettingsProfileTrigger::fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path) {
    std::optional<QString> kindText;
    std::optional<QString> displayName;
    if (!optionalText(object, kKind, path, error, &kindText) ||
        !optionalText(object, kDisplayName, path, error, &displayName))
        return std::nullopt;
    Kind kind = Kind::none;
    if (kindText == kindRawValue(Kind::externalDisplayAny))
        kind = Kind::externalDisplayAny;
    else if (kindText == kindRawValue(Kind::externalDisplayNamed))
        kind = Kind::externalDisplayNamed;
    if (displayName) {
        *displayName = displayName->trimmed();
        if (displayName->isEmpty())
            displayName = std::nullopt;
    }
    return SettingsProfileTrigger(kind, displayName);
}

size_t qHash(const SettingsProfileTrigger& trigger, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, SettingsProfileTrigger::kindRawValue(trigger.m_kind));
    seed = combine(seed, trigger.m_displayName ? 1 : 0);
    if (trigger.m_displayName)
        seed = combine(seed, *trigger.m_displayName);
    return seed;
}

QString SettingsProfileTriggerOption::id() const {
    return SettingsProfileTrigger::kindRawValue(m_trigger.m_kind) + QLatin1Char('|') +
           m_trigger.m_displayName.value_or(QString());
}

// --- values ---------------------------------------------------------------------

QString SettingsProfileValue::typeRawValue(ValueType type) {
    switch (type) {
    case ValueType::string:
        return QStringLiteral("string");
    case ValueType::bool_:
        return QStringLiteral("bool");
    case ValueType::int_:
        return QStringLiteral("int");
    case ValueType::double_:
        return QStringLiteral("double");
    case ValueType::stringArray:
        return QStringLiteral("stringArray");
    case ValueType::boolArray:
        return QStringLiteral("boolArray");
    case ValueType::data:
        return QStringLiteral("data");
    }
    return {};
}

QString SettingsProfileValue::stringValue() const {
    const QString* value = std::get_if<QString>(&m_payload);
    return value ? *value : QString();
}

bool SettingsProfileValue::boolValue() const {
    const bool* value = std::get_if<bool>(&m_payload);
    return value && *value;
}

qint64 SettingsProfileValue::intValue() const {
    const qint64* value = std::get_if<qint64>(&m_payload);
    return value ? *value : 0;
}

double SettingsProfileValue::doubleValue() const {
    const double* value = std::get_if<double>(&m_payload);
    return value ? *value : 0;
}

QStringList SettingsProfileValue::stringArrayValue() const {
    const QStringList* value = std::get_if<QStringList>(&m_payload);
    return value ? *value : QStringList();
}

QList<bool> SettingsProfileValue::boolArrayValue() const {
    const QList<bool>* value = std::get_if<QList<bool>>(&m_payload);
    return value ? *value : QList<bool>();
}

QByteArray SettingsProfileValue::dataValue() const {
    const QByteArray* value = std::get_if<QByteArray>(&m_payload);
    return value ? *value : QByteArray();
}

QVariant SettingsProfileValue::toPlainValue() const {
    switch (type()) {
    case ValueType::string:
        return stringValue();
    case ValueType::bool_:
        return boolValue();
    case ValueType::int_:
        return intValue();
    case ValueType::double_:
        return doubleValue();
    case ValueType::stringArray:
        return stringArrayValue();
    case ValueType::boolArray: {
        QVariantList flags;
        for (bool flag : boolArrayValue())
            flags.append(flag);
        return flags;
    }
    case ValueType::data:
        return dataValue();
    }
    return {};
}

QString SettingsProfileValue::comparisonText() const {
    const auto word = [](bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); };
    switch (type()) {
    case ValueType::string:
        return QStringLiteral("s:") + stringValue();
    case ValueType::bool_:
        return QStringLiteral("b:") + word(boolValue());
    case ValueType::int_:
        return QStringLiteral("i:") + QString::number(intValue());
    case ValueType::double_:
        // QString::asprintf always formats in the C locale.
        return QStringLiteral("d:") + QString::asprintf("%.6f", doubleValue());
    case ValueType::stringArray:
        return QStringLiteral("sa:") + stringArrayValue().join(kUnitSeparator);
    case ValueType::boolArray: {
        QStringList words;
        for (bool flag : boolArrayValue())
            words.append(word(flag));
        return QStringLiteral("ba:") + words.join(kUnitSeparator);
    }
    case ValueType::data:
        return QStringLiteral("data:") + QString::fromLatin1(dataValue().toBase64());
    }
    return {};
}

QJsonObject SettingsProfileValue::toJson() const {
    const QString member = typeRawValue(type());
    QJsonValue payload;
    switch (type()) {
    case ValueType::string:
        payload = stringValue();
        break;
    case ValueType::bool_:
        payload = boolValue();
        break;
    case ValueType::int_:
        payload = intValue();
        break;
    case ValueType::double_:
        payload = doubleValue();
        break;
    case ValueType::stringArray:
        payload = QJsonArray::fromStringList(stringArrayValue());
        break;
    case ValueType::boolArray: {
        QJsonArray flags;
        for (bool flag : boolArrayValue())
            flags.append(flag);
        payload = flags;
        break;
    }
    case ValueType::data:
        payload = QString::fromLatin1(dataValue().toBase64());
        break;
    }
    return QJsonObject{{kType, member}, {member, payload}};
}

std::optional<SettingsProfileValue>
SettingsProfileValue::fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path) {
    QJsonValue typeValue;
    if (!requireMember(object, kType, QJsonValue::String, path, error, &typeValue))
        return std::nullopt;
    const QString typeText = typeValue.toString();
    std::optional<ValueType> type;
    for (int index = 0; index <= static_cast<int>(ValueType::data); ++index) {
        if (typeText == typeRawValue(static_cast<ValueType>(index)))
            type = static_cast<ValueType>(index);
    }
    if (!type) {
        fail(error, memberPath(path, kType), QStringLiteral("unknown value type"));
        return std::nullopt;
    }

    const QString member = typeText;
    const QString payloadPath = memberPath(path, member);
    const QJsonValue payload = object.value(member);
    if (payload.isUndefined() || payload.isNull()) {
        fail(error, payloadPath, QStringLiteral("missing"));
        return std::nullopt;
    }
    const auto wrongType = [&]() -> std::optional<SettingsProfileValue> {
        fail(error, payloadPath, QStringLiteral("wrong JSON type"));
        return std::nullopt;
    };

    switch (*type) {
    case ValueType::string:
        if (!payload.isString())
            return wrongType();
        return string(payload.toString());
    case ValueType::bool_:
        if (!payload.isBool())
            return wrongType();
        return boolean(payload.toBool());
    case ValueType::int_: {
        const std::optional<qint64> number = jsonInteger(payload);
        if (!number)
            return wrongType();
        return integer(*number);
    }
    case ValueType::double_:
        if (!payload.isDouble())
            return wrongType();
        return real(payload.toDouble());
    case ValueType::stringArray: {
        if (!payload.isArray())
            return wrongType();
        QStringList texts;
        for (const QJsonValue& element : payload.toArray()) {
            if (!element.isString())
                return wrongType();
            texts.append(element.toString());
        }
        return stringArray(texts);
    }
    case ValueType::boolArray: {
        if (!payload.isArray())
            return wrongType();
        QList<bool> flags;
        for (const QJsonValue& element : payload.toArray()) {
            if (!element.isBool())
                return wrongType();
            flags.append(element.toBool());
        }
        return boolArray(flags);
    }
    case ValueType::data: {
        if (!payload.isString())
            return wrongType();
        const QByteArray text = payload.toString().toLatin1();
        // Base64 with its padding and nothing else, as the writer produces it.
        const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (text.size() % 4 != 0 || decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
            fail(error, payloadPath, QStringLiteral("invalid Base64"));
            return std::nullopt;
        }
        return data(decoded.decoded);
    }
    }
    return std::nullopt;
}

// --- profiles -------------------------------------------------------------------

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString& text) {
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char16_t u = c.unicode();
        const bool hexDigit =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (hyphen ? u != u'-' : !hexDigit)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QJsonObject SettingsProfile::toJson() const {
    QJsonObject values;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        values.insert(it.key(), it.value().toJson());
    return QJsonObject{
        {kId, uuidText(m_id)},     {kName, m_name},
        {kIconName, m_iconName},   {kTrigger, m_trigger.toJson()},
        {kCreatedAt, m_createdAt}, {kUpdatedAt, m_updatedAt},
        {kValues, values},
    };
}

std::optional<SettingsProfile> SettingsProfile::fromJson(const QJsonObject& object, JsonDecodingError* error,
                                                         const QString& path) {
    QJsonValue id, name, iconName, createdAt, updatedAt, values;
    if (!requireMember(object, kId, QJsonValue::String, path, error, &id) ||
        !requireMember(object, kName, QJsonValue::String, path, error, &name) ||
        !requireMember(object, kIconName, QJsonValue::String, path, error, &iconName) ||
        !requireMember(object, kCreatedAt, QJsonValue::Double, path, error, &createdAt) ||
        !requireMember(object, kUpdatedAt, QJsonValue::Double, path, error, &updatedAt) ||
        !requireMember(object, kValues, QJsonValue::Object, path, error, &values))
        return std::nullopt;

    SettingsProfile profile;
    const std::optional<QUuid> uuid = uuidFromText(id.toString());
    if (!uuid) {
        fail(error, memberPath(path, kId), QStringLiteral("not a UUID"));
        return std::nullopt;
    }
    profile.m_id = *uuid;
    profile.m_name = name.toString();
    profile.m_iconName = iconName.toString();
    profile.m_createdAt = createdAt.toDouble();
    profile.m_updatedAt = updatedAt.toDouble();

    const QJsonValue trigger = object.value(kTrigger);
    if (!trigger.isUndefined() && !trigger.isNull()) {
        if (!trigger.isObject()) {
            fail(error, memberPath(path, kTrigger), QStringLiteral("wrong JSON type"));
            return std::nullopt;
        }
        const std::optional<SettingsProfileTrigger> decoded =
            SettingsProfileTrigger::fromJson(trigger.toObject(), error, memberPath(path, kTrigger));
        if (!decoded)
            return std::nullopt;
        profile.m_trigger = *decoded;
    }

    const QJsonObject members = values.toObject();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        const QString valuePath = memberPath(memberPath(path, kValues), it.key());
        if (!it.value().isObject()) {
            fail(error, valuePath, QStringLiteral("wrong JSON type"));
            return std::nullopt;
        }
        const std::optional<SettingsProfileValue> value =
            SettingsProfileValue::fromJson(it.value().toObject(), error, valuePath);
        if (!value)
            return std::nullopt;
        profile.m_values.insert(it.key(), *value);
    }
    return profile;
}

size_t qHash(const SettingsProfile& profile, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, profile.m_id);
    seed = combine(seed, profile.m_name);
    seed = combine(seed, profile.m_iconName);
    seed = combine(seed, profile.m_trigger);
    seed = combine(seed, profile.m_createdAt);
    seed = combine(seed, profile.m_updatedAt);
    for (auto it = profile.m_values.cbegin(); it != profile.m_values.cend(); ++it) {
        seed = combine(seed, it.key());
        // Equal values have equal comparison texts, except doubles: 0.0 and
        // -0.0 are equal but print differently, so a double hashes as a number.
        const SettingsProfileValue& value = it.value();
        if (value.type() == SettingsProfileValue::ValueType::double_) {
            seed = combine(seed, SettingsProfileValue::typeRawValue(value.type()));
            seed = combine(seed, value.doubleValue());
        } else {
            seed = combine(seed, value.comparisonText());
        }
    }
    return seed;
}

std::optional<QByteArray> encodeSettingsProfiles(const QList<SettingsProfile>& profiles) {
    QJsonArray array;
    for (const SettingsProfile& profile : profiles) {
        // JSON has no form for NaN or infinity; refuse rather than store null.
        if (!allFinite(profile))
            return std::nullopt;
        array.append(profile.toJson());
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::variant<QList<SettingsProfile>, JsonDecodingError> decodeSettingsProfiles(const QByteArray& data) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return JsonDecodingError{QString(), parseError.errorString()};
    if (!document.isArray())
        return JsonDecodingError{QString(), QStringLiteral("expected an array")};
    QList<SettingsProfile> profiles;
    const QJsonArray array = document.array();
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QString path = QStringLiteral("[%1]").arg(index);
        const QJsonValue element = array.at(index);
        if (!element.isObject())
            return JsonDecodingError{path, QStringLiteral("wrong JSON type")};
        JsonDecodingError error;
        const std::optional<SettingsProfile> profile =
            SettingsProfile::fromJson(element.toObject(), &error, path);
        if (!profile)
            return error;
        profiles.append(*profile);
    }
    return profiles;
}

} // namespace kestrup
