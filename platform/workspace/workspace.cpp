#include "platform/workspace/workspace.h"

#include "platform/process/process.h"
#include "platform/sessionbus/session_bus.h"
#include "platform/workspace/applications.h"
#include "platform/workspace/desktop_entry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace kestrup {

namespace {

std::atomic<Workspace*> installedWorkspace{nullptr};

SystemWorkspace& systemWorkspace() {
    static SystemWorkspace* workspace = new SystemWorkspace; // used until the process ends
    return *workspace;
}

// QDesktopServices belongs to the main thread.
template <typename Work> void onMainThread(Work work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

bool openWithDefaultApplication(const QUrl& url) {
    if (!url.isValid())
        return false;
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        return QDesktopServices::openUrl(url);
    onMainThread([url]() { QDesktopServices::openUrl(url); });
    return true;
}

QUrl folderOf(const QUrl& url) {
    if (!url.isLocalFile())
        return url;
    return QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath());
}

} // namespace

Workspace& Workspace::shared() {
    if (Workspace* installed = installedWorkspace.load())
        return *installed;
    return systemWorkspace();
}

void Workspace::setSharedForTesting(Workspace* workspace) {
    installedWorkspace.store(workspace);
}

bool SystemWorkspace::openURL(const QUrl& url) {
    return openWithDefaultApplication(url);
}

void SystemWorkspace::openURLs(const QList<QUrl>& urls, const QUrl& applicationURL,
                               OpenCompletion completion) {
    auto finish = [&completion](OpenResult result) {
        if (completion)
            completion(result);
    };
    const QString path = applicationURL.isLocalFile() ? applicationURL.toLocalFile() : QString();
    const QString shownName = applicationURL.fileName();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        finish({std::nullopt, QStringLiteral("“%1” is not an application.").arg(shownName)});
        return;
    }
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    if (!entry || entry->m_type != QLatin1String("Application")) {
        finish({std::nullopt, QStringLiteral("“%1” is not an application.").arg(shownName)});
        return;
    }
    const std::optional<QList<QStringList>> commandLines = desktopEntryCommandLines(entry->m_exec, urls);
    if (!commandLines) {
        finish({std::nullopt,
                QStringLiteral("The application “%1” has no command that can be run.").arg(shownName)});
        return;
    }
    for (const QStringList& commandLine : *commandLines) {
        QString program = commandLine.constFirst();
        if (!program.contains(QLatin1Char('/'))) {
            const QString found = QStandardPaths::findExecutable(program);
            if (found.isEmpty()) {
                finish(
                    {std::nullopt, QStringLiteral("The program “%1” of the application “%2” was not found.")
                                       .arg(program, shownName)});
                return;
            }
            program = found;
        }
        const QString workingDirectory =
            entry->m_workingDirectory.isEmpty() ? QDir::homePath() : entry->m_workingDirectory;
        if (!QProcess::startDetached(program, commandLine.mid(1), workingDirectory)) {
            finish(
                {std::nullopt, QStringLiteral("The application “%1” could not be started.").arg(shownName)});
            return;
        }
    }
    finish({entry->m_name.isEmpty() ? shownName : entry->m_name, std::nullopt});
}

std::optional<QUrl> SystemWorkspace::urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) {
    return applicationURLForBundleIdentifier(bundleIdentifier);
}

std::optional<QString> SystemWorkspace::launchApplication(const QUrl& applicationURL,
                                                          const QString& workingDirectory) {
    const QString path = applicationURL.isLocalFile() ? applicationURL.toLocalFile() : QString();
    const QString shownName = applicationURL.fileName();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QStringLiteral("“%1” is not an application.").arg(shownName);

    process::Request request;
    request.workingDirectory = workingDirectory;
    if (path.endsWith(QLatin1String(".desktop"))) {
        const std::optional<DesktopEntry> entry = readDesktopEntry(path);
        if (!entry || entry->m_type != QLatin1String("Application"))
            return QStringLiteral("“%1” is not an application.").arg(shownName);
        const std::optional<QList<QStringList>> commandLines = desktopEntryCommandLines(entry->m_exec, {});
        if (!commandLines)
            return QStringLiteral("The application “%1” has no command that can be run.").arg(shownName);
        const QStringList& commandLine = commandLines->constFirst();
        request.program = commandLine.constFirst();
        request.arguments = commandLine.mid(1);
        if (request.workingDirectory.isEmpty())
            request.workingDirectory = entry->m_workingDirectory;
    } else if (info.isExecutable()) {
        request.program = path;
    } else {
        return QStringLiteral("“%1” is not an application.").arg(shownName);
    }
    if (request.workingDirectory.isEmpty())
        request.workingDirectory = QDir::homePath();
    const process::DetachedStart started = process::startDetached(request);
    if (!started.started())
        return started.errorText;
    return std::nullopt;
}

void SystemWorkspace::activateFileViewerSelectingURLs(const QList<QUrl>& urls) {
    if (urls.isEmpty())
        return;
    const QUrl fallback = folderOf(urls.constFirst());
    if (!sessionbus::usable()) {
        openWithDefaultApplication(fallback);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithDefaultApplication(fallback);
        return;
    }
    QStringList uris;
    for (const QUrl& url : urls)
        uris.append(QString::fromUtf8(url.toEncoded()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    onMainThread([call, fallback]() {
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call),
                                                    QCoreApplication::instance());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [fallback](QDBusPendingCallWatcher* finished) {
                             finished->deleteLater();
                             if (finished->isError())
                                 openWithDefaultApplication(fallback);
                         });
    });
}

Workspace::TrashResult SystemWorkspace::recycleURL(const QUrl& url) {
    TrashResult result;
    if (!url.isLocalFile()) {
        result.m_error = QStringLiteral("Only local files can be moved to the Trash.");
        return result;
    }
    QString trashed;
    if (!QFile::moveToTrash(url.toLocalFile(), &trashed)) {
        result.m_error = QStringLiteral("“%1” could not be moved to the Trash.").arg(url.fileName());
        return result;
    }
    result.m_ok = true;
    result.m_trashedPath = trashed;
    return result;
}

} // namespace kestrup
