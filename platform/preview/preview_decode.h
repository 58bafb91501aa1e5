#pragma once

// Decoding a file's picture at the size it is shown: the preview window and
// the thumbnail generator share it. Only QImage is used, so any thread may
// call these.

#include <QImage>
#include <QSize>
#include <QString>

class QMimeType;

namespace kestrup::preview {

// True for the image types Qt reads (the type's name or one of its aliases).
bool isReadableImageType(const QMimeType& mime);

// A picture decoded at no more than `maximum` device pixels, keeping its
// proportions and the rotation the file asks for; a JPEG decodes at a
// fraction of its size rather than in full. Qt's allocation limit stays in
// force, so a picture claiming a huge size fails instead of using up memory.
// Null when it cannot be read.
QImage decodeScaledImage(const QString& path, const QSize& maximum);

// The first page of a PDF at no more than `maximum` device pixels, on white
// as paper; null when it cannot be rendered.
QImage renderFirstPdfPage(const QString& path, const QSize& maximum);

} // namespace kestrup::preview
