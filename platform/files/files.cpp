#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kestrup::files {

namespace {

// Enough for any real folder; stops a runaway search for a free name.
constexpr int kMaxCandidates = 100000;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString quoted(const QString& path) {
    return QLatin1Char('"') + path + QLatin1Char('"');
}

Result success(const QString& path) {
    Result r;
    r.ok = true;
    r.path = path;
    return r;
}

Result failure(int error, const QString& what) {
    Result r;
    r.error = error;
    r.errorText = what + QStringLiteral(": ") + qt_error_string(error);
    return r;
}

// Called directly: older C libraries have no wrapper.
int renameAt2(const QByteArray& from, const QByteArray& to, unsigned int flags) {
    return int(::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags));
}

bool lstatPath(const QString& path, struct stat* st) {
    return ::lstat(native(path).constData(), st) == 0;
}

// Whether a name is taken: 1 taken, 0 free, or -errno when that cannot be
// told (the folder is missing or unreadable, for example).
int probe(const QString& path) {
    struct stat st {};
    if (lstatPath(path, &st))
        return 1;
    return errno == ENOENT ? 0 : -errno;
}

bool existsNoFollow(const QString& path) {
    return probe(path) != 0;
}

QString parentOf(const QString& cleaned) {
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : cleaned.left(slash);
}

QString nameOf(const QString& cleaned) {
    return cleaned.mid(cleaned.lastIndexOf(QLatin1Char('/')) + 1);
}

QString join(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A name that is a single path component and not "." or "..".
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// --- copying -------------------------------------------------------------------

// What a copy made, in the order it made it, so that a failure can take it
// back and a move can delete exactly what it copied.
struct CopyLog {
    struct Entry {
        QString source;
        QString destination;
        bool folder = false;
    };
    QList<Entry> entries;
    // Folder modes and times are applied once all contents are in place, so
    // that a read-only folder can still be filled, and taken back.
    struct FolderAttributes {
        QString destination;
        mode_t mode;
        struct timespec times[2];
    };
    QList<FolderAttributes> folders;
};

void copyExtendedAttributes(int from, int to) {
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, '\0');
    size = ::flistxattr(from, names.data(), size_t(names.size()));
    if (size <= 0)
        return;
    for (const QByteArray& name : names.left(size).split('\0')) {
        // Only the user namespace: the others belong to the system or need
        // privileges, and a copy should not carry them over.
        if (!name.startsWith("user."))
            continue;
        const ssize_t valueSize = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, '\0');
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (got >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0);
    }
}

bool copyData(int from, int to) {
    // copy_file_range lets the file system share or copy blocks itself; where
    // it cannot, plain reads and writes do.
    bool fallback = false;
    while (!fallback) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                errno == EPERM) {
                fallback = true;
                break;
            }
            return false;
        }
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), size_t(buffer.size()));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        const char* p = buffer.constData();
        ssize_t left = n;
        while (left > 0) {
            const ssize_t w = ::write(to, p, size_t(left));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            p += w;
            left -= w;
        }
    }
}

void syncFolder(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

class Copier {
public:
    explicit Copier(bool syncFiles) : m_sync(syncFiles) {}

    // Copies `source` to the new path `destination` (never replacing).
    // On failure sets error and errorText and leaves the log of what was made.
    bool copy(const QString& source, const QString& destination) {
        struct stat st {};
        if (!lstatPath(source, &st)) {
            const int e = errno; // before the message is built
            return fail(e, QStringLiteral("Could not read %1").arg(quoted(source)));
        }
        if (S_ISREG(st.st_mode))
            return copyFile(source, destination, st);
        if (S_ISDIR(st.st_mode))
            return copyFolder(source, destination, st);
        if (S_ISLNK(st.st_mode))
            return copyLink(source, destination, st);
        return fail(EOPNOTSUPP, QStringLiteral("Could not copy the special file %1").arg(quoted(source)));
    }

    // Applies the folder modes and times held back during the copy and, for
    // a move, makes the new folder entries durable before originals go.
    void finishFolders(const QString& destination) {
        for (auto it = log.folders.crbegin(); it != log.folders.crend(); ++it) {
            const QByteArray path = native(it->destination);
            if (m_sync)
                syncFolder(path);
            ::utimensat(AT_FDCWD, path.constData(), it->times, 0);
            ::chmod(path.constData(), it->mode);
        }
        if (m_sync)
            syncFolder(native(parentOf(cleanPath(destination))));
    }

    // Removes what the copy made, newest first.
    void rollBack() {
        for (auto it = log.entries.crbegin(); it != log.entries.crend(); ++it) {
            const QByteArray path = native(it->destination);
            if (it->folder)
                ::rmdir(path.constData());
            else
                ::unlink(path.constData());
        }
        log.entries.clear();
        log.folders.clear();
    }

    CopyLog log;
    int error = 0;
    QString errorText;

private:
    bool fail(int code, const QString& what) {
        error = code;
        errorText = what + QStringLiteral(": ") + qt_error_string(code);
        return false;
    }

    bool copyFile(const QString& source, const QString& destination, const struct stat& st) {
        const int from = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (from < 0) {
            const int e = errno;
            return fail(e, QStringLiteral("Could not open %1").arg(quoted(source)));
        }
        const int to = ::open(native(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (to < 0) {
            const int e = errno;
            ::close(from);
            return fail(e, QStringLiteral("Could not create %1").arg(quoted(destination)));
        }
        log.entries.append({source, destination, false});
        bool ok = copyData(from, to);
        int e = errno;
        if (ok) {
            copyExtendedAttributes(from, to);
            ::fchmod(to, st.st_mode & 0777);
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::futimens(to, times);
            if (m_sync && ::fsync(to) != 0) {
                ok = false;
                e = errno;
            }
        }
        ::close(from);
        if (::close(to) != 0 && ok) {
            ok = false;
            e = errno;
        }
        if (!ok)
            return fail(e,
                        QStringLiteral("Could not copy %1 to %2").arg(quoted(source), quoted(destination)));
        return true;
    }

    bool copyLink(const QString& source, const QString& destination, const struct stat& st) {
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : PATH_MAX, '\0');
        const ssize_t n = ::readlink(native(source).constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            const int e = errno;
            return fail(e, QStringLiteral("Could not read the link %1").arg(quoted(source)));
        }
        target.truncate(n);
        const QByteArray to = native(destination);
        if (::symlink(target.constData(), to.constData()) != 0) {
            const int e = errno;
            return fail(e, QStringLiteral("Could not create %1").arg(quoted(destination)));
        }
        log.entries.append({source, destination, false});
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
        return true;
    }

    bool copyFolder(const QString& source, const QString& destination, const struct stat& st) {
        const QByteArray to = native(destination);
        if (::mkdir(to.constData(), 0700) != 0) {
            const int e = errno;
            return fail(e, QStringLiteral("Could not create %1").arg(quoted(destination)));
        }
        log.entries.append({source, destination, true});
        log.folders.append({destination, mode_t(st.st_mode & 0777), {st.st_atim, st.st_mtim}});

        const int fromFd =
            ::open(native(source).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fromFd < 0) {
            const int e = errno;
            return fail(e, QStringLiteral("Could not open %1").arg(quoted(source)));
        }
        const int toFd = ::open(to.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (toFd >= 0) {
            copyExtendedAttributes(fromFd, toFd);
            ::close(toFd);
        }
        DIR* dir = ::fdopendir(fromFd);
        if (!dir) {
            const int e = errno;
            ::close(fromFd);
            return fail(e, QStringLiteral("Could not list %1").arg(quoted(source)));
        }
        QList<QByteArray> names;
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
            errno = 0;
        }
        const int listError = errno;
        ::closedir(dir);
        if (listError != 0)
            return fail(listError, QStringLiteral("Could not list %1").arg(quoted(source)));
        // In name order, so that copies behave the same from run to run.
        std::sort(names.begin(), names.end());
        for (const QByteArray& name : std::as_const(names)) {
            const QString child = QFile::decodeName(name);
            if (!copy(join(source, child), join(destination, child)))
                return false;
        }
        return true;
    }

    bool m_sync;
};

Result copyTo(const QString& source, const QString& destination, bool syncFiles, Copier* keep = nullptr) {
    Copier local(syncFiles);
    Copier& copier = keep ? *keep : local;
    if (!copier.copy(source, destination)) {
        copier.rollBack();
        Result r;
        r.error = copier.error;
        r.errorText = copier.errorText;
        return r;
    }
    copier.finishFolders(destination);
    return success(destination);
}

// Checks shared by moves and copies. Returns an error result, or ok.
Result checkTransfer(const QString& verb, const QString& source, const QString& destination) {
    const QString what =
        QStringLiteral("Could not %1 %2 to %3").arg(verb, quoted(source), quoted(destination));
    if (source.isEmpty() || destination.isEmpty())
        return failure(EINVAL, what);
    struct stat st {};
    if (!lstatPath(source, &st)) {
        const int e = errno;
        return failure(e, what);
    }
    if (S_ISDIR(st.st_mode) && isWithin(destination, source, Symlinks::resolve)) {
        Result r;
        r.error = EINVAL;
        r.errorText = what + QStringLiteral(": a folder cannot go inside itself");
        return r;
    }
    // Whether the destination is free is left to the operation itself, which
    // creates or renames exclusively.
    return success(destination);
}

QString temporarySibling(const QString& target) {
    const QString name = nameOf(target);
    return join(parentOf(target),
                QStringLiteral(".%1.kestrup-%2")
                    .arg(name.left(100))
                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

bool removeTree(const QString& path) {
    struct stat st {};
    if (!lstatPath(path, &st))
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return QDir(path).removeRecursively();
    return ::unlink(native(path).constData()) == 0;
}

// Tries the candidates of `name` in `folder` with `attempt`, moving on while
// the candidate is taken.
template <typename Attempt>
Result withFreeName(const QString& folder, const QString& name, const NamePattern& pattern, ItemKind kind,
                    Attempt attempt) {
    Result last;
    for (int i = 0; i < kMaxCandidates; ++i) {
        const QString candidate = candidateName(name, i, pattern, kind);
        if (candidate.isEmpty())
            break;
        const QString path = join(folder, candidate);
        // An error other than "free" is left for the attempt to report.
        if (probe(path) == 1)
            continue;
        last = attempt(path);
        if (last.ok || last.error != EEXIST)
            return last;
    }
    if (last.errorText.isEmpty())
        last = failure(EEXIST,
                       QStringLiteral("Found no free name for %1 in %2").arg(quoted(name), quoted(folder)));
    return last;
}

ItemKind kindOf(const QString& path) {
    struct stat st {};
    return lstatPath(path, &st) && S_ISDIR(st.st_mode) ? ItemKind::folder : ItemKind::file;
}

} // namespace

// --- comparing paths ----------------------------------------------------------

QString cleanPath(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    return QDir::cleanPath(absolute);
}

QString resolvedPath(const QString& path) {
    const QString clean = cleanPath(path);
    if (clean.isEmpty())
        return clean;
    QString existing = clean;
    QString rest;
    for (;;) {
        char buffer[PATH_MAX];
        if (::realpath(native(existing).constData(), buffer)) {
            const QString real = QFile::decodeName(buffer);
            return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
        }
        if (existing == QLatin1String("/"))
            return clean;
        const QString name = nameOf(existing);
        rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
        existing = parentOf(existing);
    }
}

bool samePath(const QString& a, const QString& b, Symlinks symlinks) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (symlinks == Symlinks::resolve)
        return resolvedPath(a) == resolvedPath(b);
    return cleanPath(a) == cleanPath(b);
}

bool isWithin(const QString& path, const QString& folder, Symlinks symlinks) {
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = symlinks == Symlinks::resolve ? resolvedPath(path) : cleanPath(path);
    const QString f = symlinks == Symlinks::resolve ? resolvedPath(folder) : cleanPath(folder);
    if (p == f || f == QLatin1String("/"))
        return true;
    return p.startsWith(f) && p.at(f.size()) == QLatin1Char('/');
}

// --- moving and copying --------------------------------------------------------

Result moveItem(const QString& source, const QString& destination) {
    Result check = checkTransfer(QStringLiteral("move"), source, destination);
    if (!check)
        return check;
    if (renameAt2(native(source), native(destination), RENAME_NOREPLACE) == 0)
        return success(destination);
    const int e = errno;
    // EXDEV: another file system. EINVAL or ENOSYS: this file system (or
    // kernel) cannot rename without replacing; the folder-into-itself case
    // was refused above.
    if (e == EXDEV || e == EINVAL || e == ENOSYS)
        return detail::moveByCopying(source, destination);
    return failure(e, QStringLiteral("Could not move %1 to %2").arg(quoted(source), quoted(destination)));
}

Result copyItem(const QString& source, const QString& destination) {
    Result check = checkTransfer(QStringLiteral("copy"), source, destination);
    if (!check)
        return check;
    return copyTo(source, destination, false);
}

Result detail::moveByCopying(const QString& source, const QString& destination) {
    Result check = checkTransfer(QStringLiteral("move"), source, destination);
    if (!check)
        return check;
    // The copy reaches the disk before any original goes.
    Copier copier(true);
    Result copied = copyTo(source, destination, true, &copier);
    if (!copied)
        return copied;
    // Delete what was copied, children before their folders. A folder that
    // gained entries during the copy keeps them and stays.
    int firstError = 0;
    QString firstPath;
    for (auto it = copier.log.entries.crbegin(); it != copier.log.entries.crend(); ++it) {
        const QByteArray path = native(it->source);
        if ((it->folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) != 0 && firstError == 0) {
            firstError = errno;
            firstPath = it->source;
        }
    }
    if (firstError != 0) {
        Result r = failure(firstError, QStringLiteral("Copied %1 to %2 but could not remove the original %3")
                                           .arg(quoted(source), quoted(destination), quoted(firstPath)));
        r.path = destination;
        return r;
    }
    return success(destination);
}

// --- free names -----------------------------------------------------------------

QString candidateName(const QString& name, int index, const NamePattern& pattern, ItemKind kind) {
    if (index <= 0)
        return name;
    QString stem = name;
    QString extension;
    if (kind == ItemKind::file) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0 && dot < name.size() - 1) {
            stem = name.left(dot);
            extension = name.mid(dot);
        }
    }
    int step = index;
    if (!pattern.unnumbered.isEmpty()) {
        if (step == 1)
            return pattern.unnumbered.arg(stem) + extension;
        --step;
    }
    // Both substituted in one pass, so a stem holding "%2" stays as it is.
    return pattern.numbered.arg(stem, QString::number(pattern.firstNumber + step - 1)) + extension;
}

QString freeName(const QString& folder, const QString& name, const NamePattern& pattern, ItemKind kind) {
    for (int i = 0; i < kMaxCandidates; ++i) {
        const QString candidate = candidateName(name, i, pattern, kind);
        const int taken = probe(join(folder, candidate));
        if (taken == 0)
            return candidate;
        if (taken < 0)
            break;
    }
    return QString();
}

Result moveToFolder(const QString& source, const QString& folder, const NamePattern& pattern,
                    const QString& name) {
    const QString own = name.isEmpty() ? nameOf(cleanPath(source)) : name;
    if (!isPlainName(own))
        return failure(EINVAL, QStringLiteral("Could not move %1 into %2 as %3")
                                   .arg(quoted(source), quoted(folder), quoted(own)));
    // Already there under that name: nothing to do (rather than a renamed copy).
    const QString cleanSource = cleanPath(source);
    if (existsNoFollow(cleanSource) && nameOf(cleanSource) == own &&
        samePath(parentOf(cleanSource), folder, Symlinks::resolve))
        return success(cleanSource);
    return withFreeName(folder, own, pattern, kindOf(source),
                        [&](const QString& path) { return moveItem(source, path); });
}

Result copyToFolder(const QString& source, const QString& folder, const NamePattern& pattern,
                    const QString& name) {
    const QString own = name.isEmpty() ? nameOf(cleanPath(source)) : name;
    if (!isPlainName(own))
        return failure(EINVAL, QStringLiteral("Could not copy %1 into %2 as %3")
                                   .arg(quoted(source), quoted(folder), quoted(own)));
    return withFreeName(folder, own, pattern, kindOf(source),
                        [&](const QString& path) { return copyItem(source, path); });
}

Result createFile(const QString& folder, const QString& name, const QByteArray& contents,
                  const NamePattern& pattern) {
    if (!isPlainName(name))
        return failure(EINVAL, QStringLiteral("Could not create %1 in %2").arg(quoted(name), quoted(folder)));
    return withFreeName(folder, name, pattern, ItemKind::file, [&](const QString& path) {
        const QByteArray p = native(path);
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int e = errno;
            return failure(e, QStringLiteral("Could not create %1").arg(quoted(path)));
        }
        const char* data = contents.constData();
        qsizetype left = contents.size();
        int e = 0;
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                e = errno;
                break;
            }
            data += n;
            left -= n;
        }
        if (::close(fd) != 0 && e == 0)
            e = errno;
        if (e != 0) {
            ::unlink(p.constData());
            // Not EEXIST, whatever happened: the name was ours.
            return failure(e == EEXIST ? EIO : e, QStringLiteral("Could not write %1").arg(quoted(path)));
        }
        return success(path);
    });
}

Result createFolder(const QString& folder, const QString& name, const NamePattern& pattern) {
    if (!isPlainName(name))
        return failure(EINVAL, QStringLiteral("Could not create %1 in %2").arg(quoted(name), quoted(folder)));
    return withFreeName(folder, name, pattern, ItemKind::folder, [&](const QString& path) {
        if (::mkdir(native(path).constData(), 0777) != 0) {
            const int e = errno;
            return failure(e, QStringLiteral("Could not create %1").arg(quoted(path)));
        }
        return success(path);
    });
}

// --- replacing ---------------------------------------------------------------------

Result replaceItem(const QString& source, const QString& target, Transfer transfer) {
    const QString what = QStringLiteral("Could not replace %1 with %2").arg(quoted(target), quoted(source));
    if (source.isEmpty() || target.isEmpty())
        return failure(EINVAL, what);
    if (samePath(source, target, Symlinks::resolve)) {
        Result r;
        r.error = EINVAL;
        r.errorText = what + QStringLiteral(": they are the same item");
        return r;
    }
    const QString cleanTarget = cleanPath(target);

    // 1. The source goes next to the target under a hidden name.
    Result staged;
    QString temporary;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporarySibling(cleanTarget);
        staged = transfer == Transfer::copy ? copyItem(source, temporary) : moveItem(source, temporary);
        if (staged.ok || staged.error != EEXIST || !existsNoFollow(source))
            break;
    }
    if (!staged) {
        Result r = staged;
        r.errorText = what + QStringLiteral(": ") + staged.errorText;
        return r;
    }
    auto undo = [&]() {
        if (transfer == Transfer::move)
            moveItem(temporary, source);
        else
            removeTree(temporary);
    };

    // 2. It takes the target's place.
    const QByteArray from = native(temporary);
    const QByteArray to = native(cleanTarget);
    if (!existsNoFollow(cleanTarget)) {
        Result placed = moveItem(temporary, cleanTarget);
        if (!placed) {
            undo();
            Result r = placed;
            r.errorText = what + QStringLiteral(": ") + placed.errorText;
            return r;
        }
        return success(cleanTarget);
    }
    if (renameAt2(from, to, RENAME_EXCHANGE) == 0) {
        // The previous item now has the hidden name.
        removeTree(temporary);
        return success(cleanTarget);
    }
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
        // No exchange on this file system: a plain rename replaces a file
        // atomically; a folder on either side steps aside first.
        struct stat targetStat {};
        struct stat stagedStat {};
        lstatPath(cleanTarget, &targetStat);
        lstatPath(temporary, &stagedStat);
        if (!S_ISDIR(targetStat.st_mode) && !S_ISDIR(stagedStat.st_mode)) {
            if (::rename(from.constData(), to.constData()) == 0)
                return success(cleanTarget);
            e = errno;
        } else {
            const QString aside = temporarySibling(cleanTarget);
            if (::rename(to.constData(), native(aside).constData()) == 0) {
                if (::rename(from.constData(), to.constData()) == 0) {
                    removeTree(aside);
                    return success(cleanTarget);
                }
                e = errno;
                ::rename(native(aside).constData(), to.constData());
            } else {
                e = errno;
            }
        }
    }
    undo();
    return failure(e, what);
}

} // namespace kestrup::files
