// The cost of logging: a debug line with debug mode off (the common case in
// every hot path), and how many lines per second the debug log file writer
// sustains with debug mode on.

#include "app/foundation/debug_log_file.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "platform/syslog/system_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrup;

void BM_LogMessageDebugModeOff(benchmark::State& state) {
    debugModeEnabled = false;
    const QString message = QStringLiteral("KESTRUP_REVEAL_DEBUG | evaluate reason:pointer visible:true");
    for (auto _ : state)
        logMessage(message, LogMessageType::debug);
}
BENCHMARK(BM_LogMessageDebugModeOff);

void BM_LogMessageDebugModeOffWarning(benchmark::State& state) {
    debugModeEnabled = false;
    const QString message = QStringLiteral("Warning: thumbnail generation took long durationMs:812");
    for (auto _ : state)
        logMessage(message, LogMessageType::debug);
}
BENCHMARK(BM_LogMessageDebugModeOffWarning);

// Lines logged per iteration, then the writer is drained: the rate is what
// the disk side keeps up with, not just the queueing.
void BM_DebugLogWriterSustained(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QDir(home.path()).mkpath(QStringLiteral("Downloads"));
    syslog::setCaptureSink([](const QString&) {});
    debugModeEnabled = true;

    const int lines = int(state.range(0));
    const QString message =
        QStringLiteral("KESTRUP_REVEAL_DEBUG | evaluate reason:pointer visible:true screen:0 edge:bottom");
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i)
            logMessage(message, LogMessageType::debug);
        flushDebugLogWriter();
    }
    state.SetItemsProcessed(state.iterations() * lines);

    debugModeEnabled = false;
    syslog::setCaptureSink(nullptr);
}
BENCHMARK(BM_DebugLogWriterSustained)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A text found in the English table, and one formatted with arguments.
void BM_Localized(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    const QString key = QStringLiteral("Debug Log File Not Found");
    for (auto _ : state)
        benchmark::DoNotOptimize(localized(key));
}
BENCHMARK(BM_Localized);

void BM_LocalizedFormatted(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    const QString key = QStringLiteral("%d of %@ items moved (%.1f%%)");
    const QString name = QStringLiteral("Files");
    for (auto _ : state)
        benchmark::DoNotOptimize(localized(key, 12, name, 42.5));
}
BENCHMARK(BM_LocalizedFormatted);

} // namespace
