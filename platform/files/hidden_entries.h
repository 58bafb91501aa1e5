#pragma once

// Hidden entries of a folder listing, as file managers hide them: names that
// begin with a dot, and the names listed in the folder's ".hidden" file (one
// name a line).

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrup::files {

// The names listed in `folder`/.hidden; empty when there is no such file or
// it cannot be read. Only a regular file of at most 1 MiB is read.
QSet<QString> hiddenFileNames(const QString& folder);

// True for a dot name and for a name in `hiddenNames`.
bool isHiddenEntry(const QString& name, const QSet<QString>& hiddenNames);

// The names of the entries of `folder` that are not hidden (files, folders,
// links and other entries alike), sorted by name; none when the folder cannot
// be listed.
std::optional<QStringList> visibleEntryNames(const QString& folder);

// Hides `name` in `folder` by listing it in the folder's ".hidden" file: the
// name is added once, as a line of its own, after the lines already there,
// which are kept as they were; the file is replaced atomically. True when the
// name is listed afterwards. False, with nothing written, for a name that
// cannot be one line (empty, with a "/" or a line break, "." or ".."), when
// ".hidden" is anything but a regular file (a symbolic link could lead out
// of the folder) or larger than the 1 MiB that is read, and when the folder
// cannot be written.
bool addHiddenFileName(const QString& folder, const QString& name);

// Shows `name` in `folder` again by taking every line naming it out of the
// folder's ".hidden" file; the other lines are kept as they were and the file
// is replaced atomically. True when the name is not listed afterwards (also
// when there is no ".hidden"); false, with nothing written, where
// addHiddenFileName would refuse the file.
bool removeHiddenFileName(const QString& folder, const QString& name);

} // namespace kestrup::files
