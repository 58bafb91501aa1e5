#pragma once

// Desktop entries (".desktop" files) as the applications of the workspace:
// reading the few keys needed to start one, and turning its Exec line and the
// files to open into argument vectors. Nothing here ever goes through a shell:
// the Exec line is split by the quoting rules of the Desktop Entry
// standard, and the files become whole arguments of their own.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrup {

struct DesktopEntry {
    QString m_type;                           // "Application", "Link", ...
    QString m_name;                           // Name (the untranslated one)
    QHash<QString, QString> m_localizedNames; // Name[<locale>], by the locale in brackets
    QString m_exec;                           // Exec, with the string escapes already resolved
    QString m_tryExec;                        // TryExec: the program that must exist
    QString m_workingDirectory;               // Path
    QString m_startupWMClass;                 // StartupWMClass: the WM_CLASS of its windows
    bool m_hidden = false;                    // Hidden=true: the entry counts as deleted
};

// The keys of the "[Desktop Entry]" group of the file's text; none when the
// text has no such group.
std::optional<DesktopEntry> parseDesktopEntry(const QString& text);
// The same for a file; none when it cannot be read or has no such group.
std::optional<DesktopEntry> readDesktopEntry(const QString& path);

// The locale the desktop's texts are shown in, as the Desktop Entry standard
// reads it: LC_ALL, else LC_MESSAGES, else LANG ("de_DE.UTF-8@euro" form);
// empty for the "C" and "POSIX" locales or when none is set.
QString desktopEntryLocale();

// The entry's Name for `locale` by the standard's matching: lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER, then lang (the encoding is ignored); none when
// the entry has no Name for any of them.
std::optional<QString> localizedName(const DesktopEntry& entry, const QString& locale = desktopEntryLocale());

// The Exec line split into arguments (field codes still in place); none when
// its quoting is broken (an unclosed quote, a trailing backslash).
std::optional<QStringList> splitExecLine(const QString& exec);

// The argument vectors that open `urls` with the entry's Exec line, one per
// program start: %F and %U expand to every file (path) or URL as separate
// arguments, %f and %u to one file or URL, so with several items and only %f
// or %u the program starts once per item. "%%" is a percent sign; every other
// field code is dropped. Items that are not local files are left out of %f and
// %F. Without a field code the program starts once, without the items. None
// when the Exec line is empty or broken.
std::optional<QList<QStringList>> desktopEntryCommandLines(const QString& exec, const QList<QUrl>& urls);

} // namespace kestrup
