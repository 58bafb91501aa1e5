#include "app/lifecycle/shortcuts_actions.h"

#include "app/foundation/log.h"

#include <QImage>
#include <QMimeData>
#include <QSet>

namespace kestrup {

namespace {

const QString kDragOperation = QStringLiteral("dragOperation");

QString describe(const QMimeData* clipboard) {
    return clipboard
               ? QStringLiteral("[") + clipboard->formats().join(QStringLiteral(", ")) + QLatin1Char(']')
               : QStringLiteral("[]");
}

} // namespace

ShortcutsActions::ShortcutsActions(RequestTargets targets) : m_targets(std::move(targets)) {}

void ShortcutsActions::addFileToShelf(const QString& filePath) {
    const QUrl file = QUrl::fromLocalFile(filePath);
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        shelf->addFileToShelf(file, kDragOperation, std::nullopt);
}

QList<QUrl> ShortcutsActions::getFilesFromShelf() {
    QList<QUrl> files;
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        files.append(shelf->storedFiles());
    return files;
}

void ShortcutsActions::clearAllFiles() {
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        shelf->clearAllFiles();
}

void ShortcutsActions::restoreDeletedFiles() {
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        shelf->restoreRemovedFiles();
}

ShortcutsActions::ClipboardURLs ShortcutsActions::fileURLsFromPasteboard(const QMimeData* clipboard) {
    ClipboardURLs urls;
    if (!clipboard || !clipboard->hasUrls())
        return urls;
    QSet<QString> seen;
    for (const QUrl& url : clipboard->urls()) {
        const QString text = url.toString(QUrl::FullyEncoded);
        if (!url.isValid() || text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        (url.isLocalFile() ? urls.files : urls.links).append(url);
    }
    return urls;
}

void ShortcutsActions::addFilesFromClipboard(const QMimeData* clipboard) {
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves()) {
        logMessage(QStringLiteral("Handling clipboard content to load into the Files Kestrup ") +
                   describe(clipboard));
        const ClipboardURLs urls = fileURLsFromPasteboard(clipboard);
        bool handled = shelf->addClipboardFileURLs(urls.files, std::nullopt, QStringLiteral("clipboard"),
                                                   QStringLiteral("handleClipboardFileURLs"));
        for (const QUrl& link : urls.links) {
            logMessage(QStringLiteral("Web URL copied: ") + link.toString());
            if (shelf->addClipboardWebLink(link, std::nullopt))
                handled = true;
        }
        if (handled)
            continue;
        if (clipboard && clipboard->hasImage()) {
            const QImage image = qvariant_cast<QImage>(clipboard->imageData());
            if (!image.isNull()) {
                logMessage(QStringLiteral("Image found in clipboard"));
                if (shelf->addClipboardImage(image, std::nullopt))
                    continue;
            }
        }
        const QString text = clipboard && clipboard->hasText() ? clipboard->text() : QString();
        if (!text.isEmpty() && shelf->importClipboardText(text, std::nullopt))
            continue;
        logMessage(QStringLiteral("No recognized objects in clipboard, ignoring it"));
        shelf->showTemporaryMessage(QStringLiteral("No files, folders, images, or text in clipboard"), 1.25);
    }
}

} // namespace kestrup
