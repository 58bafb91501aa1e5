#pragma once

// The terminal programs the open-in-terminal action knows, as desktop-file ids
// (without ".desktop"), in the order in which the configured default terminal
// is looked for among them. The list ends with the system's own terminal,
// Debian's `x-terminal-emulator` command, which has no desktop entry.

#include "platform/workspace/applications.h"

#include <QLatin1String>
#include <QStringList>

namespace kestrup {

// The system's own terminal: the command of that name, not a desktop entry.
inline constexpr QLatin1String systemTerminalIdentifier = systemTerminalCommand;

const QStringList& knownTerminalBundleIdentifiers();

} // namespace kestrup
