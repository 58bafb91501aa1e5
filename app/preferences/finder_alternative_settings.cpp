#include "app/preferences/finder_alternative_settings.h"

#include "app/preferences/json_record_members.h"

#include <QUuid>

namespace kestrup {

namespace {

// The stored members of each record, in the order they are read.
const JsonMember<FinderReplacementAppConfig> kAppMembers[] = {
    KESTRUP_JSON_REQUIRED(FinderReplacementAppConfig, id),
    KESTRUP_JSON_REQUIRED(FinderReplacementAppConfig, name),
    KESTRUP_JSON_OPTIONAL(FinderReplacementAppConfig, bundleIdentifier),
    KESTRUP_JSON_REQUIRED(FinderReplacementAppConfig, appPath),
    KESTRUP_JSON_REQUIRED(FinderReplacementAppConfig, revealModeRawValue),
};

const JsonMember<TemporaryDropShelfFolderMonitorConfig> kFolderMonitorMembers[] = {
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, id),
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, folderPath),
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, enabled),
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, includeSubfolders),
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, subfolderDepth),
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, excludedFilePatterns),
    KESTRUP_JSON_REQUIRED(TemporaryDropShelfFolderMonitorConfig, excludedSubfolderPatterns),
};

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
    QJsonObject object;
    writeJsonMembers<FinderReplacementAppConfig>(object, *this, kAppMembers);
    return object;
}

std::optional<FinderReplacementAppConfig> FinderReplacementAppConfig::fromJson(const QJsonObject& object,
                                                                               JsonDecodingError* error,
                                                                               const QString& path) {
    JsonMemberReader read(object, path, error);
    FinderReplacementAppConfig app;
    readJsonMembers<FinderReplacementAppConfig>(read, app, kAppMembers);
    if (!read.ok())
        return std::nullopt;
    return app;
}

QJsonObject TemporaryDropShelfFolderMonitorConfig::toJson() const {
    QJsonObject object;
    writeJsonMembers<TemporaryDropShelfFolderMonitorConfig>(object, *this, kFolderMonitorMembers);
    return object;
}

std::optional<TemporaryDropShelfFolderMonitorConfig>
TemporaryDropShelfFolderMonitorConfig::fromJson(const QJsonObject& object, JsonDecodingError* error,
                                                const QString& path) {
    JsonMemberReader read(object, path, error);
    TemporaryDropShelfFolderMonitorConfig config;
    readJsonMembers<TemporaryDropShelfFolderMonitorConfig>(read, config, kFolderMonitorMembers);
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
