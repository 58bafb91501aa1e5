// Putting the selection back after a relayout: every pass ends with it, so it
// shares the pass's frame budget (16.7 ms). A shelf of 1,000 icons with 100
// of them selected; the median of the repetitions is the figure to read.

#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "bench/bench_application.h"

#include <QUrl>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

void BM_RestoreIconSelection1000Icons100Selected(benchmark::State& state) {
    kestrup::bench::ensureApplication("files_shelf_selection_bench");
    FilesWindowController controller;
    QWidget container;
    QList<QUrl> selected;
    for (int index = 0; index < 1000; ++index) {
        auto* icon = new IconImageView();
        icon->setParent(&container);
        icon->m_associatedFileURL =
            QUrl::fromLocalFile(QStringLiteral("/tmp/kestrup-bench/selection/item-%1.pdf").arg(index));
        if (index % 10 == 0)
            selected.append(icon->m_associatedFileURL);
    }
    for (auto _ : state)
        controller.restoreIconSelection(&container, selected);
    if (controller.selectedIcons().size() != selected.size())
        state.SkipWithError("the selection was not restored");
}
BENCHMARK(BM_RestoreIconSelection1000Icons100Selected)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
