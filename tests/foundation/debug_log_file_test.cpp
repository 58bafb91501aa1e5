#include "app/foundation/debug_log_file.h"
#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

// 2026-01-31T09:15:02Z and three quarters of a second, on the platform clock.
double januaryMorning() {
    const QDateTime time(QDate(2026, 1, 31), QTime(9, 15, 2), Qt::UTC);
    return double(time.toSecsSinceEpoch()) - dispatch::kReferenceDateOffset + 0.75;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DebugLogFileTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        debugModeEnabled = true;
    }
    void TearDown() override {
        flushDebugLogWriter();
        debugModeEnabled = false;
        test::KestrupTest::TearDown();
    }

    test::SyslogCapture capture;
};

TEST_F(DebugLogFileTest, FileLivesInTheLogsFolderOfDownloads) {
    EXPECT_EQ(debugLogFileURL(),
              paths::downloads() + QStringLiteral("/.Kestrup/Logs/kestrup_debugging_for_developer.log"));
    EXPECT_EQ(QFileInfo(debugLogFileURL()).absolutePath(), debugLogFolderURL());
}

TEST_F(DebugLogFileTest, LineFormatAndFolderCreation) {
    ASSERT_FALSE(QFileInfo::exists(paths::downloads() + QStringLiteral("/.Kestrup")));
    dispatch::VirtualClock clock(januaryMorning());
    logMessage(QStringLiteral("Slow scan of 3 folders"), LogMessageType::warning);
    logMessage(QStringLiteral("Error: logged as debug"), LogMessageType::debug);
    logMessage(QStringLiteral("two\nlines"), LogMessageType::debug);
    logMessage(QStringLiteral("Ünïcödé ✓"), LogMessageType::error);
    flushDebugLogWriter();

    EXPECT_EQ(readAll(debugLogFileURL()),
              QByteArray("[2026-01-31T09:15:02Z] [warning] Slow scan of 3 folders\n"
                         "[2026-01-31T09:15:02Z] [error] Error: logged as debug\n"
                         "[2026-01-31T09:15:02Z] [debug] two\nlines\n"
                         "[2026-01-31T09:15:02Z] [error] Ünïcödé ✓\n"));
}

TEST_F(DebugLogFileTest, NothingIsWrittenWithDebugModeOff) {
    debugModeEnabled = false;
    logMessage(QStringLiteral("Error: still goes to the system log"), LogMessageType::error);
    flushDebugLogWriter();
    EXPECT_FALSE(QFileInfo::exists(paths::downloads() + QStringLiteral("/.Kestrup")));
}

TEST_F(DebugLogFileTest, LinesFromManyThreadsAreWholeAndInOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kLines = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                appendToDebugLogFile(QStringLiteral("thread:%1 line:%2").arg(t).arg(i),
                                     QStringLiteral("debug"));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    flushDebugLogWriter();

    const QList<QByteArray> lines = readAll(debugLogFileURL()).split('\n');
    ASSERT_EQ(lines.size(), kThreads * kLines + 1); // and the empty rest after the last line feed
    QList<int> next(kThreads, 0);
    for (qsizetype i = 0; i < lines.size() - 1; ++i) {
        const QList<QByteArray> words = lines.at(i).split(' ');
        ASSERT_EQ(words.size(), 4) << lines.at(i).constData();
        const int thread = words.at(2).mid(7).toInt();
        EXPECT_EQ(words.at(3), "line:" + QByteArray::number(next[thread]++));
    }
}

// Builds a file of `size` bytes out of numbered lines of `lineLength` bytes
// (the last one possibly cut short); one write, so it is quick.
QByteArray linesOfSize(qint64 size, int lineLength) {
    QByteArray bytes(size, 'x');
    for (qint64 start = 0, n = 0; start < size; start += lineLength, ++n) {
        const QByteArray label = QByteArray::number(n);
        memcpy(bytes.data() + start, label.constData(), size_t(std::min<qint64>(label.size(), size - start)));
        if (start + lineLength - 1 < size)
            bytes[start + lineLength - 1] = '\n';
    }
    return bytes;
}

TEST_F(DebugLogFileTest, LargeFileIsCutToItsTailFromALineStart) {
    const QByteArray original = linesOfSize(60 * 1024 * 1024, 100);
    writeAll(debugLogFileURL(), original);

    logMessage(QStringLiteral("after the cut"), LogMessageType::debug);
    flushDebugLogWriter();

    QByteArray tail = original.right(debugLogKeepBytes);
    tail.remove(0, tail.indexOf('\n') + 1);
    const QByteArray result = readAll(debugLogFileURL());
    ASSERT_LE(result.size(), debugLogKeepBytes + 64);
    ASSERT_TRUE(result.startsWith(tail.left(200)));
    EXPECT_EQ(result.left(tail.size()), tail);
    EXPECT_TRUE(result.mid(tail.size()).endsWith("] [debug] after the cut\n"));
    // The kept part begins with a whole numbered line.
    EXPECT_TRUE(QChar::fromLatin1(result.at(0)).isDigit());
    EXPECT_EQ(result.indexOf('\n'), 99);
}

// The contents are built only when a case runs: each is over 50 MiB.
struct TrimCase {
    const char* name;
    std::function<QByteArray()> contents;
    std::function<QByteArray(const QByteArray&)> expected;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugLogTrimTest : public DebugLogFileTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(DebugLogTrimTest, CutsOnlyPastTheThreshold) {
    const QByteArray contents = GetParam().contents();
    writeAll(debugLogFileURL(), contents);
    ASSERT_FALSE(trimDebugLogFileIfNeeded(debugLogFileURL()).has_value());
    const QByteArray result = readAll(debugLogFileURL());
    const QByteArray expected = GetParam().expected(contents);
    EXPECT_EQ(result.size(), expected.size());
    EXPECT_TRUE(result == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DebugLogTrimTest,
    ::testing::Values(TrimCase{"ExactlyTheThresholdIsLeftAlone",
                               [] { return linesOfSize(debugLogTrimThresholdBytes, 100); },
                               [](const QByteArray& contents) { return contents; }},
                      TrimCase{"TailWithoutLineFeedIsKeptWhole",
                               [] { return QByteArray(debugLogTrimThresholdBytes + 1, 'y'); },
                               [](const QByteArray& contents) { return contents.right(debugLogKeepBytes); }},
                      // The only line feed of the kept tail is its very last byte.
                      TrimCase{"LineFeedOnlyAtTheEndKeepsTheTailWhole",
                               [] {
                                   QByteArray bytes(debugLogTrimThresholdBytes + 10, 'z');
                                   bytes[bytes.size() - 1] = '\n';
                                   return bytes;
                               },
                               [](const QByteArray& contents) { return contents.right(debugLogKeepBytes); }},
                      // A line feed as the first kept byte: the file starts right after it.
                      TrimCase{
                          "LineFeedFirstInTheTailIsDropped",
                          [] {
                              QByteArray bytes(debugLogTrimThresholdBytes + 10, 'w');
                              bytes[bytes.size() - debugLogKeepBytes] = '\n';
                              return bytes;
                          },
                          [](const QByteArray& contents) { return contents.right(debugLogKeepBytes - 1); }}),
    test::namedByLabel);

TEST_F(DebugLogFileTest, SmallFileIsAppendedTo) {
    writeAll(debugLogFileURL(), "earlier line\n");
    logMessage(QStringLiteral("next"), LogMessageType::debug);
    flushDebugLogWriter();
    const QByteArray result = readAll(debugLogFileURL());
    EXPECT_TRUE(result.startsWith("earlier line\n["));
    EXPECT_TRUE(result.endsWith("] [debug] next\n"));
}

struct ObstacleCase {
    const char* name;
    const char* blockingFile;   // a regular file where a folder should be
    const char* blockingFolder; // a folder where the log file should be
};

void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugLogObstacleTest : public DebugLogFileTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(DebugLogObstacleTest, EachLineReportsOneFailureAndNothingElseHappens) {
    const ObstacleCase& c = GetParam();
    const QString base = paths::downloads() + QLatin1Char('/');
    if (c.blockingFile)
        writeAll(base + QString::fromUtf8(c.blockingFile), "in the way");
    if (c.blockingFolder) {
        ASSERT_TRUE(QDir().mkpath(base + QString::fromUtf8(c.blockingFolder)));
    }

    appendToDebugLogFile(QStringLiteral("first"), QStringLiteral("debug"));
    appendToDebugLogFile(QStringLiteral("second"), QStringLiteral("warning"));
    flushDebugLogWriter();

    const QStringList failures = capture.lines();
    ASSERT_EQ(failures.size(), 2) << failures.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : failures)
        EXPECT_TRUE(line.startsWith(
            QStringLiteral("com.wrenfold.Kestrup [utils] Error: Failed to write to log file: ")))
            << line.toStdString();
    if (c.blockingFile) {
        EXPECT_EQ(readAll(base + QString::fromUtf8(c.blockingFile)), QByteArray("in the way"));
    }

    // Once the way is clear, the next line is written; the failed ones are lost.
    if (c.blockingFile)
        QFile::remove(base + QString::fromUtf8(c.blockingFile));
    if (c.blockingFolder)
        QDir(base + QString::fromUtf8(c.blockingFolder)).removeRecursively();
    appendToDebugLogFile(QStringLiteral("third"), QStringLiteral("debug"));
    flushDebugLogWriter();
    EXPECT_EQ(capture.lines().size(), 2);
    const QByteArray written = readAll(debugLogFileURL());
    EXPECT_TRUE(written.endsWith("] [debug] third\n"));
    EXPECT_EQ(written.count('\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, DebugLogObstacleTest,
                         ::testing::Values(ObstacleCase{"LogsIsAFile", ".Kestrup/Logs", nullptr},
                                           ObstacleCase{"HiddenFolderIsAFile", ".Kestrup", nullptr},
                                           ObstacleCase{"LogFileIsAFolder", nullptr,
                                                        ".Kestrup/Logs/kestrup_debugging_for_developer.log"}),
                         test::namedByLabel);

} // namespace
} // namespace kestrup
