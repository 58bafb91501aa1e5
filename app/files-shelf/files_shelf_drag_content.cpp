#include "app/files-shelf/files_shelf_drag_content.h"

#include "app/files-shelf/files_shelf_drag_descriptions.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/string_format.h"
#include "platform/mime/content_types.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrlQuery>

#include <algorithm>

namespace kestrup {

namespace {

constexpr QLatin1StringView promisedFileURLType{"com.apple.pasteboard.promised-file-url"};

bool hasFileURLs(const QMimeData* data) {
    return !fileURLsFromPasteboard(data).isEmpty();
}

QString firstLine(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

// Browsers write "text/x-moz-url" as UTF-16 (URL, newline, title).
QString mozURLText(const QByteArray& bytes) {
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && (bytes.at(1) == 0 || bytes.at(0) == 0)) {
        QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        text.remove(QChar(0));
        return text;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

QString dragFormatForType(QAnyStringView typeName) {
    if (const std::optional<QString> mimeType = mime::mimeTypeForName(typeName))
        return *mimeType;
    return typeName.toString();
}

std::optional<QString> dragStringForType(const QMimeData* data, QAnyStringView typeName) {
    if (!data)
        return std::nullopt;
    const QString format = dragFormatForType(typeName);
    if (!data->hasFormat(format))
        return std::nullopt;
    return QString::fromUtf8(data->data(format));
}

QString dragURLString(const QMimeData* data) {
    if (!data)
        return {};
    if (data->hasFormat(QStringLiteral("text/x-moz-url"))) {
        const QString url = firstLine(mozURLText(data->data(QStringLiteral("text/x-moz-url"))));
        if (!url.isEmpty())
            return url;
    }
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (!url.isLocalFile() && url.isValid() && !url.isEmpty())
                return url.toString(QUrl::FullyEncoded);
    }
    return {};
}

std::optional<QString> dragPlainString(const QMimeData* data) {
    if (!data)
        return std::nullopt;
    const QStringList formats = data->formats();
    const bool hasText = std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
    });
    if (!hasText)
        return std::nullopt;
    return data->text();
}

QString dragPromisedFileURLString(const QMimeData* data) {
    return dragStringForType(data, promisedFileURLType).value_or(QString());
}

QStringList acceptableImageTypeNames() {
    return {QString(mime::pasteboardTypePNG),
            QStringLiteral("Apple PNG pasteboard type"),
            QStringLiteral("public.jpeg"),
            QString(mime::pasteboardTypeTIFF),
            QStringLiteral("NeXT TIFF v4.0 pasteboard type"),
            QString(mime::pasteboardTypePDF),
            QStringLiteral("Apple PDF pasteboard type")};
}

bool pasteboardHasAcceptableContent(const QMimeData* data, bool ignorePlainText, bool canReadFilePromises) {
    const QStringList formats = data ? data->formats() : QStringList();
    if (formats.isEmpty())
        return false;
    QSet<QString> ignorable;
    for (const QString& type : FilesWindowController::ignorableTypes())
        ignorable.insert(dragFormatForType(type));
    const bool hasIgnorable = std::any_of(formats.begin(), formats.end(),
                                          [&](const QString& format) { return ignorable.contains(format); });
    const bool onlyIgnorable = std::all_of(formats.begin(), formats.end(),
                                           [&](const QString& format) { return ignorable.contains(format); });
    if (hasIgnorable && onlyIgnorable)
        return false;
    if (hasFileURLs(data) || canReadFilePromises)
        return true;
    if (!dragURLString(data).trimmed().isEmpty() || !dragPromisedFileURLString(data).trimmed().isEmpty())
        return true;
    if (!ignorePlainText && !dragPlainString(data).value_or(QString()).trimmed().isEmpty())
        return true;
    for (const QString& type : acceptableImageTypeNames())
        if (formats.contains(dragFormatForType(type)))
            return true;
    return false;
}

bool isScreenshotsShelfDrag(const QMimeData* data) {
    return dragStringForType(
               data,
               QLatin1StringView(FilesWindowController::screenshotsDownloadsDragSourcePasteboardType)) ==
           QStringLiteral("1");
}

bool hasInternalReorderString(const QMimeData* data) {
    return dragStringForType(data, QLatin1StringView(FilesWindowController::internalReorderPasteboardType))
        .has_value();
}

void appendExistingUniqueFileURLs(const QList<QUrl>& urls, QSet<QString>& seen, QList<QUrl>& result) {
    for (const QUrl& url : urls) {
        const QUrl standardised = url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
        const QString path = standardised.isLocalFile() ? standardised.toLocalFile() : standardised.path();
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        if (seen.contains(path))
            continue;
        seen.insert(path);
        result.append(standardised);
    }
}

bool hasReadableGlobalDragPayload(const QMimeData* data, const QStringList& trackedTypes,
                                  bool ignorePlainText, bool canReadFilePromises) {
    // A drag's data is one item here: it decides when it lists a tracked type.
    const QStringList formats = data ? data->formats() : QStringList();
    const bool tracked = std::any_of(trackedTypes.begin(), trackedTypes.end(), [&](const QString& type) {
        return formats.contains(dragFormatForType(type));
    });
    if (!tracked)
        return false;
    if (hasFileURLs(data) || canReadFilePromises)
        return true;
    if (!dragURLString(data).trimmed().isEmpty() || !dragPromisedFileURLString(data).trimmed().isEmpty())
        return true;
    return !ignorePlainText && !dragPlainString(data).value_or(QString()).trimmed().isEmpty();
}

const QStringList& droppedImageExtensions() {
    static const QStringList extensions =
        QStringLiteral("jpg jpeg png gif tiff bmp webp svg ico cr2 nef orf sr2 arw dng "
                       "raf k25 heic")
            .split(QLatin1Char(' '));
    return extensions;
}

const QStringList& directFileExtensions() {
    // Copied as the list stands: some entries appear twice.
    static const QStringList extensions =
        QStringLiteral(
            "jpg jpeg png gif tiff bmp webp svg heic ico psd ai eps raw cr2 nef orf sr2 arw dng raf k25 pdf "
            "doc "
            "docx xls xlsx ppt pptx txt rtf csv odt ods odp pages numbers key epub mobi azw azw3 ibooks chm "
            "zip "
            "rar 7z tar gz bz2 xz iso dmg jar war tgz tbz2 lzma cab msi apk deb rpm pkg cpio spk dmg mp3 wav "
            "flac aac ogg wma m4a aiff alac opus mid midi amr au ra mp4 avi mkv mov wmv flv webm mpeg mpg "
            "3gp "
            "m4v ogv rm rmvb ts vob asf f4v divx html htm xml json yaml yml css scss less js jsx ts tsx py "
            "java "
            "class cpp c cs php rb swift go sh bat pl r ipynb kt scala sql ps1 vb bas vbs lua asm m h "
            "swiftpm "
            "cmake makefile dockerfile gradle sql db sqlite mdb accdb sas sav dta rds dbf xml json geojson "
            "parquet h5 hdf5 feather rdata rda sas7bdat ds2 go gitignore psd ai eps indd raw cr2 nef orf sr2 "
            "ppt "
            "pptx key svg emf wmf cdr ttf otf woff woff2 eot fon iso dmg exe bin img toast vdi vmdk vhd ova "
            "html "
            "htm xhtml php asp aspx jsp cfm cgi pl rb py js css log ini cfg md markdown mdown bak temp tmp "
            "lst "
            "dat msg eml ics vcf torrent epub mobi azw azw3 fb2 lit ibooks sys dll drv inf cpl ocx vxd kbd "
            "key "
            "lnk")
            .split(QLatin1Char(' '));
    return extensions;
}

namespace {

QString lowerExtension(const QUrl& url) {
    return QFileInfo(url.path()).suffix().toLower();
}

} // namespace

bool hasDroppedImageExtension(const QUrl& url) {
    const QString extension = lowerExtension(url);
    return !extension.isEmpty() && droppedImageExtensions().contains(extension);
}

bool hasDirectFileExtension(const QUrl& url) {
    const QString extension = lowerExtension(url);
    return !extension.isEmpty() && directFileExtensions().contains(extension);
}

QString webImageFileName(double secondsSince1970, const QString& extension) {
    return QStringLiteral("web_img_") + plainDecimalText(secondsSince1970) + QLatin1Char('.') + extension;
}

std::optional<QString> sanitisedDroppedFileName(const QString& name) {
    QString last = name.section(QLatin1Char('/'), -1);
    last.remove(QChar(0));
    last = last.trimmed();
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return std::nullopt;
    return last;
}

std::optional<QString> googleImageResultURLString(const QUrl& url) {
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("imgurl")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("imgurl"), QUrl::FullyDecoded);
}

bool isGoogleSearchHost(const QUrl& url) {
    return url.host().contains(QStringLiteral("google.c"));
}

bool isAmazonShopHost(const QUrl& url) {
    return url.host().contains(QStringLiteral("amazon."));
}

} // namespace kestrup
