#include "app/lifecycle/extension_control.h"

#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>

namespace kestrup {
namespace {

class ExtensionControlTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_log.emplace();
    }
    void TearDown() override {
        m_log.reset();
        test::KestrupTest::TearDown();
    }

    // The logged messages without the system log's subsystem and category.
    QStringList messages() const {
        QStringList messages;
        for (const QString& line : m_log->lines())
            messages.append(line.section(QStringLiteral("] "), 1));
        return messages;
    }
    // An executable script below HOME.
    QString script(const QString& name, const QByteArray& body) const {
        const QString path = writeFile(QStringLiteral("bin/") + name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    std::optional<test::DebugLogCapture> m_log;
};

TEST_F(ExtensionControlTest, TheRestartAndTheStopOnlySayTheyDoNotApply) {
    dispatch::VirtualClock& clock = virtualClock();
    const struct {
        const char* name;
        void (*step)();
        const char* opening;
    } cases[] = {
        {"restart", restartFinderSyncExtension, "Not restarting Finder Sync Extension "},
        {"stop", stopFinderSyncExtension, "Not stopping Finder Sync Extension "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_log->clear();

        row.step();
        // The enable step would follow half a second later; nothing may.
        EXPECT_EQ(clock.pendingCount(), 0);
        clock.advance(1.0);
        test::processEvents();

        const QStringList logged = messages();
        ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(
            logged[0].startsWith(QString::fromUtf8(row.opening) +
                                 QStringLiteral("com.wrenfold.Kestrup.KestrupFinderSyncExtension: ")));
    }
}

TEST_F(ExtensionControlTest, TheRunnerLogsHowTheCommandEnded) {
    const QString tool = script(QStringLiteral("pluginkit"), "exit 1");
    const QString fine = script(QStringLiteral("fine"), "exit 0");
    const QString missing = home() + QStringLiteral("/bin/absent");
    const QStringList enable{QStringLiteral("-e"), QStringLiteral("use"), QStringLiteral("-i"),
                             finderSyncExtensionBundleIdentifier()};
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
        QString expected; // the whole line, or its opening when it ends with ". Error: "
    } cases[] = {
        {"exit status 1", tool, enable,
         QStringLiteral("Command failed: ") + tool +
             QStringLiteral(" -e use -i com.wrenfold.Kestrup.KestrupFinderSyncExtension")},
        {"exit status 0",
         fine,
         {QStringLiteral("-9"), QStringLiteral("42")},
         QStringLiteral("Command succeeded: ") + fine + QStringLiteral(" -9 42")},
        {"cannot start",
         missing,
         {QStringLiteral("a"), QStringLiteral("b")},
         QStringLiteral("Error: Failed to run command: ") + missing + QStringLiteral(" a b. Error: ")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_log->clear();
        runCommand(row.program, row.arguments);
        const QStringList logged = messages();
        ASSERT_EQ(logged.size(), 1);
        if (row.expected.endsWith(QStringLiteral(". Error: ")))
            EXPECT_TRUE(logged[0].startsWith(row.expected) && logged[0].size() > row.expected.size())
                << logged[0].toStdString();
        else
            EXPECT_EQ(logged[0], row.expected);
    }
}

TEST_F(ExtensionControlTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    const QString marker = home() + QStringLiteral("/touched");
    const QString out = home() + QStringLiteral("/arguments");
    const QString echo =
        script(QStringLiteral("echo-args"),
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/../arguments\"");
    const QStringList arguments{QStringLiteral("; touch ") + marker,
                                QStringLiteral("$(touch ") + marker + QLatin1Char(')'),
                                QStringLiteral("two words")};

    runCommand(echo, arguments);

    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(ExtensionControlTest, AHungCommandIsStoppedAfterTheTimeOut) {
    const QString pidFile = home() + QStringLiteral("/pid");
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 30"),
                                pidFile};

    runCommand(QStringLiteral("/bin/sh"), arguments, 1.0);

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Warning: Command timed out: /bin/sh ") +
                                       arguments.join(QLatin1Char(' '))}));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    // Stopped and reaped: the process no longer exists.
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
} // namespace kestrup
