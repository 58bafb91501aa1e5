#pragma once

// The five actions on the Files shelf that scripts and launchers run: add a
// file, list the files, remove them all, restore the ones removed last, and
// save the clipboard's contents. Each acts on every open Files shelf and
// finishes before it returns.

#include "app/lifecycle/request_targets.h"

#include <QList>
#include <QUrl>

class QMimeData;

namespace kestrup {

class ShortcutsActions {
public:
    explicit ShortcutsActions(RequestTargets targets);

    void addFileToShelf(const QString& filePath);
    // Every Files shelf's items, shelf after shelf, in stored order.
    QList<QUrl> getFilesFromShelf();
    // Returns once every shelf's confirmation has closed.
    void clearAllFiles();
    void restoreDeletedFiles();
    // `clipboard` may be null (an empty clipboard).
    void addFilesFromClipboard(const QMimeData* clipboard);

    // The clipboard's URLs: the file URLs and the others, each once by its
    // text, in order.
    struct ClipboardURLs {
        QList<QUrl> files;
        QList<QUrl> links;
    };
    static ClipboardURLs fileURLsFromPasteboard(const QMimeData* clipboard);

private:
    RequestTargets m_targets;
};

} // namespace kestrup
