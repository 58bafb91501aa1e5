#pragma once

// Shelf notes: plain-text files in the notes folder, opened with the notes
// application the user chose (a desktop entry) or with their default one.

#include <QUrl>

#include <optional>

namespace kestrup {

// The notes application: the path stored under "kestrupNotesAppPathPref"
// (else the setting's process-wide value), trimmed, when something exists
// there; none for an empty path or a missing one.
std::optional<QUrl> customNotesAppURL();

// Whether the file is a note: its extension equals the notes extension
// ("kestrupNotesExtensionPref", "txt" by default) exactly, letter case
// included, and it lies directly in the notes folder.
bool isNoteFile(const QUrl& fileURL);

// Opens an existing note from a background queue, with the notes application
// when there is one (falling back to the default application when that
// fails), else with its default application. A missing file does nothing.
void openNoteFile(const QUrl& fileURL);

} // namespace kestrup
