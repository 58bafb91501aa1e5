#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QDateTime>
#include <QStringList>
#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace kestrup::dispatch {
namespace {

using test::processEvents;
using test::waitUntil;
using ::testing::ElementsAre;

// A log that several threads append to.
class Log {
public:
    void add(const QString& entry) {
        std::lock_guard lock(m_mutex);
        m_entries.append(entry);
    }
    QStringList entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
};

QString at(const QString& what, double uptimeSinceStart) {
    return QStringLiteral("%1@%2").arg(what).arg(uptimeSinceStart);
}

QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

class DispatchTest : public test::KestrupTest {
protected:
    // The scheduler warns when it gives up waiting for background work: a
    // test that gets there has hung on something for 10 s.
    void SetUp() override {
        test::KestrupTest::SetUp();
        g_warnings.clear();
        g_previousHandler = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (text.startsWith(QLatin1String("dispatch:")))
                    g_warnings << text;
                else if (g_previousHandler)
                    g_previousHandler(type, context, text);
            });
    }
    void TearDown() override {
        test::KestrupTest::TearDown();
        qInstallMessageHandler(g_previousHandler);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    }

    // Virtual seconds since the clock was installed.
    double elapsed() { return uptime() - m_start; }
    VirtualClock& installClock() {
        VirtualClock& clock = virtualClock();
        m_start = clock.uptime();
        return clock;
    }

private:
    double m_start = 0;
};

TEST_F(DispatchTest, RealClockCountsFromTheReferenceDate) {
    const double sinceEpoch = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    EXPECT_NEAR(now(), sinceEpoch - 978307200.0, 2.0);
    const double before = uptime();
    EXPECT_GE(uptime(), before);
}

TEST_F(DispatchTest, VirtualClockMovesWallTimeAndUptimeTogether) {
    VirtualClock clock(700000000.0, 50.0);
    EXPECT_EQ(now(), 700000000.0);
    EXPECT_EQ(uptime(), 50.0);
    clock.advance(2.5);
    EXPECT_EQ(now(), 700000002.5);
    EXPECT_EQ(uptime(), 52.5);
}

TEST_F(DispatchTest, RunSoonRunsOnTheNextTurnInOrderOnTheMainThread) {
    installClock(); // not timed: the virtual clock does not hold it back
    QStringList order;
    std::atomic<bool> allOnMain = true;
    runSoon([&] { order << "a"; });
    std::thread([&] {
        runSoon([&] {
            allOnMain = allOnMain && isMainThread();
            order << "b";
        });
    }).join();
    runSoon([&] { order << "c"; });
    EXPECT_TRUE(order.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return order.size() == 3; }));
    EXPECT_THAT(order, ElementsAre("a", "b", "c"));
    EXPECT_TRUE(allOnMain);
}

TEST_F(DispatchTest, RealTimeItemsRunLaterUnlessCancelled) {
    QStringList order;
    WorkItem cancelled = runAfter(0.01, [&] { order << "cancelled"; });
    WorkItem later = runAfter(0.03, [&] { order << "later"; });
    WorkItem sooner = runAfter(0.01, [&] { order << "sooner"; });
    cancelled.cancel();
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_TRUE(cancelled.isFinished());
    EXPECT_FALSE(later.isFinished());
    EXPECT_TRUE(waitUntil([&] { return later.isFinished(); }));
    EXPECT_THAT(order, ElementsAre("sooner", "later"));
    EXPECT_FALSE(later.isCancelled());
}

TEST_F(DispatchTest, RealRepeatingItemRunsUntilCancelledFromItsOwnBlock) {
    int runs = 0;
    WorkItem item;
    item = runRepeating(0.005, [&] {
        if (++runs == 3)
            item.cancel();
    });
    EXPECT_TRUE(waitUntil([&] { return item.isFinished(); }));
    processEvents();
    EXPECT_EQ(runs, 3);
}

TEST_F(DispatchTest, AdvanceRunsDueItemsInTimeOrderAtTheirDueTime) {
    VirtualClock& clock = installClock();
    QStringList order;
    auto record = [&](const QString& name) { return [&, name] { order << at(name, elapsed()); }; };
    runAfter(3, record("a"));
    runAfter(1, record("b"));
    runAfter(2, record("c"));
    runAfter(1, record("d")); // same time as b: scheduling order
    runAfter(7, record("late"));
    EXPECT_EQ(clock.pendingCount(), 5);
    clock.advance(5);
    EXPECT_THAT(order, ElementsAre("b@1", "d@1", "c@2", "a@3"));
    EXPECT_NEAR(elapsed(), 5, 1e-9);
    EXPECT_EQ(clock.pendingCount(), 1);
}

TEST_F(DispatchTest, RepeatingItemRunsTenTimesInTenSecondsInterleavedInTimeOrder) {
    VirtualClock& clock = installClock();
    QStringList order;
    WorkItem tick = runRepeating(1, [&] { order << at("tick", elapsed()); });
    runAfter(2.5, [&] { order << at("once", elapsed()); });
    clock.advance(10);
    EXPECT_EQ(order.count(), 11);
    EXPECT_THAT(order.mid(0, 4), ElementsAre("tick@1", "tick@2", "once@2.5", "tick@3"));
    EXPECT_EQ(order.last(), "tick@10");
    EXPECT_EQ(clock.pendingCount(), 1);
    tick.cancel();
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(10);
    EXPECT_EQ(order.count(), 11);
}

TEST_F(DispatchTest, ItemsScheduledWhileAdvancingRunWithinTheSameAdvance) {
    VirtualClock& clock = installClock();
    QStringList order;
    runAfter(1, [&] {
        order << at("first", elapsed());
        runAfter(0.5, [&] { order << at("second", elapsed()); });
        runAfter(5, [&] { order << at("outside", elapsed()); });
    });
    clock.advance(2);
    EXPECT_THAT(order, ElementsAre("first@1", "second@1.5"));
}

TEST_F(DispatchTest, CancelledItemsDoNotRunAndReleaseTheirBlock) {
    VirtualClock& clock = installClock();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    bool ran = false;
    WorkItem item = runAfter(1, [&ran, captured] { ran = true; });
    WorkItem soon = runSoon([&ran, captured] { ran = true; });
    captured.reset();
    item.cancel();
    soon.cancel();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(2);
    processEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(WorkItem().isValid());
    WorkItem().cancel(); // an empty item is harmless
}

TEST_F(DispatchTest, ZeroDelayWaitsForRunDueUnderTheVirtualClock) {
    VirtualClock& clock = installClock();
    bool ran = false;
    runAfter(0, [&] { ran = true; });
    processEvents();
    EXPECT_FALSE(ran);
    clock.runDue();
    EXPECT_TRUE(ran);
    EXPECT_NEAR(elapsed(), 0, 1e-9);
}

TEST_F(DispatchTest, ItemsMadeBeforeTheVirtualClockKeepRealTime) {
    bool ran = false;
    WorkItem real = runAfter(0.02, [&] { ran = true; });
    VirtualClock& clock = installClock();
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(100);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(waitUntil([&] { return ran; }));
}

TEST_F(DispatchTest, SerialQueueRunsInOrderOffTheMainThreadAndReturnsResultsOnIt) {
    SerialQueue queue(QStringLiteral("test.serial"));
    EXPECT_EQ(queue.label(), "test.serial");
    Log log;
    QList<int> results;
    bool resultsOnMain = true;
    for (int i = 0; i < 20; ++i) {
        queue.async<int>(
            [i, &log] {
                log.add(QString::number(i) + (isMainThread() ? "main" : ""));
                return i * i;
            },
            [&](int square) {
                resultsOnMain = resultsOnMain && isMainThread();
                results << square;
            });
    }
    EXPECT_TRUE(waitUntil([&] { return results.size() == 20; }));
    QStringList expected;
    QList<int> squares;
    for (int i = 0; i < 20; ++i) {
        expected << QString::number(i);
        squares << i * i;
    }
    EXPECT_EQ(log.entries(), expected);
    EXPECT_EQ(results, squares);
    EXPECT_TRUE(resultsOnMain);
}

TEST_F(DispatchTest, SyncWaitsForTheQueueAndRunsInlineFromItsOwnBlocks) {
    SerialQueue queue(QStringLiteral("test.sync"));
    Log log;
    queue.async([&] { log.add("async"); });
    queue.sync([&] {
        log.add("sync");
        queue.sync([&] { log.add("nested"); }); // its own thread: must not deadlock
    });
    EXPECT_THAT(log.entries(), ElementsAre("async", "sync", "nested"));
}

TEST_F(DispatchTest, SyncFollowsVirtualTimeAcrossQueues) {
    VirtualClock& clock = installClock();
    SerialQueue outer(QStringLiteral("test.outer")), inner(QStringLiteral("test.inner"));
    Log log;
    outer.async([&] {
        inner.sync([&] {
            sleepFor(1);
            log.add(at("inner", elapsed()));
        });
        log.add(at("outer", elapsed()));
    });
    clock.advance(1); // the outer block waiting in sync() counts as waiting
    EXPECT_THAT(log.entries(), ElementsAre("inner@1", "outer@1"));
    // On the main thread, sync() drives the clock like any other wait.
    inner.sync([&] { sleepFor(2); });
    EXPECT_NEAR(elapsed(), 3, 1e-9);
}

TEST_F(DispatchTest, DestroyingAQueueWaitsForTheRunningBlockAndDropsPendingOnes) {
    auto queue = std::make_unique<SerialQueue>(QStringLiteral("test.drop"));
    Semaphore started, proceed;
    std::atomic<bool> firstDone = false, secondRan = false;
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> pendingBlock = sentinel;
    queue->async([&] {
        started.signal();
        proceed.wait();
        firstDone = true;
    });
    queue->async([&secondRan, sentinel] { secondRan = true; });
    sentinel.reset();
    started.wait();
    std::thread destroyer([&] { queue.reset(); });
    // The pending block's captures go when the destructor drops it.
    EXPECT_TRUE(waitUntil([&] { return pendingBlock.expired(); }));
    proceed.signal();
    destroyer.join();
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(secondRan);
}

TEST_F(DispatchTest, ConcurrentBlocksRunOffTheMainThread) {
    Semaphore done;
    std::atomic<int> offMain = 0;
    for (int i = 0; i < 8; ++i) {
        concurrent([&] {
            if (!isMainThread())
                ++offMain;
            done.signal();
        });
    }
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(done.wait(10));
    EXPECT_EQ(offMain, 8);
}

TEST_F(DispatchTest, ConcurrentBlocksThatWaitDoNotStarveTheOnesTheyWaitFor) {
    // More waiting blocks than the pool has threads: each waits for the next.
    const int count = std::max(8, QThread::idealThreadCount() * 2);
    std::vector<std::unique_ptr<Semaphore>> gates;
    for (int i = 0; i <= count; ++i)
        gates.push_back(std::make_unique<Semaphore>());
    for (int i = 0; i < count; ++i) {
        concurrent([&, i] {
            if (gates[i + 1]->wait(20))
                gates[i]->signal();
        });
    }
    gates[count]->signal();
    EXPECT_TRUE(gates[0]->wait(20));
}

TEST_F(DispatchTest, RealSemaphoreCountsSignalsAndTimesOut) {
    Semaphore semaphore(1);
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    const double before = uptime();
    EXPECT_FALSE(semaphore.wait(0.02));
    EXPECT_GE(uptime() - before, 0.02);
    std::thread([&] { semaphore.signal(); }).join();
    EXPECT_TRUE(semaphore.wait(5));
}

// The probe pattern: the main thread waits at most 0.8 s for a worker.
TEST_F(DispatchTest, MainThreadWaitGetsAWorkersSignalWithoutTimePassing) {
    installClock();
    SerialQueue worker(QStringLiteral("test.worker"));
    for (int round = 0; round < 20; ++round) {
        Semaphore finished;
        std::atomic<int> result = 0;
        worker.async([&] {
            for (int i = 0; i < 100000; ++i) // some real work, taking no virtual time
                result.fetch_add(1, std::memory_order_relaxed);
            result = 42;
            finished.signal();
        });
        ASSERT_TRUE(finished.wait(0.8)) << "round " << round;
        EXPECT_EQ(result, 42);
    }
    EXPECT_NEAR(elapsed(), 0, 1e-9);
}

TEST_F(DispatchTest, MainThreadWaitGetsTheSignalOfMarkedExternalWork) {
    installClock();
    for (int round = 0; round < 20; ++round) {
        Semaphore finished;
        std::thread thread([&finished, work = std::make_unique<ExternalWork>()]() mutable {
            finished.signal();
            work.reset(); // after the signal, as the result is out
        });
        ASSERT_TRUE(finished.wait(0.8)) << "round " << round;
        thread.join();
    }
    EXPECT_NEAR(elapsed(), 0, 1e-9);
}

TEST_F(DispatchTest, MainThreadWaitTimesOutAtOnceWhenTheWorkerIsStuck) {
    VirtualClock& clock = installClock();
    SerialQueue worker(QStringLiteral("test.stuck"));
    Semaphore finished;
    worker.async([&] {
        sleepFor(5); // hangs, in virtual time
        finished.signal();
    });
    EXPECT_FALSE(finished.wait(0.8));
    EXPECT_NEAR(elapsed(), 0.8, 1e-9);
    // The worker is released when the clock reaches its deadline.
    clock.advance(4.2);
    EXPECT_NEAR(elapsed(), 5, 1e-9);
    EXPECT_TRUE(finished.wait(0));
}

TEST_F(DispatchTest, MainThreadWaitStepsTimeToAnEarlierWorkerDeadline) {
    installClock();
    SerialQueue worker(QStringLiteral("test.early"));
    Semaphore finished;
    std::atomic<double> signalledAt = -1;
    worker.async([&] {
        sleepFor(0.5);
        signalledAt = elapsed();
        finished.signal();
    });
    EXPECT_TRUE(finished.wait(0.8));
    EXPECT_NEAR(signalledAt, 0.5, 1e-9);
    EXPECT_NEAR(elapsed(), 0.5, 1e-9);
}

TEST_F(DispatchTest, AdvanceWakesSleepingWorkersAndRunsItemsInOneTimeline) {
    VirtualClock& clock = installClock();
    Log log;
    SerialQueue worker(QStringLiteral("test.timeline"));
    worker.async([&] {
        for (int i = 0; i < 4; ++i) {
            sleepFor(1);
            log.add(at("worker", elapsed()));
        }
    });
    WorkItem tick = runRepeating(1.5, [&] { log.add(at("tick", elapsed())); });
    clock.advance(4); // at equal times the waiting thread goes first
    EXPECT_THAT(log.entries(),
                ElementsAre("worker@1", "tick@1.5", "worker@2", "worker@3", "tick@3", "worker@4"));
}

TEST_F(DispatchTest, MainThreadSleepMovesTheVirtualClockAndDefersDueItems) {
    VirtualClock& clock = installClock();
    QStringList order;
    runAfter(0.3, [&] { order << at("item", elapsed()); });
    sleepFor(0.5);
    EXPECT_NEAR(elapsed(), 0.5, 1e-9);
    EXPECT_TRUE(order.isEmpty()); // a blocked main thread runs no timers
    clock.runDue();
    EXPECT_THAT(order, ElementsAre("item@0.5"));
}

TEST_F(DispatchTest, WaitsOffTheMainThreadFollowTheVirtualClock) {
    VirtualClock& clock = installClock();
    Semaphore semaphore;
    std::atomic<int> outcome = -1; // -1 waiting, 0 timed out, 1 signalled
    SerialQueue worker(QStringLiteral("test.waiter"));
    worker.async([&] { outcome = semaphore.wait(2) ? 1 : 0; });
    clock.advance(1.5); // the worker is waiting before time moves
    EXPECT_EQ(outcome, -1);
    clock.advance(0.5); // and has finished when advance returns
    EXPECT_EQ(outcome, 0);

    outcome = -1;
    std::thread signalled([&] { outcome = semaphore.wait(2) ? 1 : 0; });
    semaphore.signal();
    signalled.join();
    EXPECT_EQ(outcome, 1);
}

TEST_F(DispatchTest, WaitsOnAVirtualClockEndWhenItGoesAway) {
    SerialQueue worker(QStringLiteral("test.orphan"));
    auto clock = std::make_unique<VirtualClock>();
    Semaphore never;
    std::atomic<int> outcome = -1;
    worker.async([&] { outcome = never.wait(60) ? 1 : 0; });
    clock->runDue(); // returns once the worker waits
    EXPECT_EQ(outcome, -1);
    clock.reset();
    EXPECT_TRUE(waitUntil([&] { return outcome != -1; }));
    EXPECT_EQ(outcome, 0);
}

} // namespace
} // namespace kestrup::dispatch
