#include "app/preferences/finder_alternative_settings.h"

#include "app/preferences/stored_json_reader.h"

#include <QJsonArray>
#include <QUuid>

#include <limits>

namespace kestrup {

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
    JsonMemberReader read(object, path, error);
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
    JsonMemberReader read(object, path, error);
    TemporaryDropShelfFolderMonitorConfig config;
    config.m_id = read.text(QStringLiteral("id"));
    config.m_folderPath = read.text(QStringLiteral("folderPath"));
    config.m_enabled = read.flag(QStringLiteral("enabled"));
    config.m_includeSubfolders = read.flag(QStringLiteral("includeSubfolders"));
    config.m_subfolderDepth = static_cast<int>(read.integer(
        QStringLiteral("subfolderDepth"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    config.m_excludedFilePatterns = read.texts(QStringLiteral("excludedFilePatterns"));
    config.m_excludedSubfolderPatterns = read.texts(QStringLiteral("excludedSubfolderPatterns"));
    if (!read.ok())
        return std::nullopt;
    return config;
}

QByteArray encodeFinderReplacementApps(const QList<FinderReplacementAppConfig>& apps) {
    return encodeJsonRecordList(apps);
}

QByteArray encodeDropShelfFolderMonitorConfigs(const QList<TemporaryDropShelfFolderMonitorConfig>& configs) {
    return encodeJsonRecordList(configs);
}

std::optional<QList<FinderReplacementAppConfig>> decodeFinderReplacementApps(const QByteArray& data,
                                                                             JsonDecodingError* error) {
    return decodeJsonRecordList<FinderReplacementAppConfig>(data, error);
}

std::optional<QList<TemporaryDropShelfFolderMonitorConfig>>
decodeDropShelfFolderMonitorConfigs(const QByteArray& data, JsonDecodingError* error) {
    return decodeJsonRecordList<TemporaryDropShelfFolderMonitorConfig>(data, error);
}

} // namespace kestrup
