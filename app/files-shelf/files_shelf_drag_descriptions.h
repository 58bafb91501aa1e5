#pragma once

// Small pure descriptions of drags for the Files shelf's drag handling and
// its trace lines: the file URLs a drag carries, a signature that tells one
// drag's content from the next, a readable drag-operation mask, a short hash
// for trace lines and a one-line description of a drag's data.
//
// A drag's data is a QMimeData; its formats are MIME types (the pasteboard
// names map to them through the MIME table). Operation masks keep their own
// bits here and become Qt::DropActions only where a Qt drag is made or read.

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>

class QMimeData;

namespace kestrup {

// The bits of a drag-operation mask.
namespace dragoperation {
inline constexpr quint64 copy = 1;
inline constexpr quint64 link = 2;
inline constexpr quint64 generic = 4;
inline constexpr quint64 privateOperation = 8;
inline constexpr quint64 move = 16;
inline constexpr quint64 deleteOperation = 32;
} // namespace dragoperation

// The mask of Qt's drop actions (copy, move, link) and back; bits Qt has no
// action for are left out.
quint64 dragOperationMask(Qt::DropActions actions);
Qt::DropActions dropActionsFromMask(quint64 mask);

// The file URLs of the drag, in its order; empty for none or no data.
QList<QUrl> fileURLsFromPasteboard(const QMimeData* data);

// "urls:<sorted URLs joined by |>", "url:<the first URL line>", "text:<the
// trimmed text, first 256 characters>" and "types:<sorted formats joined by
// ,>", those that exist joined by "||"; none when none exists (never "").
std::optional<QString> dragPasteboardSignature(const QMimeData* data);

// The set bits' names in the order copy, move, link, delete, generic,
// private joined by "+", then the mask in parentheses: "copy+move(17)";
// "none(0)", "unknown(64)", and "nil" for no mask.
QString dragOperationDescription(std::optional<quint64> mask);

// djb2 over the text's UTF-8 bytes in wrapping 64-bit arithmetic, as 16
// lower-case hexadecimal digits; "nil" for no text or an empty one.
QString traceStringHash(const std::optional<QString>& text);

// One trace line of a drag's data: "change:<n> types:<formats or nil>
// urls:<first six paths with [exists:...], or none> promised:... string:...
// urlString:... image:...". `urls` none means the drag's own file URLs.
QString dragPasteboardTraceDescription(const QMimeData* data, qint64 changeCount,
                                       const std::optional<QList<QUrl>>& urls = std::nullopt);

} // namespace kestrup
