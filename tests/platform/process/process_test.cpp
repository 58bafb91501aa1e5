#include "platform/process/process.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kestrup::process {
namespace {

class ProcessTest : public test::KestrupTest {};

Request shell(const QString& script, const QStringList& arguments = {}) {
    Request r;
    r.program = QStringLiteral("/bin/sh");
    r.arguments = QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + arguments;
    return r;
}

// Gone, or a zombie waiting for a parent that does not reap it.
bool processGone(qint64 pid) {
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

TEST_F(ProcessTest, ArgumentsReachTheProgramVerbatim) {
    const QStringList arguments = {QStringLiteral("two words"),
                                   QStringLiteral("it's"),
                                   QStringLiteral("\"quoted\""),
                                   QStringLiteral("a;b && rm -rf x"),
                                   QStringLiteral("$HOME `id` $(id)"),
                                   QStringLiteral("*"),
                                   QStringLiteral(""),
                                   QString::fromUtf16(u"caf\u00e9")};
    const Result r = run(shell(QStringLiteral("printf '%s\\n' \"$@\""), arguments));
    ASSERT_TRUE(r.succeeded()) << r.errorText.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.standardOutput), arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(ProcessTest, InputExitCodeAndBothOutputs) {
    Request cat;
    cat.program = QStringLiteral("cat");
    cat.input = "line one\nline two";
    Result r = run(cat);
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.standardOutput, cat.input);

    // No input given: the program reads end of file at once.
    cat.input.clear();
    r = run(cat);
    EXPECT_TRUE(r.succeeded());
    EXPECT_TRUE(r.standardOutput.isEmpty());

    r = run(shell(QStringLiteral("echo out; echo err >&2; exit 3")));
    EXPECT_FALSE(r.succeeded());
    EXPECT_FALSE(r.failedToStart || r.timedOut || r.crashed);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.standardOutput, "out\n");
    EXPECT_EQ(r.standardError, "err\n");
    EXPECT_TRUE(r.errorText.isEmpty());
}

TEST_F(ProcessTest, LargeInputAndOutputDoNotDeadlock) {
    Request cat;
    cat.program = QStringLiteral("cat");
    cat.input = QByteArray(4 * 1024 * 1024, 'k');
    cat.timeoutSeconds = 60;
    const Result r = run(cat);
    ASSERT_TRUE(r.succeeded()) << r.errorText.toStdString();
    EXPECT_EQ(r.standardOutput.size(), cat.input.size());
}

TEST_F(ProcessTest, EnvironmentAdditionsAndWorkingFolder) {
    Request r = shell(QStringLiteral("printf '%s|%s|' \"$KESTRUP_TEST_VALUE\" \"$HOME\"; pwd"));
    r.environment.insert(QStringLiteral("KESTRUP_TEST_VALUE"), QStringLiteral("a b;c"));
    r.workingDirectory = makePath(QStringLiteral("work/here"));
    QDir().mkpath(r.workingDirectory);
    const Result result = run(r);
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.standardOutput),
              QStringLiteral("a b;c|%1|%2\n").arg(home(), r.workingDirectory));
}

TEST_F(ProcessTest, AProgramPastItsTimeOutIsStoppedAndReported) {
    Request sleeper;
    sleeper.program = QStringLiteral("sleep");
    sleeper.arguments = {QStringLiteral("30")};
    sleeper.timeoutSeconds = 0.3;
    QElapsedTimer elapsed;
    elapsed.start();
    const Result r = run(sleeper);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.succeeded());
    EXPECT_FALSE(r.crashed);
    EXPECT_FALSE(r.errorText.isEmpty());
    EXPECT_LT(elapsed.elapsed(), 15000); // far from the 30 s it asked for
}

TEST_F(ProcessTest, ATimeOutAlsoKillsWhatIgnoresSigtermAndWhatTheProgramStarted) {
    // The shell ignores SIGTERM, and so does the sleep it starts (ignored
    // signals are inherited): only SIGKILL ends them.
    Request r = shell(QStringLiteral("trap '' TERM; sleep 30 & echo $!; wait"));
    r.timeoutSeconds = 0.3;
    r.terminateGraceSeconds = 0.2;
    const Result result = run(r);
    EXPECT_TRUE(result.timedOut);
    bool ok = false;
    const qint64 child = result.standardOutput.trimmed().toLongLong(&ok);
    ASSERT_TRUE(ok) << result.standardOutput.toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return processGone(child); }, 10));
}

TEST_F(ProcessTest, AMissingProgramFailsToStartWithAReason) {
    for (const QString& program :
         {QStringLiteral("kestrup-no-such-program"), QStringLiteral("/nonexistent/tool")}) {
        Request r;
        r.program = program;
        const Result result = run(r);
        EXPECT_TRUE(result.failedToStart);
        EXPECT_FALSE(result.succeeded());
        EXPECT_TRUE(result.errorText.contains(program)) << result.errorText.toStdString();
    }
    Request badFolder = shell(QStringLiteral("true"));
    badFolder.workingDirectory = home() + QStringLiteral("/no/such/folder");
    EXPECT_TRUE(run(badFolder).failedToStart);
}

TEST_F(ProcessTest, RunsFromAnotherThread) {
    Result result;
    std::thread worker([&] { result = run(shell(QStringLiteral("echo from worker"))); });
    worker.join();
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput, "from worker\n");
}

TEST_F(ProcessTest, AsyncDeliversTheResultOnTheMainThread) {
    std::optional<Result> result;
    QThread* deliveredOn = nullptr;
    runAsync(shell(QStringLiteral("read x; echo \"got $x\""), {}), [&](Result r) {
        deliveredOn = QThread::currentThread();
        result = std::move(r);
    });
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 10));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(result->standardOutput, "got \n");

    std::optional<Result> timedOut;
    Request sleeper;
    sleeper.program = QStringLiteral("sleep");
    sleeper.arguments = {QStringLiteral("30")};
    sleeper.timeoutSeconds = 0.3;
    runAsync(sleeper, [&](Result r) { timedOut = std::move(r); });
    ASSERT_TRUE(test::waitUntil([&] { return timedOut.has_value(); }, 10));
    EXPECT_TRUE(timedOut->timedOut);
}

TEST_F(ProcessTest, StartDetachedRunsInTheFolderWithTheArgumentsAndDoesNotWait) {
    const QString folder = home() + QStringLiteral("/work folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = home() + QStringLiteral("/out.txt");
    // The program waits on a pipe until the test lets it go, so it is still
    // running when startDetached has returned.
    const QString gate = home() + QStringLiteral("/gate");
    ASSERT_EQ(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    Request request =
        shell(QStringLiteral("printf '%s\\n' \"$PWD\" \"$@\" > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"$0\"; "
                             "read x < \"$1\""),
              {gate, QStringLiteral("two words"), QStringLiteral("$HOME")});
    request.arguments[2] = out; // $0
    request.workingDirectory = folder;

    const DetachedStart started = startDetached(request);
    ASSERT_TRUE(started.started()) << started.errorText.toStdString();
    ASSERT_GT(started.processId, 0);
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(out); }, 10));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              folder + QStringLiteral("\n") + gate + QStringLiteral("\ntwo words\n$HOME\n"));
    EXPECT_FALSE(processGone(started.processId));

    int writer = -1;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            writer = ::open(QFile::encodeName(gate).constData(), O_WRONLY | O_NONBLOCK);
            return writer >= 0;
        },
        10));
    ::close(writer);
    EXPECT_TRUE(test::waitUntil([&] { return processGone(started.processId); }, 10));
}

TEST_F(ProcessTest, StartDetachedSaysWhyAProgramDidNotStart) {
    const QString notExecutable = writeFile(QStringLiteral("bin/not-executable"), "#!/bin/sh\n");
    const QString blocker = writeFile(QStringLiteral("blocker"));
    const struct {
        QString program;
        QString workingDirectory;
        QString reason;
    } cases[] = {
        {QStringLiteral("kestrup-no-such-program"), {}, QStringLiteral("not found")},
        {home() + QStringLiteral("/bin/missing"), {}, {}},
        {notExecutable, {}, {}},
        {QStringLiteral("/bin/sh"), home() + QStringLiteral("/no such folder"),
         QStringLiteral("no such folder")},
        {QStringLiteral("/bin/sh"), blocker + QStringLiteral("/below a file"),
         QStringLiteral("below a file")},
        {QString(), {}, QStringLiteral("no program")},
    };
    for (const auto& c : cases) {
        Request request;
        request.program = c.program;
        request.workingDirectory = c.workingDirectory;
        const DetachedStart started = startDetached(request);
        EXPECT_FALSE(started.started()) << c.program.toStdString();
        EXPECT_EQ(started.processId, 0);
        EXPECT_TRUE(started.errorText.contains(c.program)) << started.errorText.toStdString();
        EXPECT_TRUE(started.errorText.contains(c.reason)) << started.errorText.toStdString();
    }
}

} // namespace
} // namespace kestrup::process
