// A new note: the next free number in the notes folder, an empty document,
// the shelf, then the notes application.

#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kestrup {

namespace {

constexpr const char* lastNoteNumberKey = "LastNoteNumber";
// How far past a lagging counter a free name is looked for.
constexpr qint64 freeNumberSearchLimit = 10000;

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An empty rich-text document: the header, one font and no text.
QByteArray emptyRichTextDocument() {
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
                             "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
                             "{\\colortbl;\\red255\\green255\\blue255;}\n"
                             "\\pard\\f0\\fs24 \n"
                             "}");
}

bool somethingAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString noteFileName(const QString& prefix, qint64 number, const QString& extension) {
    return prefix + QString::number(number) + QLatin1Char('.') + extension;
}

} // namespace

void FilesWindowController::traceNoteCreation(const QString& event, const QString& details) {
    QString line = QStringLiteral("NOTES_CREATION_DEBUG | event:") + event;
    if (!details.isEmpty())
        line += QLatin1Char(' ') + details;
    log(line);
}

bool FilesWindowController::writeEmptyNoteFile(const QUrl& url, const QString& extension) {
    const QString path = url.toLocalFile();
    const auto failed = [&](const QString& error) {
        traceNoteCreation(QStringLiteral("write.failed"), QStringLiteral("file:") + path +
                                                              QStringLiteral(" extension:") + extension +
                                                              QStringLiteral(" error:") + error);
        return false;
    };
    const QByteArray content =
        extension.toLower() == QLatin1String("rtf") ? emptyRichTextDocument() : QByteArray();

    // Written whole beside the target, then linked to its name: the note
    // appears complete or not at all, and a file already there is never
    // replaced (linking onto an existing name fails).
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/.note-XXXXXX"));
    if (!temporary.open())
        return failed(temporary.errorString());
    if (temporary.write(content) != content.size() || !temporary.flush())
        return failed(temporary.errorString());
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    traceNoteCreation(QStringLiteral("write.success"),
                      QStringLiteral("file:") + path + QStringLiteral(" bytes:") +
                          QString::number(content.size()) + QStringLiteral(" extension:") + extension);
    return true;
}

void FilesWindowController::createNewNote() {
    const SettingValues& values = settingValues();
    const QUrl folderURL =
        notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get());
    const QString folder = folderURL.toLocalFile();
    const QString prefix = values.kestrupQuickNotesPrefix.get();
    const QString extension = values.kestrupNotesExtensionPref.get();
    traceNoteCreation(QStringLiteral("create.begin"),
                      QStringLiteral("showNotesArea:") + flag(values.showNotesAreaPref.get()) +
                          QStringLiteral(" base:") + values.filesFolderURL.get().toLocalFile() +
                          QStringLiteral(" directory:") + folder + QStringLiteral(" prefix:") + prefix +
                          QStringLiteral(" extension:") + extension + QStringLiteral(" storedFiles:") +
                          QString::number(m_storedFiles.size()));

    if (somethingAt(folder)) {
        traceNoteCreation(QStringLiteral("directory.exists"), QStringLiteral("path:") + folder);
    } else if (!QDir().mkpath(folder)) {
        traceNoteCreation(QStringLiteral("directory.create.failed"),
                          QStringLiteral("path:") + folder + QStringLiteral(" error:") +
                              localized(QStringLiteral("The folder could not be created.")));
        showTemporaryMessage(localized(QStringLiteral("Unable to create Notes folder.")));
        return;
    } else {
        traceNoteCreation(QStringLiteral("directory.created"), QStringLiteral("path:") + folder);
    }

    const qint64 lastNumber = Defaults::standard().integerForKey(QLatin1String(lastNoteNumberKey));
    qint64 number = lastNumber + 1;
    QString target = QDir(folder).filePath(noteFileName(prefix, number, extension));
    bool exists = somethingAt(target);
    traceNoteCreation(QStringLiteral("target.resolved"),
                      QStringLiteral("lastNumber:") + QString::number(lastNumber) +
                          QStringLiteral(" newNumber:") + QString::number(number) + QStringLiteral(" file:") +
                          target + QStringLiteral(" alreadyExists:") + flag(exists));
    if (exists) {
        // The counter lags behind the folder (restored settings): the first
        // free number is taken, and no existing note is touched.
        const qint64 limit = number + freeNumberSearchLimit;
        while (exists && number < limit) {
            ++number;
            target = QDir(folder).filePath(noteFileName(prefix, number, extension));
            exists = somethingAt(target);
        }
        traceNoteCreation(QStringLiteral("target.resolved"),
                          QStringLiteral("lastNumber:") + QString::number(lastNumber) +
                              QStringLiteral(" newNumber:") + QString::number(number) +
                              QStringLiteral(" file:") + target + QStringLiteral(" alreadyExists:") +
                              flag(exists));
    }
    const QUrl targetURL = QUrl::fromLocalFile(target);
    const bool written = !exists && writeEmptyNoteFile(targetURL, extension);

    const QFileInfo info(target);
    const bool present = info.exists();
    traceNoteCreation(QStringLiteral("write.result"),
                      QStringLiteral("ok:") + flag(written) + QStringLiteral(" exists:") + flag(present) +
                          QStringLiteral(" regular:") + flag(present && info.isFile()) +
                          QStringLiteral(" readable:") + flag(present && info.isReadable()) +
                          QStringLiteral(" size:") + QString::number(present ? info.size() : -1) +
                          QStringLiteral(" isNoteFile:") + flag(isNoteFile(targetURL)));
    if (!written || !present) {
        showTemporaryMessage(localized(QStringLiteral("Unable to create note.")));
        return;
    }

    addNote(targetURL);
    Defaults::standard().set(QLatin1String(lastNoteNumberKey), number);
    traceNoteCreation(QStringLiteral("defaults.updated"),
                      QStringLiteral("LastNoteNumber:") + QString::number(number));
    const std::optional<QUrl> application = customNotesAppURL();
    traceNoteCreation(QStringLiteral("open.begin"),
                      QStringLiteral("file:") + target + QStringLiteral(" app:") +
                          (application ? application->toLocalFile() : QStringLiteral("default")));
    services().openNoteFile(targetURL);
    traceNoteCreation(QStringLiteral("create.end"), QStringLiteral("file:") + target +
                                                        QStringLiteral(" storedFiles:") +
                                                        QString::number(m_storedFiles.size()));
}

void FilesWindowServices::openNoteFile(const QUrl& url) {
    kestrup::openNoteFile(url);
}

} // namespace kestrup
