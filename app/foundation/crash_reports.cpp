#include "app/foundation/crash_reports.h"

#include "platform/paths/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrup {

namespace {

QSet<QString> crashReportExtensions() {
    return {QStringLiteral("crash"), QStringLiteral("ips"), QStringLiteral("diag")};
}

// How many of the newest reports the export looks at, at most.
constexpr int kCandidateCount = 12;

} // namespace

QStringList crashReportFolders() {
    return {paths::appState() + QStringLiteral("/CrashReports")};
}

QStringList crashReportURLsInFolder(const QString& folder, const QSet<QString>& extensions) {
    const QDir dir(folder);
    QStringList reports;
    // Sorted by name so that the order of reports of equal age is stable.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(QLatin1String("Kestrup")))
            continue;
        if (!extensions.contains(entry.suffix().toLower()))
            continue;
        reports.append(entry.absoluteFilePath());
    }
    return reports;
}

QStringList recentCrashReportURLs(int maxCount) {
    if (maxCount < 1)
        return {};
    struct Report {
        QString path;
        QDateTime modified;
    };
    QList<Report> reports;
    for (const QString& folder : crashReportFolders()) {
        for (const QString& path : crashReportURLsInFolder(folder, crashReportExtensions()))
            reports.append({path, QFileInfo(path).lastModified()});
    }
    // A report whose date cannot be read counts as the distant past.
    std::stable_sort(reports.begin(), reports.end(), [](const Report& a, const Report& b) {
        if (!a.modified.isValid() || !b.modified.isValid())
            return a.modified.isValid() && !b.modified.isValid();
        return a.modified > b.modified;
    });
    QStringList paths;
    for (const Report& report : std::as_const(reports)) {
        if (paths.size() >= maxCount)
            break;
        paths.append(report.path);
    }
    return paths;
}

CrashReportSelection selectCrashReportsForExport(int maxReports, qint64 maxBytesPerFile,
                                                 qint64 maxTotalBytes) {
    CrashReportSelection selection;
    for (const QString& path : recentCrashReportURLs(kCandidateCount)) {
        if (selection.urls.size() >= maxReports)
            break;
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (!info.exists()) {
            selection.skippedNotes.append(name + QStringLiteral("[reason:size-unavailable]"));
            continue;
        }
        const qint64 size = info.size();
        if (size > maxBytesPerFile) {
            selection.skippedNotes.append(
                name + QStringLiteral("[reason:too-large size:%1 max:%2]").arg(size).arg(maxBytesPerFile));
            continue;
        }
        if (selection.includedBytes + size > maxTotalBytes) {
            selection.skippedNotes.append(name +
                                          QStringLiteral("[reason:total-cap size:%1 total:%2 maxTotal:%3]")
                                              .arg(size)
                                              .arg(selection.includedBytes)
                                              .arg(maxTotalBytes));
            continue;
        }
        selection.urls.append(path);
        selection.includedBytes += size;
    }
    return selection;
}

} // namespace kestrup
