#include "app/preferences/area_monitor_config.h"

#include "app/preferences/stored_json_reader.h"

#include <QJsonArray>

namespace kestrup {

namespace {

namespace key {
const QString isEnabled = QStringLiteral("isEnabled");
const QString isClipboardMonitoringEnabled = QStringLiteral("isClipboardMonitoringEnabled");
const QString directorySelection = QStringLiteral("directorySelection");
const QString linkedDropZoneID = QStringLiteral("linkedDropZoneID");
const QString includeSubfolders = QStringLiteral("includeSubfolders");
const QString subfolderDepth = QStringLiteral("subfolderDepth");
const QString excludedFilePatterns = QStringLiteral("excludedFilePatterns");
const QString filePatternsIncludeOnly = QStringLiteral("filePatternsIncludeOnly");
const QString excludedSubfolderPatterns = QStringLiteral("excludedSubfolderPatterns");
const QString clipboardIncludeImages = QStringLiteral("clipboardIncludeImages");
const QString clipboardIncludeText = QStringLiteral("clipboardIncludeText");
const QString clipboardIncludeLinks = QStringLiteral("clipboardIncludeLinks");
const QString clipboardIncludeFiles = QStringLiteral("clipboardIncludeFiles");
const QString clipboardExcludedApplications = QStringLiteral("clipboardExcludedApplications");
const QString clipboardExcludedPasteboardTypes = QStringLiteral("clipboardExcludedPasteboardTypes");
const QString clipboardExcludedRegexPatterns = QStringLiteral("clipboardExcludedRegexPatterns");
} // namespace key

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
    QJsonObject object{
        {key::isEnabled, m_isEnabled},
        {key::isClipboardMonitoringEnabled, m_isClipboardMonitoringEnabled},
        {key::directorySelection, m_directorySelection},
        {key::includeSubfolders, m_includeSubfolders},
        {key::subfolderDepth, m_subfolderDepth},
        {key::excludedFilePatterns, QJsonArray::fromStringList(m_excludedFilePatterns)},
        {key::filePatternsIncludeOnly, m_filePatternsIncludeOnly},
        {key::excludedSubfolderPatterns, QJsonArray::fromStringList(m_excludedSubfolderPatterns)},
        {key::clipboardIncludeImages, m_clipboardIncludeImages},
        {key::clipboardIncludeText, m_clipboardIncludeText},
        {key::clipboardIncludeLinks, m_clipboardIncludeLinks},
        {key::clipboardIncludeFiles, m_clipboardIncludeFiles},
        {key::clipboardExcludedApplications, QJsonArray::fromStringList(m_clipboardExcludedApplications)},
        {key::clipboardExcludedPasteboardTypes,
         QJsonArray::fromStringList(m_clipboardExcludedPasteboardTypes)},
        {key::clipboardExcludedRegexPatterns, QJsonArray::fromStringList(m_clipboardExcludedRegexPatterns)},
    };
    if (m_linkedDropZoneID)
        object.insert(key::linkedDropZoneID, *m_linkedDropZoneID);
    return object;
}

std::optional<FilesShelfAreaMonitorConfig> FilesShelfAreaMonitorConfig::fromJson(const QJsonObject& object,
                                                                                 JsonDecodingError* error,
                                                                                 const QString& path) {
    JsonMemberReader read(object, path, error);
    FilesShelfAreaMonitorConfig config;
    config.m_isEnabled = read.flag(key::isEnabled);
    config.m_isClipboardMonitoringEnabled = read.optionalFlag(key::isClipboardMonitoringEnabled, false);
    config.m_directorySelection = read.text(key::directorySelection);
    config.m_linkedDropZoneID = read.optionalText(key::linkedDropZoneID);
    config.m_includeSubfolders = read.flag(key::includeSubfolders);
    config.m_subfolderDepth = read.integer(key::subfolderDepth);
    config.m_excludedFilePatterns = read.texts(key::excludedFilePatterns);
    config.m_filePatternsIncludeOnly = read.optionalFlag(key::filePatternsIncludeOnly, false);
    config.m_excludedSubfolderPatterns = read.texts(key::excludedSubfolderPatterns);
    config.m_clipboardIncludeImages = read.optionalFlag(key::clipboardIncludeImages, true);
    config.m_clipboardIncludeText = read.optionalFlag(key::clipboardIncludeText, true);
    config.m_clipboardIncludeLinks = read.optionalFlag(key::clipboardIncludeLinks, true);
    config.m_clipboardIncludeFiles = read.optionalFlag(key::clipboardIncludeFiles, true);
    config.m_clipboardExcludedApplications =
        read.optionalTexts(key::clipboardExcludedApplications, defaultClipboardExcludedApplications());
    config.m_clipboardExcludedPasteboardTypes =
        read.optionalTexts(key::clipboardExcludedPasteboardTypes, defaultClipboardExcludedPasteboardTypes());
    config.m_clipboardExcludedRegexPatterns =
        read.optionalTexts(key::clipboardExcludedRegexPatterns, defaultClipboardExcludedRegexPatterns());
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
