// The cost of the Files shelf's relayout requests. Hover, reveal and folder
// monitor events ask for a relayout without forcing it, many times a second:
// such a request must return after its few comparisons when nothing the
// shelf draws changed. A forced pass over 200 items measures the pass's own
// share (item kinds, metrics, chrome decisions) with an empty icon grid; the
// grid's views are measured on their own.

#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "bench/bench_application.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kestrup;

// Keeps the bench away from the real home: settings and notes are looked up
// below a temporary one.
void ensureApplication() {
    kestrup::bench::ensureApplication("files_shelf_relayout_bench");
}

// A controller whose chrome counts as ready, laying out in a 554 × 64 view.
struct Shelf {
    explicit Shelf(int itemCount) {
        controller.m_isShelfChromeInitialized = true;
        clear.resize(554, 64);
        controller.m_clearThemeView = &clear;
        controller.m_dockThemeView = &dock;
        controller.m_opaqueThemeView = &opaque;
        for (int index = 0; index < itemCount; ++index)
            controller.m_storedFiles.append(
                QUrl::fromLocalFile(QStringLiteral("/tmp/kestrup-bench/item-%1.pdf").arg(index)));
        controller.updateIconSizes(nullptr, QStringLiteral("bench"), true);
    }
    FilesWindowController controller;
    QWidget clear;
    KestrupShelfAdaptiveGlassView dock;
    KestrupShelfAdaptiveGlassView opaque;
};

void BM_NoOpRelayoutRequest(benchmark::State& state) {
    ensureApplication();
    Shelf shelf(200);
    const int before = shelf.controller.m_updateIconSizeCounter;
    for (auto _ : state)
        shelf.controller.updateIconSizes(nullptr, QStringLiteral("files monitor"), false);
    if (shelf.controller.m_updateIconSizeCounter != before)
        state.SkipWithError("a request that changed nothing ran the pass");
}
BENCHMARK(BM_NoOpRelayoutRequest);

void BM_ForcedRelayoutPass200Items(benchmark::State& state) {
    ensureApplication();
    Shelf shelf(200);
    for (auto _ : state)
        shelf.controller.updateIconSizes(nullptr, QStringLiteral("Main3"), true);
}
BENCHMARK(BM_ForcedRelayoutPass200Items)->Unit(benchmark::kMicrosecond);

} // namespace
