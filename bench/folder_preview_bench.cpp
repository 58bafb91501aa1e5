// The hover preview of a folder of 10,000 entries: the time from the hover's
// request to the shown list, and the main thread's own processor time in it
// (the folder is listed off the main thread), beside `ls -lt` of the same
// folder in the same run, which also reads and sorts every entry by date.
// The listing alone (any thread) is measured too.

#include "app/items/icon_image_view.h"

#include "bench/bench_application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

using namespace kestrup;

constexpr int kEntries = 10000;

// The folder, made once per run: entries of varied dates.
const QString& folder() {
    static QTemporaryDir* directory = nullptr;
    static QString path;
    if (!directory) {
        directory = new QTemporaryDir(QDir::homePath() + QStringLiteral("/folder-preview-bench-XXXXXX"));
        path = directory->path();
        for (int index = 0; index < kEntries; ++index) {
            const QByteArray file = QFile::encodeName(path + QStringLiteral("/entry %1.txt").arg(index));
            const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0600);
            if (fd < 0)
                continue;
            ::close(fd);
            const struct timeval times[2] = {{1700000000 + (index * 7919) % kEntries, 0},
                                             {1700000000 + (index * 7919) % kEntries, 0}};
            ::utimes(file.constData(), times);
        }
    }
    return path;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void addCounter(benchmark::State& state, const char* name, double value) {
    benchmark::Counter& counter = state.counters[name];
    counter = benchmark::Counter(counter.value + value, benchmark::Counter::kAvgIterations);
}

void BM_FolderPreviewShown(benchmark::State& state) {
    bench::ensureApplication("folder_preview_bench");
    const QString path = folder();
    QWidget shelf;
    shelf.resize(400, 300);
    auto* icon = new IconImageView(&shelf);
    icon->setGeometry(100, 150, 64, 64);
    IconImageView::pointerLocationSource() = [icon] { return icon->mapToGlobal(QPointF(32, 32)); };
    iconviews::isMouseInsideIcon = true;
    shelf.show();
    const QUrl url = QUrl::fromLocalFile(path);
    icon->m_associatedFileURL = url;
    for (auto _ : state) {
        QElapsedTimer wall;
        const double cpuStart = threadCpuSeconds();
        wall.start();
        icon->showFolderContentsPreview(url, icon, icon->m_previewGeneration);
        QEventLoop loop;
        while (!(icon->m_previewPopover && icon->m_previewPopover->findChild<QScrollArea*>(
                                               QStringLiteral("kestrup.preview.memberList"))))
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = threadCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        addCounter(state, "main_thread_cpu_ms", cpu * 1000.0);
        icon->hidePreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    iconviews::isMouseInsideIcon = false;
}
BENCHMARK(BM_FolderPreviewShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FolderPreviewListingOnly(benchmark::State& state) {
    const QString path = folder();
    for (auto _ : state) {
        auto listing = IconImageView::listFolderForPreview(path);
        benchmark::DoNotOptimize(listing);
    }
}
BENCHMARK(BM_FolderPreviewListingOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

// `ls -lt` of the same folder, its output thrown away.
void BM_LsLongByTime(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(folder());
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        char ls[] = "ls";
        char flags[] = "-lt";
        std::vector<char*> argv{ls, flags, const_cast<char*>(path.constData()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_LsLongByTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
