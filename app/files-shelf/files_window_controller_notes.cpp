// The shelf's notes list, its file history and the cloud placeholders that
// turn out to be downloaded.

#include "app/files-shelf/files_shelf_item_kinds.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"

#include <QFileInfo>
#include <QSet>

namespace kestrup {

namespace {

constexpr const char* fileHistoryKey = "FileHistory";

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

qsizetype countNotes(const QList<QUrl>& urls) {
    return partitionNoteURLs(urls).m_notes.size();
}

} // namespace

void FilesWindowController::addNote(const QUrl& url) {
    NotePartition parts = partitionNoteURLs(m_storedFiles);
    QList<QUrl>& notes = parts.m_notes;
    const QString path = url.toLocalFile();
    traceNoteCreation(QStringLiteral("add.begin"),
                      QStringLiteral("file:") + path + QStringLiteral(" exists:") +
                          flag(QFileInfo::exists(path)) + QStringLiteral(" isNoteFile:") +
                          flag(isNoteFile(url)) + QStringLiteral(" normalBefore:") +
                          QString::number(parts.m_otherFiles.size()) + QStringLiteral(" notesBefore:") +
                          QString::number(notes.size()) + QStringLiteral(" storedBefore:") +
                          QString::number(m_storedFiles.size()));

    notes.prepend(url);
    const qint64 maximum = settingValues().maxNotesCount.get();
    traceNoteCreation(QStringLiteral("add.inserted"),
                      QStringLiteral("notesAfterInsert:") + QString::number(notes.size()) +
                          QStringLiteral(" maxNotesCount:") + QString::number(maximum));
    if (notes.size() > maximum) {
        showTemporaryMessage(
            localized(QStringLiteral("Maximum number of notes reached. The oldest note has been removed.")));
        // One note per addition, and only off the shelf: its file stays.
        const QUrl removed = notes.takeLast();
        traceNoteCreation(QStringLiteral("add.trimmed"), QStringLiteral("removed:") + removed.toLocalFile() +
                                                             QStringLiteral(" notesAfterTrim:") +
                                                             QString::number(notes.size()));
    }
    updateStoredNotes(notes);
    traceNoteCreation(QStringLiteral("add.saved"),
                      QStringLiteral("storedAfter:") + QString::number(m_storedFiles.size()) +
                          QStringLiteral(" notesAfter:") + QString::number(countNotes(m_storedFiles)));
    refreshAfterNotesChange(QStringLiteral("addNote"));
}

void FilesWindowController::updateStoredNotes(const QList<QUrl>& notes) {
    const QList<QUrl> others = partitionNoteURLs(m_storedFiles).m_otherFiles;
    traceNoteCreation(QStringLiteral("storedNotes.update.begin"),
                      QStringLiteral("normalFiles:") + QString::number(others.size()) +
                          QStringLiteral(" updatedNotes:") + QString::number(notes.size()) +
                          QStringLiteral(" storedBefore:") + QString::number(m_storedFiles.size()));
    m_storedFiles = others + notes;
    saveStoredFiles();
    traceNoteCreation(QStringLiteral("storedNotes.update.end"),
                      QStringLiteral("storedAfter:") + QString::number(m_storedFiles.size()));
}

void FilesWindowController::refreshAfterNotesChange(const QString& source) {
    traceNoteCreation(QStringLiteral("refresh.begin"),
                      QStringLiteral("source:") + source + QStringLiteral(" storedFiles:") +
                          QString::number(m_storedFiles.size()) + QStringLiteral(" notes:") +
                          QString::number(countNotes(m_storedFiles)));
    updateIconSizes(nullptr, source, false);
    adjustWindowForDockSize(false, false, false, std::nullopt, true);
    checkKestrupHideMode();
    traceNoteCreation(QStringLiteral("refresh.end"), QStringLiteral("source:") + source +
                                                         QStringLiteral(" storedFiles:") +
                                                         QString::number(m_storedFiles.size()));
}

void FilesWindowController::saveFileHistory() {
    Defaults& defaults = Defaults::standard();
    if (m_fileHistory.isEmpty()) {
        defaults.remove(QLatin1String(fileHistoryKey));
        return;
    }
    QVariantList texts;
    texts.reserve(m_fileHistory.size());
    for (const QUrl& url : std::as_const(m_fileHistory))
        texts.append(url.toString(QUrl::FullyEncoded));
    defaults.set(QLatin1String(fileHistoryKey), texts);
}

void FilesWindowController::loadFileHistory() {
    QList<QUrl> history;
    // Anything but a list of texts reads as an empty history; texts that are
    // no absolute URL are dropped.
    if (const std::optional<QStringList> texts =
            Defaults::standard().stringArrayForKey(QLatin1String(fileHistoryKey))) {
        for (const QString& text : *texts) {
            const QUrl url(text, QUrl::TolerantMode);
            if (url.isValid() && !url.scheme().isEmpty())
                history.append(url);
        }
    }
    m_fileHistory = history;
}

void FilesWindowController::removeFromFileHistory(const QList<QUrl>& urls) {
    QSet<QString> paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.insert(files::cleanPath(url.toLocalFile()));
    if (paths.isEmpty())
        return;
    loadFileHistory();
    m_fileHistory.removeIf([&paths](const QUrl& entry) {
        return entry.isLocalFile() && paths.contains(files::cleanPath(entry.toLocalFile()));
    });
    saveFileHistory();
}

void FilesWindowController::handleCloudPlaceholderCheckResult(bool isPlaceholder, const QUrl& url) {
    if (isPlaceholder) {
        log(QStringLiteral("File is still a placeholder: ") + url.toString());
        return;
    }
    QList<QUrl>& placeholders = RuntimeValues::shared().cloudPlaceholderFiles();
    const qsizetype index = placeholders.indexOf(url);
    if (index >= 0) {
        placeholders.removeAt(index);
        log(QStringLiteral("Removed valid file from placeholder list: ") + url.toString());
    }
    // The icon loses its placeholder look.
    updateIconSizes(nullptr, QStringLiteral("none"), false);
}

void FilesWindowServices::loadFileHistory(FilesWindowController& controller) {
    controller.loadFileHistory();
}

void FilesWindowServices::saveFileHistory(FilesWindowController& controller) {
    controller.saveFileHistory();
}

} // namespace kestrup
