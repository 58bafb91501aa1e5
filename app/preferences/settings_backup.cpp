#include "app/preferences/settings_backup.h"

#include "app/foundation/localized.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/surface/outside_surface.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace kestrup {

static_assert(SettingsBackup::maximumDataSize == plist::kMaximumFileSize,
              "backups are read as the settings files are");

namespace {

// Settings profiles manage other settings; these keys belong to the profile
// feature itself and are never part of a profile.
bool isProfileBookkeepingKey(const QString& key) {
    return key == settingkeys::settingsProfilesPref || key == settingkeys::activeSettingsProfileIDPref ||
           key == settingkeys::previousActiveSettingsProfileIDPref ||
           key == settingkeys::settingsProfileExternalDisplayFallbackIDPref;
}

} // namespace

namespace SettingsBackup {

namespace {

const QString kFormat = QStringLiteral("format");
const QString kFormatVersion = QStringLiteral("formatVersion");
const QString kAppIdentifier = QStringLiteral("appIdentifier");
const QString kCreatedAt = QStringLiteral("createdAt");
const QString kManagedKeys = QStringLiteral("managedKeys");
const QString kSettings = QStringLiteral("settings");

std::optional<QStringList> textArray(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

QString folderError(const QString& path, int error) {
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return localized(QStringLiteral("The folder “%@” doesn’t exist."), name);
    case EACCES:
    case EPERM:
        return localized(QStringLiteral("You don’t have permission to view the folder “%@”."), name);
    default:
        return localized(QStringLiteral("The folder “%@” couldn’t be opened."), name);
    }
}

// The names of a folder's direct entries, or the errno of the failure.
std::variant<QStringList, int> folderEntries(const QString& path) {
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return errno;
    QStringList names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        return error;
    return names;
}

} // namespace

QString applicationIdentifier() {
    return QString::fromLatin1(surface::kDesktopFileId);
}

QString backupFileName(const QDateTime& moment) {
    QString time = moment.toUTC().toString(Qt::ISODate);
    time.replace(QLatin1Char(':'), QLatin1Char('-'));
    return QLatin1String(backupFilePrefix) + time + QLatin1Char('.') + QLatin1String(backupFileExtension);
}

QDateTime distantPast() {
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

Result<Document> parseDocument(const QByteArray& data, const QString& appIdentifier) {
    if (data.size() > maximumDataSize)
        return Failure::invalidDocument();

    // plist::fromData runs the structural pre-scan (bounded depth, no key
    // holding U+0000, references in range) before libplist sees the data.
    const std::optional<QVariant> parsed = plist::fromData(data);
    if (!parsed) {
        return ForeignError{
            localized(QStringLiteral("The data couldn’t be read because it isn’t in the correct format.")),
            QStringLiteral("not a property list")};
    }

    // The structure first: a broken document is reported as such whatever
    // its version or application.
    if (parsed->typeId() != QMetaType::QVariantMap)
        return Failure::invalidDocument();
    const QVariantMap root = parsed->toMap();
    const QVariant format = root.value(kFormat);
    if (format.typeId() != QMetaType::QString || format.toString() != QLatin1String(documentFormat))
        return Failure::invalidDocument();
    const QVariant version = root.value(kFormatVersion);
    if (version.typeId() != QMetaType::LongLong)
        return Failure::invalidDocument();
    const QVariant identifier = root.value(kAppIdentifier);
    if (identifier.typeId() != QMetaType::QString)
        return Failure::invalidDocument();
    const std::optional<QStringList> managedKeys = textArray(root.value(kManagedKeys));
    if (!managedKeys)
        return Failure::invalidDocument();
    const QVariant settings = root.value(kSettings);
    if (settings.typeId() != QMetaType::QVariantMap)
        return Failure::invalidDocument();
    const QSet<QString> keys(managedKeys->cbegin(), managedKeys->cend());
    if (keys.size() != managedKeys->size())
        return Failure::invalidDocument();

    if (version.toLongLong() != documentFormatVersion)
        return Failure::unsupportedVersion();
    if (identifier.toString() != appIdentifier)
        return Failure::wrongApplication();

    const QVariantMap values = settings.toMap();
    if (std::optional<Error> error = validateSettingsDictionary(values, keys))
        return *error;

    Document document;
    document.m_keys = keys;
    document.m_values = values;
    const QVariant createdAt = root.value(kCreatedAt);
    if (createdAt.typeId() == QMetaType::QDateTime)
        document.m_createdAt = createdAt.toDateTime();
    return document;
}

std::optional<FileEntry> fileEntry(const QUrl& file, const QString& appIdentifier) {
    const QString path = file.toLocalFile();
    QFileInfo info(path);
    info.setCaching(false);
    if (info.suffix().toLower() != QLatin1String(backupFileExtension))
        return std::nullopt;
    if (info.fileName().contains(QLatin1String(safetyCopyMarker)))
        return std::nullopt;
    // A regular file (not a link to one) whose size is known and within the
    // cap: a stray large file costs this one look.
    if (!info.exists() || info.isSymLink() || !info.isFile() || info.size() > maximumDataSize)
        return std::nullopt;

    // The same careful read as the settings files: the file may have been
    // swapped for a FIFO or a device since the look above, or have grown.
    const plist::FileRead bytes = plist::readFile(path);
    if (bytes.status != plist::FileRead::read)
        return std::nullopt;

    const Result<Document> document = parseDocument(bytes.bytes, appIdentifier);
    const Document* read = std::get_if<Document>(&document);
    if (!read)
        return std::nullopt;

    FileEntry entry;
    entry.m_url = QUrl::fromLocalFile(path);
    if (read->m_createdAt) {
        entry.m_date = *read->m_createdAt;
    } else {
        info.refresh();
        const QDateTime modified = info.lastModified();
        entry.m_date = modified.isValid() ? modified.toUTC() : distantPast();
    }
    return entry;
}

Result<QList<FileEntry>> listBackupFiles(const QUrl& folder, const QString& appIdentifier) {
    const QString path = folder.toLocalFile();
    const std::variant<QStringList, int> names = folderEntries(path);
    if (const int* error = std::get_if<int>(&names))
        return Error(ForeignError{folderError(path, *error), QString::fromLocal8Bit(std::strerror(*error))});

    QList<FileEntry> entries;
    for (const QString& name : std::get<QStringList>(names)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (std::optional<FileEntry> entry =
                fileEntry(QUrl::fromLocalFile(path + QLatin1Char('/') + name), appIdentifier))
            entries.append(*entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.m_date != b.m_date)
            return a.m_date > b.m_date;
        return a.m_url.fileName() < b.m_url.fileName();
    });
    return entries;
}

std::optional<Error> moveBackupToTrash(const QUrl& file) {
    QFile backup(file.toLocalFile());
    if (backup.moveToTrash())
        return std::nullopt;
    return Error(
        ForeignError{localized(QStringLiteral("“%@” couldn’t be moved to the Trash."), file.fileName()),
                     backup.errorString()});
}

QVariantMap managedSettingsOnly(const QVariantMap& settings, const QSet<QString>& managedKeys) {
    QVariantMap kept;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (managedKeys.contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

} // namespace SettingsBackup

QUrl settingsBackupDirectory(const Defaults& defaults, const QUrl& fallback) {
    const std::optional<QString> stored = defaults.stringForKey(settingkeys::settingsBackupDirectoryPath);
    if (!stored || stored->isEmpty())
        return fallback;
    QString path = *stored;
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return QUrl::fromLocalFile(path);
}

std::optional<SettingsBackup::Failure> validateSettingsProfile(const SettingsProfile& profile) {
    using SettingsBackup::Failure;
    using SettingsBackup::Kind;
    const QHash<QString, Kind>& kinds = SettingsBackup::settingsBackupKeyKinds();
    for (auto it = profile.m_values.cbegin(); it != profile.m_values.cend(); ++it) {
        const QString& key = it.key();
        const auto kind = kinds.constFind(key);
        if (kind == kinds.cend() || isProfileBookkeepingKey(key))
            return Failure::invalidSetting(key);
        const QVariant value = it.value().toPlainValue();
        // Data with no bytes stands for a record list that the capture could
        // not read back from the catalog; like the backup import, the check
        // leaves it out whatever the key's kind.
        if (it.value().type() == SettingsProfileValue::ValueType::data && it.value().dataValue().isEmpty())
            continue;
        if (SettingsBackup::valueMatchesKind(value, *kind))
            continue;
        // Captured values keep the platform's reading of stored numbers: 0 and
        // 1 read as booleans, number lists as boolean lists or texts.
        const bool widened =
            (*kind == Kind::integers && (value.typeId() == QMetaType::QString ||
                                         SettingsBackup::valueMatchesKind(value, Kind::bools))) ||
            (*kind == Kind::number && SettingsBackup::valueMatchesKind(value, Kind::bool_));
        if (!widened)
            return Failure::invalidSetting(key);
    }
    return std::nullopt;
}

std::optional<SettingsBackup::Error> validateSettingsDictionary(const QVariantMap& settings,
                                                                const QSet<QString>& managedKeys) {
    using SettingsBackup::Failure;
    using SettingsBackup::ForeignError;
    using SettingsBackup::Kind;
    const QHash<QString, Kind>& kinds = SettingsBackup::settingsBackupKeyKinds();

    if (managedKeys.isEmpty())
        return Failure::invalidDocument();
    for (const QString& key : managedKeys) {
        if (!kinds.contains(key))
            return Failure::invalidDocument();
    }
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (!managedKeys.contains(it.key()))
            return Failure::invalidDocument();
    }

    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        const auto kind = kinds.constFind(key);
        if (kind == kinds.cend() || !SettingsBackup::valueMatchesKind(value, *kind))
            return Failure::invalidSetting(key);

        if (key == settingkeys::settingsProfilesPref) {
            const QByteArray data = value.toByteArray();
            if (data.isEmpty())
                continue;
            const auto decoded = decodeSettingsProfiles(data);
            if (const JsonDecodingError* error = std::get_if<JsonDecodingError>(&decoded))
                return ForeignError{error->description(),
                                    error->path + QStringLiteral(": ") + error->message};
            const QList<SettingsProfile>& profiles = std::get<QList<SettingsProfile>>(decoded);
            if (profiles.size() > 5)
                return Failure::invalidDocument();
            QSet<QUuid> ids;
            for (const SettingsProfile& profile : profiles) {
                if (ids.contains(profile.m_id))
                    return Failure::invalidDocument();
                ids.insert(profile.m_id);
            }
            for (const SettingsProfile& profile : profiles) {
                if (std::optional<Failure> failure = validateSettingsProfile(profile))
                    return *failure;
            }
        }

        if (*kind == Kind::number) {
            const double number = value.toDouble();
            if (number < 0 && !key.toLower().contains(QLatin1String("offset")))
                return Failure::invalidSetting(key);
            if (key.startsWith(QLatin1String("max")) && number > 100000)
                return Failure::invalidSetting(key);
        }
    }
    return std::nullopt;
}

} // namespace kestrup
