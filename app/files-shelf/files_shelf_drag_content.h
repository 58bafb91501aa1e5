#pragma once

// What a drag onto the Files shelf carries, read from its QMimeData through
// the MIME table: whether the shelf can take it at all, where it comes from,
// its URL and text strings, and the fixed lists by which dropped content is
// recognised. Pure functions; main thread (QMimeData is not shared).

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMimeData;

namespace kestrup {

// The drag's formats for a type name: the MIME type the table gives, else
// the name itself (the program's own types and other programs' private
// types keep their names as formats).
QString dragFormatForType(QAnyStringView typeName);

// The string a drag holds for a type name; none when it holds none.
std::optional<QString> dragStringForType(const QMimeData* data, QAnyStringView typeName);

// The drag's URL string: the first line of a "text/x-moz-url", else the
// first URL of its URI list that is not a file; empty for none.
QString dragURLString(const QMimeData* data);
// The drag's plain text (a text/plain format only); none without one.
std::optional<QString> dragPlainString(const QMimeData* data);
// The string of the promised-file URL type; empty for none.
QString dragPromisedFileURLString(const QMimeData* data);

// A drag the shelf could take: file URLs, a file promise, a URL string, a
// promised-file URL, text (unless `ignorePlainText`) or one of the image
// types, in that order. A drag of nothing but ignorable types (a file
// manager's sidebar item) or of nothing at all is refused.
bool pasteboardHasAcceptableContent(const QMimeData* data, bool ignorePlainText, bool canReadFilePromises);
// The image type names that make a drag acceptable, in the order tested.
QStringList acceptableImageTypeNames();

// The Screenshots & Downloads shelf wrote "1" under its drag-source type.
bool isScreenshotsShelfDrag(const QMimeData* data);
// The drag carries a string under the shelf's internal reorder type.
bool hasInternalReorderString(const QMimeData* data);

// Appends to `result` each URL (standardised) whose file or folder exists
// and whose path `seen` does not hold yet, and adds that path to `seen`.
// Paths compare exactly: on Linux two spellings in different letter case
// are two files.
void appendExistingUniqueFileURLs(const QList<QUrl>& urls, QSet<QString>& seen, QList<QUrl>& result);

// A drag that starts anywhere on the screen carries something the shelf
// could take: only when it lists one of `trackedTypes` (type names), then
// file URLs, a promise, a URL string, a promised-file URL or (unless
// `ignorePlainText`) text.
bool hasReadableGlobalDragPayload(const QMimeData* data, const QStringList& trackedTypes,
                                  bool ignorePlainText, bool canReadFilePromises);

// The lists that recognise dropped content by lower-case path extension.
const QStringList& droppedImageExtensions();
const QStringList& directFileExtensions();
bool hasDroppedImageExtension(const QUrl& url);
bool hasDirectFileExtension(const QUrl& url);

// "web_img_" + seconds since 1970 as a double's shortest decimal text (at
// least one decimal) + "." + extension.
QString webImageFileName(double secondsSince1970, const QString& extension);
// The last path component of a name taken from a drag, when it is usable as
// a file name: not empty, not "." or "..", no "/" or NUL left. None
// otherwise.
std::optional<QString> sanitisedDroppedFileName(const QString& name);

// The "imgurl" query value of a URL; none without one.
std::optional<QString> googleImageResultURLString(const QUrl& url);
// Hosts of the image search and of the shop whose pages give product images.
bool isGoogleSearchHost(const QUrl& url);
bool isAmazonShopHost(const QUrl& url);

} // namespace kestrup
