#pragma once

// The files of one diagnostics export and what the export asks of the rest
// of the program. The export itself is PreferencesStore::exportDebugLog.
//
// Its working files (the settings property list, the settings CSV and the
// archive) live in a private folder of their own (0700, below the process's
// private temporary folder), never beside the debug log in the Downloads
// folder, so an export leaves nothing readable behind, whichever way it ends.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrup {

inline constexpr char debugLogArchiveFileName[] = "kestrup_debugging_for_developer.zip";
inline constexpr char debugLogSettingsCSVFileName[] = "Kestrup-Settings.csv";
inline constexpr char debugLogSettingsPlistFileName[] = "Kestrup-Settings.plist";

// How many crash reports the archive takes at most, and how large they may be.
inline constexpr int debugLogExportMaxCrashReports = 3;
inline constexpr qint64 debugLogExportMaxCrashReportBytes = 2'000'000;
inline constexpr qint64 debugLogExportMaxCrashReportTotalBytes = 5'000'000;

struct DebugLogExportFiles {
    QString m_workingFolder;
    QString m_archive;
    QString m_csv;
    QString m_plist;

    // The files of a new export: a folder named by a new UUID below the
    // private temporary folder (not created yet). Empty paths when there is
    // no private temporary folder.
    static DebugLogExportFiles make();
};

// Removes the working folder with everything in it, then the CSV and the
// archive, each removal's failure ignored.
void removeDebugLogExportFiles(const QString& workingFolder, const QString& csv, const QString& archive);

struct DebugLogExportServices {
    // Ends the program (QCoreApplication::quit).
    std::function<void()> m_quitApplication;
    // Writes a new ZIP archive holding `members` at its top level; the
    // description of the failure, if any.
    std::function<std::optional<QString>(const QString& archivePath, const QStringList& members)>
        m_writeArchive;
    // Puts a copy of `source` at `target`, taking the target's place only once
    // the copy is complete, so a failure leaves an existing target as it was;
    // the description of the failure, if any.
    std::function<std::optional<QString>(const QString& source, const QString& target)> m_saveCopy;
    // How long the main thread waits for the files and the archive to be
    // written before the export counts as failed.
    double m_workTimeoutSeconds = 120;

    // libarchive, files::replaceItem and QCoreApplication::quit.
    static DebugLogExportServices defaults();
};

} // namespace kestrup
