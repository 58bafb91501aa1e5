#pragma once

// Time and work scheduling. All deferred or repeated work of the program goes
// through here (never QTimer or sleep directly), so tests can install a
// virtual clock and run seconds of timing rules without waiting.

#include <QString>

#include <functional>
#include <memory>

namespace kestrup::dispatch {

using Block = std::function<void()>;

// Seconds between the Unix epoch and 1 January 2001, the reference date of
// the program's stored timestamps.
inline constexpr double kReferenceDateOffset = 978307200.0;

// A scheduled piece of work. The owner holds it and may cancel it; a
// default-constructed item is empty. Copies share the same work.
class WorkItem {
public:
    WorkItem() = default;
    void cancel();
    bool isCancelled() const;
    bool isValid() const { return static_cast<bool>(d); }
    // True once a one-shot item has run (or been cancelled).
    bool isFinished() const;

    struct State;
    explicit WorkItem(std::shared_ptr<State> state) : d(std::move(state)) {}

private:
    std::shared_ptr<State> d;
};

// The time source. The real one reads the system clocks; tests install a
// VirtualClock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall time, seconds since 1 January 2001 (UTC).
    virtual double now() const = 0;
    // Monotonic seconds since an arbitrary start; ages and deadlines use it.
    virtual double uptime() const = 0;
};

const Clock& clock();
inline double now() {
    return clock().now();
}
inline double uptime() {
    return clock().uptime();
}

// --- main queue -------------------------------------------------------------
// Blocks run on the thread of the Qt application (the main thread), in the
// order they became due. These may be called from any thread. `runSoon` is not
// timed: it runs on the next turn of the event loop, virtual clock or not;
// `runAfter` and `runRepeating` follow the clock installed when they are
// called (items made before a virtual clock keep real time). Items due at the
// same time run in the order they were scheduled. A repeating item runs every
// interval (at least 1 ms) after its first; ticks missed while the main thread
// was busy are skipped. A one-shot item's block is released after it runs, any
// block when its item is cancelled.

WorkItem runSoon(Block block);
WorkItem runAfter(double seconds, Block block);
WorkItem runRepeating(double intervalSeconds, Block block);
bool isMainThread();

// --- background queues ------------------------------------------------------

// Runs blocks off the main thread, one at a time, in the order given.
class SerialQueue {
public:
    explicit SerialQueue(const QString& label);
    ~SerialQueue(); // waits for the running block; pending ones are dropped
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    QString label() const;
    void async(Block block);
    // Runs `work` on the queue, then `done` with its result on the main queue.
    template <typename T> void async(std::function<T()> work, std::function<void(T)> done) {
        async([work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<T>(work());
            runSoon([done = std::move(done), result]() { done(std::move(*result)); });
        });
    }
    // Runs the block on the queue and waits for it. Called from a block of
    // this queue, it runs the block at once.
    void sync(const Block& block);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Runs the block on a shared pool of worker threads.
void concurrent(Block block);

// --- blocking waits -----------------------------------------------------------
// Deadlines are measured on the installed clock: with a virtual clock, a wait
// ends when the clock is advanced past its deadline.
//
// Under a virtual clock, work on serial queues and in `concurrent` takes no
// virtual time. A wait off the main thread blocks until it is signalled or
// the main thread moves the clock past its deadline. A wait on the main
// thread cannot count on anyone else to move the clock, so it drives it: it
// lets background work run until every busy queue has finished or is itself
// waiting, then steps the clock to the next waiter's deadline or its own.
// So "wait at most 0.8 s for the worker" ends at once with true when the
// worker signals, and at once with false (the clock now 0.8 s later) when the
// worker is stuck in a wait of its own; main-queue items that fall due
// meanwhile run at the next advance, as real timers would run late after a
// blocked main thread. Work the main thread waits for should therefore run on
// these queues, or be marked as ExternalWork (below): other threads are
// invisible to this and a wait for them times out at once. Background work that
// neither ends nor waits for 10 s of real time is taken to be stuck (with a
// warning). When the virtual clock goes away, waits on it end as timed out.

class Semaphore {
public:
    explicit Semaphore(int initial = 0);
    ~Semaphore();
    void signal();
    // False when the timeout passed first. A negative timeout waits forever.
    bool wait(double timeoutSeconds = -1);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

void sleepFor(double seconds);

// Work the scheduler cannot see (a thread of its own, a reply from another
// process) that a main-thread wait may be waiting for. While one lives, a
// virtual clock counts it as busy background work, so the wait gets its
// signal instead of timing out at once. Make it before handing the work over;
// end it after the work has signalled its result.
class ExternalWork {
public:
    ExternalWork();
    ~ExternalWork();
    ExternalWork(const ExternalWork&) = delete;
    ExternalWork& operator=(const ExternalWork&) = delete;
};

// --- virtual time -------------------------------------------------------------

// While installed, `now()` and `uptime()` come from here, timed main-queue
// items are due only when the clock is advanced past their time, and advancing
// runs them in time order without real waiting. One may be installed at a time.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double startNow = 800000000.0, double startUptime = 1000.0);
    ~VirtualClock() override; // uninstalls

    double now() const override;
    double uptime() const override;

    // Moves time forward, running every main-queue item that falls due, in time
    // order, with the clock set to each item's due time while it runs (an item
    // already overdue runs at the current time). Waiting threads whose
    // deadlines fall inside wake in time order too, each step after the
    // background work has settled (see the blocking waits above); at equal
    // times waiters wake before items run. Call on the main thread; called on
    // another it only moves the time.
    void advance(double seconds);
    // Runs the timed items already due (a zero delay, for example).
    void runDue();
    // Number of timed items waiting.
    int pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup::dispatch
