#include "platform/paths/paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <mutex>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrup::paths {

namespace {

const QString kAppFolder = QStringLiteral("kestrup");

QString fromEnv(const char* name) {
    return QFile::decodeName(qgetenv(name));
}

// The XDG base-directory rule: a variable that is unset, empty or relative
// counts as unset.
QString xdgOr(const char* name, const QString& fallbackBelowHome) {
    const QString value = fromEnv(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(home() + QLatin1Char('/') + fallbackBelowHome);
}

// Creates the folder and any missing parents with mode 0700, as the XDG rules
// ask for folders the program creates for itself.
void makePrivatePath(const QString& path) {
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i == native.size() || native.at(i) == '/') {
            const QByteArray part = native.left(i);
            if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
                return;
        }
    }
}

QString appFolder(const QString& base) {
    const QString path = base + QLatin1Char('/') + kAppFolder;
    makePrivatePath(path);
    return path;
}

bool isPrivateFolder(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Per-process temporary folders, one per appRuntime() seen (tests move HOME
// and the XDG folders between tests), removed at exit.
struct Temporaries {
    std::mutex mutex;
    QString current;
    QStringList created;
    ~Temporaries() {
        for (const QString& path : std::as_const(created))
            QDir(path).removeRecursively();
    }
};

Temporaries& temporaries() {
    static Temporaries t;
    return t;
}

} // namespace

QString home() {
    QString value = fromEnv("HOME");
    if (value.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            value = QFile::decodeName(pw->pw_dir);
    }
    return value.isEmpty() ? QDir::rootPath() : QDir::cleanPath(value);
}

// QStandardPaths reads HOME and the user-dirs file at each call.
QString desktop() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString documents() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString downloads() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

std::optional<QString> standardFolder(QStringView name) {
    if (name == u"Desktop")
        return desktop();
    if (name == u"Documents")
        return documents();
    if (name == u"Downloads")
        return downloads();
    return std::nullopt;
}

QString config() {
    return xdgOr("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString cache() {
    return xdgOr("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

QString data() {
    return xdgOr("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString state() {
    return xdgOr("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

// Read by hand: QStandardPaths warns about, and replaces, a runtime folder
// whose owner or mode is wrong. One that is not private to the user is not
// used, so that files placed there stay private.
QString runtime() {
    const QString value = fromEnv("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && QDir::isAbsolutePath(value) && isPrivateFolder(value))
        return QDir::cleanPath(value);
    const QString fallback = cache() + QStringLiteral("/kestrup-runtime");
    makePrivatePath(fallback);
    ::chmod(QFile::encodeName(fallback).constData(), 0700);
    return fallback;
}

QString appConfig() {
    return appFolder(config());
}

QString appState() {
    return appFolder(state());
}

QString appCache() {
    return appFolder(cache());
}

QString appRuntime() {
    return appFolder(runtime());
}

QString privateTemporary() {
    const QString parent = appRuntime();
    Temporaries& t = temporaries();
    std::lock_guard guard(t.mutex);
    if (!t.current.isEmpty() && t.current.startsWith(parent + QLatin1Char('/')) && isPrivateFolder(t.current))
        return t.current;
    // mkdtemp creates the folder with mode 0700 under a name nobody can guess.
    QByteArray templ = QFile::encodeName(parent + QStringLiteral("/tmp-%1-XXXXXX").arg(::getpid()));
    if (!::mkdtemp(templ.data()))
        return QString();
    t.current = QFile::decodeName(templ);
    t.created.append(t.current);
    return t.current;
}

} // namespace kestrup::paths
