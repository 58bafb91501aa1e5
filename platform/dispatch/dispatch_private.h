#pragma once

// Shared internals of the scheduler: work-item state, the timed queues, the
// installed virtual clock and the lock that all blocking waits share.

#include "platform/dispatch/dispatch.h"

#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

class QThreadPool;

namespace kestrup::dispatch {

namespace detail {
class TimedQueue;
inline constexpr double kForever = std::numeric_limits<double>::infinity();
} // namespace detail

struct WorkItem::State {
    std::mutex m;
    Block block; // moved out while it runs, dropped when the item ends
    bool running = false;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    bool repeating = false;
    double interval = 0;

    // Timed items only. `queue` is set before the item is published; the rest
    // is guarded by that queue's mutex.
    std::weak_ptr<detail::TimedQueue> queue;
    double due = 0;
    quint64 seq = 0;
    bool queued = false;
};

namespace detail {

using StatePtr = std::shared_ptr<WorkItem::State>;

// Timed items of one clock, ordered by due time, then by scheduling order.
class TimedQueue {
public:
    // False when the item was cancelled meanwhile (it is then not queued).
    bool insert(const StatePtr& item, double due);
    void remove(const StatePtr& item);
    // The earliest item due at or before `limit`, taken out of the queue.
    StatePtr popDue(double limit);
    std::optional<double> nextDue() const;
    int size() const;
    // Empties the queue; the items end without running.
    void clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<double, quint64>, StatePtr> m_items;
    quint64 m_nextSeq = 0;
};

// Runs one item on the main thread. A repeating item that is still wanted is
// re-armed on `queue`, on the next tick of its own rhythm after `clockNow`.
void runItem(const StatePtr& item, const std::shared_ptr<TimedQueue>& queue, double clockNow);

// One blocking wait that follows virtual time.
struct Waiter {
    const int* count = nullptr; // the semaphore's count; null for a sleep
    double deadline = kForever; // virtual uptime
    bool onTaskThread = false;  // inside a serial-queue or concurrent block
    quint64 generation = 0;     // of the clock it waits on
};

// The time of an installed virtual clock and its timed items.
struct VirtualTime {
    double startNow = 0;
    double startUptime = 0;
    std::atomic<double> uptime{0}; // written under world().m, read anywhere
    std::shared_ptr<TimedQueue> queue = std::make_shared<TimedQueue>();
};

// Everything a virtual clock and the blocking waits share, under one lock.
struct World {
    std::mutex m;
    std::condition_variable cv;   // any change a waiter or a driver may wait for
    VirtualTime* clock = nullptr; // the installed virtual clock, if any
    quint64 generation = 0;       // grows when a virtual clock comes or goes
    int busyUnits = 0;            // serial queues with work, plus running concurrent blocks
    int drivers = 0;              // main-thread waits or advances stepping virtual time
    std::vector<Waiter*> waiters;
};
World& world();

double realUptime();
// True inside a serial-queue or concurrent block.
bool inTaskThread();

// Around a wait that blocks a concurrent block: the pool may start another
// thread meanwhile, so waiting blocks never starve the ones they wait for.
class BlockingRegion {
public:
    BlockingRegion();
    ~BlockingRegion();
    BlockingRegion(const BlockingRegion&) = delete;
    BlockingRegion& operator=(const BlockingRegion&) = delete;

private:
    QThreadPool* m_pool;
};

// Called with world().m held, by the main thread while it drives virtual time.
// True when every busy queue or block is waiting for something that cannot
// happen at the current virtual time.
bool quiescent(const World& w, double now);
// The earliest deadline of a virtual waiter after `now`.
double nextWaiterDeadline(const World& w, double now);
// Waits (for real) until the background work is quiescent. Returns false if
// it gave up after a generous real-time limit.
bool settle(std::unique_lock<std::mutex>& lock, World& w, double now);
// Sets the virtual uptime (never backwards) and wakes the waiters.
void setVirtualUptime(World& w, double uptime);
// A serial queue became busy or idle; a concurrent block started or ended.
void adjustBusy(int delta);

} // namespace detail

} // namespace kestrup::dispatch
