// The signature the Files shelf computes on every drag update: a drag of 500
// files must not slow the hover down.

#include "app/files-shelf/files_shelf_drag_descriptions.h"

#include <QMimeData>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

void BM_DragSignatureOf500FileURLs(benchmark::State& state) {
    QList<QUrl> urls;
    for (int i = 0; i < 500; ++i)
        urls.append(
            QUrl::fromLocalFile(QStringLiteral("/home/user/Downloads/Photos/IMG_%1 copy.jpg").arg(i)));
    QMimeData data;
    data.setUrls(urls);
    for (auto _ : state)
        benchmark::DoNotOptimize(kestrup::dragPasteboardSignature(&data));
}
BENCHMARK(BM_DragSignatureOf500FileURLs);

} // namespace
