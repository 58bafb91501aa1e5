// From the hover's call to a shown image preview of a 24-megapixel JPEG
// (6000 x 4000): the wall time and the main thread's processor time per
// preview, beside `vipsthumbnail -s 400` of the same file in the same run.

#include "app/items/icon_image_view.h"
#include "bench/bench_application.h"
#include "bench/bench_photos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

namespace {

using namespace kestrup;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A noisy gradient, so the JPEG is as large as a real photo; made once.
const QString& photoPath() {
    static QTemporaryDir* folder = nullptr;
    static QString path;
    if (!folder) {
        folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/hover-preview-bench-XXXXXX"));
        const QImage image =
            bench::noisyPhoto(QSize(6000, 4000), QColor(40, 120, 200), QColor(220, 140, 40), 7);
        path = folder->filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(92);
        writer.write(image);
    }
    return path;
}

// Waits without spinning, so the main thread's processor time is its work.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}

void BM_HoverToShownImagePreview(benchmark::State& state) {
    bench::ensureApplication("hover_preview_bench");
    const QUrl url = QUrl::fromLocalFile(photoPath());
    QWidget shelf;
    shelf.resize(600, 200);
    auto* icon = new IconImageView(&shelf);
    icon->setGeometry(200, 100, 64, 64);
    icon->m_associatedFileURL = url;
    shelf.show();
    IconImageView::pointerLocationSource() = [icon] { return icon->mapToGlobal(QPointF(32, 32)); };
    IconImageView::pressedMouseButtonsSource() = [] { return Qt::MouseButtons(); };
    iconviews::isMouseInsideIcon = true;
    double cpu = 0;
    for (auto _ : state) {
        icon->hidePreview();
        const quint64 generation = ++icon->m_previewGeneration;
        const double cpuStart = threadCpuSeconds();
        icon->showPreview(icon, generation, url);
        if (!waitFor([icon] { return icon->m_previewPopover != nullptr; }, 10000)) {
            state.SkipWithError("no preview showed");
            break;
        }
        cpu += threadCpuSeconds() - cpuStart;
    }
    icon->hidePreview();
    iconviews::isMouseInsideIcon = false;
    state.counters["mainThreadMsPerPreview"] =
        benchmark::Counter(cpu * 1000 / double(state.iterations() ? state.iterations() : 1));
}
BENCHMARK(BM_HoverToShownImagePreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_VipsThumbnailOfTheSamePhoto(benchmark::State& state) {
    bench::ensureApplication("hover_preview_bench");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (tool.isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed");
        return;
    }
    QTemporaryDir out;
    const QString photo = photoPath();
    for (auto _ : state) {
        QProcess process;
        process.start(tool, {QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("-o"),
                             out.filePath(QStringLiteral("%s.jpg")), photo});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("vipsthumbnail failed");
            break;
        }
    }
}
BENCHMARK(BM_VipsThumbnailOfTheSamePhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
