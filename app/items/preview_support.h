#pragma once

// Small helpers the hover previews share: the added-time line of the preview
// popover, the size-and-date line of stack member rows, how many characters
// of a name fit a label, the rounded corners of preview views, the two date
// orders of member lists and remembered requests, the end of a video
// preview's load, and the bounded read behind the text preview. Main thread,
// except `readTextPreviewFile`, which any thread may call.

#include <QDateTime>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace kestrup {

class IconImageView;

// "Added now" when `added` lies less than a second before or after
// `reference`, else "Added " and the date relative to `reference`.
QString shelfAddedDateText(const QDateTime& added, const QDateTime& reference);

// `date` relative to `reference` in full units with numbers: "5 minutes
// ago", "in 2 hours", "1 day ago". One formatter for the whole program.
QString relativeDateTimeText(const QDateTime& date, const QDateTime& reference);

using ByteCountFormatter = std::function<QString(qint64)>;
using DateFormatter = std::function<QString(const QDateTime&)>;

// A byte count as file sizes are written ("1.2 MB", decimal units).
QString fileStyleByteCountText(qint64 bytes);
// A date and time in the user's short date and short time formats.
QString shortDateTimeText(const QDateTime& date);

// "<size> • <modification date>" of the file at `url`, each written by
// its formatter; "Unknown size • Unknown date" when either cannot be read.
QString sizeAndDateLine(const QUrl& url, const ByteCountFormatter& byteFormatter,
                        const DateFormatter& dateFormatter);

// How many "W"s of the label's font fit `width` points, cut toward zero; 0
// without a label or when "W" measures nothing.
int maxCharactersFitting(const QWidget* label, double width);

// Clips the view to a rectangle with corners of `radius` points, kept as
// the view changes size.
void applyPreviewCornerRounding(QWidget* view, double radius);

// Newest modified first: whether `a` was modified later than `b`, each date
// read from the file system now; a file without a readable date sorts last.
bool isModifiedLater(const QUrl& a, const QUrl& b);

// Oldest first: whether `a`'s date is earlier than `b`'s.
bool isDatedEarlier(const std::pair<QString, QDateTime>& a, const std::pair<QString, QDateTime>& b);

// Ends a video preview's load on the main thread (posted there when called
// elsewhere): when the icon still exists and its load token is `token` (two
// absent tokens match) the load's task is dropped, and unless `kept` is set
// the load's asset and token as well.
void finishVideoPreviewLoad(QPointer<IconImageView> icon, std::optional<QUuid> token,
                            std::shared_ptr<std::atomic_bool> kept);

// The most the text preview reads of a file.
inline constexpr qint64 kTextPreviewByteLimit = 256 * 1024;

// The text of the file at `path` for the text preview: at most `limit`
// bytes, a longer file cut back to the last whole UTF-8 sequence. None when
// the file cannot be read or what was read is not valid UTF-8.
std::optional<QString> readTextPreviewFile(const QString& path, qint64 limit = kTextPreviewByteLimit);

// The plain text a text clipping file holds, or none; the item actions put
// their reader in place, and until then no clipping has text.
std::function<std::optional<QString>(const QUrl&)>& textClippingTextSource();

// The size a thumbnail of `imageSize` points is shown at in a preview of
// `side`: its own when it fits, else scaled to `side` keeping its aspect.
QSizeF thumbnailPreviewDisplaySize(const QSizeF& imageSize, double side);
// The size a picture is shown at: scaled down (never up) to fit a square of
// `limit`.
QSizeF imagePreviewDisplaySize(const QSizeF& imageSize, double limit);

// The kinds of hover preview, as the routing picks them from the item.
enum class PreviewKind {
    folder,
    textNoExtension,
    textClipping,
    image,
    video,
    spreadsheet,
    pdf,
    quickLook,
    text
};
// An existing folder is a folder whatever its name; everything else goes by
// its lower-cased extension, whether or not the file exists.
PreviewKind previewKindForFile(const QUrl& fileURL);
// The kind's name in the route trace ("quickLook", "textclipping", ...).
QString previewKindName(PreviewKind kind);

} // namespace kestrup
