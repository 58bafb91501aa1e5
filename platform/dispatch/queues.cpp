// Background queues: serial queues with a thread each, and a shared pool.

#include "platform/dispatch/dispatch_private.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <thread>

#include <pthread.h>

namespace kestrup::dispatch {

using namespace detail;

namespace {

thread_local bool t_taskThread = false;
thread_local QThreadPool* t_pool = nullptr;

struct QueueCore {
    QString label;
    std::mutex m;
    std::condition_variable cv;
    std::deque<Block> pending;
    std::thread thread;
    bool running = false;
    bool stopping = false;
    bool active = false; // running or pending: counts as busy for virtual time
};

thread_local const QueueCore* t_queue = nullptr;

void setIdleIfDone(QueueCore& core) {
    if (core.active && !core.running && core.pending.empty()) {
        core.active = false;
        adjustBusy(-1);
    }
}

void runQueue(const std::shared_ptr<QueueCore>& core) {
    t_queue = core.get();
    t_taskThread = true;
    pthread_setname_np(pthread_self(), core->label.toUtf8().left(15).constData());
    std::unique_lock lock(core->m);
    for (;;) {
        core->cv.wait(lock, [&] { return core->stopping || !core->pending.empty(); });
        if (core->stopping)
            break;
        Block block = std::move(core->pending.front());
        core->pending.pop_front();
        core->running = true;
        lock.unlock();
        block();
        block = nullptr; // its captures go before the queue counts as idle
        lock.lock();
        core->running = false;
        setIdleIfDone(*core);
    }
}

QThreadPool& pool() {
    static QThreadPool pool;
    return pool;
}

} // namespace

namespace detail {

bool inTaskThread() {
    return t_taskThread;
}

BlockingRegion::BlockingRegion() : m_pool(t_pool) {
    if (m_pool)
        m_pool->releaseThread();
}

BlockingRegion::~BlockingRegion() {
    if (m_pool)
        m_pool->reserveThread();
}

} // namespace detail

// --- serial queues ------------------------------------------------------------------

struct SerialQueue::Impl {
    std::shared_ptr<QueueCore> core = std::make_shared<QueueCore>();
};

SerialQueue::SerialQueue(const QString& label) : d(std::make_unique<Impl>()) {
    d->core->label = label;
}

SerialQueue::~SerialQueue() {
    QueueCore& core = *d->core;
    std::deque<Block> dropped;
    {
        std::lock_guard lock(core.m);
        core.stopping = true;
        dropped.swap(core.pending);
        setIdleIfDone(core);
        core.cv.notify_all();
    }
    dropped.clear(); // outside the lock: a dropped sync() wakes its caller here
    if (core.thread.joinable()) {
        if (t_queue == &core)
            core.thread.detach(); // a block ending its own queue; the thread holds the core
        else
            core.thread.join();
    }
}

QString SerialQueue::label() const {
    return d->core->label;
}

void SerialQueue::async(Block block) {
    QueueCore& core = *d->core;
    std::lock_guard lock(core.m);
    if (core.stopping)
        return;
    core.pending.push_back(std::move(block));
    if (!core.active) {
        core.active = true;
        adjustBusy(+1);
    }
    if (!core.thread.joinable())
        core.thread = std::thread([core = d->core] { runQueue(core); });
    core.cv.notify_one();
}

void SerialQueue::sync(const Block& block) {
    if (t_queue == d->core.get()) {
        block(); // waiting for ourselves would never end
        return;
    }
    // Signalled when the queued block goes, whether it ran or was dropped by
    // the queue's destruction. A scheduler wait, so that a block waiting here
    // for a queue that waits on virtual time counts as waiting too.
    auto done = std::make_shared<Semaphore>();
    auto signal = std::shared_ptr<void>(nullptr, [done](void*) { done->signal(); });
    async([&block, signal] { block(); });
    signal.reset();
    done->wait();
}

// --- concurrent pool ---------------------------------------------------------------

void concurrent(Block block) {
    QThreadPool& threads = pool();
    adjustBusy(+1);
    threads.start([block = std::move(block), &threads]() mutable {
        t_pool = &threads;
        t_taskThread = true;
        block();
        block = nullptr;
        t_taskThread = false;
        t_pool = nullptr;
        adjustBusy(-1);
    });
}

} // namespace kestrup::dispatch
