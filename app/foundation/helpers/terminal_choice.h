#pragma once

// Which terminal the open-in-terminal action starts: the one the user named
// in the "kestrupOpenInTerminalBundleIdentifier" default when it is
// installed, else the first known terminal (known_terminals.h) that the
// desktop's terminal settings list and that is installed, else the system's
// own terminal command. Identities are desktop-file ids (applications.h).
//
// The desktop's terminal settings are the "xdg-terminals.list" files that
// xdg-terminal-exec reads: in $XDG_CONFIG_HOME (by default ~/.config), then
// in each folder of $XDG_CONFIG_DIRS (by default /etc/xdg), first
// "<desktop>-xdg-terminals.list" for each desktop named in
// $XDG_CURRENT_DESKTOP (lower-cased), then "xdg-terminals.list". Each line
// names a desktop-file id; "#" comments and blank lines are skipped, and an
// action (":action") or argument ("/...") after the id is cut off.
//
// Nothing is kept between calls: the default, the files and the installed
// applications are read afresh each time. Nothing is logged.

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrup {

// The identity of the terminal to start; never empty.
QString resolveTerminalBundleIdentifier();

// The first known terminal, in the known list's order, that the desktop's
// terminal settings list and that is installed; none when there is none.
std::optional<QString> detectTerminalFromLaunchServices();

// The ids the desktop's terminal settings list, in the order the files and
// lines give them (without ".desktop"), repeats kept.
QStringList configuredTerminalIdentifiers();

} // namespace kestrup
