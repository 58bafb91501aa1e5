#include "app/foundation/helpers/pasteboard_content_extraction.h"

#include "platform/dispatch/dispatch.h"
#include "platform/files/hidden_entries.h"
#include "platform/mime/content_types.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The drag's string of the URL type: the first URL line of its URI list.
QString urlTypeString(const QMimeData& data) {
    const QString format = mime::mimeTypeForName(mime::pasteboardTypeURL).value_or(QString());
    if (format.isEmpty() || !data.hasFormat(format))
        return {};
    for (const QString& line : QString::fromUtf8(data.data(format)).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            return trimmed;
    }
    return {};
}

} // namespace

QStringList imageContentPasteboardTypes() {
    return {QStringLiteral("public.png"),
            QStringLiteral("public.tiff"),
            QStringLiteral("Apple PNG pasteboard type"),
            QStringLiteral("NeXT TIFF v4.0 pasteboard type"),
            QStringLiteral("org.chromium.image-html"),
            QStringLiteral("org.webmproject.webp"),
            QStringLiteral("public.heic"),
            QStringLiteral("public.heif"),
            QStringLiteral("public.jpeg"),
            QStringLiteral("public.webp")};
}

QString suggestedPasteboardItemName(const QMimeData* data, const QString& extension) {
    if (data) {
        if (const QList<QUrl> urls = data->urls(); !urls.isEmpty() && !urls.first().fileName().isEmpty())
            return urls.first().fileName();
        if (const QUrl url(urlTypeString(*data), QUrl::StrictMode);
            url.isValid() && !url.fileName().isEmpty())
            return url.fileName();
    }
    // Whole seconds; a clock before 1970 still gives a whole number.
    const auto seconds = qint64(std::floor(dispatch::now()));
    return QStringLiteral("DropShelfItem_") + QString::number(seconds) + QLatin1Char('.') + extension;
}

std::optional<QString> imgurlQueryItemValue(const QUrl& url) {
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    // Read by hand: an item without "=" has no value, which QUrlQuery cannot
    // tell from an empty one.
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (QUrl::fromPercentEncoding(item.left(equals).toUtf8()) != QLatin1String("imgurl"))
            continue;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

bool pasteboardHasImageContent(const QMimeData* data) {
    if (!data)
        return false;
    // A QMimeData is one item: its formats are both the drag's types and the
    // item's. Names the MIME table does not hold cannot be declared.
    for (const QString& name : imageContentPasteboardTypes()) {
        const std::optional<QString> format = mime::mimeTypeForName(name);
        if (format && data->hasFormat(*format))
            return true;
    }
    return false;
}

PasteboardURLs fileURLs(const QMimeData* data) {
    PasteboardURLs result;
    if (!data || !data->hasUrls())
        return result;
    QSet<QString> seen;
    for (const QUrl& url : data->urls()) {
        const QString text = url.toString(QUrl::FullyEncoded);
        if (seen.contains(text))
            continue;
        seen.insert(text);
        (url.isLocalFile() ? result.m_fileURLs : result.m_otherURLs).append(url);
    }
    return result;
}

QString pasteboardTimestamp() {
    const auto milliseconds = qint64(std::floor(dispatch::now() * 1000));
    return QDateTime::fromMSecsSinceEpoch(milliseconds)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"));
}

void makeFileVisible(const QUrl& fileURL) {
    if (!fileURL.isLocalFile())
        return;
    const QFileInfo info(fileURL.toLocalFile());
    files::removeHiddenFileName(info.path(), info.fileName());
}

std::optional<QString> pasteboardPlainText(const QMimeData* data) {
    if (!data)
        return std::nullopt;
    // Only a text format counts: QMimeData would offer a URL list as text.
    const QStringList formats = data->formats();
    if (std::none_of(formats.begin(), formats.end(), [](const QString& format) {
            return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
        }))
        return std::nullopt;
    const QString text = data->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace kestrup
