#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFile>

namespace kestrup {

namespace {

// The releases page of the project, a build setting (KESTRUP_RELEASE_NOTES_URL);
// a build without one has no page to open.
#ifndef KESTRUP_RELEASE_NOTES_URL
#define KESTRUP_RELEASE_NOTES_URL ""
#endif
constexpr char kReleaseNotesAddress[] = KESTRUP_RELEASE_NOTES_URL;

// The debug log lies in the program's folder under the Files shelf's
// storage folder.
QString diagnosticsLogFilePath() {
    return QDir(settingValues().filesFolderURL.get().toLocalFile())
        .filePath(QStringLiteral(".Kestrup/Logs/kestrup_debugging_for_developer.log"));
}

} // namespace

void PreferencesStore::removeDebugLogExportTemporaryFiles(const QString& archive, const QString& csv,
                                                          const QString& plist) {
    for (const QString& path : {archive, csv, plist}) {
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

void PreferencesStore::showDiagnosticsLogWindow() {
    if (!m_logStreamWindowController) {
        if (!m_services.m_diagnosticsLogWindows)
            return;
        m_logStreamWindowController =
            m_services.m_diagnosticsLogWindows->makeWindow(diagnosticsLogFilePath());
        if (!m_logStreamWindowController)
            return;
    }
    DiagnosticsLogWindow& window = *m_logStreamWindowController;
    window.showWindow();
    window.reloadEntries(true);
    window.restartRefreshTimer();
    window.bringToFront();
}

void PreferencesStore::openReleaseNotes() {
    if (m_services.m_whatsNewWindow) {
        m_services.m_whatsNewWindow->showWhatsNewWindow();
        return;
    }
    const QString address = QString::fromUtf8(kReleaseNotesAddress);
    if (!address.isEmpty())
        Workspace::shared().openURL(QUrl(address));
}

} // namespace kestrup
