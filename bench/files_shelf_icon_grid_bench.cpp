// The Files shelf's icon grid laying out 200 picture files whose thumbnails
// the shared cache already holds: every icon view and label made anew, as a
// relayout pass does. The median must stay inside a 16.7 ms frame.

#include "app/files-shelf/files_shelf_icon_grid.h"
#include "app/items/thumbnail_cache.h"
#include "app/preferences/setting_values.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kestrup;

constexpr int kItems = 200;

void ensureApplication() {
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "files_shelf_icon_grid_bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

struct Pictures {
    Pictures() {
        for (int i = 0; i < kItems; ++i) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
            const QString path = directory.filePath(QStringLiteral("picture%1.png").arg(i));
            image.save(path);
            urls.append(QUrl::fromLocalFile(path));
        }
    }
    QTemporaryDir directory;
    QList<QUrl> urls;
};

// An expanded bottom shelf whose one area holds three rows of 67 icons.
FilesShelfGridInput shelfInput(const QList<QUrl>& urls) {
    FilesShelfGridInput input;
    input.m_layoutRect = QRectF(0, 0, 3276, 160);
    input.m_expanded = true;
    input.m_span = 3216;
    input.m_filesLength = 3216;
    input.m_iconSize = 40;
    input.m_iconSpacing = 8;
    input.m_rowSpacing = 8;
    input.m_labelHeight = 10;
    input.m_labelGap = 2;
    input.m_labelSideSpacing = 4;
    input.m_otherItems = urls;
    input.m_storedItemCount = int(urls.size());
    input.m_maxNormalFilesCount = int(urls.size());
    return input;
}

void BM_LayOutTwoHundredIconsFromAWarmCache(benchmark::State& state) {
    ensureApplication();
    settingValues().generateThumbnailsPref.set(true);
    Pictures pictures;
    FilesWindowController controller;
    const FilesShelfGridInput input = shelfInput(pictures.urls);

    // One pass fills the cache; the measured passes find every thumbnail.
    {
        QWidget warm;
        warm.resize(3276, 160);
        layoutFilesShelfIconGrid(controller, &warm, input);
        while (ThumbnailCache::shared().count() < kItems)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        auto container = std::make_unique<QWidget>();
        container->resize(3276, 160);
        const FilesShelfGridResult result = layoutFilesShelfIconGrid(controller, container.get(), input);
        benchmark::DoNotOptimize(result.m_icons.size());
        state.PauseTiming();
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["icons"] = kItems;
}
BENCHMARK(BM_LayOutTwoHundredIconsFromAWarmCache)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
