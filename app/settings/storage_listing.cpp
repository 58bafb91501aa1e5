#include "app/settings/storage_listing.h"

#include "platform/files/hidden_entries.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>

namespace kestrup {

QList<QUrl> directoryContents(const QUrl& folder, bool includeHidden) {
    if (!folder.isLocalFile())
        return {};
    QString path = folder.toLocalFile();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return {};
    const QSet<QString> hiddenNames = includeHidden ? QSet<QString>() : files::hiddenFileNames(path);
    const QString prefix = path == QLatin1String("/") ? path : path + QLatin1Char('/');
    QList<QUrl> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..") || name == QLatin1String(".DS_Store"))
            continue;
        if (!includeHidden && files::isHiddenEntry(name, hiddenNames))
            continue;
        entries.append(QUrl::fromLocalFile(prefix + name));
    }
    const bool failed = errno != 0;
    ::closedir(dir);
    // A listing cut short by an error is no listing.
    return failed ? QList<QUrl>() : entries;
}

bool isExistingDirectory(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
}

QSet<QUrl> existingDirectories(const QSet<QUrl>& urls) {
    QSet<QUrl> existing;
    for (const QUrl& url : urls) {
        if (isExistingDirectory(url))
            existing.insert(url);
    }
    return existing;
}

} // namespace kestrup
