#pragma once

// Requests from outside that arrive as URLs of the program's own scheme or as
// opened files: each text is normalised, its path routed to one action, and
// the action fanned out to the shelves through `UrlRouteActions`.

#include "app/lifecycle/quick_action_payload.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace kestrup {

// What the router asks of the shelves. Each call stands for the whole fan-out
// (every open Files shelf, the shared drop shelf manager), so a shelf that is
// not open simply receives nothing.
class UrlRouteActions {
public:
    virtual ~UrlRouteActions() = default;
    // Adds one file to every open Files shelf, as a drag would.
    virtual void addFileToFilesShelves(const QUrl& fileUrl) = 0;
    // Asks every open Files shelf to remove all its items (after its own
    // confirmation).
    virtual void clearAllFilesShelves() = 0;
    // Opens an empty drop shelf at the default corner.
    virtual void openDefaultDropShelf() = 0;
    // Empties every drop shelf; the shelves stay open.
    virtual void clearAllDropShelves() = 0;
    // Opens one new drop shelf holding all of `files`.
    virtual void openDropShelfWithFiles(const QList<QUrl>& files) = 0;
    // Tells the shelves' items that `file` now has the upload link `link`.
    virtual void uploadDidComplete(const QString& file, const QString& link) = 0;
    // Puts `text` on the clipboard as plain text.
    virtual void setClipboardText(const QString& text) = 0;
    // Shows a short message beside both shelves.
    virtual void showTemporaryMessage(const QString& text, double seconds) = 0;
};

// Accepts upload links for `path` from now on, for the rest of the run.
void expectUploadCallback(const QString& path);
bool isUploadCallbackExpected(const QString& path);

class UrlSchemeRouter {
public:
    explicit UrlSchemeRouter(UrlRouteActions& actions);

    // URLs and file URLs as raw text, exactly as they were sent.
    void handleOpenedURLs(const QStringList& urls);
    // A file opened with the program; always succeeds.
    bool openFile(const QString& fileName);

    // One URL of the program's scheme.
    void routeSchemeURL(const QString& url);

    // The files named by the `file` and `path` items of `url`'s query, in
    // order, each once, "." and ".." resolved.
    static QList<QUrl> fileURLsFromQuery(const QUrl& url);
    // One such item's value as a standardised file URL; none for an empty
    // value or a path already in `seen`.
    static std::optional<QUrl> standardizedUniqueFileURL(const QString& value, QSet<QString>& seen);

    void addPathToFilesShelves(const QString& path);
    void clearFilesShelves();
    void storeUploadedLink(const QString& file, const QString& link);
    void copyUploadedLinkToClipboard(const QString& link);

    UrlRouteActions& actions() { return m_actions; }
    QuickActionPayloadReader& payloadReader() { return m_payloadReader; }

private:
    void addFromQuery(const QUrl& url);
    void addToDropShelfFromQuery(const QUrl& url);
    void receiveCallback(const QUrl& url);

    UrlRouteActions& m_actions;
    QuickActionPayloadReader m_payloadReader;
    // Lets a queued clipboard copy see that the router has gone.
    std::shared_ptr<int> m_lifetime;
};

} // namespace kestrup
