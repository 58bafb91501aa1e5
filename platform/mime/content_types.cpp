#include "platform/mime/content_types.h"

#include <array>

namespace kestrup::mime {

namespace {

using namespace Qt::StringLiterals;

// Add new names here, next to their kin.
constexpr std::array kContentTypes{
    // Text
    ContentType{pasteboardTypeString, "text/plain;charset=utf-8"_L1},
    // Text in the legacy single-byte encoding, which plain "text/plain" stands
    // for on X11.
    ContentType{"com.apple.traditional-mac-plain-text"_L1, "text/plain"_L1},
    ContentType{"public.html"_L1, "text/html"_L1},
    ContentType{"public.rtf"_L1, "text/rtf"_L1},

    // Links, files and folders
    ContentType{"public.file-url"_L1, "text/uri-list"_L1},
    ContentType{pasteboardTypeURL, "text/uri-list"_L1},
    // The older name of a list of file paths.
    ContentType{"NSFilenamesPboardType"_L1, "text/uri-list"_L1},
    ContentType{"public.folder"_L1, "inode/directory"_L1},

    // Images. "public.image" means any image: Qt's own image type, which a
    // clipboard offering any readable image format reports.
    ContentType{"public.image"_L1, "application/x-qt-image"_L1},
    ContentType{pasteboardTypePNG, "image/png"_L1},
    ContentType{"Apple PNG pasteboard type"_L1, "image/png"_L1},
    ContentType{"public.jpeg"_L1, "image/jpeg"_L1},
    ContentType{"public.jpg"_L1, "image/jpeg"_L1},
    ContentType{"public.heic"_L1, "image/heic"_L1},
    ContentType{"public.heif"_L1, "image/heif"_L1},
    ContentType{"public.webp"_L1, "image/webp"_L1},
    ContentType{"org.webmproject.webp"_L1, "image/webp"_L1},
    ContentType{pasteboardTypeTIFF, "image/tiff"_L1},
    ContentType{"Apple TIFF pasteboard type"_L1, "image/tiff"_L1},
    ContentType{"NeXT TIFF v4.0 pasteboard type"_L1, "image/tiff"_L1},

    // Documents and anything else
    ContentType{pasteboardTypePDF, "application/pdf"_L1},
    ContentType{"Apple PDF pasteboard type"_L1, "application/pdf"_L1},
    ContentType{"public.data"_L1, "application/octet-stream"_L1},
};

} // namespace

std::span<const ContentType> contentTypes() {
    return kContentTypes;
}

std::optional<QString> mimeTypeForName(QAnyStringView name) {
    for (const ContentType& row : kContentTypes) {
        if (QAnyStringView::equal(name, row.name))
            return QString(row.mimeType);
    }
    return std::nullopt;
}

QStringList mimeTypesForNames(const QStringList& names) {
    QStringList mimeTypes;
    for (const QString& name : names) {
        if (const std::optional<QString> mimeType = mimeTypeForName(name);
            mimeType && !mimeTypes.contains(*mimeType))
            mimeTypes.append(*mimeType);
    }
    return mimeTypes;
}

} // namespace kestrup::mime
