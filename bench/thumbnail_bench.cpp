// Thumbnails of twelve 6000 x 4000 photos at 256 pixels: through the shared
// thumbnail cache with the desktop's thumbnail cache empty and then warm,
// beside vipsthumbnail (one process for all) and gdk-pixbuf-thumbnailer (one
// process per photo) on the same files. Each reports its wall time, the time
// per photo and its peak resident memory. Also the main thread's cost of a
// cache hit: building the request context and looking its key up.

#include "app/items/thumbnail_cache.h"
#include "bench/bench_photos.h"
#include "platform/thumbnails/desktop_thumbnail_generator.h"
#include "platform/thumbnails/freedesktop_cache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

extern char** environ;

namespace {

using namespace kestrup;

constexpr int kPhotos = 12;
constexpr int kSide = 256;

void ensureApplication() {
    static int argc = 1;
    static char name[] = "thumbnail_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

// Twelve different photos: the hue turns with the seed.
QImage photo(int seed) {
    return bench::noisyPhoto(QSize(6000, 4000), QColor::fromHsv((seed * 30) % 360, 180, 220),
                             QColor::fromHsv((seed * 30 + 150) % 360, 200, 80), quint32(seed + 1));
}

// The twelve photos, made once per run.
const QStringList& photos() {
    static QTemporaryDir* folder = nullptr;
    static QStringList paths;
    if (!folder) {
        folder = new QTemporaryDir(QDir::homePath() + QStringLiteral("/thumbnail-bench-XXXXXX"));
        for (int i = 0; i < kPhotos; ++i) {
            const QString path = folder->filePath(QStringLiteral("photo-%1.jpg").arg(i));
            QImageWriter writer(path, "jpeg");
            writer.setQuality(92);
            writer.write(photo(i));
            paths.append(path);
        }
    }
    return paths;
}

// Peak resident size since the last reset, in MiB (VmHWM).
double peakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Starts measuring the peak afresh from the current size.
void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct ChildRun {
    bool ok = false;
    double peakMiB = 0;
};

// Runs a program (argument vector, no shell) and reads its own peak memory.
ChildRun runChild(const QStringList& arguments) {
    std::vector<QByteArray> storage;
    for (const QString& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    return ChildRun{WIFEXITED(status) && WEXITSTATUS(status) == 0, double(usage.ru_maxrss) / 1024.0};
}

// Records one iteration; the counters show the mean over the iterations.
void report(benchmark::State& state, double seconds, double peakMiB) {
    state.SetIterationTime(seconds);
    const auto add = [&state](const char* name, double value) {
        benchmark::Counter& counter = state.counters[name];
        counter = benchmark::Counter(counter.value + value, benchmark::Counter::kAvgIterations);
    };
    add("ms_per_image", seconds * 1000.0 / kPhotos);
    add("peak_rss_MiB", peakMiB);
}

// All twelve through a new cache and generator; returns the wall time.
double throughCache() {
    thumbnails::DesktopThumbnailGenerator generator;
    ThumbnailCache cache(generator);
    int delivered = 0;
    int images = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : photos()) {
        const auto context =
            cache.makeRequestContext(QUrl::fromLocalFile(path), QSizeF(kSide, kSide), true, 1.0);
        cache.requestThumbnail(context, [&](std::optional<QImage> image) {
            ++delivered;
            images += image ? 1 : 0;
        });
    }
    while (delivered < kPhotos)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (images != kPhotos)
        return -1;
    return seconds;
}

void BM_ThumbnailCacheColdDesktopCache(benchmark::State& state) {
    ensureApplication();
    photos();
    for (auto _ : state) {
        QDir(thumbnails::thumbnailCacheRoot()).removeRecursively();
        resetPeakResident();
        const double seconds = throughCache();
        if (seconds < 0) {
            state.SkipWithError("not every photo got a thumbnail");
            return;
        }
        report(state, seconds, peakResidentMiB());
    }
}
BENCHMARK(BM_ThumbnailCacheColdDesktopCache)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ThumbnailCacheWarmDesktopCache(benchmark::State& state) {
    ensureApplication();
    photos();
    QDir(thumbnails::thumbnailCacheRoot()).removeRecursively();
    throughCache(); // fills the desktop's cache
    for (auto _ : state) {
        resetPeakResident();
        const double seconds = throughCache();
        if (seconds < 0) {
            state.SkipWithError("not every photo got a thumbnail");
            return;
        }
        report(state, seconds, peakResidentMiB());
    }
}
BENCHMARK(BM_ThumbnailCacheWarmDesktopCache)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_VipsThumbnailOneProcess(benchmark::State& state) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed (make bench installs libvips-tools)");
        return;
    }
    const QTemporaryDir output;
    QStringList arguments{program, QStringLiteral("-s"), QString::number(kSide), QStringLiteral("-o"),
                          output.path() + QStringLiteral("/%s.png")};
    arguments += photos();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const ChildRun run = runChild(arguments);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!run.ok) {
            state.SkipWithError("vipsthumbnail failed");
            return;
        }
        report(state, seconds, run.peakMiB);
    }
}
BENCHMARK(BM_VipsThumbnailOneProcess)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GdkPixbufThumbnailerPerImage(benchmark::State& state) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gdk-pixbuf-thumbnailer"));
    if (program.isEmpty()) {
        state.SkipWithError(
            "gdk-pixbuf-thumbnailer is not installed (make bench installs libgdk-pixbuf2.0-bin)");
        return;
    }
    const QTemporaryDir output;
    for (auto _ : state) {
        double peak = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kPhotos; ++i) {
            const ChildRun run = runChild({program, QStringLiteral("-s"), QString::number(kSide),
                                           photos().at(i), output.filePath(QStringLiteral("%1.png").arg(i))});
            if (!run.ok) {
                state.SkipWithError("gdk-pixbuf-thumbnailer failed");
                return;
            }
            peak = qMax(peak, run.peakMiB);
        }
        report(state, double(timer.nsecsElapsed()) / 1e9, peak);
    }
}
BENCHMARK(BM_GdkPixbufThumbnailerPerImage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// What a shelf's icon pays on the main thread when the thumbnail is stored.
void BM_CacheHitOnMainThread(benchmark::State& state) {
    ensureApplication();
    thumbnails::DesktopThumbnailGenerator generator;
    ThumbnailCache cache(generator);
    const QUrl url = QUrl::fromLocalFile(photos().first());
    const auto first = cache.makeRequestContext(url, QSizeF(64, 64), false);
    bool done = false;
    cache.requestThumbnail(first, [&](std::optional<QImage>) { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!cache.cachedImage(first.cacheKey)) {
        state.SkipWithError("the thumbnail was not stored");
        return;
    }
    for (auto _ : state) {
        const auto context = cache.makeRequestContext(url, QSizeF(64, 64), false);
        benchmark::DoNotOptimize(cache.cachedImage(context.cacheKey));
    }
    state.SetLabel("makeRequestContext + cachedImage");
}
BENCHMARK(BM_CacheHitOnMainThread)->Unit(benchmark::kMicrosecond);

} // namespace
