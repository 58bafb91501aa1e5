#pragma once

// Folder paths as users type or choose them (a leading tilde, trailing slashes,
// blanks around, or one of the standard folder names) brought to one canonical
// form, so that every part of the program agrees on what a folder is; and the
// small normalisers the setting loader applies to single settings. Paths are
// compared exactly: Linux file systems tell letter cases apart.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace kestrup {

class Defaults;

// Trimmed, a leading tilde expanded, made absolute and standardised ("." and
// ".." resolved), trailing slashes removed; "/" stays "/". None for a blank
// path. The letter case is kept.
std::optional<QString> normalizedDirectoryPath(const QString& path);
// The canonical paths of the list, in order, each folder once (the first
// spelling wins); blank entries dropped.
QStringList normalizedDirectoryPathSet(const QStringList& paths);
// Whether `url` lies in or below one of the excluded roots (the setting
// "folderNavigationExcludedRootPathsPref"). A root excludes itself and
// everything below it, not a sibling whose name merely begins the same way;
// the root "/" excludes every path.
bool isFolderNavigationExcludedPath(const QUrl& url, const QStringList& excludedRootPaths);
// "Desktop", "Documents" and "Downloads" (exact) give the user's folder of that
// kind (none when there is none); any other text, trimmed, is a file URL of the
// text unchanged (relative to the current folder when relative); a blank text
// gives the Downloads folder.
std::optional<QUrl> standardDirectoryURL(const QString& name);
// The string array stored under `key` (else `defaultList`), normalised like
// every string-list setting.
QStringList normalizedStringListSetting(const Defaults& defaults, const QString& key,
                                        const QStringList& defaultList);

// The nearest of 10, 25, 50 and 100 to `count` limited to 1...100; on a tie
// the larger wins.
int nearestClipboardHistoryLimit(qint64 count);
// `count` limited to 1...3.
int clampedDragDropAreaCount(qint64 count);

} // namespace kestrup
