#pragma once

// The user's shortcuts: the executable files in
// $XDG_DATA_HOME/kestrup/shortcuts/, each named after its shortcut. Callable
// from any thread.

#include <QString>
#include <QStringList>

namespace kestrup {

// The folder holding them (it may not exist).
QString shortcutsFolder();
// Their names in natural order; empty when the folder is missing or unreadable.
QStringList installedShortcutNames();
// Whether `name` can name a file of that folder: not empty, not "." or "..",
// without "/".
bool isValidShortcutName(const QString& name);

} // namespace kestrup
