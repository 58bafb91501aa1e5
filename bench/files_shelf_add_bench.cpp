// The cost of adding files to the Files shelf. With storing as reference off,
// every add copies the file into the shelf's storage on the main thread, so
// the add is compared with `cp` of the same files in the same run: files per
// second and MB/s for both, and the main-thread time of one add. Adds that
// keep files in place measure the bookkeeping alone (sweep, limits, save).
// Everything happens in a temporary HOME.

#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace kestrup;

constexpr int fileCount = 1000;
constexpr qint64 fileSize = 64 * 1024;

// A temporary HOME, made before anything reads a setting.
QTemporaryDir& benchHome() {
    static QTemporaryDir home = [] {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path());
        setenv("HOME", path.constData(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
        setenv("XDG_CACHE_HOME", (path + "/.cache").constData(), 1);
        QDir(dir.path()).mkpath(QStringLiteral("Downloads"));
        return dir;
    }();
    return home;
}

QStringList makeFiles(const QString& folder) {
    QDir().mkpath(folder);
    const QByteArray contents(fileSize, 'k');
    QStringList paths;
    for (int i = 0; i < fileCount; ++i) {
        const QString path = folder + QStringLiteral("/file %1.bin").arg(i);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
        paths << path;
    }
    return paths;
}

double threadCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// Adds every file with storing as reference `reference`; the seconds it took,
// and the main thread's processor time in `cpuSeconds`.
double addAll(const QStringList& paths, bool reference, const QString& base, double* cpuSeconds = nullptr) {
    SettingValues& values = settingValues();
    values.filesFolderURL.set(QUrl::fromLocalFile(base));
    values.storeFilesAsReferencePref.set(reference);
    values.maxFilesCount.set(100);
    values.convertWebpPref.set(false);
    values.autoOptimisePref.set(false);
    RuntimeValues::shared().setStoredShelfApps({});
    FilesWindowController controller;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuSeconds();
    for (const QString& path : paths)
        controller.addFileToShelf(QUrl::fromLocalFile(path), QStringLiteral("dragOperation"));
    if (cpuSeconds)
        *cpuSeconds += threadCpuSeconds() - cpuStart;
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_AddFilesToShelfAgainstCp(benchmark::State& state) {
    const QString home = benchHome().path();
    int run = 0;
    double addSeconds = 0;
    double cpSeconds = 0;
    double referenceSeconds = 0;
    double addCpuSeconds = 0;
    for (auto _ : state) {
        ++run;
        const QString root = home + QStringLiteral("/run%1").arg(run);
        const QStringList sources = makeFiles(root + QStringLiteral("/sources"));
        addSeconds += addAll(sources, false, root + QStringLiteral("/copies"), &addCpuSeconds);

        const QString cpTarget = root + QStringLiteral("/cp");
        QDir().mkpath(cpTarget);
        QElapsedTimer timer;
        timer.start();
        QProcess cp;
        cp.start(QStringLiteral("cp"), QStringList(sources) << cpTarget);
        cp.waitForFinished(-1);
        cpSeconds += double(timer.nsecsElapsed()) / 1e9;

        referenceSeconds += addAll(sources, true, root + QStringLiteral("/references"));
        QDir(root).removeRecursively();
    }
    const double files = double(fileCount) * run;
    const double megabytes = files * double(fileSize) / (1024.0 * 1024.0);
    state.counters["add_files_per_s"] = files / addSeconds;
    state.counters["add_MB_per_s"] = megabytes / addSeconds;
    state.counters["cp_files_per_s"] = files / cpSeconds;
    state.counters["cp_MB_per_s"] = megabytes / cpSeconds;
    state.counters["reference_adds_per_s"] = files / referenceSeconds;
    state.counters["wall_us_per_add"] = addSeconds / files * 1e6;
    state.counters["main_thread_cpu_us_per_add"] = addCpuSeconds / files * 1e6;
}
BENCHMARK(BM_AddFilesToShelfAgainstCp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
