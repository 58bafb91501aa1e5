// The crash reports and the relaunch after a crash, in a child process that
// really crashes.

#include "platform/crash/crash_handler.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/stat.h>

namespace kestrup {
namespace {

struct NameCase {
    const char* name;
    qint64 seconds;
    int counter;
    const char* expected;
};

class ReportName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReportName, IsTheUtcTimeThePidAndTheClashCounter) {
    const NameCase& c = GetParam();
    EXPECT_EQ(crash::reportFileName(c.seconds, 4242, c.counter), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Times, ReportName,
    ::testing::Values(NameCase{"epoch", 0, 1, "Kestrup-1970-01-01-000000-4242.crash"},
                      NameCase{"leap day", 1709251199, 1, "Kestrup-2024-02-29-235959-4242.crash"},
                      NameCase{"new century", 951782400, 1, "Kestrup-2000-02-29-000000-4242.crash"},
                      NameCase{"second clash", 1700000000, 2, "Kestrup-2023-11-14-221320-4242-2.crash"},
                      NameCase{"eleventh clash", 1700000000, 11, "Kestrup-2023-11-14-221320-4242-11.crash"}),
    test::namedByLabel);

TEST(CrashMarker, NamesTheRestartReason) {
    EXPECT_EQ(crash::restartReasonForMarker(QStringLiteral("SIGSEGV")), QStringLiteral("crash - SIGSEGV"));
    EXPECT_EQ(crash::restartReasonForMarker(crash::exceptionMarker(QStringLiteral("std::out_of_range"))),
              QStringLiteral("crash - NSException std::out_of_range"));
    EXPECT_EQ(crash::signalName(SIGBUS), QStringLiteral("SIGBUS"));
}

struct CrashCase {
    const char* name;
    const char* mode;
    const char* marker;    // what the relaunched image is started with
    const char* firstLine; // the report's first line
    const char* recorded;  // what the recorder saw, or nullptr when it must not run
    bool scopeInReport;
};

class CrashingChild : public test::KestrupTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashingChild, WritesOneReportAndReplacesItselfWithTheMarker) {
    const CrashCase& c = GetParam();
    QProcess child;
    child.start(QStringLiteral(KESTRUP_CRASH_PROBE_PATH), {QString::fromLatin1(c.mode)});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();

    const QRegularExpressionMatch started =
        QRegularExpression(QStringLiteral("^pid (\\d+)$"), QRegularExpression::MultilineOption).match(output);
    ASSERT_TRUE(started.hasMatch()) << output.toStdString();
    const QString pid = started.captured(1);
    // The same process, a new image, with nothing but the marker.
    EXPECT_TRUE(output.contains(QStringLiteral("relaunched %1 %2 2").arg(pid, QString::fromLatin1(c.marker))))
        << output.toStdString();
    if (c.recorded)
        EXPECT_TRUE(errors.contains(QString::fromLatin1(c.recorded))) << errors.toStdString();
    else
        EXPECT_FALSE(errors.contains(QLatin1String("recorded"))) << errors.toStdString();

    const QString folder = home() + QStringLiteral("/.local/state/kestrup/CrashReports");
    EXPECT_EQ(QFileInfo(folder).permissions() & QFile::Permissions(0x7777),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                  QFile::ExeUser);
    const QStringList reports = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1) << reports.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Kestrup-\\d{4}-\\d\\d-\\d\\d-\\d{6}-%1\\.crash$").arg(pid))
            .match(reports.first())
            .hasMatch())
        << reports.first().toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + QLatin1Char('/') + reports.first()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    struct stat folderInfo {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &folderInfo), 0);
    EXPECT_EQ(folderInfo.st_mode & 07777, 0700u);

    QFile report(folder + QLatin1Char('/') + reports.first());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.firstLine) + QLatin1Char('\n'))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nPID: %1\n").arg(pid))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nVersion: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nBacktrace:\n"))) << text.toStdString();
    EXPECT_EQ(text.contains(QLatin1String("\nScope:\n{\"extras\":{\"probe\":\"scope-bytes\"}}")),
              c.scopeInReport)
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashingChild,
    ::testing::Values(CrashCase{"uncaught exception", "terminate", "NSException:std::runtime_error",
                                "Exception: crash - NSException std::runtime_error\nReason: boom",
                                "recorded std::runtime_error|boom|1", false},
                      CrashCase{"uncaught exception with consent", "terminate-consent",
                                "NSException:std::runtime_error",
                                "Exception: crash - NSException std::runtime_error\nReason: boom",
                                "recorded std::runtime_error|boom|1", true},
                      CrashCase{"thrown number", "throw-int", "NSException:int",
                                "Exception: crash - NSException int\nReason: nil", "recorded int|nil|1",
                                false},
                      CrashCase{"segmentation fault with consent", "segv-consent", "SIGSEGV",
                                "Signal: SIGSEGV (11)", nullptr, true},
                      CrashCase{"abort", "abort", "SIGABRT", "Signal: SIGABRT (6)", nullptr, false}),
    test::namedByLabel);

} // namespace
} // namespace kestrup
