#include "app/foundation/debug_log_file.h"
#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QFile>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

QString syslogLine(const QString& message) {
    return syslog::formatLine(QStringLiteral("com.wrenfold.Kestrup"), QStringLiteral("utils"), message);
}

QStringList debugLogLines() {
    flushDebugLogWriter();
    QFile file(debugLogFileURL());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class LogTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        debugModeEnabled = false;
        virtualClock();
        consoleLogLimiter().reset();
    }
    void TearDown() override {
        flushDebugLogWriter();
        debugModeEnabled = false;
        test::KestrupTest::TearDown();
    }

    test::SyslogCapture capture;
};

struct PrefixCase {
    const char* name;
    const char* message;
    LogMessageType passed;
    bool debugMode;
    bool reachesSystemLog;
    const char* fileLevel; // nullptr: no file line
};

void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.name;
}

class LogPrefixTest : public LogTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(LogPrefixTest, PrefixDecidesTheLevel) {
    const PrefixCase& c = GetParam();
    debugModeEnabled = c.debugMode;
    const QString message = QString::fromUtf8(c.message);
    logMessage(message, c.passed);

    EXPECT_EQ(capture.lines(), c.reachesSystemLog ? QStringList{syslogLine(message)} : QStringList{});
    const QStringList file = debugLogLines();
    if (!c.fileLevel) {
        EXPECT_TRUE(file.isEmpty());
        EXPECT_FALSE(QFile::exists(debugLogFileURL()));
    } else {
        ASSERT_EQ(file.size(), 1);
        EXPECT_TRUE(
            file.first().endsWith(QStringLiteral("] [%1] %2").arg(QString::fromUtf8(c.fileLevel), message)))
            << file.first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogPrefixTest,
    ::testing::Values(
        // "Error:" wins over the level passed, and errors need no debug mode.
        PrefixCase{"ErrorPrefixNeedsNoDebugMode", "Error: disk full", LogMessageType::debug, false, true,
                   nullptr},
        // "Warning:" makes even an error call a warning, silent without debug mode.
        PrefixCase{"WarningPrefixBeatsAnErrorCall", "Warning: slow scan", LogMessageType::error, false, false,
                   nullptr},
        // The prefixes are case-sensitive and must start the message.
        PrefixCase{"LowerCaseErrorIsNoPrefix", "error: lower case", LogMessageType::debug, false, false,
                   nullptr},
        PrefixCase{"LowerCaseErrorKeepsTheErrorCall", "error: lower case", LogMessageType::error, false, true,
                   nullptr},
        PrefixCase{"IndentedErrorIsNoPrefix", " Error: indented", LogMessageType::debug, false, false,
                   nullptr},
        PrefixCase{"ErrorsIsNoPrefix", "Errors: plural", LogMessageType::warning, false, false, nullptr},
        PrefixCase{"PlainTraceIsSilent", "plain trace", LogMessageType::debug, false, false, nullptr},
        // In debug mode every message reaches the file with its effective level.
        PrefixCase{"DebugModeFilesATrace", "plain trace", LogMessageType::debug, true, true, "debug"},
        PrefixCase{"DebugModeFilesAnError", "Error: disk full", LogMessageType::debug, true, true, "error"},
        PrefixCase{"DebugModeFilesAWarning", "Warning: slow scan", LogMessageType::error, true, true,
                   "warning"},
        PrefixCase{"DebugModeFilesATaggedTrace", "KESTRUP_REVEAL_DEBUG | show reason:edge",
                   LogMessageType::warning, true, true, "warning"}),
    test::namedByLabel);

TEST_F(LogTest, BudgetHoldsBackDebugAndWarningLinesButNotTheFile) {
    debugModeEnabled = true;
    for (int i = 1; i <= 21; ++i)
        logMessage(QStringLiteral("debug line %1").arg(i), LogMessageType::debug);
    for (int i = 1; i <= 81; ++i)
        logMessage(QStringLiteral("warning line %1").arg(i), LogMessageType::warning);

    const QStringList lines = capture.lines();
    EXPECT_EQ(lines.size(), 100);
    EXPECT_TRUE(lines.contains(syslogLine(QStringLiteral("debug line 20"))));
    EXPECT_FALSE(lines.contains(syslogLine(QStringLiteral("debug line 21"))));
    EXPECT_TRUE(lines.contains(syslogLine(QStringLiteral("warning line 80"))));
    EXPECT_FALSE(lines.contains(syslogLine(QStringLiteral("warning line 81"))));

    const QStringList file = debugLogLines();
    ASSERT_EQ(file.size(), 102);
    EXPECT_TRUE(file.at(20).endsWith(QStringLiteral("[debug] debug line 21")));
    EXPECT_TRUE(file.at(101).endsWith(QStringLiteral("[warning] warning line 81")));
}

TEST_F(LogTest, ErrorsAreNeverRationed) {
    for (int i = 0; i < 1000; ++i)
        logMessage(QStringLiteral("Error: failure %1").arg(i), LogMessageType::debug);
    EXPECT_EQ(capture.lines().size(), 1000);
}

TEST_F(LogTest, ExhaustedBudgetKeepsErrorsAndOtherLevelsApart) {
    debugModeEnabled = true;
    for (int i = 0; i < 25; ++i)
        logMessage(QStringLiteral("trace"), LogMessageType::debug);
    capture.clear();
    logMessage(QStringLiteral("a warning"), LogMessageType::warning);
    logMessage(QStringLiteral("an error"), LogMessageType::error);
    logMessage(QStringLiteral("more trace"), LogMessageType::debug);
    EXPECT_EQ(capture.lines(),
              (QStringList{syslogLine(QStringLiteral("a warning")), syslogLine(QStringLiteral("an error"))}));
}

struct WindowCase {
    double advance;
    bool allowedAgain;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.advance << " s later";
}

class LimiterWindowTest : public LogTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LimiterWindowTest, WindowEndsAfterOneSecond) {
    KestrupConsoleLogLimiter limiter;
    for (int i = 0; i < KestrupConsoleLogLimiter::debugLimit; ++i)
        ASSERT_TRUE(limiter.allow(LogMessageType::debug));
    for (int i = 0; i < KestrupConsoleLogLimiter::warningLimit; ++i)
        ASSERT_TRUE(limiter.allow(LogMessageType::warning));
    ASSERT_FALSE(limiter.allow(LogMessageType::debug));
    ASSERT_FALSE(limiter.allow(LogMessageType::warning));

    virtualClock().advance(GetParam().advance);
    EXPECT_EQ(limiter.allow(LogMessageType::debug), GetParam().allowedAgain);
    EXPECT_EQ(limiter.allow(LogMessageType::warning), GetParam().allowedAgain);
}

INSTANTIATE_TEST_SUITE_P(Edges, LimiterWindowTest,
                         ::testing::Values(WindowCase{0.5, false}, WindowCase{0.999, false},
                                           WindowCase{1.0, true}, WindowCase{7.25, true}),
                         [](const auto& caseInfo) {
                             return "After" +
                                    test::paramName(QString::number(caseInfo.param.advance).toStdString()) +
                                    "Seconds";
                         });

TEST_F(LogTest, NewWindowStartsAtTheCallNotOnTheOldBeat) {
    KestrupConsoleLogLimiter limiter;
    virtualClock().advance(1.5); // a quiet spell: the next call opens a window at 1.5 s
    for (int i = 0; i < KestrupConsoleLogLimiter::debugLimit; ++i)
        ASSERT_TRUE(limiter.allow(LogMessageType::debug));
    virtualClock().advance(0.6); // 2.1 s: past the old beat of 2.0, inside the new window
    EXPECT_FALSE(limiter.allow(LogMessageType::debug));
    virtualClock().advance(0.4); // 2.5 s
    EXPECT_TRUE(limiter.allow(LogMessageType::debug));
}

using LogClockTest = test::KestrupTest;

TEST_F(LogClockTest, ClockSetBackOpensAFreshWindow) {
    std::unique_ptr<KestrupConsoleLogLimiter> limiter;
    {
        dispatch::VirtualClock later(900000000.0);
        limiter = std::make_unique<KestrupConsoleLogLimiter>();
        for (int i = 0; i < KestrupConsoleLogLimiter::debugLimit; ++i)
            ASSERT_TRUE(limiter->allow(LogMessageType::debug));
        ASSERT_FALSE(limiter->allow(LogMessageType::debug));
    }
    // The wall clock went back an hour: waiting for it to catch up would
    // silence the log for that long.
    dispatch::VirtualClock earlier(900000000.0 - 3600.0);
    EXPECT_TRUE(limiter->allow(LogMessageType::debug));
}

TEST_F(LogTest, ShouldEmitConsoleLogUsesTheLevelWord) {
    for (int i = 0; i < KestrupConsoleLogLimiter::debugLimit; ++i)
        ASSERT_TRUE(shouldEmitConsoleLog(QStringLiteral("info"))); // any other word: the debug budget
    EXPECT_FALSE(shouldEmitConsoleLog(QStringLiteral("debug")));
    EXPECT_FALSE(shouldEmitConsoleLog(QStringLiteral("Error"))); // case-sensitive
    for (int i = 0; i < KestrupConsoleLogLimiter::warningLimit; ++i)
        ASSERT_TRUE(shouldEmitConsoleLog(QStringLiteral("warning")));
    EXPECT_FALSE(shouldEmitConsoleLog(QStringLiteral("warning")));
    EXPECT_TRUE(shouldEmitConsoleLog(QStringLiteral("error")));
}

TEST_F(LogTest, BudgetIsSharedExactlyAcrossThreads) {
    KestrupConsoleLogLimiter limiter;
    std::atomic<int> allowed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (limiter.allow(LogMessageType::warning))
                    ++allowed;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allowed.load(), KestrupConsoleLogLimiter::warningLimit);
}

} // namespace
} // namespace kestrup
