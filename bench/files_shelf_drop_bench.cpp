// The Files shelf as a drag destination: 10,000 drag updates of one drag at
// event rate (the whole run should stay well under 100 ms), and a drop of
// 1,000 small files with copying into the shelf's storage, in files per
// second beside `cp` of the same files in the same run.

#include "app/files-shelf/files_shelf_drag_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "bench/bench_application.h"
#include "platform/input/drag_pasteboard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

class FixedDragPasteboard : public input::DragPasteboard {
public:
    qint64 changeCount() override { return 1; }
};

std::unique_ptr<FilesWindowController> makeController() {
    bench::ensureApplication("files_shelf_drop_bench");
    static FixedDragPasteboard pasteboard;
    input::DragPasteboard::setSharedForTesting(&pasteboard);
    auto* window = new QWidget;
    window->resize(554, 64);
    return std::make_unique<FilesWindowController>(window);
}

void BM_DraggingUpdatedTenThousandTimes(benchmark::State& state) {
    auto controller = makeController();
    filesShelfDragFlags().m_leftMouseState = QStringLiteral("dragging");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/a.txt"))});
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(controller->draggingUpdated(
                {&data, QPointF(100 + i % 50, 30), Qt::CopyAction | Qt::MoveAction}));
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["ms_per_10000_updates"] = seconds / double(state.iterations()) * 1e3;
}
BENCHMARK(BM_DraggingUpdatedTenThousandTimes)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DropThousandFilesAgainstCp(benchmark::State& state) {
    auto controller = makeController();
    SettingValues& values = settingValues();
    values.storeFilesAsReferencePref.set(false);
    values.enableAutoStackFilesPref.set(false);
    values.maxFilesCount.set(100);
    values.autoOptimisePref.set(false);
    values.convertWebpPref.set(false);
    RuntimeValues::shared().setStoredShelfApps({});
    const QString home = QDir::homePath();
    double dropSeconds = 0;
    double cpSeconds = 0;
    int run = 0;
    for (auto _ : state) {
        ++run;
        const QString root = home + QStringLiteral("/drop%1").arg(run);
        QDir().mkpath(root + QStringLiteral("/sources"));
        QList<QUrl> urls;
        QStringList paths;
        for (int i = 0; i < 1000; ++i) {
            const QString path = root + QStringLiteral("/sources/file %1.txt").arg(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(512, 'd'));
            urls.append(QUrl::fromLocalFile(path));
            paths.append(path);
        }
        values.filesFolderURL.set(QUrl::fromLocalFile(root + QStringLiteral("/shelf")));
        controller->m_storedFiles.clear();
        QMimeData data;
        data.setUrls(urls);
        QElapsedTimer timer;
        timer.start();
        controller->performDragOperation({&data, QPointF(100, 30), Qt::CopyAction}, std::nullopt);
        dropSeconds += double(timer.nsecsElapsed()) / 1e9;

        QDir().mkpath(root + QStringLiteral("/cp"));
        timer.restart();
        QProcess cp;
        cp.start(QStringLiteral("cp"), QStringList(paths) << root + QStringLiteral("/cp"));
        cp.waitForFinished(-1);
        cpSeconds += double(timer.nsecsElapsed()) / 1e9;
        QDir(root).removeRecursively();
    }
    state.counters["drop_files_per_s"] = 1000.0 * run / dropSeconds;
    state.counters["cp_files_per_s"] = 1000.0 * run / cpSeconds;
}
BENCHMARK(BM_DropThousandFilesAgainstCp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
