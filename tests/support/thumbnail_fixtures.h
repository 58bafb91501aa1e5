#pragma once

// Small files to make thumbnails of: pictures in several formats, a one-page
// PDF, and a JPEG whose EXIF data asks for a quarter turn.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSize>
#include <QString>

namespace kestrup::test {

inline QByteArray encodedImage(QSize size, QColor colour, const char* format = "png") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A stripe along the top shows which way up the picture ends.
    QPainter(&image).fillRect(QRect(0, 0, size.width(), qMax(1, size.height() / 8)), Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A JPEG stored `stored` large whose EXIF orientation is 6 (turn clockwise).
inline QByteArray rotatedJpegBytes(QSize stored, QColor colour = Qt::darkGreen) {
    const QByteArray bytes = encodedImage(stored, colour, "jpeg");
    const QByteArray exif = QByteArray("Exif\0\0", 6) + QByteArray("II*\0\x08\0\0\0", 8) +
                            QByteArray("\x01\0", 2) + QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) +
                            QByteArray(4, '\0');
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    return bytes.left(2) + segment + bytes.mid(2);
}

inline QByteArray svgBytes() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
           "<rect width='200' height='100' fill='#3060c0'/><circle cx='100' cy='50' r='40' "
           "fill='#f0c030'/></svg>";
}

// Writes a one-page A6 PDF with a dark square at `path`.
inline void writePdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    painter.fillRect(QRect(200, 200, 600, 600), QColor(40, 40, 40));
}

} // namespace kestrup::test
