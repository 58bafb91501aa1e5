#pragma once

// The two structured records that the settings keep as JSON lists in the
// user defaults: file-manager applications the reveal commands may use in
// place of the default one ("finderReplacementAppsPref"), and folders the drop
// shelves watch ("temporaryDropShelvesFolderMonitorConfigsPref"). A stored
// list is read in one piece: one bad entry makes the whole list unreadable.

#include "app/preferences/preference_enums.h"
#include "app/preferences/settings_profile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrup {

struct FinderReplacementAppConfig {
    QString m_id;
    QString m_name;
    std::optional<QString> m_bundleIdentifier; // the desktop-file id, when known
    QString m_appPath;
    QString m_revealModeRawValue;

    // A new entry: a fresh UUID text and the scripted reveal.
    static FinderReplacementAppConfig newEntry(const QString& name, const QString& appPath,
                                               const std::optional<QString>& bundleIdentifier = std::nullopt);

    // The stored mode; a text that names no mode reveals as `appleScriptReveal`.
    FinderReplacementRevealMode revealMode() const;

    QJsonObject toJson() const;
    static std::optional<FinderReplacementAppConfig>
    fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path = {});

    bool operator==(const FinderReplacementAppConfig& other) const = default;
};

struct TemporaryDropShelfFolderMonitorConfig {
    QString m_id;
    QString m_folderPath;
    bool m_enabled = false;
    bool m_includeSubfolders = false;
    int m_subfolderDepth = 1;
    QStringList m_excludedFilePatterns;
    QStringList m_excludedSubfolderPatterns;

    QJsonObject toJson() const;
    static std::optional<TemporaryDropShelfFolderMonitorConfig>
    fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path = {});

    bool operator==(const TemporaryDropShelfFolderMonitorConfig& other) const = default;
};

// The stored form of each list: a JSON array of the records' objects.
QByteArray encodeFinderReplacementApps(const QList<FinderReplacementAppConfig>& apps);
QByteArray encodeDropShelfFolderMonitorConfigs(const QList<TemporaryDropShelfFolderMonitorConfig>& configs);

// The records of a stored list as written, or none when any part of the data
// is not a list of the record (no JSON, a missing member, a wrong type).
std::optional<QList<FinderReplacementAppConfig>>
decodeFinderReplacementApps(const QByteArray& data, JsonDecodingError* error = nullptr);
std::optional<QList<TemporaryDropShelfFolderMonitorConfig>>
decodeDropShelfFolderMonitorConfigs(const QByteArray& data, JsonDecodingError* error = nullptr);

} // namespace kestrup
