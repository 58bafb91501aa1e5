#pragma once

// The kinds of the Files shelf's items, as list operations: applications go
// to the App Drawer and are never laid out as icons, notes have their own
// section, stack files get stack menus, and a dropped file is compared with
// the shelf's items after resolving links. Also the two short texts a row of
// the shelf's paging list shows beside an item's name.
//
// An application is a desktop entry: a ".desktop" file (known by its name,
// without touching the file system), or a file whose content is a desktop
// entry. Pure functions of their arguments and the file system; main thread.

#include "app/preferences/shelf_support.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

// Whether the file is an application when its name does not already say so;
// none when the file cannot be read (it does not exist).
std::optional<bool> applicationResourceValue(const QUrl& url);
// A ".desktop" name in any letter case, else the file's content; false when
// the file cannot be read.
bool isApplicationBundleURL(const QUrl& url);

// The URLs that are not applications, in order; one that cannot be read
// counts as no application and is kept.
QList<QUrl> nonApplicationURLs(const QList<QUrl>& urls);
// The applications among the URLs, in order.
QList<QUrl> applicationBundleURLs(const QList<QUrl>& urls);
// Whether any URL is an application; unreadable ones are skipped and the
// search stops at the first application.
bool containsApplicationURL(const QList<QUrl>& urls);

// The stack files among the URLs, in order: the stack extension in any letter
// case, lying directly in "<files base>/.Kestrup/Stacks".
QList<QUrl> stackFileURLs(const QList<QUrl>& urls, const QUrl& filesShelfBaseFolder,
                          const QString& stackFileExtension = QString::fromLatin1(defaultStackFileExtension));

using NotePredicate = std::function<bool(const QUrl&)>;

// The notes among the URLs, in order (`isNoteFile` unless a test says else).
QList<QUrl> noteFileURLs(const QList<QUrl>& urls, const NotePredicate& isNote = {});

// The URLs split into notes and everything else, each in input order.
struct NotePartition {
    QList<QUrl> m_otherFiles;
    QList<QUrl> m_notes;
    friend bool operator==(const NotePartition&, const NotePartition&) = default;
};
NotePartition partitionNoteURLs(const QList<QUrl>& urls, const NotePredicate& isNote = {});

// Whether `url` names the same file as an entry of `urls` once symbolic links
// are resolved. Paths compare exactly: names that differ only in letter case
// are different files here.
bool containsResolvedFileURL(const QUrl& url, const QList<QUrl>& urls);

// "Updated 5 min. ago  ·  ~/Documents": the modification date relative to
// `now` (left out when it cannot be read) and the parent folder with the home
// folder written as "~".
QString shelfListRowSubtitle(const QUrl& url, const QDateTime& now = QDateTime::currentDateTime());
// "App" for an application, else the byte count of a file that has content;
// none for folders, empty files and unreadable items.
std::optional<QString> shelfListRowDetail(const QUrl& url);

// A date relative to `now` in short units: "now", "5 min. ago", "in 2 hr.".
QString abbreviatedRelativeDateText(const QDateTime& date, const QDateTime& now);
// A folder path with the home folder written as "~".
QString abbreviatingWithTildeInPath(const QString& path);

} // namespace kestrup
