// Posting one notification to the observers of its name.

#include "platform/notifications/notification_center.h"

#include <benchmark/benchmark.h>

namespace {

void postToObservers(benchmark::State& state, bool withUserInfo) {
    kestrup::NotificationCenter center;
    const int sender = 0;
    int calls = 0;
    for (int i = 0; i < 12; ++i)
        center.addObserver(QStringLiteral("ShelfItemsDidChange"),
                           [&calls](const kestrup::Notification&) { ++calls; });
    // Observers of other names, as in the running program, are not visited.
    for (int i = 0; i < 50; ++i)
        center.addObserver(QStringLiteral("Other%1").arg(i), [](const kestrup::Notification&) {});
    const QString name = QStringLiteral("ShelfItemsDidChange");
    QVariantMap userInfo;
    if (withUserInfo)
        userInfo = {{QStringLiteral("file"), QStringLiteral("/home/user/Downloads/a.png")}};
    for (auto _ : state) {
        center.post(name, &sender, userInfo);
        benchmark::DoNotOptimize(calls);
    }
    if (calls != 12 * int(state.iterations()))
        state.SkipWithError("not every observer was called");
}

void BM_PostToTwelveObservers(benchmark::State& state) {
    postToObservers(state, false);
}
BENCHMARK(BM_PostToTwelveObservers);

void BM_PostToTwelveObserversWithUserInfo(benchmark::State& state) {
    postToObservers(state, true);
}
BENCHMARK(BM_PostToTwelveObserversWithUserInfo);

} // namespace
