#pragma once

// The path prompt: an alert with a text field in which the user types the
// path of a folder (or of a file, standing for its folder) to copy or move
// items to. It serves the copy-to-path and move-to-path commands of shelf
// items, of both shelves' selections and of drop shelves. The alert goes
// through the shared prompter. Main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace kestrup {

// The prompt's title as every caller shows it: "Choose a Path...", localised.
QString pathPromptTitle();

// The folder a typed path names. The text is trimmed of white space, then of
// double and single quotes at both ends; "\ " becomes a space (a path pasted
// from a terminal) and a leading "~" the home folder. None when nothing exists
// there; a folder is taken as it is, a file gives the folder holding it.
std::optional<QUrl> normalizedPathEntryURL(const QString& text);

using PathPromptCompletion = std::function<void(const QUrl& folder)>;

// The prompt's answer: nothing unless `response` is the first button's. Then
// the field's text goes through normalizedPathEntryURL; without a folder the
// system beeps; with one the folder is recorded as the most recent one
// (recordRecentDirectory) and handed to `completion`.
void handlePathPromptResponse(int response, const QString& fieldText, const PathPromptCompletion& completion);

// Shows the prompt; after a successful choice, calls `completion` with the
// folder.
void promptForPath(const QString& title, const PathPromptCompletion& completion);

using PathPromptAction =
    std::function<void(const QUrl& folder, const QVariant& first, const QVariant& second)>;

// Shows the prompt; after a successful choice, calls `action` with the folder
// and the two arguments as they were given.
void promptForPath(const QString& title, const PathPromptAction& action, const QVariant& first,
                   const QVariant& second);

using PathPromptTransfer = std::function<void(const QUrl& folder, bool move)>;
using PathPromptFollowUp = std::function<void()>;

// Shows the prompt for a shelf's selection. After a successful choice, when
// the shelf's controller still exists, runs `transfer` with the folder and
// `move` (true to move, false to copy) and then `followUp`; when the
// controller is gone, only the folder is recorded.
void promptForPath(const QString& title, const QPointer<QObject>& controller, bool move,
                   const PathPromptTransfer& transfer, const PathPromptFollowUp& followUp);

} // namespace kestrup
