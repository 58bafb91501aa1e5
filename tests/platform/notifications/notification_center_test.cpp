#include "platform/notifications/notification_center.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QStringList>

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

using test::processEvents;
using test::waitUntil;
using ::testing::ElementsAre;

class NotificationCenterTest : public test::KestrupTest {
protected:
    NotificationCenter center;
    QStringList calls;

    NotificationCenter::Handler record(const QString& who) {
        return [this, who](const Notification& n) { calls << who + ":" + n.name; };
    }
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInRegistrationOrder) {
    const int sender = 0, other = 0;
    center.addObserver("Changed", record("c"));
    center.addObserver("Changed", record("fromSender"), &sender);
    center.addObserver("Other", record("other"));
    center.addObserver("Changed", record("a"));
    QVariantMap seen;
    const void* seenObject = nullptr;
    center.addObserver("Changed", [&](const Notification& n) {
        seen = n.userInfo;
        seenObject = n.object;
    });

    center.post("Changed", &sender, {{"file", "/tmp/x"}});
    EXPECT_THAT(calls, ElementsAre("c:Changed", "fromSender:Changed", "a:Changed"));
    EXPECT_EQ(seen.value("file").toString(), "/tmp/x");
    EXPECT_EQ(seenObject, &sender);

    calls.clear();
    center.post("Changed", &other);
    center.post("Changed");
    center.post("Unobserved");
    EXPECT_THAT(calls, ElementsAre("c:Changed", "a:Changed", "c:Changed", "a:Changed"));
}

TEST_F(NotificationCenterTest, RemovedObserversAreNotCalled) {
    const auto first = center.addObserver("N", record("first"));
    const auto second = center.addObserver("N", record("second"));
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    center.removeObserver(first);
    center.removeObserver(first); // twice, and unknown tokens, are harmless
    center.removeObserver(0);
    center.removeObserver(9999);
    {
        ObserverRegistration scoped(center, center.addObserver("N", record("scoped")));
        center.post("N");
    }
    center.post("N");
    EXPECT_THAT(calls, ElementsAre("second:N", "scoped:N", "second:N"));
}

TEST_F(NotificationCenterTest, ChangesDuringDeliveryTakeEffectAtOnceButSpareTheCurrentPost) {
    NotificationCenter::Token self = 0, victim = 0;
    center.addObserver("N", [&](const Notification&) {
        calls << "remover";
        center.removeObserver(victim);
        center.addObserver("N", record("added"));
    });
    self = center.addObserver("N", [&](const Notification&) {
        calls << "self";
        center.removeObserver(self);
    });
    victim = center.addObserver("N", record("victim"));
    center.post("N");
    EXPECT_THAT(calls, ElementsAre("remover", "self"));
    calls.clear();
    center.post("N");
    EXPECT_THAT(calls, ElementsAre("remover", "added:N"));
}

TEST_F(NotificationCenterTest, HandlersMayPostNestedNotifications) {
    center.addObserver("Outer", [&](const Notification&) {
        calls << "outer";
        center.post("Inner");
        calls << "outer done";
    });
    center.addObserver("Inner", record("inner"));
    center.post("Outer");
    EXPECT_THAT(calls, ElementsAre("outer", "inner:Inner", "outer done"));
}

TEST_F(NotificationCenterTest, MainQueueObserversGetWorkerPostsOnTheMainThread) {
    std::atomic<int> onWorker = 0, onMain = 0;
    std::atomic<bool> queuedWasOnMain = false;
    center.addObserver(
        "N",
        [&](const Notification& n) {
            queuedWasOnMain = dispatch::isMainThread();
            EXPECT_EQ(n.userInfo.value("k").toInt(), 7);
            ++onMain;
        },
        nullptr, true);
    center.addObserver("N", [&](const Notification&) {
        if (!dispatch::isMainThread())
            ++onWorker;
    });
    std::thread([&] { center.post("N", nullptr, {{"k", 7}}); }).join();
    EXPECT_EQ(onWorker, 1); // synchronous on the posting thread
    EXPECT_EQ(onMain, 0);   // queued
    EXPECT_TRUE(waitUntil([&] { return onMain == 1; }));
    EXPECT_TRUE(queuedWasOnMain);
}

TEST_F(NotificationCenterTest, MainQueueObserversGetMainThreadPostsAtOnceInOrder) {
    center.addObserver("N", record("main"), nullptr, true);
    center.addObserver("N", record("plain"));
    center.post("N");
    EXPECT_THAT(calls, ElementsAre("main:N", "plain:N"));
}

TEST_F(NotificationCenterTest, RemovingDropsAQueuedDelivery) {
    const auto token = center.addObserver("N", record("main"), nullptr, true);
    std::thread([&] { center.post("N"); }).join();
    center.removeObserver(token);
    processEvents();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(NotificationCenterTest, RemovalWaitsForACallRunningOnAnotherThread) {
    dispatch::Semaphore entered, release;
    std::atomic<bool> handlerDone = false, removed = false;
    const auto token = center.addObserver("N", [&](const Notification&) {
        entered.signal();
        release.wait();
        handlerDone = true;
    });
    std::thread poster([&] { center.post("N"); });
    entered.wait();
    std::thread remover([&] {
        center.removeObserver(token);
        removed = handlerDone.load();
    });
    release.signal();
    remover.join();
    poster.join();
    EXPECT_TRUE(removed); // removal returned only after the handler ended
}

TEST_F(NotificationCenterTest, PostsFromManyThreadsWhileObserversComeAndGo) {
    std::atomic<int> stable = 0;
    center.addObserver("N", [&](const Notification&) { ++stable; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                const auto token = center.addObserver("N", [](const Notification&) {});
                center.post("N");
                center.removeObserver(token);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(stable, 2000);
}

TEST_F(NotificationCenterTest, DefaultCenterIsOneObject) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

} // namespace
} // namespace kestrup
