#pragma once

// How one area of the Files shelf watches a folder for new files and captures
// what the user copies. The settings keep one record per area, as a JSON array
// under "filesShelfAreaMonitorConfigsPref"; the area monitor settings read,
// repair and pad that array.

#include "app/preferences/default_exclusion_lists.h"
#include "app/preferences/settings_profile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace kestrup {

struct FilesShelfAreaMonitorConfig {
    bool m_isEnabled = false;
    bool m_isClipboardMonitoringEnabled = false;
    QString m_directorySelection =
        QStringLiteral("Downloads"); // "Desktop", "Documents", "Downloads" or a path
    std::optional<QString> m_linkedDropZoneID;
    bool m_includeSubfolders = false;
    qint64 m_subfolderDepth = 1;
    QStringList m_excludedFilePatterns;
    // True: only files that match the patterns are taken; false: those are skipped.
    bool m_filePatternsIncludeOnly = false;
    QStringList m_excludedSubfolderPatterns;
    bool m_clipboardIncludeImages = true;
    bool m_clipboardIncludeText = true;
    bool m_clipboardIncludeLinks = true;
    bool m_clipboardIncludeFiles = true;
    QStringList m_clipboardExcludedApplications = defaultClipboardExcludedApplications();
    QStringList m_clipboardExcludedPasteboardTypes = defaultClipboardExcludedPasteboardTypes();
    QStringList m_clipboardExcludedRegexPatterns = defaultClipboardExcludedRegexPatterns();

    // The configuration of an area nobody configured (a fresh record each time):
    // disabled, "Downloads", depth 1, no patterns, every clipboard kind, the
    // default exclusion lists.
    static FilesShelfAreaMonitorConfig defaultConfig() { return {}; }

    QJsonObject toJson() const;
    // Fails on a missing required member or a member of the wrong JSON type.
    // A missing exclusion list takes its default; an empty one stays empty.
    static std::optional<FilesShelfAreaMonitorConfig>
    fromJson(const QJsonObject& object, JsonDecodingError* error, const QString& path = {});

    bool operator==(const FilesShelfAreaMonitorConfig& other) const = default;
};

QByteArray encodeAreaMonitorConfigs(const QList<FilesShelfAreaMonitorConfig>& configs);
std::optional<QList<FilesShelfAreaMonitorConfig>>
decodeAreaMonitorConfigs(const QByteArray& data, JsonDecodingError* error = nullptr);

} // namespace kestrup
