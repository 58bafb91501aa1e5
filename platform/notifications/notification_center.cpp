#include "platform/notifications/notification_center.h"

#include "platform/dispatch/dispatch.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrup {

namespace {

struct Observer {
    NotificationCenter::Token token = 0;
    QString name;
    const void* object = nullptr;
    bool onMainQueue = false;

    std::mutex m;
    std::condition_variable idle;
    NotificationCenter::Handler handler; // dropped once removed and idle
    bool removed = false;
    std::vector<std::thread::id> callers; // threads inside the handler now
};

using ObserverPtr = std::shared_ptr<Observer>;
// Copied on write, so a post walks its snapshot without holding the lock and
// observers added meanwhile do not see that post.
using ObserverList = std::vector<ObserverPtr>;

void deliver(Observer& observer, const Notification& notification) {
    {
        std::lock_guard lock(observer.m);
        if (observer.removed)
            return;
        observer.callers.push_back(std::this_thread::get_id());
    }
    struct Leave {
        Observer& observer;
        ~Leave() {
            NotificationCenter::Handler dropped;
            std::lock_guard lock(observer.m);
            auto& callers = observer.callers;
            callers.erase(std::find(callers.begin(), callers.end(), std::this_thread::get_id()));
            if (observer.removed) {
                if (callers.empty())
                    dropped = std::move(observer.handler);
                observer.idle.notify_all();
            }
        }
    } leave{observer};
    observer.handler(notification);
}

// No call starts after this; calls running on other threads are waited for,
// so an owner that removes its observer may then go away. A call on this
// thread (the handler removing itself) is not waited for.
void retire(Observer& observer, bool waitForOthers) {
    NotificationCenter::Handler dropped;
    std::unique_lock lock(observer.m);
    observer.removed = true;
    if (waitForOthers) {
        const auto self = std::this_thread::get_id();
        observer.idle.wait(lock, [&] {
            return std::all_of(observer.callers.begin(), observer.callers.end(),
                               [&](const auto& id) { return id == self; });
        });
    }
    if (observer.callers.empty())
        dropped = std::move(observer.handler);
}

} // namespace

struct NotificationCenter::Impl {
    std::mutex m;
    QHash<QString, std::shared_ptr<const ObserverList>> byName;
    QHash<Token, ObserverPtr> byToken;
    Token lastToken = 0;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers may be removed while static objects go away.
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter() : d(std::make_shared<Impl>()) {}

NotificationCenter::~NotificationCenter() {
    QHash<Token, ObserverPtr> observers;
    {
        std::lock_guard lock(d->m);
        observers.swap(d->byToken);
        d->byName.clear();
    }
    // Queued main-queue deliveries still hold their observers; they see this.
    for (const ObserverPtr& observer : std::as_const(observers))
        retire(*observer, false);
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, Handler handler,
                                                          const void* object, bool onMainQueue) {
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->object = object;
    observer->onMainQueue = onMainQueue;
    observer->handler = std::move(handler);
    std::lock_guard lock(d->m);
    observer->token = ++d->lastToken;
    auto list = std::make_shared<ObserverList>();
    if (const auto old = d->byName.value(name)) {
        list->reserve(old->size() + 1);
        *list = *old;
    }
    list->push_back(observer);
    d->byName.insert(name, std::move(list));
    d->byToken.insert(observer->token, observer);
    return observer->token;
}

void NotificationCenter::removeObserver(Token token) {
    ObserverPtr observer;
    {
        std::lock_guard lock(d->m);
        observer = d->byToken.take(token);
        if (!observer)
            return;
        const auto old = d->byName.value(observer->name);
        auto list = std::make_shared<ObserverList>();
        std::copy_if(old->begin(), old->end(), std::back_inserter(*list),
                     [&](const ObserverPtr& o) { return o != observer; });
        if (list->empty())
            d->byName.remove(observer->name);
        else
            d->byName.insert(observer->name, std::move(list));
    }
    retire(*observer, true);
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo) {
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification) {
    std::shared_ptr<const ObserverList> observers;
    {
        std::lock_guard lock(d->m);
        observers = d->byName.value(notification.name);
    }
    if (!observers)
        return;
    int onMain = -1; // asked only when an observer wants the main queue
    std::shared_ptr<ObserverList> queued;
    for (const ObserverPtr& observer : *observers) {
        if (observer->object && observer->object != notification.object)
            continue;
        if (observer->onMainQueue && onMain < 0)
            onMain = dispatch::isMainThread() ? 1 : 0;
        if (observer->onMainQueue && !onMain) {
            if (!queued)
                queued = std::make_shared<ObserverList>();
            queued->push_back(observer);
        } else {
            deliver(*observer, notification);
        }
    }
    if (queued) {
        dispatch::runSoon([queued, notification] {
            for (const ObserverPtr& observer : *queued)
                deliver(*observer, notification);
        });
    }
}

} // namespace kestrup
