#pragma once

// Finds the program's newest crash reports for the diagnostics archive. Only
// folder listings and file attributes are read; no report is opened, changed
// or removed.

#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrup {

struct CrashReportSelection {
    // The chosen reports (absolute paths), newest first.
    QStringList urls;
    // One note per examined report that was not chosen, "name[reason:...]".
    QStringList skippedNotes;
    // The sizes of the chosen reports added up.
    qint64 includedBytes = 0;
};

// The folders that hold crash reports, in search order.
QStringList crashReportFolders();

// The reports in `folder` (its entries only, hidden ones skipped) whose names
// begin with "Kestrup" and whose extension, lower-cased, is in `extensions`.
// A folder that cannot be listed gives none.
QStringList crashReportURLsInFolder(const QString& folder, const QSet<QString>& extensions);

// At most `maxCount` reports, newest first by modification time.
QStringList recentCrashReportURLs(int maxCount);

// Picks at most `maxReports` of the twelve newest reports, leaving out any
// larger than `maxBytesPerFile` and any that would take the total past
// `maxTotalBytes`.
CrashReportSelection selectCrashReportsForExport(int maxReports, qint64 maxBytesPerFile,
                                                 qint64 maxTotalBytes);

} // namespace kestrup
