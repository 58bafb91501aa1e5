#pragma once

// The file-manager actions hand their files over in a small JSON file in the
// payload folder and announce it by a bus signal and by a URL. Whichever
// arrives first reads the file, acts on it and deletes it; the other finds
// nothing left.

#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace kestrup {

class UrlSchemeRouter;

class QuickActionPayloadReader {
public:
    explicit QuickActionPayloadReader(UrlSchemeRouter& router);

    // The signal's argument: {"payload": absolute path}.
    void readQuickActionPayloadFromNotification(const QVariantMap& userInfo);
    // A normalised URL whose `payload` item names the file.
    void readQuickActionPayloadFromURL(const QUrl& url);
    // Reads, acts on and deletes the payload at `path`; `source` names the
    // signal in trace lines.
    void processQuickActionPayloadFile(const QString& path, const QString& source);

    // $XDG_RUNTIME_DIR/kestrup/KestrupQuickActions
    static QString payloadFolder();

private:
    UrlSchemeRouter& m_router;
};

} // namespace kestrup
