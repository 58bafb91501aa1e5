#include "app/preferences/area_monitor_config.h"

#include "app/preferences/json_record_members.h"

namespace kestrup {

namespace {

using Config = FilesShelfAreaMonitorConfig;

// The stored members, in the order they are read. An optional member that a
// stored record lacks keeps the value a new record starts with: a missing
// exclusion list takes the default list, an empty one stays empty.
const JsonMember<Config> kMembers[] = {
    KESTRUP_JSON_REQUIRED(Config, isEnabled),
    KESTRUP_JSON_OPTIONAL(Config, isClipboardMonitoringEnabled),
    KESTRUP_JSON_REQUIRED(Config, directorySelection),
    KESTRUP_JSON_OPTIONAL(Config, linkedDropZoneID),
    KESTRUP_JSON_REQUIRED(Config, includeSubfolders),
    KESTRUP_JSON_REQUIRED(Config, subfolderDepth),
    KESTRUP_JSON_REQUIRED(Config, excludedFilePatterns),
    KESTRUP_JSON_OPTIONAL(Config, filePatternsIncludeOnly),
    KESTRUP_JSON_REQUIRED(Config, excludedSubfolderPatterns),
    KESTRUP_JSON_OPTIONAL(Config, clipboardIncludeImages),
    KESTRUP_JSON_OPTIONAL(Config, clipboardIncludeText),
    KESTRUP_JSON_OPTIONAL(Config, clipboardIncludeLinks),
    KESTRUP_JSON_OPTIONAL(Config, clipboardIncludeFiles),
    KESTRUP_JSON_OPTIONAL(Config, clipboardExcludedApplications),
    KESTRUP_JSON_OPTIONAL(Config, clipboardExcludedPasteboardTypes),
    KESTRUP_JSON_OPTIONAL(Config, clipboardExcludedRegexPatterns),
};

} // namespace

namespace {

template <std::size_t N> QStringList textList(const std::array<const char*, N>& entries) {
    QStringList list;
    for (const char* entry : entries)
        list.append(QString::fromUtf8(entry));
    return list;
}

} // namespace

// The entries are kept once, with the settings' table; these are the lists the
// records start with.
QStringList defaultClipboardExcludedApplications() {
    static const QStringList list = textList(kDefaultClipboardExcludedApplications);
    return list;
}

QStringList defaultClipboardExcludedPasteboardTypes() {
    static const QStringList list = textList(kDefaultClipboardExcludedPasteboardTypes);
    return list;
}

QStringList defaultClipboardExcludedRegexPatterns() {
    static const QStringList list = textList(kDefaultClipboardExcludedRegexPatterns);
    return list;
}

QJsonObject FilesShelfAreaMonitorConfig::toJson() const {
    QJsonObject object;
    writeJsonMembers<Config>(object, *this, kMembers);
    return object;
}

std::optional<FilesShelfAreaMonitorConfig> FilesShelfAreaMonitorConfig::fromJson(const QJsonObject& object,
                                                                                 JsonDecodingError* error,
                                                                                 const QString& path) {
    JsonMemberReader read(object, path, error);
    Config config;
    readJsonMembers<Config>(read, config, kMembers);
    if (!read.ok())
        return std::nullopt;
    return config;
}

QByteArray encodeAreaMonitorConfigs(const QList<FilesShelfAreaMonitorConfig>& configs) {
    return encodeJsonRecordList(configs);
}

std::optional<QList<FilesShelfAreaMonitorConfig>> decodeAreaMonitorConfigs(const QByteArray& data,
                                                                           JsonDecodingError* error) {
    return decodeJsonRecordList<FilesShelfAreaMonitorConfig>(data, error);
}

} // namespace kestrup
