#pragma once

// The names under which folders and the shelf's sections are shown, and the
// facts about a file that its menus, orderings and drop targets read: whether
// it is hidden or a folder, when it was created and changed, how much it
// occupies on disk and on which volume it lies.
//
// Folder names are asked for by every folder menu of the program, often for
// the same folders, so they are kept in one process-wide cache of at most
// `folderDisplayNameCacheLimit` names. Any thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace kestrup {

inline constexpr int folderDisplayNameCacheLimit = 512;

// The path of `url` with "." and ".." segments and repeated slashes removed
// (the local path of a file URL, else the URL's path); empty for none.
QString standardizedURLPath(const QUrl& url);

// The name a folder (or file) is shown under: its file name, or for "/" and
// the root of a mounted volume the volume's name. A path under one of the
// excluded roots ("folderNavigationExcludedRootPathsPref") is not looked at
// and shows its last path component; so does any item whose name is blank;
// the path itself when that is empty too. A name that is not blank is
// returned as it is, blanks included. Cached by the standardised path.
QString folderDisplayName(const QUrl& url);
// Keeps the cache at `folderDisplayNameCacheLimit` names by dropping the
// names whose paths sort first.
void pruneFolderDisplayNameCache();
// The cached paths in ascending order, and a way to start again, for tests
// and measurements.
QStringList folderDisplayNameCachedPaths();
void clearFolderDisplayNameCache();

// The text a stored section title is shown as: trimmed; "Files", "Folders"
// and "Shelf" translated; "Area <number>" (any blanks between) as the
// translated "Area %d"; anything else, a number too large to read included,
// as it is after trimming.
QString localizedShelfSectionTitle(const QString& title);
// The title of area `index` among the enabled areas' titles; the translated
// "Files" for no index, a negative one or one past the last area.
QString filesShelfAreaMenuTitle(std::optional<int> index);

// Whether the URLs, standardised, name exactly one path.
bool isSingleDistinctFile(const QList<QUrl>& urls);

// What the file system says about one item, without following a symbolic
// link that is the item itself.
struct ShelfFileFacts {
    bool m_isDirectory = false;
    // A dot name, or a name listed in its folder's ".hidden" file.
    bool m_isHidden = false;
    // The birth time where the file system records it, else the last change
    // of the contents.
    QDateTime m_creationDate;
    QDateTime m_contentModificationDate;
    qint64 m_fileSize = 0;
    // The blocks the item occupies, in bytes.
    qint64 m_allocatedSize = 0;
    // The device the item lies on: equal for items on the same volume.
    quint64 m_volumeIdentifier = 0;
};

// The facts of the item at `url`; none when there is no such item or it
// cannot be read.
std::optional<ShelfFileFacts> shelfFileFacts(const QUrl& url);

enum class ShelfFileDate { creation, contentModification };
// One date of the item at `url`; none when it cannot be read.
std::optional<QDateTime> shelfFileDate(const QUrl& url, ShelfFileDate which);

} // namespace kestrup
