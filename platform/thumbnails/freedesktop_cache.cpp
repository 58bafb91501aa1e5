#include "platform/thumbnails/freedesktop_cache.h"

#include "platform/paths/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QUrl>

#include <array>
#include <cstdio>
#include <sys/stat.h>

namespace kestrup::thumbnails {

namespace {

constexpr std::array<ThumbnailBucket, 4> kBuckets{{
    {"normal", 128},
    {"large", 256},
    {"x-large", 512},
    {"xx-large", 1024},
}};

const QString kURIKey = QStringLiteral("Thumb::URI");
const QString kMTimeKey = QStringLiteral("Thumb::MTime");
const QString kSizeKey = QStringLiteral("Thumb::Size");
const QString kMimeKey = QStringLiteral("Thumb::Mime");
const QString kSoftwareKey = QStringLiteral("Software");

// Creates the folder (and the ones above it up to the cache) private to the user.
bool makePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return true;
}

} // namespace

std::span<const ThumbnailBucket> thumbnailBuckets() {
    return kBuckets;
}

std::optional<ThumbnailBucket> coveringBucket(QSize box) {
    const int side = qMax(box.width(), box.height());
    for (const ThumbnailBucket& bucket : kBuckets) {
        if (side <= bucket.side)
            return bucket;
    }
    return std::nullopt;
}

QString thumbnailCacheRoot() {
    return QDir(paths::cache()).filePath(QStringLiteral("thumbnails"));
}

bool isInsideThumbnailCache(const QString& absolutePath) {
    const QString root = QDir::cleanPath(thumbnailCacheRoot());
    const QString path = QDir::cleanPath(absolutePath);
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString fileURIOf(const QString& absolutePath) {
    return QString::fromLatin1(QUrl::fromLocalFile(absolutePath).toEncoded());
}

QString thumbnailPath(const ThumbnailBucket& bucket, const QString& uri) {
    const QByteArray digest = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    return thumbnailCacheRoot() + QLatin1Char('/') + QLatin1String(bucket.name) + QLatin1Char('/') +
           QString::fromLatin1(digest) + QStringLiteral(".png");
}

QImage readThumbnail(const ThumbnailSource& source, const ThumbnailBucket& bucket) {
    // QImageReader::text splits keys at the first colon, which "Thumb::URI"
    // holds, so the keys are read from the decoded image (entries are small).
    QImageReader reader(thumbnailPath(bucket, source.uri), "png");
    QImage image = reader.read();
    if (image.isNull() || image.text(kURIKey) != source.uri ||
        image.text(kMTimeKey) != QString::number(source.modificationTime))
        return {};
    const QString size = image.text(kSizeKey);
    if (!size.isEmpty() && size != QString::number(source.size))
        return {};
    return image;
}

bool writeThumbnail(const ThumbnailSource& source, const ThumbnailBucket& bucket, const QImage& image) {
    if (image.isNull())
        return false;
    const QString root = thumbnailCacheRoot();
    const QString folder = root + QLatin1Char('/') + QLatin1String(bucket.name);
    if (!makePrivateFolder(root) || !makePrivateFolder(folder))
        return false;
    QImage entry =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    entry.setDevicePixelRatio(1.0);
    entry.setText(kURIKey, source.uri);
    entry.setText(kMTimeKey, QString::number(source.modificationTime));
    entry.setText(kSizeKey, QString::number(source.size));
    if (!source.mimeType.isEmpty())
        entry.setText(kMimeKey, source.mimeType);
    entry.setText(kSoftwareKey, QStringLiteral("Kestrup"));

    QTemporaryFile temporary(folder + QStringLiteral("/.kestrup-XXXXXX.png"));
    if (!temporary.open())
        return false;
    QImageWriter writer(&temporary, "png");
    if (!writer.write(entry) || !temporary.flush())
        return false;
    temporary.close();
    ::chmod(QFile::encodeName(temporary.fileName()).constData(), 0600);
    const QString target = thumbnailPath(bucket, source.uri);
    // Another program's entry for the same file may be replaced: both describe it.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

} // namespace kestrup::thumbnails
