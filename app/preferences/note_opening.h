#pragma once

// Opening a note with the notes application the user chose (a desktop
// entry), falling back to the note's default application when that fails.
// The caller runs `openNoteWithCustomApp` off the main thread; the fallback is
// sent to a background queue again.

#include "app/foundation/log.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

class Workspace;

// Asks the workspace to open the note with the application; the outcome goes
// to `handleCustomNoteAppOpenResult`.
void openNoteWithCustomApp(const QUrl& noteURL, const QUrl& applicationURL);

// Does nothing without an error. With one it logs
// "Error: opening Kestrup note with custom app <application file name>: <error>"
// and then opens the note with its default application from a background queue.
void handleCustomNoteAppOpenResult(const std::optional<QString>& openedApplication,
                                   const std::optional<QString>& error, const QUrl& applicationURL,
                                   const QUrl& noteURL);

// What a failed open with a chosen application leads to: logs
// "Error: opening Kestrup note with custom app <subject>: <error>" at `level`,
// then opens the file with its default application from a background queue.
void fallBackToDefaultApp(const QString& subject, const QString& error, LogMessageType level,
                          const QUrl& fileURL);

// Asks the workspace to open the address with its default application; the
// answer is not used.
void openURLWithDefaultApp(const QUrl& url);

} // namespace kestrup
