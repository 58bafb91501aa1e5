#pragma once

// The one table from the pasteboard and content-type names the program's
// designs use ("public.png", "Apple PDF pasteboard type", ...) to the MIME
// types that the Linux clipboard, drags and file types speak.
//
// Names are compared exactly, as written in the table.

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace kestrup::mime {

// The named pasteboard types, as their names.
inline constexpr QLatin1StringView pasteboardTypeString{"public.utf8-plain-text"};
inline constexpr QLatin1StringView pasteboardTypeURL{"public.url"};
inline constexpr QLatin1StringView pasteboardTypePNG{"public.png"};
inline constexpr QLatin1StringView pasteboardTypeTIFF{"public.tiff"};
inline constexpr QLatin1StringView pasteboardTypePDF{"com.adobe.pdf"};

struct ContentType {
    QLatin1StringView name;
    QLatin1StringView mimeType;
};

// Every row, in table order. Several names may share a MIME type.
std::span<const ContentType> contentTypes();

// The MIME type of a name; none for a name the table does not hold.
std::optional<QString> mimeTypeForName(QAnyStringView name);

// The MIME types of `names` in their order, each once; unknown names are
// left out.
QStringList mimeTypesForNames(const QStringList& names);

} // namespace kestrup::mime
