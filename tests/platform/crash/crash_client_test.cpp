// The crash client stand-in and the updater stand-in: what they keep and say.

#include "platform/crashclient/crash_client.h"
#include "platform/updater/updater.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

namespace kestrup {
namespace {

class CrashClient : public test::KestrupTest {
protected:
    void TearDown() override {
        crashclient::resetForTesting();
        KestrupTest::TearDown();
    }
    static QByteArray handlerBytes() {
        const crashclient::SerializedScope scope = crashclient::serializedScopeForCrashReport();
        return QByteArray(scope.m_data, qsizetype(scope.m_size));
    }
};

TEST_F(CrashClient, HandlerSeesTheLatestScopeOnlyWhileStarted) {
    crashclient::configureScope([](crashclient::Scope& scope) { scope.setExtra(QStringLiteral("a"), 1); });
    EXPECT_TRUE(handlerBytes().isEmpty());

    crashclient::start({});
    EXPECT_EQ(handlerBytes(), QByteArray(R"({"extras":{"a":1}})"));
    // Each change is serialised again, whole.
    crashclient::configureScope([](crashclient::Scope& scope) {
        scope.setExtra(QStringLiteral("b"), QStringList{QStringLiteral("x")});
        scope.setExtra(QStringLiteral("a"), true);
    });
    EXPECT_EQ(handlerBytes(), QByteArray(R"({"extras":{"a":true,"b":["x"]}})"));

    crashclient::close();
    EXPECT_FALSE(crashclient::isStarted());
    EXPECT_TRUE(handlerBytes().isEmpty());
    // The scope outlives a stop: a new start reports it again.
    crashclient::start({});
    EXPECT_EQ(handlerBytes(), QByteArray(R"({"extras":{"a":true,"b":["x"]}})"));
}

TEST(Updater, KeepsItsFlagAndReportsNoUpdate) {
    test::SyslogCapture log;
    updater::Updater& updater = updater::Updater::shared();
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    updater.checkForUpdatesInBackground();
    updater.checkForUpdates();
    EXPECT_EQ(log.linesContaining(QString::fromLatin1(updater::kNoUpdateLine)).size(), 2);
    updater.setAutomaticallyChecksForUpdates(true);
}

} // namespace
} // namespace kestrup
