#include "platform/thumbnails/desktop_thumbnail_generator.h"

#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"
#include "platform/preview/preview_decode.h"
#include "platform/process/process.h"
#include "platform/syslog/system_log.h"
#include "platform/thumbnails/freedesktop_cache.h"
#include "platform/thumbnails/thumbnailer_entries.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QTemporaryFile>
#include <QThreadPool>

#include <cmath>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrup::thumbnails {

Request::Request(QUrl fileURL, QSizeF size, double scale)
    : m_fileURL(std::move(fileURL)), m_size(size), m_scale(scale),
      m_cancelled(std::make_shared<std::atomic<bool>>(false)) {}

QSize Request::pixelBox() const {
    const auto side = [this](double points) {
        const double pixels = std::ceil(points * m_scale);
        return std::isfinite(pixels) ? qBound(1, int(pixels), 1 << 16) : 1;
    };
    return QSize(side(m_size.width()), side(m_size.height()));
}

namespace {

// One request on its way: whichever of the source chain and the deadline
// ends first completes it, and only once.
struct Job {
    std::shared_ptr<Request> request;
    Completion completion;
    std::atomic<bool> done{false};
    std::mutex lock;
    dispatch::WorkItem deadline;

    void finish(std::optional<Representation> representation) {
        if (done.exchange(true))
            return;
        {
            std::lock_guard guard(lock);
            deadline.cancel();
        }
        if (request->isCancelled())
            representation.reset(); // a cancelled request's work is dropped
        Completion call = std::move(completion);
        if (call)
            call(std::move(representation));
    }
};

// What the sources gave: a picture of the content, or the word to use the
// type's icon, or nothing at all (a file that is not there to read).
struct Outcome {
    std::optional<Representation> representation;
    bool wantsIcon = false;
};

QImage fittedInto(const QImage& image, QSize box) {
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

Outcome thumbnailOutcome(const QImage& image, QSize box) {
    return Outcome{Representation{RepresentationType::thumbnail, fittedInto(image, box)}, false};
}

QImage runThumbnailer(const QString& path, const QMimeType& mime, const QString& uri, QSize target,
                      const Request& request, const GeneratorOptions& options, std::atomic<int>& decodes) {
    const QList<ThumbnailerEntry> entries = readThumbnailerEntries(
        options.thumbnailerFolders.isEmpty() ? thumbnailerFolders() : options.thumbnailerFolders);
    const std::optional<ThumbnailerEntry> entry = thumbnailerForType(entries, mime);
    if (!entry)
        return {};
    ++decodes;
    const QString folder = paths::privateTemporary();
    if (folder.isEmpty())
        return {};
    // Removed again when this ends, whatever the thumbnailer did.
    QTemporaryFile output(folder + QStringLiteral("/thumbnail-XXXXXX.png"));
    if (!output.open())
        return {};
    output.close();
    const std::optional<QStringList> arguments = thumbnailerArguments(
        entry->exec, ThumbnailerFields{path, uri, output.fileName(), qMax(target.width(), target.height())});
    if (!arguments)
        return {};
    process::Request run;
    run.program = arguments->first();
    run.arguments = arguments->mid(1);
    run.timeoutSeconds = options.thumbnailerTimeoutSeconds;
    run.cancelled = request.cancellationFlag();
    const process::Result result = process::run(run);
    if (!result.succeeded()) {
        if (!result.cancelled) {
            syslog::write(syslog::programSubsystem, QStringLiteral("thumbnails"),
                          QStringLiteral("The thumbnailer of %1 made no thumbnail: %2")
                              .arg(QFileInfo(entry->path).fileName(),
                                   result.errorText.isEmpty()
                                       ? QStringLiteral("exit status %1").arg(result.exitCode)
                                       : result.errorText),
                          syslog::Type::info);
        }
        return {};
    }
    QImageReader reader(output.fileName());
    return fittedInto(reader.read(), target);
}

// The picture made from the file itself, at no more than `target` pixels.
QImage makePicture(const QString& path, const QMimeType& mime, const QString& uri, QSize target,
                   const Request& request, const GeneratorOptions& options, std::atomic<int>& decodes) {
    if (preview::isReadableImageType(mime)) {
        ++decodes;
        const QImage image = preview::decodeScaledImage(path, target);
        if (!image.isNull())
            return image;
    }
    if (mime.inherits(QStringLiteral("application/pdf"))) {
        ++decodes;
        const QImage page = preview::renderFirstPdfPage(path, target);
        if (!page.isNull())
            return page;
    }
    if (request.isCancelled())
        return {};
    return runThumbnailer(path, mime, uri, target, request, options, decodes);
}

Outcome produce(const Request& request, const GeneratorOptions& options, std::atomic<int>& decodes) {
    if (request.isCancelled() || !request.fileURL().isLocalFile())
        return {};
    const QString path = QFileInfo(request.fileURL().toLocalFile()).absoluteFilePath();
    const QByteArray encoded = QFile::encodeName(path);
    // Looked at before anything opens it: a FIFO or a device is never read.
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0)
        return {};
    if (S_ISDIR(info.st_mode))
        return Outcome{std::nullopt, true};
    if (!S_ISREG(info.st_mode) || ::access(encoded.constData(), R_OK) != 0)
        return {};
    if (isInsideThumbnailCache(path))
        return Outcome{std::nullopt, true};

    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    const ThumbnailSource source{fileURIOf(path), qint64(info.st_mtim.tv_sec), qint64(info.st_size),
                                 mime.name()};
    const QSize box = request.pixelBox();
    const std::optional<ThumbnailBucket> bucket = coveringBucket(box);
    if (bucket) {
        const QImage cached = readThumbnail(source, *bucket);
        if (!cached.isNull())
            return thumbnailOutcome(cached, box);
    }
    // Made at the bucket's size, so the entry serves every box it covers.
    const QSize target = bucket ? QSize(bucket->side, bucket->side) : box;
    const QImage picture = makePicture(path, mime, source.uri, target, request, options, decodes);
    if (request.isCancelled())
        return {};
    if (picture.isNull())
        return Outcome{std::nullopt, true};
    if (bucket)
        writeThumbnail(source, *bucket, picture);
    return thumbnailOutcome(picture, box);
}

// The type's icon, drawn on the main thread (icons are not for other threads),
// then handed back to a worker to complete the request.
void completeWithIcon(const std::shared_ptr<Job>& job) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        job->finish(Representation{RepresentationType::icon, QImage()});
        return;
    }
    dispatch::runSoon([job] {
        const QString path = job->request->fileURL().toLocalFile();
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        QIcon icon = QIcon::fromTheme(mime.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(mime.genericIconName());
        const QImage image = icon.isNull() ? QImage() : icon.pixmap(job->request->pixelBox()).toImage();
        dispatch::concurrent([job, image] { job->finish(Representation{RepresentationType::icon, image}); });
    });
}

} // namespace

struct DesktopThumbnailGenerator::Shared {
    GeneratorOptions options;
    std::shared_ptr<std::atomic<int>> decodes = std::make_shared<std::atomic<int>>(0);
    QThreadPool pool;
};

DesktopThumbnailGenerator::DesktopThumbnailGenerator(GeneratorOptions options)
    : d(std::make_shared<Shared>()) {
    d->options = std::move(options);
    d->pool.setMaxThreadCount(qMax(1, d->options.workerThreads));
}

DesktopThumbnailGenerator::~DesktopThumbnailGenerator() {
    d->pool.waitForDone();
}

void DesktopThumbnailGenerator::generateBestRepresentation(const std::shared_ptr<Request>& request,
                                                           Completion completion) {
    auto job = std::make_shared<Job>();
    job->request = request;
    job->completion = std::move(completion);
    if (d->options.deadlineSeconds >= 0 && QCoreApplication::instance()) {
        // Past the deadline the request fails; the source still running is
        // left to end on its own and its answer is dropped.
        std::lock_guard guard(job->lock);
        job->deadline = dispatch::runAfter(d->options.deadlineSeconds, [job] {
            dispatch::concurrent([job] { job->finish(std::nullopt); });
        });
    }
    d->pool.start([job, options = d->options, decodes = d->decodes] {
        if (job->done.load())
            return;
        const Outcome outcome = produce(*job->request, options, *decodes);
        if (outcome.wantsIcon && !job->request->isCancelled())
            completeWithIcon(job);
        else
            job->finish(outcome.representation);
    });
}

void DesktopThumbnailGenerator::cancelRequest(const std::shared_ptr<Request>& request) {
    if (request)
        request->markCancelled();
}

int DesktopThumbnailGenerator::decodeCount() const {
    return d->decodes->load();
}

void DesktopThumbnailGenerator::waitForRunningWork(int milliseconds) {
    d->pool.clear();
    d->pool.waitForDone(milliseconds);
}

namespace {

DesktopThumbnailGenerator* sharedInstance = nullptr;

// A thumbnail still being made when the application object goes would use
// what is being torn down after it: it is given a moment to end first.
void waitForSharedWork() {
    if (sharedInstance)
        sharedInstance->waitForRunningWork(3000);
}

} // namespace

Generator& sharedGenerator() {
    // Kept for the life of the process: requests may still be running at exit.
    static DesktopThumbnailGenerator* generator = [] {
        sharedInstance = new DesktopThumbnailGenerator();
        qAddPostRoutine(waitForSharedWork);
        return sharedInstance;
    }();
    return *generator;
}

} // namespace kestrup::thumbnails
