#pragma once

// Small rules of the Files shelf that its set-up, layout and folder flows
// share: the notice for a Dock that leaves too little room, the name a typed
// folder name becomes, whether a file lies in the shelf's own storage folder,
// which files an area's tag filter keeps, and the colour of the empty-shelf
// label.

#include "platform/prompter/prompter.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

// The user-defaults key that records that the wide-Dock notice was shown.
inline constexpr const char* hasShownWideDockWarningKey = "hasShownWideDockWarning7";

// The informational alert that tells the user the Dock leaves little room.
Alert wideDockWarningAlert();

// What the user typed as a new folder's name, trimmed, with every run of "/"
// and ":" made one "-" between the parts left; none for a blank text. A name
// of separators only gives the empty text.
std::optional<QString> sanitizedFolderName(const QString& text);

// The Files shelf's storage folder: ".Kestrup/Files" in the shelf's files
// folder ("filesDirectory", the Downloads folder by default).
QString filesShelfStorageFolderPath();
// Whether `url` is the storage folder or lies below it. Paths compare exactly
// (letter case counts); a sibling whose name only begins the same way is not
// inside.
bool isInsideFilesShelfStorageFolder(const QUrl& url,
                                     const QString& storageFolderPath = filesShelfStorageFolderPath());

// The tag scope of an area's files: "filesShelf.area." and the index.
QString filesShelfAreaTagScope(int areaIndex);
// The tag colour a file carries in a scope (1...7); none for no colour.
using ShelfTagLookup = std::function<std::optional<int>(const QUrl& file, const QString& scope)>;
// The files of `files` the area's tag filter keeps, in order: all of them
// when the area has no filter (a negative index or one past the stored
// filters has none), else those whose tag in the area's own scope is in it.
QList<QUrl> filesShelfAreaURLsMatchingTagFilter(const QList<QUrl>& files, int areaIndex,
                                                const QList<QList<int>>& storedFilters,
                                                const ShelfTagLookup& tagOf);
// The same with the stored filters ("filesShelfAreaTagFiltersPref") and the
// shelf's own tags.
QList<QUrl> filesShelfAreaURLsMatchingTagFilter(const QList<QUrl>& files, int areaIndex);

// The alpha of the empty-shelf label: none without hints, else the chrome
// tint alpha times the empty-state multiplier (held to 0...100), in percent.
double noFilesLabelAlpha(bool showHints, double tintAlphaPercent, double emptyStateMultiplierPercent);
// The label's colour now: the chrome tint with that alpha, from the settings.
QColor noFilesLabelColor();

} // namespace kestrup
