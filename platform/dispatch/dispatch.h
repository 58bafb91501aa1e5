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
inline double now() { return clock().now(); }
inline double uptime() { return clock().uptime(); }

// --- main queue -------------------------------------------------------------
// Blocks run on the thread of the Qt application (the main thread), in the
// order they became due. These may be called from any thread. `runSoon` is not
// timed: it runs on the next turn of the event loop, virtual clock or not;
// `runAfter` and `runRepeating` follow the installed clock.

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
    template <typename T>
    void async(std::function<T()> work, std::function<void(T)> done) {
        async([work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<T>(work());
            runSoon([done = std::move(done), result]() { done(std::move(*result)); });
        });
    }
    // Runs the block on the queue and waits for it.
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
    // order, with the clock set to each item's due time while it runs.
    // Call on the main thread.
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
