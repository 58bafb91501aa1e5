#pragma once

// Starting the extraction of archives the user asked to uncompress, from an
// item view of a shelf or from a drop shelf: which files count as archives,
// the order of the steps and where the result goes. The unpacking itself, the
// archive tool and the watch for the unpacked items belong to the item
// actions, which install their back end here; until they do, the default
// back end answers every request with the failure a real open would give.

#include "app/foundation/domain_error.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <concepts>
#include <functional>
#include <optional>

namespace kestrup {

// The lower-cased path extensions that count as archives (13 entries).
const QSet<QString>& archiveFileExtensions();
// Whether the URL's lower-cased path extension is one of them.
bool isArchiveFileURL(const QUrl& url);

// The file URL with "." and ".." segments and repeated slashes removed;
// other URLs unchanged.
QUrl standardizedFileURL(const QUrl& url);

// Each watched folder with the standardised URLs of the items it held before
// the archives were opened (the form `snapshotFolderContents` gives).
using FolderContentsSnapshot = QList<QPair<QUrl, QSet<QUrl>>>;

// What an extraction ends with: the new items (empty when nothing was
// extracted), or the error that stopped it.
struct ArchiveExtractionOutcome {
    QList<QUrl> m_items;
    std::optional<DomainError> m_error;

    bool operator==(const ArchiveExtractionOutcome& other) const = default;
};

// What the watch after an open compares: the archives' parent folders, their
// contents before the open, and the archives themselves (never results).
struct ArchiveExtractionWatch {
    QSet<QUrl> m_folders;
    FolderContentsSnapshot m_snapshot;
    QList<QUrl> m_archives;
};

using ArchiveExtractionCompletion = std::function<void(const ArchiveExtractionOutcome& outcome)>;
// The zip road hands its caller's context back with the outcome; the context
// is held weakly, so it is null when the caller went away meanwhile.
using ZipExtractionCompletion =
    std::function<void(const ArchiveExtractionOutcome& outcome, const QPointer<QObject>& context)>;
using ArchiveOpenCompletion = std::function<void(const std::optional<DomainError>& openError)>;

// The item actions' side of archive extraction.
class ArchiveExtractionBackEnd {
public:
    virtual ~ArchiveExtractionBackEnd() = default;

    // Unpacks one zip archive into the Files shelf's storage folder, blocking
    // its thread meanwhile, and calls `completion` with `context` once, on the
    // main queue.
    virtual void extractZipWithDitto(const QUrl& archive, const ZipExtractionCompletion& completion,
                                     const QPointer<QObject>& context) const;
    // Opens the archives with the archive application, which unpacks them
    // beside themselves; `completion` gets the open's error, none when every
    // archive opened.
    virtual void openArchivesWithArchiveUtility(const QList<QUrl>& archives,
                                                const ArchiveOpenCompletion& completion) const;
    // What follows the open: with an open error, that error; otherwise the
    // items that appeared in the watched folders since the snapshot (the
    // archives left out). `completion` runs on the main queue.
    virtual void finishArchiveExtraction(const std::optional<DomainError>& openError,
                                         const ArchiveExtractionWatch& watch,
                                         const ArchiveExtractionCompletion& completion) const;
};

// The installed back end, else the default. Any thread.
const ArchiveExtractionBackEnd& archiveExtractionBackEnd();
// Installs `backEnd` (not owned; it must outlive its use); null restores the
// default.
void installArchiveExtractionBackEnd(const ArchiveExtractionBackEnd* backEnd);

// The item view that hears how an archive operation it started ended.
class ArchiveOperationView {
public:
    virtual ~ArchiveOperationView() = default;
    // The outcome, with the source label and the flag the view passed in.
    virtual void finishArchiveOperation(const ArchiveExtractionOutcome& outcome, const QString& sourceLabel,
                                        bool flag) = 0;
};

// The drop shelf that hears how its uncompressing ended.
class UncompressingDropShelf {
public:
    virtual ~UncompressingDropShelf() = default;
    // The extracted items (empty when nothing was extracted), and whether the
    // archives could not be opened.
    virtual void finishUncompress(const QList<QUrl>& extractedURLs, bool failed) = 0;
};

// A receiver that is also a QObject (a view, a window controller), held
// weakly: once the object is destroyed, `get` answers null and nobody is told.
template <typename Receiver> class WeakReceiver {
public:
    WeakReceiver() = default;
    template <typename Object>
    requires std::derived_from<Object, QObject> && std::derived_from<Object, Receiver>
    explicit WeakReceiver(Object* object) : m_object(object), m_receiver(object) {}

    Receiver* get() const { return m_object ? m_receiver : nullptr; }

private:
    QPointer<QObject> m_object;
    Receiver* m_receiver = nullptr;
};

// Unpacks one zip archive for an item view: the URL standardised, the zip
// road of the back end runs on the shared pool of background threads.
void startZipExtraction(const QUrl& url, const ZipExtractionCompletion& completion,
                        const QPointer<QObject>& context);

// Opens the archives among `urls` with the archive application and hands the
// unpacked items to the view; without archives the view hears of an empty
// result at once and nothing is opened. Main thread.
void extractArchivesForIconView(const QList<QUrl>& urls, const WeakReceiver<ArchiveOperationView>& view,
                                const QString& sourceLabel, bool flag);

// The same for a drop shelf: the items go to `finishUncompress`, with the
// failure flag set when the archives could not be opened. Main thread.
void extractArchivesForDropShelf(const QList<QUrl>& urls, const WeakReceiver<UncompressingDropShelf>& shelf);

} // namespace kestrup
