#pragma once

// The two folder listings that the storage rows of the settings and the
// clearing of the Clipboard History share.

#include <QList>
#include <QSet>
#include <QUrl>

namespace kestrup {

// The folder's direct entries as file URLs, in the order the file system
// gives them, without ".DS_Store"; hidden entries (dot names and the names in
// the folder's ".hidden" file) only when `includeHidden` is set. Links are
// listed, not followed. Empty when the folder cannot be listed.
QList<QUrl> directoryContents(const QUrl& folder, bool includeHidden);

// Whether the URL's path exists as a folder (or a link to one).
bool isExistingDirectory(const QUrl& url);
// The URLs of `urls` whose paths exist as folders (or links to folders).
QSet<QUrl> existingDirectories(const QSet<QUrl>& urls);

} // namespace kestrup
