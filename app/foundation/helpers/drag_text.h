#pragma once

// What a shelf file becomes when it is dragged out: a text file (plain text,
// Markdown, RTF or a text clipping) hands over its text when the user chose
// so ("filesShelfTextDragOutBehaviorPref"), every other file its URL. The
// text-clipping reader is also used on its own by the drop shelves.
//
// Every failure (an unreadable, oversized or undecodable file, a bad property
// list, bad Base64, unparsable RTF or HTML) gives no text and is not logged:
// the caller falls back to the file. Text files larger than
// kMaximumDraggedTextFileSize are never read. Main thread (HTML is parsed
// with Qt's text document).

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>
#include <variant>

class QMimeData;

namespace kestrup {

// The largest text file whose text a drag carries.
inline constexpr qint64 kMaximumDraggedTextFileSize = 4 * 1024 * 1024;

// True unless the setting's current value is exactly "file": any other value,
// also one that differs only in letter case, counts as "plainText".
bool usesPlainTextDragOut();

// The text of a text file for a drag, trimmed of white space and line feeds
// (possibly empty); none when text is not dragged out, the file is no text
// file ("textclipping", "txt", "md", "rtf" in any case) or its text cannot be
// read.
std::optional<QString> textDropFileContent(const QUrl& fileURL);

// The text of a text clipping, untrimmed: the file's own text when it is UTF-8
// and not blank; else, from its property list's "UTI-Data" dictionary, the
// "public.utf8-plain-text" string when not blank, the
// "com.apple.traditional-mac-plain-text" text, then the visible text of
// "public.html". None when the file is not a ".textClipping" (any case) or
// holds no usable text.
std::optional<QString> pasteboardItemForTextFile(const QUrl& fileURL);

// A string, or UTF-8 data, holding Base64 text whose bytes are UTF-8 or else
// Mac OS Roman: that text, untrimmed, when it is not blank; none otherwise and
// for any other property-list value.
std::optional<QString> textFromClippingValue(const QVariant& value);

// The visible text, trimmed, of the HTML document that textFromClippingValue
// finds in `value`; none when there is none or it is blank. Nothing the
// document refers to (images, style sheets) is loaded, local or remote.
std::optional<QString> plainTextFromClippingHTML(const QVariant& value);

// The text, trimmed, of an RTF file; none when it cannot be read or parsed or
// is blank.
std::optional<QString> plainTextFromRTFFile(const QUrl& fileURL);

// One item of a drag: the text it hands over under the plain-text type
// ("public.utf8-plain-text"), or the file URL. The caller sets the frame and
// the image it is dragged with.
struct DraggingItem {
    std::variant<QString, QUrl> pasteboardWriter;
    QRectF draggingFrame;
    QImage image;

    bool carriesText() const { return std::holds_alternative<QString>(pasteboardWriter); }
};

// The dragging item of one shelf file: its text (textDropFileContent) when
// that exists and is not empty, else its URL. Never fails.
DraggingItem draggingItemForFile(const QUrl& fileURL);

// Puts the items on a drag's data: the texts, joined by line feeds, as
// "text/plain;charset=utf-8" and as Qt's plain text; the URLs, in order, as
// Qt's URL list. Formats without items are left alone.
void writeDraggingItems(QMimeData& data, const QList<DraggingItem>& items);

} // namespace kestrup
