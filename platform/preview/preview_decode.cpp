#include "platform/preview/preview_decode.h"

#include <QImageReader>
#include <QMimeType>
#include <QPainter>
#include <QPdfDocument>

namespace kestrup::preview {

bool isReadableImageType(const QMimeType& mime) {
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    if (readable.contains(mime.name().toLatin1()))
        return true;
    for (const QString& alias : mime.aliases()) {
        if (readable.contains(alias.toLatin1()))
            return true;
    }
    return false;
}

// A picture decoded at no more than `maximum` device pixels, so a large photo
// never sits in memory at full size.
QImage decodeScaledImage(const QString& path, const QSize& maximum) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid()) {
        // The scaled size applies before the rotation the file asks for.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize bound = turned ? maximum.transposed() : maximum;
        if (size.width() > bound.width() || size.height() > bound.height())
            reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
    }
    return reader.read();
}

// The first page at no more than `maximum` device pixels, on white as paper.
QImage renderFirstPdfPage(const QString& path, const QSize& maximum) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    QSizeF points = document.pagePointSize(0);
    if (points.isEmpty())
        return {};
    if (points.width() > maximum.width() || points.height() > maximum.height())
        points.scale(QSizeF(maximum), Qt::KeepAspectRatio);
    const QSize pixels = points.toSize().expandedTo(QSize(1, 1));
    const QImage page = document.render(0, pixels);
    if (page.isNull())
        return {};
    QImage paper(page.size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}

} // namespace kestrup::preview
