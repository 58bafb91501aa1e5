#pragma once

// The configuration of one drop zone: a target that the Files shelf offers
// while files are dragged (as a tile on the shelf, as a floating zone beside
// it, and as a destination in drop shelves). Dropping items on it runs one
// action and then one follow-up. The list of zones is stored under
// "filesShelfDropZonesPref" as one JSON array (data, UTF-8, compact) of at most
// eight zones; a zone's position in it matters, because the follow-ups
// `triggerDropZone0` to `triggerDropZone7` name zones by position.
//
// Symbol names are kept as data; the symbol table of the resources maps them.

#include "app/preferences/preference_enums.h"
#include "app/preferences/settings_profile.h"
#include "platform/secrets/secrets.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace kestrup {

class Defaults;

inline constexpr int maximumDropZoneCount = 8;

struct FilesShelfDropZoneConfig {
    enum class ActionType {
        none,
        addToShelf,
        shortcut,
        aiWorkflow,
        email,
        copyTo,
        moveTo,
        application,
        appleScript,
        shellScript,
        runCLICommand,
        utility,
    };
    enum class UtilityAction {
        compressAsZip,
        reduceSizeViaClop,
        createShareableLink,
        uploadWithDropshare,
        airDrop,
        iMessage,
        shareViaWhatsApp,
        shareSheet,
        appleServices,
        createPDF,
        removeImageMetadata,
    };
    enum class PostDropAction {
        none,
        keepInShelf,
        copyTo,
        moveTo,
        application,
        moveToArea0,
        moveToArea1,
        moveToArea2,
        triggerDropZone0,
        triggerDropZone1,
        triggerDropZone2,
        triggerDropZone3,
        triggerDropZone4,
        triggerDropZone5,
        triggerDropZone6,
        triggerDropZone7,
        moveToBin,
        permanentlyDelete,
    };
    enum class ApplicationAction { openFiles, launch };
    enum class EmailServerType { compose, gmail, outlook, smtp };
    enum class EmailSMTPSecurity { startTLS, sslTLS, none };
    enum class EmailSMTPAuthentication { password, none };
    enum class EmailSubjectMode { filename, alwaysAsk, custom };
    enum class AutoTriggerSource { none, newDownload, newScreenshot, shelfColorTag };

    // Stored fields, in the order equality compares them.
    QString m_id; // also the account of the zone's SMTP password
    QString m_sfSymbolName;
    QString m_name;
    bool m_isActive = true;
    bool m_showInShelf = true;
    bool m_showInFloatingZones = true;
    bool m_showInDropShelf = true;
    ActionType m_actionType = ActionType::none;
    std::optional<QString> m_shortcutName;
    std::optional<QString> m_aiWorkflowPrompt;
    std::optional<QString> m_emailRecipients;
    EmailServerType m_emailServerType = EmailServerType::compose;
    std::optional<QString> m_emailSenderName;
    std::optional<QString> m_emailSenderAddress;
    std::optional<QString> m_emailSMTPHost;
    std::optional<qint64> m_emailSMTPPort; // absent or below 1: 465 with sslTLS, else 587
    std::optional<QString> m_emailSMTPUsername;
    EmailSMTPSecurity m_emailSMTPSecurity = EmailSMTPSecurity::startTLS;
    EmailSMTPAuthentication m_emailSMTPAuthentication = EmailSMTPAuthentication::password;
    EmailSubjectMode m_emailSubjectMode = EmailSubjectMode::filename;
    std::optional<QString> m_emailCustomSubject;
    std::optional<QString> m_emailBody;
    bool m_emailSendAsZip = false;
    std::optional<QString> m_destinationFolderPath;
    std::optional<QString> m_applicationPath; // a ".desktop" entry
    std::optional<QString> m_scriptPath;
    std::optional<QString> m_cliCommand;
    ApplicationAction m_applicationAction = ApplicationAction::openFiles;
    UtilityAction m_utilityAction = UtilityAction::uploadWithDropshare;
    PostDropAction m_postDropAction = PostDropAction::none;
    std::optional<QString> m_postDropDestinationFolderPath;
    std::optional<QString> m_postDropApplicationPath;
    ApplicationAction m_postDropApplicationAction = ApplicationAction::openFiles;
    AutoTriggerSource m_autoTriggerSource = AutoTriggerSource::none;
    QStringList m_allowedFileTypes{QStringLiteral("any")};

    // A zone as the settings editor creates it: a fresh UUID, the symbol
    // "square.split.2x2.fill", no name, every flag on, no action.
    static FilesShelfDropZoneConfig newZone();
    // The zones of a first start: "AirDrop" and "iMessage" (fresh ids), not on
    // the shelf itself but among the floating zones and in drop shelves.
    static QList<FilesShelfDropZoneConfig> builtInZones();

    QJsonObject toJson() const;
    // Fails on a missing required member, a member of the wrong JSON type, or
    // an unknown raw value of any enumeration but `utilityAction`.
    static std::optional<FilesShelfDropZoneConfig>
    fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path = {});

    bool operator==(const FilesShelfDropZoneConfig& other) const = default;

    // Whether the zone has everything its action and follow-up need. The two
    // inputs stand for the process-wide AI-workflow state and the secret store
    // that holds the zone's SMTP password (which answers from its cache).
    bool isComplete(bool aiWorkflowConfigured, Secrets& secrets = Secrets::shared()) const;
    // Whether the zone accepts these dropped items.
    bool matchesAllowedFileTypes(const QList<QUrl>& urls) const;
};

template <> struct EnumRawValues<FilesShelfDropZoneConfig::ActionType> {
    static constexpr std::array<const char*, 12> rawValues{
        "none",   "addToShelf",  "shortcut",    "aiWorkflow",  "email",         "copyTo",
        "moveTo", "application", "appleScript", "shellScript", "runCLICommand", "utility",
    };
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::UtilityAction> {
    static constexpr std::array<const char*, 11> rawValues{
        "compressAsZip", "reduceSizeViaClop", "createShareableLink", "uploadWithDropshare",
        "airDrop",       "iMessage",          "shareViaWhatsApp",    "shareSheet",
        "appleServices", "createPDF",         "removeImageMetadata",
    };
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::PostDropAction> {
    static constexpr std::array<const char*, 18> rawValues{
        "none",
        "keepInShelf",
        "copyTo",
        "moveTo",
        "application",
        "moveToArea0",
        "moveToArea1",
        "moveToArea2",
        "triggerDropZone0",
        "triggerDropZone1",
        "triggerDropZone2",
        "triggerDropZone3",
        "triggerDropZone4",
        "triggerDropZone5",
        "triggerDropZone6",
        "triggerDropZone7",
        "moveToBin",
        "permanentlyDelete",
    };
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::ApplicationAction> {
    static constexpr std::array<const char*, 2> rawValues{"openFiles", "launch"};
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::EmailServerType> {
    static constexpr std::array<const char*, 4> rawValues{"compose", "gmail", "outlook", "smtp"};
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::EmailSMTPSecurity> {
    static constexpr std::array<const char*, 3> rawValues{"startTLS", "sslTLS", "none"};
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::EmailSMTPAuthentication> {
    static constexpr std::array<const char*, 2> rawValues{"password", "none"};
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::EmailSubjectMode> {
    static constexpr std::array<const char*, 3> rawValues{"filename", "alwaysAsk", "custom"};
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FilesShelfDropZoneConfig::AutoTriggerSource> {
    static constexpr std::array<const char*, 4> rawValues{"none", "newDownload", "newScreenshot",
                                                          "shelfColorTag"};
    static constexpr bool trimmedOnRead = false;
};

// The SMTP host of the providers `gmail` and `outlook`; empty for the others.
QString presetSMTPHost(FilesShelfDropZoneConfig::EmailServerType serverType);

// The file-type categories a zone can accept, by name ("text", "word",
// "excel", "ppt", "pdf", "pdfs", "images", "videos", "audio"), each with its
// extensions; none for any other name.
std::optional<QStringList> dropZoneFileTypeCategory(const QString& name);
// Every category's extensions and "webloc", each once, sorted.
QStringList knownFileExtensions();

// The text after the last dot of the path's last component, or nothing when
// there is no dot or the name only begins with one (a hidden file).
QString pathExtension(const QString& path);

// The path trimmed, when it is absolute and names an existing folder.
std::optional<QUrl> existingFolderURL(const std::optional<QString>& path);
// The path trimmed, when it is absolute and names an existing folder or an
// existing ".desktop" entry (any letter case).
std::optional<QUrl> existingApplicationURL(const std::optional<QString>& path);

// The stored form of a list: a compact JSON array of the zones' objects.
QByteArray encodeDropZoneConfigs(const QList<FilesShelfDropZoneConfig>& zones);
// The zones of stored data, or none when any part of it cannot be read.
std::optional<QList<FilesShelfDropZoneConfig>> decodeDropZoneConfigs(const QByteArray& data,
                                                                     JsonDecodingError* error = nullptr);

// The stored zones, the first `maximumCount` of them. While the key is absent
// the built-in zones are stored and returned; once anything is stored (even an
// empty list) they never come back. Stored data that is not data or does not
// decode gives an empty list and is left as it is.
QList<FilesShelfDropZoneConfig> loadDropZoneConfigs(Defaults& defaults,
                                                    int maximumCount = maximumDropZoneCount);

} // namespace kestrup
