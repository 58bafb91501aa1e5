#pragma once

// The in-process notification centre: named announcements with an optional
// sender object and a user-info map, delivered to the observers registered
// for that name.

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kestrup {

struct Notification {
    QString name;
    const void* object = nullptr; // the sender, compared by identity only
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using Token = quint64; // 0 is never a valid token

    // The program's one centre.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Registers an observer of `name`. With `object` set, only posts from
    // that sender reach it. Delivery runs synchronously on the posting thread,
    // in registration order. With `onMainQueue`, a post from another thread
    // is queued to the main thread instead; a post on the main thread calls
    // it at once, in order with the others (so an observer of a change made
    // on the main thread sees it before the change returns). Handlers are
    // called with no lock held: they may post, add and remove observers.
    // An observer added during a post does not receive that post.
    Token addObserver(const QString& name, Handler handler, const void* object = nullptr,
                      bool onMainQueue = false);
    // After this returns, the handler is not called again (a queued delivery
    // that has not run yet is dropped) and is not running on another thread:
    // removal waits for such a call to end, so a handler must not wait for
    // the thread that removes it. A handler may remove itself.
    void removeObserver(Token token);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

// Removes its observer when destroyed; handy for members of short-lived objects.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(NotificationCenter& center, NotificationCenter::Token token)
        : m_center(&center), m_token(token) {}
    ~ObserverRegistration() { reset(); }
    ObserverRegistration(ObserverRegistration&& other) noexcept { *this = std::move(other); }
    ObserverRegistration& operator=(ObserverRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            m_center = other.m_center;
            m_token = other.m_token;
            other.m_center = nullptr;
            other.m_token = 0;
        }
        return *this;
    }
    void reset() {
        if (m_center && m_token)
            m_center->removeObserver(m_token);
        m_center = nullptr;
        m_token = 0;
    }

private:
    NotificationCenter* m_center = nullptr;
    NotificationCenter::Token m_token = 0;
};

} // namespace kestrup
