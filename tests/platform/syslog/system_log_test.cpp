#include "platform/syslog/system_log.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QSet>
#include <QStringList>

#include <mutex>
#include <thread>
#include <vector>

namespace kestrup::syslog {
namespace {

class SystemLogTest : public test::KestrupTest {
protected:
    void TearDown() override {
        setCaptureSink(nullptr);
        test::KestrupTest::TearDown();
    }
};

struct EscapeCase {
    const char* name;
    QString message;
    QString expected;
};

TEST_F(SystemLogTest, FormatKeepsEveryMessageOnOneLineAndUnambiguous) {
    const EscapeCase cases[] = {
        {"plain", QStringLiteral("Saved 3 items"), QStringLiteral("Saved 3 items")},
        {"line feed", QStringLiteral("first\nsecond"), QStringLiteral("first\\nsecond")},
        {"carriage return", QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        // A backslash is doubled, so an escaped line feed and the text "\n"
        // read differently.
        {"backslash n text", QStringLiteral("C:\\new"), QStringLiteral("C:\\\\new")},
        {"tab kept", QStringLiteral("a\tb"), QStringLiteral("a\tb")},
        {"escape character", QStringLiteral("\x1b[31mred"), QStringLiteral("\\x1b[31mred")},
        {"unicode line separator", QString::fromUtf16(u"a\u2028b"), QStringLiteral("a\\u2028b")},
        {"other unicode kept", QString::fromUtf16(u"Caf\u00e9 \u2192 ok"),
         QString::fromUtf16(u"Caf\u00e9 \u2192 ok")},
        {"empty", QString(), QString()},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString line =
            formatLine(QStringLiteral("com.wrenfold.Kestrup"), QStringLiteral("files"), c.message);
        EXPECT_EQ(line, QStringLiteral("com.wrenfold.Kestrup [files] ") + c.expected);
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
        EXPECT_FALSE(line.contains(QLatin1Char('\r')));
    }
}

TEST_F(SystemLogTest, SubsystemAndCategoryAreEscapedToo) {
    EXPECT_EQ(formatLine(QStringLiteral("sub\nsystem"), QStringLiteral("cat\\egory"), QStringLiteral("m")),
              QStringLiteral("sub\\nsystem [cat\\\\egory] m"));
}

TEST_F(SystemLogTest, CaptureReceivesFormattedLinesInsteadOfStderr) {
    QStringList lines;
    setCaptureSink([&](const QString& line) { lines.append(line); });
    testing::internal::CaptureStderr();
    write(QStringLiteral("sub"), QStringLiteral("cat"), QStringLiteral("one\ntwo"), Type::error);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(lines, QStringList{QStringLiteral("sub [cat] one\\ntwo")});

    setCaptureSink(nullptr);
    testing::internal::CaptureStderr();
    write(QStringLiteral("sub"), QStringLiteral("cat"), QStringLiteral("three"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sub [cat] three\n");
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(SystemLogTest, SinkMayWriteToTheLogOrRemoveItself) {
    QStringList lines;
    setCaptureSink([&](const QString& line) {
        lines.append(line);
        if (lines.size() == 1)
            write(QStringLiteral("sub"), QStringLiteral("cat"), QStringLiteral("nested"));
        else
            setCaptureSink(nullptr);
    });
    testing::internal::CaptureStderr();
    write(QStringLiteral("sub"), QStringLiteral("cat"), QStringLiteral("outer"));
    write(QStringLiteral("sub"), QStringLiteral("cat"), QStringLiteral("after"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sub [cat] after\n");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("sub [cat] outer"), QStringLiteral("sub [cat] nested")}));
}

TEST_F(SystemLogTest, LinesFromManyThreadsNeverInterleaveOnStderr) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    // Long lines with line feeds inside, so that a torn write would show.
    const QString filler =
        QString(300, QLatin1Char('x')) + QLatin1Char('\n') + QString(300, QLatin1Char('y'));
    QSet<QString> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            expected.insert(
                formatLine(QStringLiteral("sub"), QString::number(t), QStringLiteral("%1 ").arg(i) + filler));

    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &filler] {
            for (int i = 0; i < kLines; ++i)
                write(QStringLiteral("sub"), QString::number(t), QStringLiteral("%1 ").arg(i) + filler);
        });
    for (std::thread& thread : threads)
        thread.join();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStderr());

    QStringList lines = out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString()); // ends with a line feed
    ASSERT_EQ(lines.size(), kThreads * kLines);
    for (const QString& line : std::as_const(lines))
        ASSERT_TRUE(expected.contains(line)) << line.left(80).toStdString();
    EXPECT_EQ(QSet<QString>(lines.cbegin(), lines.cend()), expected);
}

} // namespace
} // namespace kestrup::syslog
