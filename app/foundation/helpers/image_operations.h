#pragma once

// Image operations several shelves share: scaling an image, drawing a web
// link's favicon as its icon and deleting its favicon files, converting a
// path for a shape, and the pasteboard types under which images and PDFs
// arrive. Images are QImage, so the drawing may run on any thread.

#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrup {

// A copy of `image` drawn at the target size, smoothly scaled; a side below 1
// counts as 1. A null image gives a transparent image of that size.
QImage resizedImage(const QImage& image, QSize targetSize);

// The link's favicon (weblocFaviconSidecarURL) drawn into a transparent
// image of `size`: a centred square whose side is 74 per cent of the larger
// side of `size`, rounded down and at least 1, clipped by the image. None when
// the link has no favicon file, it cannot be loaded or `size` is empty.
std::optional<QImage> weblocFaviconImage(const QUrl& weblocURL, QSize size);

// Moves every favicon file of a web link (weblocFaviconSidecarExtensions
// beside it, whatever the favicon setting says) to the Trash and returns how
// many went; 0 for a URL whose extension is not "webloc" in any case. A failed
// removal is logged and the others go on.
int removeFaviconSidecar(const QUrl& weblocURL);

// The same outline as a new path, element by element: moves, lines and cubic
// curves with their points as they are, and each subpath that ends where it
// began closed again.
QPainterPath cgPathFromBezierPath(const QPainterPath& bezierPath);

// The pasteboard types under which an image arrives (nine names) and a PDF
// (three names), in the order they are tried, and the MIME types they stand
// for, each once.
const QStringList& imagePasteboardTypes();
const QStringList& pdfPasteboardTypes();
const QStringList& imagePasteboardMimeTypes();
const QStringList& pdfPasteboardMimeTypes();

} // namespace kestrup
