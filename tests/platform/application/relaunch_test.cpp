// What a relaunch saves before the new process starts.

#include "platform/application/relaunch.h"
#include "platform/defaults/defaults.h"
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

class FlushBeforeRestart : public test::KestrupTest {
protected:
    void TearDown() override {
        relaunch::removeFlushBeforeRestartHook(QStringLiteral("a"));
        relaunch::removeFlushBeforeRestartHook(QStringLiteral("b"));
        KestrupTest::TearDown();
    }
};

TEST_F(FlushBeforeRestart, WritesTheDefaultsThenRunsEachHookOnceInOrder) {
    Defaults::standard().set(QStringLiteral("k"), 1);
    QStringList ran;
    relaunch::addFlushBeforeRestartHook(QStringLiteral("a"), [&]() {
        ran.append(QStringLiteral("a"));
        // The defaults are already on disk when a hook runs.
        EXPECT_FALSE(Defaults::standard().hasUnsavedChanges());
    });
    relaunch::addFlushBeforeRestartHook(QStringLiteral("b"), [&]() { ran.append(QStringLiteral("b")); });
    // A hook of the same name replaces the earlier one in its place.
    relaunch::addFlushBeforeRestartHook(QStringLiteral("a"), [&]() { ran.append(QStringLiteral("a2")); });
    relaunch::flushBeforeRestart();
    EXPECT_EQ(ran, QStringList({QStringLiteral("a2"), QStringLiteral("b")}));
    EXPECT_FALSE(Defaults::standard().hasUnsavedChanges());

    relaunch::removeFlushBeforeRestartHook(QStringLiteral("a"));
    ran.clear();
    relaunch::flushBeforeRestart();
    EXPECT_EQ(ran, QStringList{QStringLiteral("b")});
}

} // namespace
} // namespace kestrup
