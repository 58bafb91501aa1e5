// The cost of naming folders for the program's folder menus: a menu of a
// large folder names every entry, and the process-wide cache holds only 512
// names, so naming 10,000 paths keeps the cache pruning on every insertion.
// A second pass over a menu's worth of cached names is what reopening a menu
// costs.

#include "app/files-shelf/files_shelf_names.h"

#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

QList<QUrl> paths(const QString& root, int count) {
    QList<QUrl> urls;
    urls.reserve(count);
    for (int i = 0; i < count; ++i)
        urls.append(
            QUrl::fromLocalFile(QStringLiteral("%1/folder %2/entry %3").arg(root).arg(i % 97).arg(i)));
    return urls;
}

// 10,000 names the cache has never seen: each insertion prunes.
void FolderDisplayNameTenThousandNewPaths(benchmark::State& state) {
    QTemporaryDir root;
    const QList<QUrl> urls = paths(root.path(), 10000);
    for (auto _ : state) {
        state.PauseTiming();
        clearFolderDisplayNameCache();
        state.ResumeTiming();
        for (const QUrl& url : urls)
            benchmark::DoNotOptimize(folderDisplayName(url));
    }
    state.SetItemsProcessed(state.iterations() * urls.size());
}
BENCHMARK(FolderDisplayNameTenThousandNewPaths)->Unit(benchmark::kMillisecond);

// A menu of 500 entries opened again: every name comes from the cache.
void FolderDisplayNameCachedMenu(benchmark::State& state) {
    QTemporaryDir root;
    const QList<QUrl> urls = paths(root.path(), 500);
    clearFolderDisplayNameCache();
    for (const QUrl& url : urls)
        folderDisplayName(url);
    for (auto _ : state) {
        for (const QUrl& url : urls)
            benchmark::DoNotOptimize(folderDisplayName(url));
    }
    state.SetItemsProcessed(state.iterations() * urls.size());
}
BENCHMARK(FolderDisplayNameCachedMenu)->Unit(benchmark::kMicrosecond);

} // namespace
