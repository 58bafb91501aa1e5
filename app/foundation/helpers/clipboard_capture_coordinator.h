#pragma once

// The process-wide memory of the clipboard contents that were recently saved
// as files. The Screenshots & Downloads shelf, the drop shelves and the drop
// shelf manager each watch the clipboard; before one of them writes the
// current contents to a file it asks here whether the same contents (the same
// payload signature) were already saved, and after writing it records the new
// file, so the same copy is written to disk only once. Records expire after
// 20 minutes, vanish with their files and never number more than 96. Nothing
// is stored on disk: every launch starts with no records.

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

class ShelfClipboardCaptureCoordinator {
public:
    ShelfClipboardCaptureCoordinator() = delete;

    // A record keeps only the monotonic time of the capture (seconds of the
    // platform clock's uptime), since all it is used for is its age: a change
    // of the wall clock neither expires records early nor keeps them too long.
    struct CaptureRecord {
        QUrl m_url;            // the file holding the payload, standardised
        double m_rememberedAt; // dispatch::uptime() when the capture was recorded
        bool operator==(const CaptureRecord&) const = default;
    };
    using Store = QHash<QString, CaptureRecord>;
    using Entry = QPair<QString, CaptureRecord>;

    static constexpr double maximumRecordAge = 1200; // seconds
    static constexpr int maximumRecordCount = 96;

    // Every operation may be called from any thread and holds the
    // coordinator's lock for its whole run.

    // The live record of the payload with this signature: at most 1200
    // seconds old and its file still there. A record whose file has gone is
    // dropped.
    static std::optional<CaptureRecord> recentCaptureRecord(const QString& signature);
    // Remembers that the payload with this signature now lives in the file at
    // `url`, replacing an earlier record of the same signature. An empty
    // signature or an empty URL counts as absent and changes nothing at all.
    static void recordCapture(const QString& signature, const QUrl& url);
    // Drops the records of these files, whatever their age (captured files
    // that were deleted or left the clipboard history). Paths are compared
    // exactly, as the file system does: "." and ".." segments do not matter,
    // letter case does.
    static void forgetCaptureRecords(const QSet<QUrl>& urls);

    // The store's entries by the time they were recorded, oldest first; equal
    // times keep the store's own (unspecified) order.
    static QList<Entry> captureRecordsOldestFirst(const Store& store);
    // Removes the oldest records until at most 96 remain.
    static void trimCaptureRecords(Store& store);

    // A copy of the store as it is, without pruning, and a way to empty it:
    // the records outlive a test otherwise.
    static Store captureRecordsForTesting();
    static void resetForTesting();
};

} // namespace kestrup
