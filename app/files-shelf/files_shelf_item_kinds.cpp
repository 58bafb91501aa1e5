#include "app/files-shelf/files_shelf_item_kinds.h"

#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "platform/files/files.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <cmath>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

bool hasDesktopExtension(const QUrl& url) {
    return QFileInfo(url.path()).suffix().compare("desktop"_L1, Qt::CaseInsensitive) == 0;
}

bool callIsNote(const NotePredicate& isNote, const QUrl& url) {
    return isNote ? isNote(url) : isNoteFile(url);
}

} // namespace

std::optional<bool> applicationResourceValue(const QUrl& url) {
    const QString path = localPath(url);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    if (!info.isFile())
        return false;
    if (info.suffix().compare("desktop"_L1, Qt::CaseInsensitive) == 0)
        return true;
    static const QMimeDatabase mimeDatabase;
    return mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchContent)
        .inherits(u"application/x-desktop"_s);
}

bool isApplicationBundleURL(const QUrl& url) {
    return hasDesktopExtension(url) || applicationResourceValue(url).value_or(false);
}

QList<QUrl> nonApplicationURLs(const QList<QUrl>& urls) {
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        if (!isApplicationBundleURL(url))
            result.append(url);
    }
    return result;
}

QList<QUrl> applicationBundleURLs(const QList<QUrl>& urls) {
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        if (isApplicationBundleURL(url))
            result.append(url);
    }
    return result;
}

bool containsApplicationURL(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (hasDesktopExtension(url))
            return true;
        if (applicationResourceValue(url).value_or(false))
            return true;
    }
    return false;
}

QList<QUrl> stackFileURLs(const QList<QUrl>& urls, const QUrl& filesShelfBaseFolder,
                          const QString& stackFileExtension) {
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        if (containsStoredStackFile({url}, filesShelfBaseFolder, stackFileExtension))
            result.append(url);
    }
    return result;
}

QList<QUrl> noteFileURLs(const QList<QUrl>& urls, const NotePredicate& isNote) {
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        if (callIsNote(isNote, url))
            result.append(url);
    }
    return result;
}

NotePartition partitionNoteURLs(const QList<QUrl>& urls, const NotePredicate& isNote) {
    NotePartition partition;
    for (const QUrl& url : urls) {
        if (callIsNote(isNote, url))
            partition.m_notes.append(url);
        else
            partition.m_otherFiles.append(url);
    }
    return partition;
}

bool containsResolvedFileURL(const QUrl& url, const QList<QUrl>& urls) {
    const QString path = localPath(url);
    for (const QUrl& entry : urls) {
        if (files::samePath(path, localPath(entry), files::Symlinks::resolve))
            return true;
    }
    return false;
}

QString abbreviatedRelativeDateText(const QDateTime& date, const QDateTime& now) {
    const qint64 seconds = date.secsTo(now);
    const qint64 magnitude = std::llabs(seconds);
    if (magnitude < 1)
        return localized(u"now"_s);
    struct Unit {
        qint64 m_seconds;
        const char* m_past;
        const char* m_future;
    };
    // The largest unit that fits once, as short forms read best in a list row.
    static const Unit units[] = {
        {365 * 86400, "%lld yr. ago", "in %lld yr."}, {30 * 86400, "%lld mo. ago", "in %lld mo."},
        {7 * 86400, "%lld wk. ago", "in %lld wk."},   {86400, "%lld days ago", "in %lld days"},
        {3600, "%lld hr. ago", "in %lld hr."},        {60, "%lld min. ago", "in %lld min."},
        {1, "%lld sec. ago", "in %lld sec."},
    };
    for (const Unit& unit : units) {
        if (magnitude < unit.m_seconds)
            continue;
        const qint64 count = magnitude / unit.m_seconds;
        if (unit.m_seconds == 86400 && count == 1)
            return localized(seconds > 0 ? u"1 day ago"_s : u"in 1 day"_s);
        return localized(QString::fromLatin1(seconds > 0 ? unit.m_past : unit.m_future), count);
    }
    return localized(u"now"_s);
}

QString abbreviatingWithTildeInPath(const QString& path) {
    const QString home = files::cleanPath(QDir::homePath());
    const QString clean = files::cleanPath(path);
    if (home.isEmpty() || clean.isEmpty())
        return clean;
    if (clean == home)
        return u"~"_s;
    if (home != "/"_L1 && clean.startsWith(home + u'/'))
        return u"~"_s + clean.mid(home.size());
    return clean;
}

QString shelfListRowSubtitle(const QUrl& url, const QDateTime& now) {
    QStringList parts;
    const QFileInfo info(localPath(url));
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (modified.isValid())
        parts.append(localized(u"Updated %@"_s, abbreviatedRelativeDateText(modified, now)));
    const QString folder = abbreviatingWithTildeInPath(QFileInfo(files::cleanPath(localPath(url))).path());
    if (!folder.isEmpty())
        parts.append(folder);
    return parts.join(u"  ·  "_s);
}

std::optional<QString> shelfListRowDetail(const QUrl& url) {
    if (isApplicationBundleURL(url))
        return localized(u"App"_s);
    const QFileInfo info(localPath(url));
    if (!info.exists() || !info.isFile() || info.size() <= 0)
        return std::nullopt;
    return QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

} // namespace kestrup
