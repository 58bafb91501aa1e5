// The cost of turning an Exec line into argument vectors when both the line
// and the list of items are long: each field code must not walk the items
// again.

#include "platform/workspace/desktop_entry.h"

#include <QStringList>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

// As many %f and %u codes as items, with %U so that the program starts once.
void BM_ExecExpansionManyCodesManyItems(benchmark::State& state) {
    const int count = int(state.range(0));
    QList<QUrl> urls;
    QString exec = QStringLiteral("editor %U");
    for (int i = 0; i < count; ++i) {
        urls.append(QUrl::fromLocalFile(QStringLiteral("/home/u/Documents/file %1.txt").arg(i)));
        exec += i % 2 ? QStringLiteral(" %u") : QStringLiteral(" %f");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(desktopEntryCommandLines(exec, urls));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ExecExpansionManyCodesManyItems)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
