// The user defaults: a typed read from memory, and a set followed by the
// coalesced save of a 400-key domain.

#include "platform/defaults/defaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The saves run on the main loop; the folder is a temporary one, whatever HOME
// the benchmark runs in.
void ensureEnvironment() {
    static QTemporaryDir config;
    static bool ready = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        static int argc = 1;
        static char name[] = "defaults_bench";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        return true;
    }();
    (void)ready;
}

kestrup::Defaults& domainWith400Keys(const QString& domain) {
    ensureEnvironment();
    kestrup::Defaults& defaults = kestrup::Defaults::suite(domain);
    for (int i = 0; i < 400; ++i) {
        const QString key = QStringLiteral("settingKey%1Pref").arg(i);
        switch (i % 4) {
        case 0:
            defaults.set(key, i % 8 == 0);
            break;
        case 1:
            defaults.set(key, qint64(i * 1000));
            break;
        case 2:
            defaults.set(key, i * 0.25);
            break;
        default:
            defaults.set(key, QStringLiteral("value of setting %1").arg(i));
        }
    }
    defaults.flush();
    return defaults;
}

void BM_TypedReadFromMemory(benchmark::State& state) {
    kestrup::Defaults& defaults = domainWith400Keys(QStringLiteral("bench.read"));
    const QString key = QStringLiteral("settingKey200Pref");
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults.boolForKey(key));
}
BENCHMARK(BM_TypedReadFromMemory);

// The same read as the program's code usually writes it, finding the domain
// first.
void BM_TypedReadThroughStandard(benchmark::State& state) {
    domainWith400Keys(QString::fromLatin1(kestrup::kStandardDefaultsDomain));
    const QString key = QStringLiteral("settingKey200Pref");
    for (auto _ : state)
        benchmark::DoNotOptimize(kestrup::Defaults::standard().boolForKey(key));
}
BENCHMARK(BM_TypedReadThroughStandard);

void BM_SetThenCoalescedSave400Keys(benchmark::State& state) {
    kestrup::Defaults& defaults = domainWith400Keys(QStringLiteral("bench.save"));
    const QString key = QStringLiteral("settingKey201Pref");
    const quint64 writesBefore = defaults.writeCount();
    qint64 value = 0;
    for (auto _ : state) {
        defaults.set(key, ++value);
        defaults.set(key, ++value);
        // The save runs on the next turn of the main loop.
        while (defaults.hasUnsavedChanges())
            QCoreApplication::processEvents();
    }
    // Two sets, one write.
    state.counters["writes"] =
        benchmark::Counter(double(defaults.writeCount() - writesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetThenCoalescedSave400Keys)->Unit(benchmark::kMicrosecond);

} // namespace
