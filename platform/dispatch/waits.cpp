// Blocking waits (semaphores, sleeps) and the way virtual time moves.
//
// Under a virtual clock, work on serial queues and concurrent blocks takes no
// virtual time: before time moves, the main thread lets that work run until
// every busy queue is finished or blocked in a wait that cannot end at the
// current time (it is "quiescent"). Time then moves to the next thing that can
// happen, a waiter's deadline or a timed main-queue item. This keeps tests
// with background work deterministic and free of real waiting.

#include "platform/dispatch/dispatch_private.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace kestrup::dispatch {

using namespace detail;

namespace {

// Background work that neither finishes nor waits for this long is taken to be
// stuck on something outside the scheduler; virtual time then moves anyway.
constexpr std::chrono::seconds kSettleLimit{10};

// Longer real waits are capped (steady_clock counts nanoseconds in 64 bits).
constexpr double kLongestRealWait = 1e8;

void warnStuck() {
    qWarning("dispatch: background work neither finished nor waited within %lld s of real time; "
             "the virtual clock moves on without it",
             static_cast<long long>(kSettleLimit.count()));
}

bool realWait(std::unique_lock<std::mutex>& lock, World& w, int* count, double timeout) {
    if (!count) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(timeout, kLongestRealWait)));
        return false;
    }
    const auto ready = [count] { return *count > 0; };
    if (timeout < 0) {
        w.cv.wait(lock, ready);
    } else {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(std::min(timeout, kLongestRealWait)));
        if (!w.cv.wait_until(lock, deadline, ready))
            return false;
    }
    --*count;
    return true;
}

// A wait off the main thread: it ends when signalled, or when whoever drives
// virtual time moves it past the deadline.
bool passiveWait(std::unique_lock<std::mutex>& lock, World& w, int* count, double deadline) {
    Waiter waiter{count, deadline, inTaskThread(), w.generation};
    w.waiters.push_back(&waiter);
    if (w.drivers)
        w.cv.notify_all(); // this may be the last busy queue to block
    bool result = false;
    for (;;) {
        if (count && *count > 0) {
            --*count;
            result = true;
            break;
        }
        if (w.generation != waiter.generation || w.clock->uptime >= deadline)
            break;
        w.cv.wait(lock);
    }
    w.waiters.erase(std::find(w.waiters.begin(), w.waiters.end(), &waiter));
    if (w.drivers)
        w.cv.notify_all();
    return result;
}

// A wait on the main thread. Nobody else advances the clock, so the waiting
// thread drives it: once background work is quiescent, time steps to the next
// waiter's deadline or to this wait's own. Main-queue items that fall due
// meanwhile run later, as real timers would after a blocked main thread.
bool drivingWait(std::unique_lock<std::mutex>& lock, World& w, int* count, double deadline) {
    const quint64 generation = w.generation;
    ++w.drivers;
    auto giveUp = std::chrono::steady_clock::now() + kSettleLimit;
    bool result = false;
    for (;;) {
        if (count && *count > 0) {
            --*count;
            result = true;
            break;
        }
        if (w.generation != generation)
            break;
        const double now = w.clock->uptime;
        if (now >= deadline)
            break;
        if (!quiescent(w, now)) {
            if (w.cv.wait_until(lock, giveUp) == std::cv_status::no_timeout)
                continue;
            if (!quiescent(w, w.clock->uptime))
                warnStuck();
        }
        const double step = std::min(deadline, nextWaiterDeadline(w, now));
        if (step == kForever) {
            // An endless wait with nothing left to happen: only a thread the
            // scheduler does not know about can end it.
            w.cv.wait(lock);
            continue;
        }
        setVirtualUptime(w, step);
        giveUp = std::chrono::steady_clock::now() + kSettleLimit;
    }
    --w.drivers;
    return result;
}

bool waitFor(int* count, double timeout) {
    if (std::isnan(timeout))
        timeout = 0;
    World& w = world();
    {
        std::lock_guard lock(w.m);
        if (count && *count > 0) {
            --*count;
            return true;
        }
        if (timeout == 0)
            return false;
    }
    BlockingRegion blocking;
    std::unique_lock lock(w.m);
    if (!w.clock)
        return realWait(lock, w, count, timeout);
    const double deadline = timeout < 0 ? kForever : w.clock->uptime + timeout;
    return isMainThread() ? drivingWait(lock, w, count, deadline) : passiveWait(lock, w, count, deadline);
}

} // namespace

namespace detail {

World& world() {
    static World* w = new World; // never destroyed: threads may wait during exit
    return *w;
}

bool quiescent(const World& w, double now) {
    int blocked = 0;
    for (const Waiter* waiter : w.waiters) {
        if (waiter->onTaskThread && waiter->generation == w.generation && waiter->deadline > now &&
            !(waiter->count && *waiter->count > 0))
            ++blocked;
    }
    return blocked >= w.busyUnits;
}

double nextWaiterDeadline(const World& w, double now) {
    double next = kForever;
    for (const Waiter* waiter : w.waiters) {
        if (waiter->generation == w.generation && waiter->deadline > now)
            next = std::min(next, waiter->deadline);
    }
    return next;
}

bool settle(std::unique_lock<std::mutex>& lock, World& w, double now) {
    const auto giveUp = std::chrono::steady_clock::now() + kSettleLimit;
    while (w.clock && !quiescent(w, now)) {
        if (w.cv.wait_until(lock, giveUp) == std::cv_status::timeout && w.clock && !quiescent(w, now)) {
            warnStuck();
            return false;
        }
    }
    return true;
}

void setVirtualUptime(World& w, double uptime) {
    if (w.clock && uptime > w.clock->uptime)
        w.clock->uptime = uptime;
    w.cv.notify_all();
}

void adjustBusy(int delta) {
    World& w = world();
    std::lock_guard lock(w.m);
    w.busyUnits += delta;
    if (delta < 0 && w.drivers)
        w.cv.notify_all();
}

} // namespace detail

// --- semaphores and sleeps ----------------------------------------------------------

struct Semaphore::Impl {
    int count = 0; // guarded by world().m
};

Semaphore::Semaphore(int initial) : d(std::make_unique<Impl>()) {
    d->count = initial;
}

Semaphore::~Semaphore() = default;

void Semaphore::signal() {
    World& w = world();
    std::lock_guard lock(w.m);
    ++d->count;
    w.cv.notify_all();
}

bool Semaphore::wait(double timeoutSeconds) {
    return waitFor(&d->count, timeoutSeconds);
}

void sleepFor(double seconds) {
    if (seconds > 0)
        waitFor(nullptr, seconds);
}

ExternalWork::ExternalWork() {
    adjustBusy(+1);
}

ExternalWork::~ExternalWork() {
    adjustBusy(-1);
}

} // namespace kestrup::dispatch
