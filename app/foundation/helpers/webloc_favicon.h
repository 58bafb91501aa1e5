#pragma once

// Where the favicon of a saved web link (a ".webloc" file) is kept: a file
// beside the link, named like it with an image extension in place of
// "webloc".

#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrup {

// The extensions a favicon file may have, in the order they are looked for.
const QStringList& weblocFaviconSidecarExtensions();

// The favicon file of a web link. None unless favicons are fetched and applied
// ("fetchAndApplyFaviconsPref") and the URL's extension, in lower case, is
// "webloc". Then the first existing file in the link's folder named like the
// link without its extension plus one of weblocFaviconSidecarExtensions (in
// that order); else the first visible entry of that folder, by name, with
// the same base name and an extension other than "webloc"; else none (also
// when the folder cannot be listed).
std::optional<QUrl> weblocFaviconSidecarURL(const QUrl& weblocURL);

} // namespace kestrup
