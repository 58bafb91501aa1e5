#pragma once

// The installed applications of the desktop. An application is a desktop
// entry, and its identity (where the program stores or compares a bundle
// identifier) is the entry's desktop-file id without ".desktop": the entry
// "org.gnome.Terminal.desktop" is "org.gnome.Terminal", and one in a
// sub-folder, "kde/konsole.desktop", is "kde-konsole". Lookups accept the id
// with or without ".desktop".
//
// Entries are read afresh on every call, so an application installed or
// removed while the program runs is seen at once. Callable from any thread.

#include "platform/workspace/desktop_entry.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrup {

// The system's own terminal: Debian's command of that name, which has no
// desktop entry. As an identity it names an application that is installed
// when PATH has the command, whose file is that command.
inline constexpr QLatin1String systemTerminalCommand("x-terminal-emulator");

// The folders holding the desktop entries, the one that wins first:
// $XDG_DATA_HOME/applications (by default ~/.local/share/applications), then
// "applications" in each folder of $XDG_DATA_DIRS in order (by default
// /usr/local/share and /usr/share). Relative folders are ignored, as the
// standard says, and each folder is listed once.
QStringList applicationFolders();

// The identity for a desktop-file id or file name: without a ".desktop" ending.
QString bundleIdentifierOf(const QString& desktopFileId);

struct InstalledApplication {
    QString m_bundleIdentifier; // the desktop-file id without ".desktop"
    QString m_path;             // the entry's file
    DesktopEntry m_entry;
    QUrl url() const { return QUrl::fromLocalFile(m_path); }
};

// The application with this identity. The first entry file with the id, in
// the order of applicationFolders, decides: when it is Hidden=true, of a Type
// other than Application, unreadable, or names a TryExec program that does
// not exist, the application counts as not installed, even if a later folder
// has an entry with the same id (that is how a user removes one of the
// system's entries). None also for an identity holding "/".
std::optional<InstalledApplication> installedApplication(const QString& bundleIdentifier);

// Every installed application, each identity once by the same rule, in the
// order of the folders and by file path within a folder.
QList<InstalledApplication> installedApplications();

// Where the application with this identity is: its desktop entry, or for
// systemTerminalCommand the command's file found in PATH. None when it is not
// installed.
std::optional<QUrl> applicationURLForBundleIdentifier(const QString& bundleIdentifier);

// An application's name from its entry: the Name for the desktop's locale
// (desktopEntryLocale), else Name; empty when both are.
QString applicationName(const DesktopEntry& entry);

// A window's WM_CLASS: its instance and class names.
struct WindowClass {
    QString m_instanceName;
    QString m_className;
};

// The application of a window (or a process, with an empty class): the entry
// whose StartupWMClass equals the class name, else the instance name; else
// the entry whose desktop-file id equals the class name, else the instance
// name; else the entry whose Exec program is the process's executable
// (/proc/<pid>/exe, symbolic links resolved on both sides; a process id of 0
// or less skips this). Comparisons are exact. None when nothing matches.
std::optional<InstalledApplication> applicationOfWindow(const WindowClass& windowClass, qint64 processId);

// The name of the application of a window or process: applicationName of its
// entry when not empty, else the class name, else the instance name.
QString applicationNameOfWindow(const WindowClass& windowClass, qint64 processId);

} // namespace kestrup
