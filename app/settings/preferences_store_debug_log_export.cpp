// The diagnostics export: the debug log, the settings and the newest crash
// reports in one ZIP archive that the user saves where they like.
//
// The settings are read on the main thread; writing the working files and
// the archive runs on a worker that the main thread waits for, at most
// DebugLogExportServices::m_workTimeoutSeconds. The alerts and the save
// dialog follow on the main thread.

#include "app/foundation/crash_reports.h"
#include "app/foundation/debug_log_file.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/settings/preferences_store.h"
#include "platform/dispatch/dispatch.h"
#include "platform/notifications/notification_center.h"
#include "platform/prompter/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace kestrup {

namespace {

const QString kTrace = QStringLiteral("DEBUG_LOG_EXPORT | ");

// What the worker is given and what it reports back. The worker holds no
// reference to the store, which may be gone by the time a stuck worker ends.
struct ExportWork {
    enum class Outcome { settingsFailed, compressionFailed, archived };

    DebugLogExportFiles m_files;
    QString m_logFile;
    QByteArray m_plist;
    QByteArray m_csv;
    std::function<std::optional<QString>(const QString&, const QStringList&)> m_writeArchive;

    // Written by the worker before it signals `m_finished`.
    Outcome m_outcome = Outcome::compressionFailed;
    QString m_error;

    // Set by the main thread when it stopped waiting; the worker then
    // removes what it wrote itself.
    std::atomic<bool> m_abandoned{false};
    dispatch::Semaphore m_finished;
};

// Writes the file atomically, readable by its owner only.
std::optional<QString> writeOwnerOnlyFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("Could not make %1 private").arg(path);
    return std::nullopt;
}

void traceCrashReportSelection(const CrashReportSelection& selection) {
    const QString skipped = selection.skippedNotes.isEmpty()
                                ? QStringLiteral("none")
                                : selection.skippedNotes.join(QStringLiteral(" | "));
    if (!selection.urls.isEmpty()) {
        logMessage(kTrace + QStringLiteral("recentCrashReports:") +
                       selection.urls.join(QStringLiteral(" | ")) + QStringLiteral(" includedBytes:") +
                       QString::number(selection.includedBytes) + QStringLiteral(" skipped:") + skipped,
                   LogMessageType::warning);
    } else {
        logMessage(kTrace + QStringLiteral("recentCrashReports:none includedBytes:0 skipped:") + skipped,
                   LogMessageType::debug);
    }
}

void runExportWork(ExportWork& work) {
    const DebugLogExportFiles& files = work.m_files;
    for (const auto& [path, bytes] :
         {std::pair{files.m_plist, work.m_plist}, std::pair{files.m_csv, work.m_csv}}) {
        if (std::optional<QString> error = writeOwnerOnlyFile(path, bytes)) {
            work.m_outcome = ExportWork::Outcome::settingsFailed;
            work.m_error = *error;
            return;
        }
    }
    if (work.m_abandoned.load())
        return;

    const CrashReportSelection selection =
        selectCrashReportsForExport(debugLogExportMaxCrashReports, debugLogExportMaxCrashReportBytes,
                                    debugLogExportMaxCrashReportTotalBytes);
    traceCrashReportSelection(selection);

    const QStringList members = QStringList{work.m_logFile, files.m_csv, files.m_plist} + selection.urls;
    if (std::optional<QString> error = work.m_writeArchive(files.m_archive, members)) {
        work.m_outcome = ExportWork::Outcome::compressionFailed;
        work.m_error = *error;
        return;
    }
    work.m_outcome = ExportWork::Outcome::archived;
}

void removeExportFiles(const DebugLogExportFiles& files) {
    removeDebugLogExportFiles(files.m_workingFolder, files.m_csv, files.m_archive);
}

void showCriticalAlert(const QString& title, const QString& text) {
    Alert alert;
    alert.m_style = AlertStyle::critical;
    alert.m_messageText = title;
    alert.m_informativeText = text;
    Prompter::shared().runModal(alert);
}

// The sentence that stands for a settings error: the backup's own failures
// have none of their own, so they get the generic one.
QString errorDescription(const SettingsBackup::Error& error) {
    if (const auto* foreign = std::get_if<SettingsBackup::ForeignError>(&error))
        return foreign->m_description;
    return localized(QStringLiteral("The operation couldn’t be completed."));
}

void postPreferencesChangedNotification() {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(preferencesChangedNotification));
}

} // namespace

bool PreferencesStore::exportDebugLog(bool quitAfterSave) {
    logMessage(kTrace + QStringLiteral("begin quitAfterSave:") +
                   (quitAfterSave ? QStringLiteral("true") : QStringLiteral("false")),
               LogMessageType::debug);

    const QString logFile = debugLogFileURL();
    if (!QFileInfo::exists(logFile)) {
        Alert alert;
        alert.m_style = AlertStyle::warning;
        alert.m_messageText = localized(QStringLiteral("Debug Log File Not Found"));
        alert.m_informativeText = localized(QStringLiteral(
            "No debug log file was found to download. Were you asked to enable the advanced logging for "
            "developer debugging? After you enable this, mimic the issue and then download the log."));
        alert.m_buttonTitles = {localized(QStringLiteral("Enable Advanced Logging")),
                                localized(QStringLiteral("OK"))};
        if (Prompter::shared().runModal(alert).isFirstButton()) {
            setDebugMode(true);
            postPreferencesChangedNotification();
        }
        return false;
    }

    const DebugLogExportFiles files = DebugLogExportFiles::make();
    const auto settingsFailure = [&](const QString& description) {
        showCriticalAlert(localized(QStringLiteral("Failed to Export Settings")), description);
        removeExportFiles(files);
        return false;
    };
    if (files.m_workingFolder.isEmpty())
        return settingsFailure(
            QStringLiteral("There is no private temporary folder to write the settings to."));
    if (::mkdir(QFile::encodeName(files.m_workingFolder).constData(), 0700) != 0) {
        const int mkdirError = errno;
        return settingsFailure(
            QStringLiteral("Could not create %1: %2")
                .arg(files.m_workingFolder, QString::fromLocal8Bit(std::strerror(mkdirError))));
    }

    auto work = std::make_shared<ExportWork>();
    const SettingsBackup::Result<QByteArray> document = makeSettingsBackupDocument();
    if (const auto* documentError = std::get_if<SettingsBackup::Error>(&document))
        return settingsFailure(errorDescription(*documentError));
    work->m_plist = std::get<QByteArray>(document);
    work->m_csv = settingsCSVText().toUtf8();
    work->m_files = files;
    work->m_logFile = logFile;
    work->m_writeArchive = m_debugLogExportServices.m_writeArchive;

    dispatch::concurrent([work] {
        runExportWork(*work);
        if (work->m_abandoned.load())
            removeExportFiles(work->m_files);
        work->m_finished.signal();
    });
    ExportWork::Outcome outcome = ExportWork::Outcome::compressionFailed;
    QString error;
    if (work->m_finished.wait(m_debugLogExportServices.m_workTimeoutSeconds)) {
        outcome = work->m_outcome;
        error = work->m_error;
    } else {
        // The main thread goes on without the worker, which removes what it
        // wrote itself whenever it ends.
        work->m_abandoned.store(true);
        error = localized(QStringLiteral("The operation couldn’t be completed because it took too long."));
    }
    switch (outcome) {
    case ExportWork::Outcome::settingsFailed:
        return settingsFailure(error);
    case ExportWork::Outcome::compressionFailed:
        showCriticalAlert(localized(QStringLiteral("Compression Error")),
                          localized(QStringLiteral("Failed to compress the debug log file: %@"), error));
        removeExportFiles(files);
        return false;
    case ExportWork::Outcome::archived:
        break;
    }

    SavePanel panel;
    panel.m_title = localized(QStringLiteral("Save Debug Log ZIP"));
    panel.m_message = localized(QStringLiteral("Includes debug logs and a settings backup. Settings may "
                                               "contain folder paths and configured automations."));
    panel.m_suggestedName = QLatin1String(debugLogArchiveFileName);
    panel.m_allowedMimeTypes = {QStringLiteral("application/zip")};
    logMessage(kTrace + QStringLiteral("presentingSavePanel defaultName:") + panel.m_suggestedName,
               LogMessageType::debug);
    const PanelResult response = Prompter::shared().runSavePanel(panel);
    logMessage(kTrace + QStringLiteral("savePanelResponse:") + QString::number(response.m_response),
               LogMessageType::debug);
    if (!response.isOK()) {
        logMessage(kTrace + QStringLiteral("cancelled"), LogMessageType::debug);
        removeExportFiles(files);
        return false;
    }

    // The copy takes the chosen file's place only once it is complete, so a
    // failed save never costs the user the file that was there.
    if (std::optional<QString> saveError =
            m_debugLogExportServices.m_saveCopy(files.m_archive, response.m_paths.first())) {
        showCriticalAlert(
            localized(QStringLiteral("Failed to Save ZIP File")),
            localized(QStringLiteral("There was an error saving the ZIP file: %@"), *saveError));
        removeExportFiles(files);
        return false;
    }
    setDebugMode(false);
    postPreferencesChangedNotification();
    // Quitting may end the process before this function returns: nothing may
    // be left behind by then.
    removeExportFiles(files);
    if (quitAfterSave)
        m_debugLogExportServices.m_quitApplication();
    return true;
}

} // namespace kestrup
