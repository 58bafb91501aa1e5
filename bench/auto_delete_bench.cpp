// The cost of the daily pass that moves old shelf items to the Trash: a
// storage folder of 10,000 entries, half of them 60 days old, with the added
// dates of 2,000 items on the shelf. The Trash move is left out (it records
// the path instead), so each round sees the same folder. Beside it, the same
// question asked of `find DIR -maxdepth 1 -mtime +30` on the same folder.

#include "app/files-shelf/files_shelf_auto_delete.h"

#include "platform/files/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using namespace kestrup;

constexpr int kEntries = 10000;

// The folder, made once per process.
struct Tree {
    Tree() {
        const double now = double(QDateTime::currentSecsSinceEpoch());
        for (int i = 0; i < kEntries; ++i) {
            const QString path = m_root.filePath(QStringLiteral("item %1.txt").arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                continue;
            file.close();
            if (i % 2 == 0) {
                const utimbuf times{time_t(now - 60 * 86400), time_t(now - 60 * 86400)};
                utime(QFile::encodeName(path).constData(), &times);
            }
            if (i % 5 == 0)
                m_plan.m_addedAtByPath.insert(files::cleanPath(path), now - 86400);
        }
        m_plan.m_filesFolder = m_root.path();
        m_plan.m_now = now;
    }
    QTemporaryDir m_root;
    ExpiredItemsPlan m_plan;
};

Tree& tree() {
    static Tree shared;
    return shared;
}

void AutoDeletePassOverTenThousandEntries(benchmark::State& state) {
    Tree& t = tree();
    int moved = 0;
    ExpiredItemsCallbacks callbacks;
    callbacks.m_moveToTrash = [&moved](const QString&) -> std::optional<QString> {
        ++moved;
        return std::nullopt;
    };
    callbacks.m_log = [](const QString&) {};
    for (auto _ : state) {
        moved = 0;
        benchmark::DoNotOptimize(deleteExpiredItems(t.m_plan, callbacks));
    }
    // Even entries are old, and every tenth of them was added a day ago.
    state.counters["old"] = moved;
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(AutoDeletePassOverTenThousandEntries)->Unit(benchmark::kMillisecond);

void FindMtimeOverTheSameEntries(benchmark::State& state) {
    Tree& t = tree();
    qsizetype found = 0;
    for (auto _ : state) {
        QProcess find;
        find.start(QStringLiteral("find"), {t.m_root.path(), QStringLiteral("-maxdepth"), QStringLiteral("1"),
                                            QStringLiteral("-mtime"), QStringLiteral("+30")});
        find.waitForFinished(-1);
        found = find.readAllStandardOutput().count('\n');
    }
    state.counters["old"] = double(found);
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(FindMtimeOverTheSameEntries)->Unit(benchmark::kMillisecond);

} // namespace
