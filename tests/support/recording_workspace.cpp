#include "tests/support/recording_workspace.h"

#include "platform/workspace/applications.h"

#include <QMutexLocker>

namespace kestrup::test {

void RecordingWorkspace::install() {
    Workspace::setSharedForTesting(this);
    m_installed = true;
}

void RecordingWorkspace::uninstall() {
    if (m_installed && &Workspace::shared() == this)
        Workspace::setSharedForTesting(nullptr);
    m_installed = false;
}

RecordingWorkspace::~RecordingWorkspace() {
    uninstall();
}

bool RecordingWorkspace::openURL(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_opened.append(url);
    return !m_failingOpens.contains(url);
}

void RecordingWorkspace::openURLs(const QList<QUrl>& urls, const QUrl& applicationURL,
                                  OpenCompletion completion) {
    OpenResult result;
    {
        QMutexLocker lock(&m_mutex);
        m_openWith.append({urls, applicationURL});
        if (const auto failure = m_failingApplications.constFind(applicationURL);
            failure != m_failingApplications.cend())
            result.m_error = *failure;
        else
            result.m_application = applicationURL.fileName();
    }
    if (completion)
        completion(result);
}

std::optional<QUrl>
RecordingWorkspace::urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) {
    QMutexLocker lock(&m_mutex);
    const auto found = m_applications.constFind(bundleIdentifierOf(bundleIdentifier));
    if (found == m_applications.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> RecordingWorkspace::launchApplication(const QUrl& applicationURL,
                                                             const QString& workingDirectory) {
    QMutexLocker lock(&m_mutex);
    m_launches.append({applicationURL, workingDirectory});
    const auto failure = m_failingLaunches.constFind(applicationURL);
    if (failure == m_failingLaunches.cend())
        return std::nullopt;
    return *failure;
}

void RecordingWorkspace::activateFileViewerSelectingURLs(const QList<QUrl>& urls) {
    QMutexLocker lock(&m_mutex);
    m_revealed.append(urls);
}

Workspace::TrashResult RecordingWorkspace::recycleURL(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_recycled.append(url);
    TrashResult result;
    if (m_failingRecycles.contains(url)) {
        result.m_error = QStringLiteral("“%1” could not be moved to the Trash.").arg(url.fileName());
        return result;
    }
    result.m_ok = true;
    result.m_trashedPath = url.toLocalFile();
    return result;
}

QList<QUrl> RecordingWorkspace::openedURLs() const {
    QMutexLocker lock(&m_mutex);
    return m_opened;
}

QList<RecordingWorkspace::OpenWithRequest> RecordingWorkspace::openWithRequests() const {
    QMutexLocker lock(&m_mutex);
    return m_openWith;
}

QList<RecordingWorkspace::Launch> RecordingWorkspace::launches() const {
    QMutexLocker lock(&m_mutex);
    return m_launches;
}

QList<QList<QUrl>> RecordingWorkspace::revealedURLs() const {
    QMutexLocker lock(&m_mutex);
    return m_revealed;
}

QList<QUrl> RecordingWorkspace::recycledURLs() const {
    QMutexLocker lock(&m_mutex);
    return m_recycled;
}

void RecordingWorkspace::failApplication(const QUrl& applicationURL, const QString& error) {
    QMutexLocker lock(&m_mutex);
    m_failingApplications.insert(applicationURL, error);
}

void RecordingWorkspace::installApplication(const QString& bundleIdentifier, const QUrl& applicationURL) {
    QMutexLocker lock(&m_mutex);
    m_applications.insert(bundleIdentifierOf(bundleIdentifier), applicationURL);
}

void RecordingWorkspace::failLaunch(const QUrl& applicationURL, const QString& error) {
    QMutexLocker lock(&m_mutex);
    m_failingLaunches.insert(applicationURL, error);
}

void RecordingWorkspace::failDefaultOpen(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_failingOpens.insert(url);
}

void RecordingWorkspace::failRecycle(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_failingRecycles.insert(url);
}

} // namespace kestrup::test
