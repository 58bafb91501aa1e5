#include "app/preferences/archive_extraction_start.h"

#include "app/foundation/installable_provider.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/setting_value_helpers.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"

namespace kestrup {

namespace {

const QString& archiveOperationErrorDomain() {
    static const QString domain = QStringLiteral("Kestrup.ArchiveOperationSupport");
    return domain;
}

const ArchiveExtractionBackEnd defaultBackEnd;
InstallableProvider<ArchiveExtractionBackEnd> installedBackEnd(defaultBackEnd);

QList<QUrl> archivesAmong(const QList<QUrl>& urls) {
    QList<QUrl> archives;
    for (const QUrl& url : urls) {
        if (isArchiveFileURL(url))
            archives.append(url);
    }
    return archives;
}

QUrl parentFolderURL(const QUrl& standardizedURL) {
    return QUrl::fromLocalFile(files::cleanPath(standardizedURL.toLocalFile() + QStringLiteral("/..")));
}

// The archives standardised, the folders they lie in and those folders'
// contents now, before anything is unpacked into them.
ArchiveExtractionWatch prepareWatch(const QList<QUrl>& archives) {
    ArchiveExtractionWatch watch;
    for (const QUrl& archive : archives) {
        const QUrl standardized = standardizedFileURL(archive);
        watch.m_archives.append(standardized);
        watch.m_folders.insert(parentFolderURL(standardized));
    }
    watch.m_snapshot = snapshotFolderContents(watch.m_folders);
    return watch;
}

// Opens the archives, then lets the back end find what they unpacked.
void openAndWatch(const QList<QUrl>& archives, const ArchiveExtractionCompletion& completion) {
    ArchiveExtractionWatch watch = prepareWatch(archives);
    const QList<QUrl> toOpen = watch.m_archives;
    archiveExtractionBackEnd().openArchivesWithArchiveUtility(
        toOpen, [watch = std::move(watch), completion](const std::optional<DomainError>& openError) {
            archiveExtractionBackEnd().finishArchiveExtraction(openError, watch, completion);
        });
}

} // namespace

const QSet<QString>& archiveFileExtensions() {
    static const QSet<QString> extensions{
        QStringLiteral("zip"),  QStringLiteral("rar"), QStringLiteral("7z"),   QStringLiteral("tar"),
        QStringLiteral("gz"),   QStringLiteral("tgz"), QStringLiteral("bz2"),  QStringLiteral("tbz"),
        QStringLiteral("tbz2"), QStringLiteral("xz"),  QStringLiteral("lzma"), QStringLiteral("cab"),
        QStringLiteral("cpio"),
    };
    return extensions;
}

bool isArchiveFileURL(const QUrl& url) {
    // "a.tar.gz" counts by its last extension, "gz".
    return archiveFileExtensions().contains(pathExtension(url.path()).toLower());
}

QUrl standardizedFileURL(const QUrl& url) {
    if (!url.isLocalFile())
        return url;
    return QUrl::fromLocalFile(files::cleanPath(url.toLocalFile()));
}

// --- the default back end ------------------------------------------------------

void ArchiveExtractionBackEnd::extractZipWithDitto(const QUrl&, const ZipExtractionCompletion& completion,
                                                   const QPointer<QObject>& context) const {
    const ArchiveExtractionOutcome failed{
        {}, DomainError{archiveOperationErrorDomain(), 1, QStringLiteral("ZIP extraction failed.")}};
    dispatch::runSoon([completion, context, failed]() {
        if (completion)
            completion(failed, context);
    });
}

void ArchiveExtractionBackEnd::openArchivesWithArchiveUtility(const QList<QUrl>& archives,
                                                              const ArchiveOpenCompletion& completion) const {
    if (!completion)
        return;
    if (archivesAmong(archives).isEmpty()) {
        completion(std::nullopt);
        return;
    }
    completion(DomainError{archiveOperationErrorDomain(), 1, QStringLiteral("Failed to open archive.")});
}

void ArchiveExtractionBackEnd::finishArchiveExtraction(const std::optional<DomainError>& openError,
                                                       const ArchiveExtractionWatch&,
                                                       const ArchiveExtractionCompletion& completion) const {
    const ArchiveExtractionOutcome outcome{{}, openError};
    dispatch::runSoon([completion, outcome]() {
        if (completion)
            completion(outcome);
    });
}

const ArchiveExtractionBackEnd& archiveExtractionBackEnd() {
    return installedBackEnd.current();
}

void installArchiveExtractionBackEnd(const ArchiveExtractionBackEnd* backEnd) {
    installedBackEnd.install(backEnd);
}

// --- starting an extraction ------------------------------------------------------

void startZipExtraction(const QUrl& url, const ZipExtractionCompletion& completion,
                        const QPointer<QObject>& context) {
    const QUrl standardized = standardizedFileURL(url);
    // The zip road blocks while the tool runs, so it never runs on the main thread.
    dispatch::concurrent([standardized, completion, context]() {
        archiveExtractionBackEnd().extractZipWithDitto(standardized, completion, context);
    });
}

void extractArchivesForIconView(const QList<QUrl>& urls, const WeakReceiver<ArchiveOperationView>& view,
                                const QString& sourceLabel, bool flag) {
    const QList<QUrl> archives = archivesAmong(urls);
    if (archives.isEmpty()) {
        if (ArchiveOperationView* receiver = view.get())
            receiver->finishArchiveOperation({}, sourceLabel, flag);
        return;
    }
    openAndWatch(archives, [view, sourceLabel, flag](const ArchiveExtractionOutcome& outcome) {
        if (ArchiveOperationView* receiver = view.get())
            receiver->finishArchiveOperation(outcome, sourceLabel, flag);
    });
}

void extractArchivesForDropShelf(const QList<QUrl>& urls, const WeakReceiver<UncompressingDropShelf>& shelf) {
    const QList<QUrl> archives = archivesAmong(urls);
    if (archives.isEmpty()) {
        if (UncompressingDropShelf* receiver = shelf.get())
            receiver->finishUncompress({}, false);
        return;
    }
    openAndWatch(archives, [shelf](const ArchiveExtractionOutcome& outcome) {
        if (UncompressingDropShelf* receiver = shelf.get())
            receiver->finishUncompress(outcome.m_error ? QList<QUrl>{} : outcome.m_items,
                                       outcome.m_error.has_value());
    });
}

} // namespace kestrup
