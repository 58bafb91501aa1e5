#include "platform/archive/archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrup::archive {

namespace {

constexpr qsizetype kChunkSize = 64 * 1024;

QString quoted(const QString& path) {
    return QStringLiteral("“%1”").arg(path);
}

Result failure(int error, const QString& text) {
    Result r;
    r.error = error;
    r.errorText = text;
    return r;
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes what it holds when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies one file into the archive as a member named `name`.
Result addMember(struct ::archive* zip, const QString& path, const QString& name) {
    const QString what = QStringLiteral("Could not add %1 to the archive").arg(quoted(path));
    Descriptor in;
    in.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        const int e = errno;
        return failure(e, what + QStringLiteral(": ") + errnoText(e));
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        const int e = errno;
        return failure(e, what + QStringLiteral(": ") + errnoText(e));
    }
    if (!S_ISREG(info.st_mode))
        return failure(EINVAL, what + QStringLiteral(": it is not a regular file"));

    struct ::archive_entry* entry = ::archive_entry_new();
    ::archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
    ::archive_entry_set_filetype(entry, AE_IFREG);
    ::archive_entry_set_perm(entry, info.st_mode & 0777);
    ::archive_entry_set_size(entry, info.st_size);
    ::archive_entry_set_mtime(entry, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    const int header = ::archive_write_header(zip, entry);
    ::archive_entry_free(entry);
    if (header < ARCHIVE_WARN) {
        return failure(::archive_errno(zip),
                       what + QStringLiteral(": ") + QString::fromUtf8(::archive_error_string(zip)));
    }

    // Only the bytes the member was declared with: a log that grows meanwhile
    // must not overrun its entry.
    QByteArray buffer(kChunkSize, Qt::Uninitialized);
    qint64 remaining = info.st_size;
    while (remaining > 0) {
        const ssize_t got = ::read(in.fd, buffer.data(), size_t(std::min<qint64>(remaining, kChunkSize)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            return failure(e, what + QStringLiteral(": ") + errnoText(e));
        }
        if (got == 0)
            return failure(EIO, what + QStringLiteral(": it became shorter while it was read"));
        if (::archive_write_data(zip, buffer.constData(), size_t(got)) != got) {
            return failure(::archive_errno(zip),
                           what + QStringLiteral(": ") + QString::fromUtf8(::archive_error_string(zip)));
        }
        remaining -= got;
    }
    return Result{true, 0, {}};
}

} // namespace

Result writeZip(const QString& archivePath, const QStringList& files) {
    const QString what = QStringLiteral("Could not write the archive %1").arg(quoted(archivePath));

    QStringList names;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        if (name.isEmpty())
            return failure(EINVAL, what + QStringLiteral(": %1 names no file").arg(quoted(file)));
        if (names.contains(name))
            return failure(EINVAL, what + QStringLiteral(": two members are named %1").arg(quoted(name)));
        names.append(name);
    }

    // Exclusive creation: whatever is there already stays as it is.
    const QByteArray native = QFile::encodeName(archivePath);
    Descriptor out;
    out.fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0) {
        const int e = errno;
        return failure(e, what + QStringLiteral(": ") + errnoText(e));
    }

    struct ::archive* zip = ::archive_write_new();
    Result result{true, 0, {}};
    const auto archiveFailure = [&]() {
        return failure(::archive_errno(zip) > 0 ? ::archive_errno(zip) : EIO,
                       what + QStringLiteral(": ") + QString::fromUtf8(::archive_error_string(zip)));
    };
    if (::archive_write_set_format_zip(zip) != ARCHIVE_OK ||
        ::archive_write_zip_set_compression_deflate(zip) != ARCHIVE_OK ||
        ::archive_write_set_options(zip, "hdrcharset=UTF-8") < ARCHIVE_WARN ||
        ::archive_write_set_bytes_in_last_block(zip, 1) != ARCHIVE_OK ||
        ::archive_write_open_fd(zip, out.fd) != ARCHIVE_OK) {
        result = archiveFailure();
    }
    for (qsizetype i = 0; result.ok && i < files.size(); ++i)
        result = addMember(zip, files.at(i), names.at(i));
    if (result.ok && ::archive_write_close(zip) != ARCHIVE_OK)
        result = archiveFailure();
    ::archive_write_free(zip);
    if (::close(out.fd) != 0 && result.ok) {
        const int e = errno;
        result = failure(e, what + QStringLiteral(": ") + errnoText(e));
    }
    out.fd = -1;
    if (!result.ok)
        ::unlink(native.constData());
    return result;
}

} // namespace kestrup::archive
