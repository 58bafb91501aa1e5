#include "app/preferences/finder_alternative_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QUuid>

#include <limits>

namespace kestrup {

namespace {

// Reads the members of one object, remembering the first failure.
class MemberReader {
public:
    MemberReader(const QJsonObject& object, const QString& path, JsonDecodingError* error)
        : m_object(object), m_path(path), m_error(error) {}

    bool ok() const { return m_ok; }

    QString text(const QString& member) {
        const QJsonValue value = present(member);
        if (!m_ok)
            return {};
        if (!value.isString())
            return wrongType(member, QString());
        return value.toString();
    }

    std::optional<QString> optionalText(const QString& member) {
        const QJsonValue value = m_object.value(member);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString())
            return wrongType(member, std::nullopt);
        return value.toString();
    }

    bool flag(const QString& member) {
        const QJsonValue value = present(member);
        if (!m_ok)
            return false;
        if (!value.isBool())
            return wrongType(member, false);
        return value.toBool();
    }

    int integer(const QString& member) {
        const QJsonValue value = present(member);
        if (!m_ok)
            return 0;
        const QVariant number = value.toVariant();
        if (!value.isDouble() || number.typeId() != QMetaType::LongLong ||
            number.toLongLong() < std::numeric_limits<int>::min() ||
            number.toLongLong() > std::numeric_limits<int>::max())
            return wrongType(member, 0);
        return static_cast<int>(number.toLongLong());
    }

    QStringList texts(const QString& member) {
        const QJsonValue value = present(member);
        if (!m_ok)
            return {};
        if (!value.isArray())
            return wrongType(member, QStringList());
        QStringList result;
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isString())
                return wrongType(member, QStringList());
            result.append(element.toString());
        }
        return result;
    }

private:
    template <typename T> T wrongType(const QString& member, T fallback) {
        fail(member, QStringLiteral("wrong JSON type"));
        return fallback;
    }

    QJsonValue present(const QString& member) {
        if (!m_ok)
            return {};
        const QJsonValue value = m_object.value(member);
        if (value.isUndefined() || value.isNull())
            fail(member, QStringLiteral("missing"));
        return value;
    }

    void fail(const QString& member, const QString& message) {
        if (!m_ok)
            return;
        m_ok = false;
        if (m_error)
            *m_error = {m_path.isEmpty() ? member : m_path + QLatin1Char('.') + member, message};
    }

    const QJsonObject& m_object;
    QString m_path;
    JsonDecodingError* m_error;
    bool m_ok = true;
};

template <typename Record>
std::optional<QList<Record>> decodeList(const QByteArray& data, JsonDecodingError* error) {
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
        records.append(*record);
    }
    return records;
}

template <typename Record> QByteArray encodeList(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

FinderReplacementAppConfig
FinderReplacementAppConfig::newEntry(const QString& name, const QString& appPath,
                                     const std::optional<QString>& bundleIdentifier) {
    return {uuidText(QUuid::createUuid()), name, bundleIdentifier, appPath,
            rawValue(FinderReplacementRevealMode::appleScriptReveal)};
}

FinderReplacementRevealMode FinderReplacementAppConfig::revealMode() const {
    return fromRawValue<FinderReplacementRevealMode>(m_revealModeRawValue)
        .value_or(FinderReplacementRevealMode::appleScriptReveal);
}

QJsonObject FinderReplacementAppConfig::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("appPath"), m_appPath},
        {QStringLiteral("revealModeRawValue"), m_revealModeRawValue},
    };
    if (m_bundleIdentifier)
        object.insert(QStringLiteral("bundleIdentifier"), *m_bundleIdentifier);
    return object;
}

std::optional<FinderReplacementAppConfig> FinderReplacementAppConfig::fromJson(const QJsonObject& object,
                                                                               JsonDecodingError* error,
                                                                               const QString& path) {
    MemberReader read(object, path, error);
    FinderReplacementAppConfig app;
    app.m_id = read.text(QStringLiteral("id"));
    app.m_name = read.text(QStringLiteral("name"));
    app.m_bundleIdentifier = read.optionalText(QStringLiteral("bundleIdentifier"));
    app.m_appPath = read.text(QStringLiteral("appPath"));
    app.m_revealModeRawValue = read.text(QStringLiteral("revealModeRawValue"));
    if (!read.ok())
        return std::nullopt;
    return app;
}

QJsonObject TemporaryDropShelfFolderMonitorConfig::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("folderPath"), m_folderPath},
        {QStringLiteral("enabled"), m_enabled},
        {QStringLiteral("includeSubfolders"), m_includeSubfolders},
        {QStringLiteral("subfolderDepth"), m_subfolderDepth},
        {QStringLiteral("excludedFilePatterns"), QJsonArray::fromStringList(m_excludedFilePatterns)},
        {QStringLiteral("excludedSubfolderPatterns"),
         QJsonArray::fromStringList(m_excludedSubfolderPatterns)},
    };
}

std::optional<TemporaryDropShelfFolderMonitorConfig>
TemporaryDropShelfFolderMonitorConfig::fromJson(const QJsonObject& object, JsonDecodingError* error,
                                                const QString& path) {
    MemberReader read(object, path, error);
    TemporaryDropShelfFolderMonitorConfig config;
    config.m_id = read.text(QStringLiteral("id"));
    config.m_folderPath = read.text(QStringLiteral("folderPath"));
    config.m_enabled = read.flag(QStringLiteral("enabled"));
    config.m_includeSubfolders = read.flag(QStringLiteral("includeSubfolders"));
    config.m_subfolderDepth = read.integer(QStringLiteral("subfolderDepth"));
    config.m_excludedFilePatterns = read.texts(QStringLiteral("excludedFilePatterns"));
    config.m_excludedSubfolderPatterns = read.texts(QStringLiteral("excludedSubfolderPatterns"));
    if (!read.ok())
        return std::nullopt;
    return config;
}

QByteArray encodeFinderReplacementApps(const QList<FinderReplacementAppConfig>& apps) {
    return encodeList(apps);
}

QByteArray encodeDropShelfFolderMonitorConfigs(const QList<TemporaryDropShelfFolderMonitorConfig>& configs) {
    return encodeList(configs);
}

std::optional<QList<FinderReplacementAppConfig>> decodeFinderReplacementApps(const QByteArray& data,
                                                                             JsonDecodingError* error) {
    return decodeList<FinderReplacementAppConfig>(data, error);
}

std::optional<QList<TemporaryDropShelfFolderMonitorConfig>>
decodeDropShelfFolderMonitorConfigs(const QByteArray& data, JsonDecodingError* error) {
    return decodeList<TemporaryDropShelfFolderMonitorConfig>(data, error);
}

} // namespace kestrup
