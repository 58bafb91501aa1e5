#pragma once

// A workspace for tests: it opens and starts nothing and records every
// request, and can be told to fail. Its installed applications are only the
// ones a test declares, so nothing of the machine leaks in. Install it with
// Workspace::setSharedForTesting. Thread-safe, since the program opens files
// from background queues.

#include "platform/workspace/workspace.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QUrl>

namespace kestrup::test {

class RecordingWorkspace : public Workspace {
public:
    struct OpenWithRequest {
        QList<QUrl> m_urls;
        QUrl m_applicationURL;
    };
    struct Launch {
        QUrl m_applicationURL;
        QString m_workingDirectory;
        bool operator==(const Launch& other) const = default;
    };

    // Installs itself as the shared workspace; `uninstall` or the destructor
    // puts the desktop's back.
    void install();
    void uninstall();
    ~RecordingWorkspace() override;

    bool openURL(const QUrl& url) override;
    void openURLs(const QList<QUrl>& urls, const QUrl& applicationURL, OpenCompletion completion) override;
    std::optional<QUrl> urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) override;
    std::optional<QString> launchApplication(const QUrl& applicationURL,
                                             const QString& workingDirectory) override;
    void activateFileViewerSelectingURLs(const QList<QUrl>& urls) override;
    TrashResult recycleURL(const QUrl& url) override;

    // --- what was asked ---------------------------------------------------------
    QList<QUrl> openedURLs() const;
    QList<OpenWithRequest> openWithRequests() const;
    // The applications started, including those whose start was made to fail.
    QList<Launch> launches() const;
    QList<QList<QUrl>> revealedURLs() const;
    QList<QUrl> recycledURLs() const;

    // --- answers ------------------------------------------------------------------
    // Declares an installed application: looking up `bundleIdentifier` (with
    // or without ".desktop") gives `applicationURL`.
    void installApplication(const QString& bundleIdentifier, const QUrl& applicationURL);
    // Starting this application fails with `error`.
    void failLaunch(const QUrl& applicationURL, const QString& error);
    // Opening with this application fails with `error`.
    void failApplication(const QUrl& applicationURL, const QString& error);
    // Opening this address with its default application fails.
    void failDefaultOpen(const QUrl& url);
    // Moving this item to the Trash fails.
    void failRecycle(const QUrl& url);

private:
    mutable QMutex m_mutex;
    bool m_installed = false;
    QList<QUrl> m_opened;
    QList<OpenWithRequest> m_openWith;
    QList<Launch> m_launches;
    QHash<QString, QUrl> m_applications;
    QHash<QUrl, QString> m_failingLaunches;
    QList<QList<QUrl>> m_revealed;
    QList<QUrl> m_recycled;
    QHash<QUrl, QString> m_failingApplications;
    QSet<QUrl> m_failingOpens;
    QSet<QUrl> m_failingRecycles;
};

} // namespace kestrup::test
