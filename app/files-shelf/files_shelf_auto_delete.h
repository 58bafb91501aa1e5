#pragma once

// The deletion pass of old shelf items and notes: everything it needs is read
// on the main thread into a plan, so the pass itself touches only the file
// system and runs on any thread.

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace kestrup {

struct ExpiredItemsPlan {
    // Folders to visit, the shelf's storage folder first; empty ones are
    // skipped.
    QString m_filesFolder;
    QString m_notesFolder;
    // Only files with this extension (exact letter case) are notes; anything
    // else in the notes folder is the user's and stays.
    QString m_notesExtension;
    // When each item came onto the shelf (seconds since 1970) by cleaned path:
    // an item added recently is young even if its file is old.
    QHash<QString, double> m_addedAtByPath;
    // Now, seconds since 1970.
    double m_now = 0;
    int m_limitDays = 30;
};

struct ExpiredItemsCallbacks {
    // Moves the item to the Trash; the reason when it could not.
    std::function<std::optional<QString>(const QString& path)> m_moveToTrash;
    std::function<void(const QString& line)> m_log;
};

// Whole days from `from` to `to` (seconds since 1970) on the local calendar.
int wholeDaysBetween(double from, double to);

// Visits each folder's direct, non-hidden items and moves those older than
// the limit to the Trash (a folder with its contents). Every error is logged
// and the pass goes on. The number of items moved.
int deleteExpiredItems(const ExpiredItemsPlan& plan, const ExpiredItemsCallbacks& callbacks);

} // namespace kestrup
