#pragma once

// The workspace: opening files and addresses with their default application
// or with a chosen one, finding and starting applications, showing files in
// the file manager, and moving files to the Trash. The desktop does the work:
// the default application through QDesktopServices, a chosen application as
// a desktop entry started with an argument vector (never a shell; see
// applications.h for how applications are found), the file manager through
// org.freedesktop.FileManager1, the Trash through QFile::moveToTrash.
//
// Code reaches it through `Workspace::shared()`, which tests replace with a
// RecordingWorkspace, so no test ever opens anything on a real desktop.
// Every method may be called from any thread.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

class Workspace {
public:
    // What opening with a chosen application gave: the application's name when
    // it was started, else the reason it was not.
    struct OpenResult {
        std::optional<QString> m_application;
        std::optional<QString> m_error;
        bool succeeded() const { return !m_error.has_value(); }
    };
    using OpenCompletion = std::function<void(const OpenResult&)>;

    struct TrashResult {
        bool m_ok = false;
        QString m_trashedPath; // where the item lies in the Trash
        QString m_error;
    };

    virtual ~Workspace() = default;

    // The workspace in use: the desktop's, or the one installed for tests.
    static Workspace& shared();
    // Installs `workspace` (not owned) in place of the desktop's; null puts the
    // desktop's back.
    static void setSharedForTesting(Workspace* workspace);

    // Opens the address with its default application. False when the desktop
    // reported that it could not; asked off the main thread, the request is
    // handed to the main thread and counts as made.
    virtual bool openURL(const QUrl& url) = 0;
    // Opens the items with the application of the desktop entry at
    // `applicationURL`. The completion runs once, on the calling thread, when
    // the program was started or could not be.
    virtual void openURLs(const QList<QUrl>& urls, const QUrl& applicationURL, OpenCompletion completion) = 0;
    // Where the application with this identity (a desktop-file id, with or
    // without ".desktop") is installed; none when it is not.
    virtual std::optional<QUrl> urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) = 0;
    // Starts the application at `applicationURL` (a desktop entry, or a program
    // file such as the system's terminal command) without items, in
    // `workingDirectory`, and does not wait for it. The reason when it could
    // not be started.
    virtual std::optional<QString> launchApplication(const QUrl& applicationURL,
                                                     const QString& workingDirectory) = 0;
    // Shows the items selected in the file manager; without one that answers,
    // opens the folder of the first item instead.
    virtual void activateFileViewerSelectingURLs(const QList<QUrl>& urls) = 0;
    // Moves the file or folder to the Trash.
    virtual TrashResult recycleURL(const QUrl& url) = 0;
};

// The desktop's workspace.
class SystemWorkspace : public Workspace {
public:
    bool openURL(const QUrl& url) override;
    void openURLs(const QList<QUrl>& urls, const QUrl& applicationURL, OpenCompletion completion) override;
    std::optional<QUrl> urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) override;
    std::optional<QString> launchApplication(const QUrl& applicationURL,
                                             const QString& workingDirectory) override;
    void activateFileViewerSelectingURLs(const QList<QUrl>& urls) override;
    TrashResult recycleURL(const QUrl& url) override;
};

} // namespace kestrup
