#pragma once

// The desktop's shared thumbnail cache in $XDG_CACHE_HOME/thumbnails: PNG
// files named after the MD5 of the file's URI, in one folder per size, each
// carrying the URI and modification time of the file it shows, so that other
// programs' thumbnails are used here and ours there.

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

namespace kestrup::thumbnails {

struct ThumbnailBucket {
    const char* name; // the folder below the cache
    int side;         // the longest side of its thumbnails, in pixels
};

// normal, large, x-large and xx-large: 128, 256, 512 and 1024 pixels.
std::span<const ThumbnailBucket> thumbnailBuckets();
// The smallest bucket whose side covers both sides of `box`; none above 1024.
std::optional<ThumbnailBucket> coveringBucket(QSize box);

// $XDG_CACHE_HOME/thumbnails, read at each call.
QString thumbnailCacheRoot();
// True for a path inside that folder (such files are never thumbnailed).
bool isInsideThumbnailCache(const QString& absolutePath);

// What a cache entry is checked against.
struct ThumbnailSource {
    QString uri;                 // the encoded file:// URI of the absolute path
    qint64 modificationTime = 0; // whole seconds since 1970
    qint64 size = 0;             // bytes
    QString mimeType;
};

QString fileURIOf(const QString& absolutePath);
// The entry's path: <root>/<bucket>/<md5 of uri>.png.
QString thumbnailPath(const ThumbnailBucket& bucket, const QString& uri);

// The entry of the bucket when it belongs to this version of the file (its
// URI and modification time agree, and its size when it names one); a null
// image otherwise.
QImage readThumbnail(const ThumbnailSource& source, const ThumbnailBucket& bucket);
// Writes the entry atomically (a temporary file in the bucket folder renamed
// into place; folders 0700, the file 0600). False when it could not be written.
bool writeThumbnail(const ThumbnailSource& source, const ThumbnailBucket& bucket, const QImage& image);

} // namespace kestrup::thumbnails
