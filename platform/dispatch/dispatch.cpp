// The clocks, work items and the main-queue scheduler, on the Qt event loop.

#include "platform/dispatch/dispatch_private.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cmath>

namespace kestrup::dispatch {

using namespace detail;

namespace {

class RealClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        const auto since = system_clock::now().time_since_epoch();
        return duration<double>(since).count() - kReferenceDateOffset;
    }
    double uptime() const override { return realUptime(); }
};

constinit const RealClock g_realClock;
std::atomic<const Clock*> g_clock{&g_realClock};

std::shared_ptr<TimedQueue> realQueue() {
    static const auto queue = std::make_shared<TimedQueue>();
    return queue;
}

// Lives on the main thread and runs the main queue: untimed items arrive as
// queued calls, real-time items wait in `realQueue()` behind one precise timer.
class MainQueue : public QObject {
public:
    MainQueue() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { runDueItems(); });
    }

    static MainQueue& instance() {
        // Never destroyed: work may be scheduled while static objects go away.
        static MainQueue* queue = [] {
            auto* q = new MainQueue;
            if (auto* app = QCoreApplication::instance(); app && app->thread() != q->thread())
                q->moveToThread(app->thread());
            return q;
        }();
        return *queue;
    }

    // Any thread: the earliest real-time item may have changed.
    void requestRearm() {
        if (QCoreApplication::instance() && QThread::currentThread() == thread())
            rearm();
        else
            QMetaObject::invokeMethod(
                this, [this] { rearm(); }, Qt::QueuedConnection);
    }

private:
    void rearm() {
        const auto next = realQueue()->nextDue();
        if (!next) {
            m_timer.stop();
            return;
        }
        const double delay = std::ceil((*next - realUptime()) * 1000.0);
        m_timer.start(delay <= 0 ? 0 : delay >= INT_MAX ? INT_MAX : int(delay));
    }

    void runDueItems() {
        // Items re-armed while this runs are due after `limit`, so a short
        // repeating item cannot keep this loop going.
        const double limit = realUptime();
        const auto queue = realQueue();
        while (const StatePtr item = queue->popDue(limit)) {
            rearm(); // a nested event loop inside the block still sees the rest
            runItem(item, queue, realUptime());
        }
        rearm();
    }

    QTimer m_timer{this};
};

StatePtr makeItem(Block block, bool repeating = false, double interval = 0) {
    auto item = std::make_shared<WorkItem::State>();
    item->block = std::move(block);
    item->repeating = repeating;
    item->interval = interval;
    return item;
}

WorkItem schedule(double delay, double interval, bool repeating, Block block) {
    StatePtr item = makeItem(std::move(block), repeating, interval);
    if (!(delay > 0)) // also NaN
        delay = 0;
    std::shared_ptr<TimedQueue> queue;
    double base = 0;
    {
        World& w = world();
        std::lock_guard lock(w.m);
        if (w.clock) {
            queue = w.clock->queue;
            base = w.clock->uptime;
        }
    }
    if (queue) {
        item->queue = queue;
        queue->insert(item, base + delay);
    } else {
        queue = realQueue();
        item->queue = queue;
        if (queue->insert(item, realUptime() + delay))
            MainQueue::instance().requestRearm();
    }
    return WorkItem(std::move(item));
}

// Stepping below a millisecond would let a repeating item flood the loop.
constexpr double kMinimumInterval = 0.001;

} // namespace

namespace detail {

double realUptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool TimedQueue::insert(const StatePtr& item, double due) {
    std::lock_guard lock(m_mutex);
    if (item->cancelled)
        return false;
    item->due = due;
    item->seq = m_nextSeq++;
    item->queued = true;
    const auto it = m_items.emplace(std::pair(due, item->seq), item).first;
    return it == m_items.begin();
}

void TimedQueue::remove(const StatePtr& item) {
    std::lock_guard lock(m_mutex);
    if (item->queued) {
        m_items.erase(std::pair(item->due, item->seq));
        item->queued = false;
    }
}

StatePtr TimedQueue::popDue(double limit) {
    std::lock_guard lock(m_mutex);
    if (m_items.empty() || m_items.begin()->first.first > limit)
        return nullptr;
    StatePtr item = std::move(m_items.begin()->second);
    m_items.erase(m_items.begin());
    item->queued = false;
    return item;
}

std::optional<double> TimedQueue::nextDue() const {
    std::lock_guard lock(m_mutex);
    if (m_items.empty())
        return std::nullopt;
    return m_items.begin()->first.first;
}

int TimedQueue::size() const {
    std::lock_guard lock(m_mutex);
    return int(m_items.size());
}

void TimedQueue::clear() {
    std::map<std::pair<double, quint64>, StatePtr> items;
    {
        std::lock_guard lock(m_mutex);
        items.swap(m_items);
        for (auto& [key, item] : items)
            item->queued = false;
    }
    for (auto& [key, item] : items) {
        Block dropped;
        std::lock_guard lock(item->m);
        item->finished = true;
        if (!item->running)
            dropped = std::move(item->block);
    }
}

void runItem(const StatePtr& item, const std::shared_ptr<TimedQueue>& queue, double clockNow) {
    Block block;
    {
        std::lock_guard lock(item->m);
        if (item->cancelled || item->finished || item->running)
            return;
        block = std::move(item->block);
        item->running = true;
    }
    block();
    Block dropped;
    bool again = false;
    {
        std::lock_guard lock(item->m);
        item->running = false;
        again = item->repeating && !item->cancelled && !item->finished;
        if (again)
            item->block = std::move(block);
        else {
            item->finished = true;
            dropped = std::move(block);
        }
    }
    if (again && queue) {
        // Keep the item's own rhythm: ticks missed while the thread was busy
        // are skipped, not run in a burst.
        const double interval = item->interval;
        const double missed = std::floor((clockNow - item->due) / interval);
        const double next = item->due + interval * (missed < 0 ? 1 : missed + 1);
        if (queue->insert(item, next) && queue == realQueue())
            MainQueue::instance().requestRearm();
    }
}

} // namespace detail

// --- work items ----------------------------------------------------------------

void WorkItem::cancel() {
    if (!d)
        return;
    Block dropped;
    {
        std::lock_guard lock(d->m);
        d->cancelled = true;
        if (!d->running)
            dropped = std::move(d->block); // a running block drops itself after
    }
    if (auto queue = d->queue.lock())
        queue->remove(d);
}

bool WorkItem::isCancelled() const {
    return d && d->cancelled;
}

bool WorkItem::isFinished() const {
    return d && (d->finished || d->cancelled);
}

// --- clock and main queue -------------------------------------------------------

const Clock& clock() {
    return *g_clock.load(std::memory_order_acquire);
}

bool isMainThread() {
    if (auto* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return QThread::currentThread() == MainQueue::instance().thread();
}

WorkItem runSoon(Block block) {
    StatePtr item = makeItem(std::move(block));
    QMetaObject::invokeMethod(
        &MainQueue::instance(), [item] { runItem(item, nullptr, 0); }, Qt::QueuedConnection);
    return WorkItem(std::move(item));
}

WorkItem runAfter(double seconds, Block block) {
    return schedule(seconds, 0, false, std::move(block));
}

WorkItem runRepeating(double intervalSeconds, Block block) {
    const double interval = intervalSeconds > kMinimumInterval ? intervalSeconds : kMinimumInterval;
    return schedule(interval, interval, true, std::move(block));
}

// --- virtual clock ----------------------------------------------------------------

struct VirtualClock::Impl {
    VirtualTime time;
};

VirtualClock::VirtualClock(double startNow, double startUptime) : d(std::make_unique<Impl>()) {
    d->time.startNow = startNow;
    d->time.startUptime = startUptime;
    d->time.uptime = startUptime;
    World& w = world();
    std::lock_guard lock(w.m);
    if (w.clock)
        qFatal("dispatch: a virtual clock is already installed");
    w.clock = &d->time;
    ++w.generation;
    g_clock.store(this, std::memory_order_release);
    w.cv.notify_all();
}

VirtualClock::~VirtualClock() {
    {
        World& w = world();
        std::lock_guard lock(w.m);
        g_clock.store(&g_realClock, std::memory_order_release);
        w.clock = nullptr;
        ++w.generation; // waits on this clock end as timed out
        w.cv.notify_all();
    }
    d->time.queue->clear();
}

double VirtualClock::now() const {
    return d->time.startNow + (d->time.uptime.load() - d->time.startUptime);
}

double VirtualClock::uptime() const {
    return d->time.uptime.load();
}

void VirtualClock::advance(double seconds) {
    World& w = world();
    VirtualTime& time = d->time;
    if (!(seconds > 0))
        seconds = 0;
    if (!isMainThread()) {
        // Only the main thread runs main-queue items; elsewhere time just moves.
        std::lock_guard lock(w.m);
        setVirtualUptime(w, time.uptime + seconds);
        return;
    }
    const double target = time.uptime + seconds;
    const auto& queue = time.queue;
    std::unique_lock lock(w.m);
    ++w.drivers;
    for (;;) {
        // Background work catches up first: it takes no virtual time.
        settle(lock, w, time.uptime);
        const double current = time.uptime;
        const double nextWaiter = nextWaiterDeadline(w, current);
        lock.unlock();
        if (const StatePtr item = queue->popDue(current)) {
            runItem(item, queue, current);
            lock.lock();
            continue;
        }
        const double step = std::min(nextWaiter, queue->nextDue().value_or(kForever));
        lock.lock();
        if (step > target)
            break;
        // Waiters due at this time wake before the items due at it run.
        setVirtualUptime(w, step);
    }
    setVirtualUptime(w, target);
    settle(lock, w, time.uptime);
    --w.drivers;
}

void VirtualClock::runDue() {
    advance(0);
}

int VirtualClock::pendingCount() const {
    return d->time.queue->size();
}

} // namespace kestrup::dispatch
