#include "app/preferences/drop_zone_config.h"

#include "app/preferences/drop_zone_password_store.h"
#include "app/preferences/stored_json_reader.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace kestrup {

namespace {

using Zone = FilesShelfDropZoneConfig;

const QString kAny = QStringLiteral("any");

// Keys of the stored object (each equal to its field's name).
namespace key {
const QString id = QStringLiteral("id");
const QString sfSymbolName = QStringLiteral("sfSymbolName");
const QString name = QStringLiteral("name");
const QString isActive = QStringLiteral("isActive");
const QString showInShelf = QStringLiteral("showInShelf");
const QString showInFloatingZones = QStringLiteral("showInFloatingZones");
const QString showInDropShelf = QStringLiteral("showInDropShelf");
const QString actionType = QStringLiteral("actionType");
const QString shortcutName = QStringLiteral("shortcutName");
const QString aiWorkflowPrompt = QStringLiteral("aiWorkflowPrompt");
const QString emailRecipients = QStringLiteral("emailRecipients");
const QString emailServerType = QStringLiteral("emailServerType");
const QString emailSenderName = QStringLiteral("emailSenderName");
const QString emailSenderAddress = QStringLiteral("emailSenderAddress");
const QString emailSMTPHost = QStringLiteral("emailSMTPHost");
const QString emailSMTPPort = QStringLiteral("emailSMTPPort");
const QString emailSMTPUsername = QStringLiteral("emailSMTPUsername");
const QString emailSMTPSecurity = QStringLiteral("emailSMTPSecurity");
const QString emailSMTPAuthentication = QStringLiteral("emailSMTPAuthentication");
const QString emailSubjectMode = QStringLiteral("emailSubjectMode");
const QString emailCustomSubject = QStringLiteral("emailCustomSubject");
const QString emailBody = QStringLiteral("emailBody");
const QString emailSendAsZip = QStringLiteral("emailSendAsZip");
const QString destinationFolderPath = QStringLiteral("destinationFolderPath");
const QString applicationPath = QStringLiteral("applicationPath");
const QString scriptPath = QStringLiteral("scriptPath");
const QString cliCommand = QStringLiteral("cliCommand");
const QString applicationAction = QStringLiteral("applicationAction");
const QString utilityAction = QStringLiteral("utilityAction");
const QString postDropAction = QStringLiteral("postDropAction");
const QString postDropDestinationFolderPath = QStringLiteral("postDropDestinationFolderPath");
const QString postDropApplicationPath = QStringLiteral("postDropApplicationPath");
const QString postDropApplicationAction = QStringLiteral("postDropApplicationAction");
const QString autoTriggerSource = QStringLiteral("autoTriggerSource");
const QString keepInShelf = QStringLiteral("keepInShelf");
const QString allowedFileTypes = QStringLiteral("allowedFileTypes");
} // namespace key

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

void insertOptional(QJsonObject& object, const QString& name, const std::optional<QString>& value) {
    if (value)
        object.insert(name, *value);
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
    object.insert(key::showInShelf, m_showInShelf);
    object.insert(key::showInFloatingZones, m_showInFloatingZones);
    object.insert(key::showInDropShelf, m_showInDropShelf);
    object.insert(key::id, m_id);
    object.insert(key::sfSymbolName, m_sfSymbolName);
    object.insert(key::name, m_name);
    object.insert(key::isActive, m_isActive);
    object.insert(key::actionType, rawValue(m_actionType));
    insertOptional(object, key::shortcutName, m_shortcutName);
    insertOptional(object, key::aiWorkflowPrompt, m_aiWorkflowPrompt);
    insertOptional(object, key::emailRecipients, m_emailRecipients);
    object.insert(key::emailServerType, rawValue(m_emailServerType));
    insertOptional(object, key::emailSenderName, m_emailSenderName);
    insertOptional(object, key::emailSenderAddress, m_emailSenderAddress);
    insertOptional(object, key::emailSMTPHost, m_emailSMTPHost);
    if (m_emailSMTPPort)
        object.insert(key::emailSMTPPort, *m_emailSMTPPort);
    insertOptional(object, key::emailSMTPUsername, m_emailSMTPUsername);
    object.insert(key::emailSMTPSecurity, rawValue(m_emailSMTPSecurity));
    object.insert(key::emailSMTPAuthentication, rawValue(m_emailSMTPAuthentication));
    object.insert(key::emailSubjectMode, rawValue(m_emailSubjectMode));
    insertOptional(object, key::emailCustomSubject, m_emailCustomSubject);
    insertOptional(object, key::emailBody, m_emailBody);
    object.insert(key::emailSendAsZip, m_emailSendAsZip);
    insertOptional(object, key::destinationFolderPath, m_destinationFolderPath);
    insertOptional(object, key::applicationPath, m_applicationPath);
    insertOptional(object, key::scriptPath, m_scriptPath);
    insertOptional(object, key::cliCommand, m_cliCommand);
    object.insert(key::applicationAction, rawValue(m_applicationAction));
    object.insert(key::utilityAction, rawValue(m_utilityAction));
    object.insert(key::postDropAction, rawValue(m_postDropAction));
    insertOptional(object, key::postDropDestinationFolderPath, m_postDropDestinationFolderPath);
    insertOptional(object, key::postDropApplicationPath, m_postDropApplicationPath);
    object.insert(key::postDropApplicationAction, rawValue(m_postDropApplicationAction));
    object.insert(key::autoTriggerSource, rawValue(m_autoTriggerSource));
    // Older versions know only this flag; they read it when the follow-up is
    // one they do not know.
    object.insert(key::keepInShelf, m_postDropAction == PostDropAction::keepInShelf);
    object.insert(key::allowedFileTypes, QJsonArray::fromStringList(m_allowedFileTypes));
    return object;
}

std::optional<FilesShelfDropZoneConfig>
FilesShelfDropZoneConfig::fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path) {
    JsonMemberReader read(object, path, error);
    Zone zone;
    zone.m_id = read.text(key::id);
    zone.m_sfSymbolName = read.text(key::sfSymbolName);
    if (zone.m_sfSymbolName == QLatin1String("airdrop"))
        zone.m_sfSymbolName = kAirDropSymbol;
    zone.m_name = read.text(key::name);
    zone.m_isActive = read.optionalFlag(key::isActive, true);
    zone.m_showInShelf = read.optionalFlag(key::showInShelf, true);
    zone.m_showInFloatingZones = read.optionalFlag(key::showInFloatingZones, true);
    zone.m_showInDropShelf = read.optionalFlag(key::showInDropShelf, true);
    zone.m_actionType = read.enumeration(key::actionType, ActionType::none);
    zone.m_shortcutName = read.optionalText(key::shortcutName);
    zone.m_aiWorkflowPrompt = read.optionalText(key::aiWorkflowPrompt);
    zone.m_emailRecipients = read.optionalText(key::emailRecipients);
    zone.m_emailServerType = read.optionalEnumeration(key::emailServerType, EmailServerType::compose);
    zone.m_emailSenderName = read.optionalText(key::emailSenderName);
    zone.m_emailSenderAddress = read.optionalText(key::emailSenderAddress);
    zone.m_emailSMTPHost = read.optionalText(key::emailSMTPHost);
    zone.m_emailSMTPPort = read.optionalInteger(key::emailSMTPPort);
    zone.m_emailSMTPUsername = read.optionalText(key::emailSMTPUsername);
    zone.m_emailSMTPSecurity = read.optionalEnumeration(key::emailSMTPSecurity, EmailSMTPSecurity::startTLS);
    zone.m_emailSMTPAuthentication =
        read.optionalEnumeration(key::emailSMTPAuthentication, EmailSMTPAuthentication::password);
    zone.m_emailSubjectMode = read.optionalEnumeration(key::emailSubjectMode, EmailSubjectMode::filename);
    zone.m_emailCustomSubject = read.optionalText(key::emailCustomSubject);
    zone.m_emailBody = read.optionalText(key::emailBody);
    zone.m_emailSendAsZip = read.optionalFlag(key::emailSendAsZip, false);
    zone.m_destinationFolderPath = read.optionalText(key::destinationFolderPath);
    zone.m_applicationPath = read.optionalText(key::applicationPath);
    zone.m_scriptPath = read.optionalText(key::scriptPath);
    zone.m_cliCommand = read.optionalText(key::cliCommand);
    zone.m_applicationAction = read.optionalEnumeration(key::applicationAction, ApplicationAction::openFiles);

    // Utilities that were removed or renamed fall back instead of failing.
    if (const std::optional<QString> utility = read.optionalText(key::utilityAction)) {
        if (*utility == QLatin1String("shareViaTelegram") || *utility == QLatin1String("shareSheet") ||
            *utility == QLatin1String("appleServices"))
            zone.m_utilityAction = UtilityAction::airDrop;
        else
            zone.m_utilityAction =
                fromRawValue<UtilityAction>(*utility).value_or(UtilityAction::uploadWithDropshare);
    }

    if (const std::optional<PostDropAction> action =
            read.presentEnumeration<PostDropAction>(key::postDropAction))
        zone.m_postDropAction = *action;
    else if (!read.has(key::postDropAction) || object.value(key::postDropAction).isNull())
        zone.m_postDropAction =
            read.optionalFlag(key::keepInShelf, false) ? PostDropAction::keepInShelf : PostDropAction::none;

    zone.m_postDropDestinationFolderPath = read.optionalText(key::postDropDestinationFolderPath);
    zone.m_postDropApplicationPath = read.optionalText(key::postDropApplicationPath);
    zone.m_postDropApplicationAction =
        read.optionalEnumeration(key::postDropApplicationAction, ApplicationAction::openFiles);
    zone.m_autoTriggerSource = read.optionalEnumeration(key::autoTriggerSource, AutoTriggerSource::none);
    zone.m_allowedFileTypes = read.optionalTexts(key::allowedFileTypes, {kAny});
    if (zone.m_allowedFileTypes.isEmpty())
        zone.m_allowedFileTypes = {kAny};
    if (!read.ok())
        return std::nullopt;

    // Zones stored before the shelf flag existed: the two built-in zones were
    // never shown on the shelf itself.
    if (!object.contains(key::showInShelf) &&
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
    const QString storageKey = QString::fromLatin1(filesShelfDropZonesKey);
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
