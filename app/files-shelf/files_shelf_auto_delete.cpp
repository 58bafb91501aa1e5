#include "app/files-shelf/files_shelf_auto_delete.h"

#include "platform/files/files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kestrup {

int wholeDaysBetween(double from, double to) {
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(from * 1000.0)));
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(to * 1000.0)));
    qint64 days = start.date().daysTo(end.date());
    // Calendar days count only once the time of day is reached again.
    if (days > 0 && start.addDays(days) > end)
        --days;
    else if (days < 0 && start.addDays(days) < end)
        ++days;
    return int(days);
}

int deleteExpiredItems(const ExpiredItemsPlan& plan, const ExpiredItemsCallbacks& callbacks) {
    int moved = 0;
    const auto visit = [&](const QString& folder, bool notesOnly) {
        QDir dir(folder);
        if (!dir.exists() || !dir.isReadable()) {
            callbacks.m_log(QStringLiteral("Error: Error accessing directory ") + folder +
                            QStringLiteral(": the folder cannot be read"));
            return;
        }
        // Hidden items are never visited; symbolic links are judged as
        // themselves, not by what they point to.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            const QString path = entry.absoluteFilePath();
            if (notesOnly && (entry.isDir() || entry.suffix() != plan.m_notesExtension))
                continue;
            const QDateTime modified = entry.lastModified();
            if (!modified.isValid()) {
                callbacks.m_log(QStringLiteral("Error: Error processing file ") + path +
                                QStringLiteral(": the modification date cannot be read"));
                continue;
            }
            double age = double(modified.toMSecsSinceEpoch()) / 1000.0;
            const auto added = plan.m_addedAtByPath.constFind(files::cleanPath(path));
            if (added != plan.m_addedAtByPath.constEnd())
                age = std::max(age, *added);
            if (wholeDaysBetween(age, plan.m_now) <= plan.m_limitDays)
                continue;
            if (const std::optional<QString> error = callbacks.m_moveToTrash(path)) {
                callbacks.m_log(QStringLiteral("Error: Error processing file ") + path +
                                QStringLiteral(": ") + *error);
                continue;
            }
            ++moved;
            callbacks.m_log(QStringLiteral("Deleted: ") + entry.fileName());
        }
    };
    if (!plan.m_filesFolder.isEmpty())
        visit(plan.m_filesFolder, false);
    if (!plan.m_notesFolder.isEmpty())
        visit(plan.m_notesFolder, true);
    return moved;
}

} // namespace kestrup
