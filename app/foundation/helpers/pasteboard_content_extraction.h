#pragma once

// Small stateless readers of what a drag or the clipboard carries, and the
// names and time stamps the shelves give the files made from it. None of them
// logs or shows anything; each answers with an empty or absent result rather
// than an error. The data is a QMimeData; pasteboard type names reach its
// MIME formats through the MIME table.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMimeData;

namespace kestrup {

// The image pasteboard types, by name: a drag declaring one of them carries
// an image.
QStringList imageContentPasteboardTypes();

// A file name for data taken from the drag: the last path component of its
// first URL, else of the URL-type string, else "DropShelfItem_<seconds since
// 1970>.<extension>". A found name is returned unchanged, without the
// extension; the caller makes it safe for a file.
QString suggestedPasteboardItemName(const QMimeData* data, const QString& extension);

// The decoded value of the first "imgurl" query item of the URL that has a
// value; none without one.
std::optional<QString> imgurlQueryItemValue(const QUrl& url);

// Whether the drag declares one of the image pasteboard types.
bool pasteboardHasImageContent(const QMimeData* data);

// The drag's URLs, each once (by its text), split into file URLs and the
// others, each in the drag's order.
struct PasteboardURLs {
    QList<QUrl> m_fileURLs;
    QList<QUrl> m_otherURLs;
    bool operator==(const PasteboardURLs&) const = default;
};
PasteboardURLs fileURLs(const QMimeData* data);

// Now as "yyyy-MM-dd_HH-mm-ss-SSS" (milliseconds) in local time.
QString pasteboardTimestamp();

// Makes a file the program saved visible in file managers: its name comes
// out of the folder's ".hidden" list. Failures are ignored.
void makeFileVisible(const QUrl& fileURL);

// The drag's plain text trimmed; none when nothing is left.
std::optional<QString> pasteboardPlainText(const QMimeData* data);

} // namespace kestrup
