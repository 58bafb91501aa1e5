#pragma once

// The desktop's thumbnailer entries: small key files in
// <data folder>/thumbnailers/*.thumbnailer naming a program that writes a
// PNG thumbnail of a file of the given MIME types.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeType;

namespace kestrup::thumbnails {

struct ThumbnailerEntry {
    QString path; // the .thumbnailer file
    QString tryExec;
    QString exec;
    QStringList mimeTypes;
};

// $XDG_DATA_HOME then each of $XDG_DATA_DIRS (/usr/local/share:/usr/share
// when unset), each with "/thumbnailers" added, read at each call.
QStringList thumbnailerFolders();
// The entries of the folders, earlier folders first; an entry name seen in
// an earlier folder hides the same name later. Entries without Exec or
// MimeType are left out.
QList<ThumbnailerEntry> readThumbnailerEntries(const QStringList& folders);
// The first entry for the type (its name or one of its aliases) whose TryExec
// program, when it names one, exists.
std::optional<ThumbnailerEntry> thumbnailerForType(const QList<ThumbnailerEntry>& entries,
                                                   const QMimeType& type);

// The field codes' values.
struct ThumbnailerFields {
    QString inputPath;  // %i
    QString inputURI;   // %u
    QString outputPath; // %o
    int size = 0;       // %s
};
// Exec split into an argument vector as the desktop entry rules quote it;
// each field code fills in place, so a value is never split. None when the
// line is empty or its quotes do not close.
std::optional<QStringList> thumbnailerArguments(const QString& exec, const ThumbnailerFields& fields);

} // namespace kestrup::thumbnails
