#include "app/files-shelf/files_shelf_drag_descriptions.h"

#include "platform/mime/content_types.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace kestrup {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The first `count` user-perceived characters of `text`.
QString leadingCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int clusters = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++clusters == count)
            return text.left(finder.position());
    }
    return text;
}

// The drag's string of the URL type: the first URL line of its URI list.
QString urlTypeString(const QMimeData& data) {
    const QString format = mime::mimeTypeForName(mime::pasteboardTypeURL).value_or(QString());
    if (format.isEmpty() || !data.hasFormat(format))
        return {};
    const QStringList lines = QString::fromUtf8(data.data(format)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            return trimmed;
    }
    return {};
}

// The drag's plain string: only a text format counts (QMimeData would offer
// a URL list as text too).
std::optional<QString> plainText(const QMimeData& data) {
    const QStringList formats = data.formats();
    const bool hasText = std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
    });
    if (!hasText)
        return std::nullopt;
    return data.text();
}

} // namespace

quint64 dragOperationMask(Qt::DropActions actions) {
    quint64 mask = 0;
    if (actions.testFlag(Qt::CopyAction))
        mask |= dragoperation::copy;
    if (actions.testFlag(Qt::MoveAction))
        mask |= dragoperation::move;
    if (actions.testFlag(Qt::LinkAction))
        mask |= dragoperation::link;
    return mask;
}

Qt::DropActions dropActionsFromMask(quint64 mask) {
    Qt::DropActions actions;
    if (mask & dragoperation::copy)
        actions |= Qt::CopyAction;
    if (mask & dragoperation::move)
        actions |= Qt::MoveAction;
    if (mask & dragoperation::link)
        actions |= Qt::LinkAction;
    return actions;
}

QList<QUrl> fileURLsFromPasteboard(const QMimeData* data) {
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

std::optional<QString> dragPasteboardSignature(const QMimeData* data) {
    if (!data)
        return std::nullopt;
    QStringList parts;
    if (data->hasUrls()) {
        QStringList urls;
        for (const QUrl& url : data->urls())
            urls.append(url.toString(QUrl::FullyEncoded));
        if (!urls.isEmpty()) {
            urls.sort();
            parts.append(QStringLiteral("urls:") + urls.join(QLatin1Char('|')));
        }
    }
    if (const QString url = urlTypeString(*data); !url.isEmpty())
        parts.append(QStringLiteral("url:") + url);
    if (const std::optional<QString> string = plainText(*data)) {
        const QString text = string->trimmed();
        if (!text.isEmpty())
            parts.append(QStringLiteral("text:") + leadingCharacters(text, 256));
    }
    // A QMimeData is a single item: its formats are that item's types.
    QStringList types = data->formats();
    types.sort();
    if (const QString joined = types.join(QLatin1Char(',')); !joined.isEmpty())
        parts.append(QStringLiteral("types:") + joined);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("||"));
}

QString dragOperationDescription(std::optional<quint64> mask) {
    if (!mask)
        return QStringLiteral("nil");
    if (*mask == 0)
        return QStringLiteral("none(0)");
    struct Name {
        quint64 bit;
        const char* name;
    };
    static constexpr Name names[] = {
        {dragoperation::copy, "copy"},       {dragoperation::move, "move"},
        {dragoperation::link, "link"},       {dragoperation::deleteOperation, "delete"},
        {dragoperation::generic, "generic"}, {dragoperation::privateOperation, "private"},
    };
    QStringList set;
    for (const Name& name : names) {
        if (*mask & name.bit)
            set.append(QString::fromLatin1(name.name));
    }
    if (set.isEmpty())
        set.append(QStringLiteral("unknown"));
    return set.join(QLatin1Char('+')) + QLatin1Char('(') + QString::number(*mask) + QLatin1Char(')');
}

QString traceStringHash(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return QStringLiteral("nil");
    quint64 hash = 5381;
    for (const char byte : text->toUtf8())
        hash = hash * 33 + quint64(quint8(byte));
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

QString dragPasteboardTraceDescription(const QMimeData* data, qint64 changeCount,
                                       const std::optional<QList<QUrl>>& urls) {
    const QStringList formats = data ? data->formats() : QStringList();
    const QString types = formats.isEmpty() ? QStringLiteral("nil") : formats.join(QLatin1Char(','));
    const QList<QUrl> list = urls ? *urls : fileURLsFromPasteboard(data);
    QStringList described;
    for (const QUrl& url : list.mid(0, 6)) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
        described.append(path + QStringLiteral("[exists:") + boolText(QFileInfo::exists(path)) +
                         QLatin1Char(']'));
    }
    // File promises of X11 drags are direct saves (XDS) or a browser's
    // promise of a file it has still to write.
    const bool promised = formats.contains(QStringLiteral("XdndDirectSave0")) ||
                          formats.contains(QStringLiteral("application/x-moz-file-promise"));
    const QString uriList = mime::mimeTypeForName(mime::pasteboardTypeURL).value_or(QString());
    const bool image =
        data && (data->hasImage() || std::any_of(formats.begin(), formats.end(), [](const QString& format) {
                     return format.startsWith(QLatin1String("image/"));
                 }));
    return QStringLiteral("change:") + QString::number(changeCount) + QStringLiteral(" types:") + types +
           QStringLiteral(" urls:") +
           (described.isEmpty() ? QStringLiteral("none") : described.join(QStringLiteral(" | "))) +
           QStringLiteral(" promised:") + boolText(promised) + QStringLiteral(" string:") +
           boolText(data && plainText(*data)) + QStringLiteral(" urlString:") +
           boolText(data && !uriList.isEmpty() && data->hasFormat(uriList)) + QStringLiteral(" image:") +
           boolText(image);
}

} // namespace kestrup
