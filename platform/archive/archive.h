#pragma once

// Archives written with libarchive.

#include <QString>
#include <QStringList>

namespace kestrup::archive {

struct Result {
    bool ok = false;
    int error = 0;     // errno of the step that failed, when there is one
    QString errorText; // a sentence naming the archive, the member and the cause
    explicit operator bool() const { return ok; }
};

// Writes a new ZIP archive at `archivePath` that holds each of `files` at its
// top level under its own file name, in the order given, deflated. The
// archive is created exclusively: when anything is already at `archivePath`
// the call fails with EEXIST and changes nothing, so an old archive is never
// grown. Every file must be a regular file (links are followed) and no two
// may share a name (EINVAL). A file is taken with the size it has when it is
// opened; what is appended later is left out. On failure the partial archive
// is removed.
Result writeZip(const QString& archivePath, const QStringList& files);

} // namespace kestrup::archive
