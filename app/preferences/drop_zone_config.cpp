#include "app/preferences/drop_zone_config.h"

#include "app/preferences/drop_zone_password_store.h"
#include "app/preferences/json_record_members.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace kestrup {

namespace {

using Zone = FilesShelfDropZoneConfig;

const QString kAny = QStringLiteral("any");

const QString kNewZoneSymbol = QStringLiteral("square.split.2x2.fill");
const QString kAirDropSymbol = QStringLiteral("dot.radiowaves.up.forward");

// A built-in zone with every flag on, as older versions stored it.
Zone builtInTemplate(const QString& id, const QString& name, const QString& symbol,
                     Zone::UtilityAction utility) {
    Zone zone;
    zone.m_id = id;
    zone.m_sfSymbolName = symbol;
    zone.m_name = name;
    zone.m_actionType = Zone::ActionType::utility;
    zone.m_utilityAction = utility;
    return zone;
}

Zone airDropTemplate(const QString& id) {
    return builtInTemplate(id, QStringLiteral("AirDrop"), kAirDropSymbol, Zone::UtilityAction::airDrop);
}

Zone iMessageTemplate(const QString& id) {
    return builtInTemplate(id, QStringLiteral("iMessage"), QStringLiteral("message.fill"),
                           Zone::UtilityAction::iMessage);
}

// Trimmed of white space and newlines, as every completeness test compares.
bool isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

bool isValidSenderAddress(const QString& trimmedAddress) {
    if (trimmedAddress.size() > 254)
        return false;
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    return pattern.isValid() && pattern.match(trimmedAddress).hasMatch();
}

bool followUpIsComplete(const Zone& zone) {
    switch (zone.m_postDropAction) {
    case Zone::PostDropAction::copyTo:
    case Zone::PostDropAction::moveTo:
        return existingFolderURL(zone.m_postDropDestinationFolderPath).has_value();
    case Zone::PostDropAction::application:
        return existingApplicationURL(zone.m_postDropApplicationPath).has_value();
    default:
        return true;
    }
}

const QHash<QString, QStringList>& fileTypeCategories() {
    static const QHash<QString, QStringList> categories = [] {
        const auto split = [](const char* list) {
            return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        QHash<QString, QStringList> table;
        table.insert(
            QStringLiteral("text"),
            split(
                "md markdown txt text log rst adoc asciidoc tex latex bib wiki c cpp cs java js ts jsx tsx "
                "py rb "
                "php go rs swift sh bash bat zsh pl pm lua sql kt groovy scala r rmd sas ds2 erl ex exs clj "
                "cljs hs ml elm vb vbs ps1 psm1 fish awk sed xml css scss sass less jsp aspx vue ejs erb "
                "handlebars hbs twig json yaml yml csv tsv ini toml plist properties config conf env rc "
                "gitignore gitattributes gitmodules dockerfile makefile cmake gradle sbt bashrc bash_profile "
                "zshrc profile inputrc vimrc editorconfig npmrc yarnrc dart coffee svelte hcl m mat mako "
                "jinja "
                "vagrantfile terraform tf pp puppet hocon graphql gql"));
        table.insert(QStringLiteral("word"), split("doc docx odt rtf pages"));
        table.insert(QStringLiteral("excel"), split("xls xlsx csv ods numbers"));
        table.insert(QStringLiteral("ppt"), split("ppt pptx odp key"));
        table.insert(QStringLiteral("pdf"), split("pdf"));
        table.insert(QStringLiteral("pdfs"), split("pdf"));
        table.insert(QStringLiteral("images"),
                     split("jpg jpeg png gif tiff bmp webp svg ico cr2 nef orf sr2 arw dng raf k25 heic"));
        table.insert(QStringLiteral("videos"), split("mp4 mov avi mkv flv wmv"));
        table.insert(QStringLiteral("audio"), split("mp3 m4a wav aac flac ogg wma aiff aif opus alac"));
        return table;
    }();
    return categories;
}

// The trimmed path when it is absolute and something exists there. A relative
// path would be taken from whatever folder the program was started in, which
// the user never chose.
std::optional<QFileInfo> existingItem(const std::optional<QString>& path) {
    if (!path)
        return std::nullopt;
    const QString trimmed = path->trimmed();
    if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed))
        return std::nullopt;
    QFileInfo info(trimmed);
    if (!info.exists())
        return std::nullopt;
    return info;
}

// Utilities that were removed or renamed fall back instead of failing.
void readUtilityAction(JsonMemberReader& read, const QString& name, Zone& zone) {
    const std::optional<QString> utility = read.optionalText(name);
    if (!utility)
        return;
    if (*utility == QLatin1String("shareViaTelegram") || *utility == QLatin1String("shareSheet") ||
        *utility == QLatin1String("appleServices"))
        zone.m_utilityAction = Zone::UtilityAction::airDrop;
    else
        zone.m_utilityAction =
            fromRawValue<Zone::UtilityAction>(*utility).value_or(Zone::UtilityAction::uploadWithDropshare);
}

// The follow-up flag of older versions, still written for them.
const char kKeepInShelf[] = "keepInShelf";

// Zones of older versions have no follow-up, only the flag.
void readPostDropAction(JsonMemberReader& read, const QString& name, Zone& zone) {
    if (const std::optional<Zone::PostDropAction> action =
            read.presentEnumeration<Zone::PostDropAction>(name))
        zone.m_postDropAction = *action;
    else if (!read.hasValue(name))
        zone.m_postDropAction = read.optionalFlag(QString::fromLatin1(kKeepInShelf), false)
                                    ? Zone::PostDropAction::keepInShelf
                                    : Zone::PostDropAction::none;
}

// Older versions know only this flag; they read it when the follow-up is one
// they do not know.
void writeKeepInShelf(QJsonObject& object, const QString& name, const Zone& zone) {
    object.insert(name, zone.m_postDropAction == Zone::PostDropAction::keepInShelf);
}

// The stored members, in the order they are read.
const JsonMember<Zone> kMembers[] = {
    KESTRUP_JSON_REQUIRED(Zone, id),
    KESTRUP_JSON_REQUIRED(Zone, sfSymbolName),
    KESTRUP_JSON_REQUIRED(Zone, name),
    KESTRUP_JSON_OPTIONAL(Zone, isActive),
    KESTRUP_JSON_OPTIONAL(Zone, showInShelf),
    KESTRUP_JSON_OPTIONAL(Zone, showInFloatingZones),
    KESTRUP_JSON_OPTIONAL(Zone, showInDropShelf),
    KESTRUP_JSON_REQUIRED(Zone, actionType),
    KESTRUP_JSON_OPTIONAL(Zone, shortcutName),
    KESTRUP_JSON_OPTIONAL(Zone, aiWorkflowPrompt),
    KESTRUP_JSON_OPTIONAL(Zone, emailRecipients),
    KESTRUP_JSON_OPTIONAL(Zone, emailServerType),
    KESTRUP_JSON_OPTIONAL(Zone, emailSenderName),
    KESTRUP_JSON_OPTIONAL(Zone, emailSenderAddress),
    KESTRUP_JSON_OPTIONAL(Zone, emailSMTPHost),
    KESTRUP_JSON_OPTIONAL(Zone, emailSMTPPort),
    KESTRUP_JSON_OPTIONAL(Zone, emailSMTPUsername),
    KESTRUP_JSON_OPTIONAL(Zone, emailSMTPSecurity),
    KESTRUP_JSON_OPTIONAL(Zone, emailSMTPAuthentication),
    KESTRUP_JSON_OPTIONAL(Zone, emailSubjectMode),
    KESTRUP_JSON_OPTIONAL(Zone, emailCustomSubject),
    KESTRUP_JSON_OPTIONAL(Zone, emailBody),
    KESTRUP_JSON_OPTIONAL(Zone, emailSendAsZip),
    KESTRUP_JSON_OPTIONAL(Zone, destinationFolderPath),
    KESTRUP_JSON_OPTIONAL(Zone, applicationPath),
    KESTRUP_JSON_OPTIONAL(Zone, scriptPath),
    KESTRUP_JSON_OPTIONAL(Zone, cliCommand),
    KESTRUP_JSON_OPTIONAL(Zone, applicationAction),
    readWith(KESTRUP_JSON_OPTIONAL(Zone, utilityAction), readUtilityAction),
    readWith(KESTRUP_JSON_OPTIONAL(Zone, postDropAction), readPostDropAction),
    {kKeepInShelf, writeKeepInShelf, nullptr},
    KESTRUP_JSON_OPTIONAL(Zone, postDropDestinationFolderPath),
    KESTRUP_JSON_OPTIONAL(Zone, postDropApplicationPath),
    KESTRUP_JSON_OPTIONAL(Zone, postDropApplicationAction),
    KESTRUP_JSON_OPTIONAL(Zone, autoTriggerSource),
    KESTRUP_JSON_OPTIONAL(Zone, allowedFileTypes),
};

} // namespace

// --- the record ----------------------------------------------------------------

FilesShelfDropZoneConfig FilesShelfDropZoneConfig::newZone() {
    Zone zone;
    zone.m_id = uuidText(QUuid::createUuid());
    zone.m_sfSymbolName = kNewZoneSymbol;
    return zone;
}

QList<FilesShelfDropZoneConfig> FilesShelfDropZoneConfig::builtInZones() {
    Zone airDrop = airDropTemplate(uuidText(QUuid::createUuid()));
    Zone iMessage = iMessageTemplate(uuidText(QUuid::createUuid()));
    airDrop.m_showInShelf = false;
    iMessage.m_showInShelf = false;
    return {airDrop, iMessage};
}

QJsonObject FilesShelfDropZoneConfig::toJson() const {
    QJsonObject object;
    writeJsonMembers<Zone>(object, *this, kMembers);
    return object;
}

std::optional<FilesShelfDropZoneConfig>
FilesShelfDropZoneConfig::fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path) {
    JsonMemberReader read(object, path, error);
    Zone zone;
    readJsonMembers<Zone>(read, zone, kMembers);
    if (!read.ok())
        return std::nullopt;
    if (zone.m_sfSymbolName == QLatin1String("airdrop"))
        zone.m_sfSymbolName = kAirDropSymbol;
    if (zone.m_allowedFileTypes.isEmpty())
        zone.m_allowedFileTypes = {kAny};

    // Zones stored before the shelf flag existed: the two built-in zones were
    // never shown on the shelf itself.
    if (!read.has(QStringLiteral("showInShelf")) &&
        (zone == airDropTemplate(zone.m_id) || zone == iMessageTemplate(zone.m_id)))
        zone.m_showInShelf = false;
    return zone;
}

bool FilesShelfDropZoneConfig::isComplete(bool aiWorkflowConfigured, Secrets& secrets) const {
    switch (m_actionType) {
    case ActionType::none:
        return false;
    case ActionType::addToShelf:
    case ActionType::utility:
        break;
    case ActionType::shortcut:
        if (!m_shortcutName || m_shortcutName->isEmpty())
            return false;
        break;
    case ActionType::aiWorkflow:
        if (isBlank(m_aiWorkflowPrompt) || !aiWorkflowConfigured || m_postDropAction == PostDropAction::none)
            return false;
        break;
    case ActionType::email: {
        if (m_emailServerType == EmailServerType::compose)
            break;
        if (isBlank(m_emailSenderName) || isBlank(m_emailSenderAddress) ||
            !isValidSenderAddress(m_emailSenderAddress->trimmed()))
            return false;
        const QString host = m_emailServerType == EmailServerType::smtp ? m_emailSMTPHost.value_or(QString())
                                                                        : presetSMTPHost(m_emailServerType);
        if (host.trimmed().isEmpty())
            return false;
        if (m_emailSMTPAuthentication != EmailSMTPAuthentication::none &&
            !loadDropZoneEmailPassword(m_id, secrets))
            return false;
        break;
    }
    case ActionType::copyTo:
    case ActionType::moveTo:
        if (!existingFolderURL(m_destinationFolderPath))
            return false;
        break;
    case ActionType::application:
        if (!existingApplicationURL(m_applicationPath))
            return false;
        break;
    case ActionType::appleScript:
    case ActionType::shellScript:
        if (!m_scriptPath || m_scriptPath->isEmpty())
            return false;
        break;
    case ActionType::runCLICommand:
        if (isBlank(m_cliCommand))
            return false;
        break;
    }
    return followUpIsComplete(*this);
}

bool FilesShelfDropZoneConfig::matchesAllowedFileTypes(const QList<QUrl>& urls) const {
    QSet<QString> allowed;
    for (const QString& type : m_allowedFileTypes)
        allowed.insert(type.toLower());
    if (allowed.isEmpty() || allowed.contains(kAny))
        return true;
    bool checkedAny = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        checkedAny = true;
        const QString extension = pathExtension(url.toLocalFile()).toLower();
        bool passes = !extension.isEmpty() && allowed.contains(extension);
        for (auto category = fileTypeCategories().cbegin();
             !passes && category != fileTypeCategories().cend(); ++category) {
            passes = allowed.contains(category.key()) && category.value().contains(extension);
        }
        if (!passes)
            return false;
    }
    return checkedAny;
}

// --- helpers ---------------------------------------------------------------------

QString presetSMTPHost(FilesShelfDropZoneConfig::EmailServerType serverType) {
    switch (serverType) {
    case Zone::EmailServerType::gmail:
        return QStringLiteral("smtp.gmail.com");
    case Zone::EmailServerType::outlook:
        return QStringLiteral("smtp-mail.outlook.com");
    default:
        return {};
    }
}

std::optional<QStringList> dropZoneFileTypeCategory(const QString& name) {
    const auto found = fileTypeCategories().constFind(name);
    if (found == fileTypeCategories().cend())
        return std::nullopt;
    return *found;
}

QStringList knownFileExtensions() {
    static const QStringList extensions = [] {
        QSet<QString> unique{QStringLiteral("webloc")};
        for (const QStringList& list : fileTypeCategories())
            for (const QString& extension : list)
                unique.insert(extension);
        QStringList sorted(unique.cbegin(), unique.cend());
        sorted.sort();
        return sorted;
    }();
    return extensions;
}

QString pathExtension(const QString& path) {
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

std::optional<QUrl> existingFolderURL(const std::optional<QString>& path) {
    const std::optional<QFileInfo> item = existingItem(path);
    if (!item || !item->isDir())
        return std::nullopt;
    return QUrl::fromLocalFile(item->filePath());
}

std::optional<QUrl> existingApplicationURL(const std::optional<QString>& path) {
    const std::optional<QFileInfo> item = existingItem(path);
    if (!item)
        return std::nullopt;
    if (!item->isDir() && pathExtension(item->filePath()).toLower() != QLatin1String("desktop"))
        return std::nullopt;
    return QUrl::fromLocalFile(item->filePath());
}

// --- the stored list -----------------------------------------------------------------

QByteArray encodeDropZoneConfigs(const QList<FilesShelfDropZoneConfig>& zones) {
    return encodeJsonRecordList(zones);
}

std::optional<QList<FilesShelfDropZoneConfig>> decodeDropZoneConfigs(const QByteArray& data,
                                                                     JsonDecodingError* error) {
    return decodeJsonRecordList<FilesShelfDropZoneConfig>(data, error);
}

QList<FilesShelfDropZoneConfig> loadDropZoneConfigs(Defaults& defaults, int maximumCount) {
    const QString storageKey = QString(settingkeys::filesShelfDropZonesPref);
    const int limit = std::max(0, maximumCount);
    if (defaults.object(storageKey).isValid()) {
        const std::optional<QByteArray> data = defaults.dataForKey(storageKey);
        if (!data)
            return {};
        // An unreadable list is left where it is: the user's zones are not
        // overwritten by an empty list the user never chose.
        QList<Zone> zones = decodeDropZoneConfigs(*data).value_or(QList<Zone>());
        return zones.mid(0, limit);
    }
    const QList<Zone> zones = Zone::builtInZones().mid(0, limit);
    defaults.set(storageKey, encodeDropZoneConfigs(zones));
    return zones;
}

} // namespace kestrup
