#pragma once

// Settings backups: property-list files holding the managed settings (see
// managed_setting_kinds.h) with the identity of the program that wrote them.
// This is the reading side: where backups are looked for, which files count
// as backups, how one document is read and checked, and the checks of a whole
// settings dictionary and of one settings profile that backups and profiles
// share. Nothing here keeps state, so every function may run on any thread.

#include "app/preferences/managed_setting_kinds.h"
#include "app/preferences/settings_backup_failure.h"
#include "app/preferences/settings_profile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace kestrup {

class Defaults;

namespace SettingsBackup {

// The root entries of a document and their fixed values.
inline constexpr char documentFormat[] = "ShelfSettingsBackup";
inline constexpr qint64 documentFormatVersion = 1;

// Backup files: "Kestrup-Settings-<ISO 8601 time with '-' for ':'>.plist";
// the copy made before an import starts "Kestrup-Before-Import-". A reader
// relies only on the extension and on the safety-copy marker.
inline constexpr char backupFilePrefix[] = "Kestrup-Settings-";
inline constexpr char safetyCopyPrefix[] = "Kestrup-Before-Import-";
inline constexpr char safetyCopyMarker[] = "-Before-Import-";
inline constexpr char backupFileExtension[] = "plist";

// The identifier documents are written for and compared with: the program's
// desktop-file id, "com.wrenfold.Kestrup".
QString applicationIdentifier();

// The file name of a backup exported at `moment` (taken in UTC).
QString backupFileName(const QDateTime& moment);

struct Document {
    QSet<QString> m_keys;                 // "managedKeys"
    QVariantMap m_values;                 // "settings"
    std::optional<QDateTime> m_createdAt; // "createdAt" when it holds a date
};

struct FileEntry {
    QUrl m_url;
    // The document's creation date, else the file's modification date, else
    // the distant past.
    QDateTime m_date;

    QString id() const { return m_url.toLocalFile(); }
    bool operator==(const FileEntry& other) const = default;
};

// The date of a backup that carries none and whose file has none.
QDateTime distantPast();

// Reads and checks a document; the first failing check decides: oversized
// data and broken structure give `invalidDocument` before a wrong version
// gives `unsupportedVersion`, before another application's document gives
// `wrongApplication`, before any setting is looked at.
Result<Document> parseDocument(const QByteArray& data, const QString& appIdentifier);

// The entry of one file, or none when it is no usable backup of this
// application (whatever the reason; nothing is reported).
std::optional<FileEntry> fileEntry(const QUrl& file, const QString& appIdentifier);

// The usable backups directly in `folder` (hidden files skipped), newest
// first, equal dates by file name. Fails when the folder cannot be listed.
Result<QList<FileEntry>> listBackupFiles(const QUrl& folder, const QString& appIdentifier);

// Moves a backup to the user's Trash.
std::optional<Error> moveBackupToTrash(const QUrl& file);

// The entries of `settings` whose key is in `managedKeys`.
QVariantMap managedSettingsOnly(const QVariantMap& settings, const QSet<QString>& managedKeys);

} // namespace SettingsBackup

// The places where the shelves keep files of their own, each shown with its
// storage use in the settings.
enum class SettingsStorageKind { files, notes, clipboardHistory };

// What one storage-usage row of the settings measures: the folders to add up
// and how many entries refer to files kept elsewhere.
struct SettingsStorageRequest {
    QList<QUrl> m_directories;
    int m_referenceCount = 0;
    bool operator==(const SettingsStorageRequest& other) const = default;
};

// The folder where backups are looked for: the text stored under
// "settingsBackupDirectoryPath" when it is present and not empty (taken as
// written), else `fallback`.
QUrl settingsBackupDirectory(const Defaults& defaults, const QUrl& fallback);

// Tests every value of one profile: each key must be managed and not one of
// the profile bookkeeping keys, and its value must fit the key's kind (a text
// or a boolean list also fits `integers`, a boolean also fits `number`; data
// with no bytes is not tested, as the backup import leaves it out). The
// first failing entry gives `invalidSetting` with its key.
std::optional<SettingsBackup::Failure> validateSettingsProfile(const SettingsProfile& profile);

// Tests the settings dictionary of a backup against its managed keys: the
// keys must be consistent (`invalidDocument`), every value must fit its kind
// (`invalidSetting`), a stored profile list must decode (the decoding error is
// passed on), hold at most five profiles with distinct ids and pass
// `validateSettingsProfile`; numbers must not be negative (except for
// offsets) and "max..." numbers not above 100,000.
std::optional<SettingsBackup::Error> validateSettingsDictionary(const QVariantMap& settings,
                                                                const QSet<QString>& managedKeys);

} // namespace kestrup
