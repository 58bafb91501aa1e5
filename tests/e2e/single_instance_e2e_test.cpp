// The built kestrup on the private session bus: one instance, hand-over of
// URLs and files from a second start, cold starts, signals and relaunching.

#include "kestrup_version.h"
#include "platform/application/application.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/surface/outside_surface.h"
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QUrl>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrup {
namespace {

const QString kBusName = QString::fromLatin1(surface::kBusName);

QDBusConnectionInterface* busInterface() {
    return QDBusConnection::sessionBus().interface();
}

// The process id of the bus name's owner, or 0.
qint64 ownerPid() {
    const QDBusReply<uint> pid = busInterface()->servicePid(kBusName);
    return pid.isValid() ? pid.value() : 0;
}

QString openLine(const QString& url) {
    return syslog::formatLine(syslog::programSubsystem, kLogCategory, openUrlLogMessage(url));
}

class KestrupE2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        // The bus lets go of a name when it notices its owner's exit, which
        // may come just after the previous test's process ended.
        ASSERT_TRUE(test::waitUntil([]() { return ownerPid() == 0; }))
            << "another process owns the program's bus name";
    }

    void TearDown() override {
        // Processes the program started itself.
        for (const qint64 pid : m_detached)
            ::kill(pid_t(pid), SIGKILL);
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        m_processes.clear();
        if (m_ownsName)
            QDBusConnection::sessionBus().unregisterService(kBusName);
        if (m_exported)
            QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(surface::kObjectPath));
        KestrupTest::TearDown();
    }

    // Starts kestrup (or `program`) in the test's HOME, with the test's
    // environment changed by `set` and `unset`.
    QProcess* start(const QStringList& arguments, const QHash<QString, QString>& set = {},
                    const QStringList& unset = {}, const QString& program = test::kestrupBinary()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = set.begin(); it != set.end(); ++it)
            environment.insert(it.key(), it.value());
        for (const QString& name : unset)
            environment.remove(name);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(home());
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(5000)) << process->errorString().toStdString();
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // Everything the process wrote to stderr so far.
    QString errorOutput(QProcess* process) {
        QByteArray& text = m_errors[process];
        text += process->readAllStandardError();
        return QString::fromUtf8(text);
    }
    QStringList errorLines(QProcess* process) { return errorOutput(process).split(QLatin1Char('\n')); }
    int countLines(QProcess* process, const QString& line) { return int(errorLines(process).count(line)); }
    // The open-URL lines the instance wrote, in order.
    QStringList openedUrls(QProcess* process) {
        const QString prefix = openLine(QString());
        QStringList urls;
        for (const QString& line : errorLines(process))
            if (line.startsWith(prefix))
                urls.append(line.mid(prefix.size()));
        return urls;
    }

    bool waitForOwnership(QProcess* process, double seconds = 10) {
        return test::waitUntil(
            [&]() { return process->state() == QProcess::Running && ownerPid() == process->processId(); },
            seconds);
    }
    bool waitForExit(QProcess* process, double seconds = 10) {
        return test::waitUntil([&]() { return process->state() == QProcess::NotRunning; }, seconds);
    }
    // Signals the instance and expects the normal end of the program.
    void expectEndsNormallyOn(QProcess* process, int signalNumber) {
        ASSERT_EQ(::kill(pid_t(process->processId()), signalNumber), 0);
        ASSERT_TRUE(waitForExit(process)) << "still running after signal " << signalNumber;
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << errorOutput(process).toStdString();
    }
    // Owns the program's bus name from this test process.
    void ownTheName() {
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(kBusName));
        m_ownsName = true;
    }

    QString crashReportFolder() const {
        return home() + QStringLiteral("/.local/state/kestrup/CrashReports");
    }
    QStringList crashReports() const { return QDir(crashReportFolder()).entryList(QDir::Files); }
    // The stored value as another process wrote it.
    static QVariant storedDefault(const char* key) {
        Defaults::resetForTesting();
        return Defaults::standard().object(QString::fromLatin1(key));
    }
    // The unique connection name of the bus name's owner, or empty.
    static QString ownerConnection() {
        const QDBusReply<QString> owner = busInterface()->serviceOwner(kBusName);
        return owner.isValid() ? owner.value() : QString();
    }
    // Sends the fatal signal and waits for a fresh image of the same process
    // to own the name.
    void crashAndWaitForTheNewImage(QProcess* instance, int signalNumber) {
        const QString before = ownerConnection();
        ASSERT_EQ(::kill(pid_t(instance->processId()), signalNumber), 0);
        ASSERT_TRUE(test::waitUntil(
            [&]() {
                const QString now = ownerConnection();
                return !now.isEmpty() && now != before;
            },
            10))
            << errorOutput(instance).toStdString();
        EXPECT_EQ(instance->state(), QProcess::Running);
        EXPECT_EQ(ownerPid(), instance->processId()) << "the relaunch is the same process in a fresh image";
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<qint64> m_detached;
    QHash<QProcess*, QByteArray> m_errors;
    bool m_ownsName = false;
    bool m_exported = false;
};

TEST_F(KestrupE2E, SecondStartHandsTheUrlToTheRunningInstance) {
    QProcess* first = start({});
    ASSERT_TRUE(waitForOwnership(first)) << errorOutput(first).toStdString();

    const QString file = writeFile(QStringLiteral("Downloads/report 1.txt"), "report");
    const QString url = QStringLiteral("kestrup:///action/add?file=") + file;
    QProcess* second = start({url});
    ASSERT_TRUE(waitForExit(second, 5)) << "the second start did not return";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << errorOutput(second).toStdString();

    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(first).isEmpty(); }, 5))
        << errorOutput(first).toStdString();
    EXPECT_EQ(openedUrls(first), QStringList({url}));
    EXPECT_EQ(countLines(first, openLine(url)), 1);
    // The first instance still owns the name: the second never became one.
    EXPECT_EQ(ownerPid(), first->processId());
}

TEST_F(KestrupE2E, SecondStartHandsFilesAsFileUrlsAndOtherTextsAsGiven) {
    QProcess* first = start({});
    ASSERT_TRUE(waitForOwnership(first)) << errorOutput(first).toStdString();
    writeFile(QStringLiteral("Downloads/a b#1.txt"), "x");

    // Relative to the working directory of the second start, the test's HOME.
    QProcess* second = start({QStringLiteral("Downloads/a b#1.txt"), QStringLiteral("neither url nor file")});
    ASSERT_TRUE(waitForExit(second, 5));
    EXPECT_EQ(second->exitCode(), 0) << errorOutput(second).toStdString();

    const QString fileUrl =
        QUrl::fromLocalFile(home() + QStringLiteral("/Downloads/a b#1.txt")).toString(QUrl::FullyEncoded);
    ASSERT_TRUE(test::waitUntil([&]() { return openedUrls(first).size() >= 2; }, 5))
        << errorOutput(first).toStdString();
    EXPECT_EQ(openedUrls(first), QStringList({fileUrl, QStringLiteral("neither url nor file")}));
}

TEST_F(KestrupE2E, SecondStartWithoutArgumentsActivatesAndReturns) {
    QProcess* first = start({});
    ASSERT_TRUE(waitForOwnership(first)) << errorOutput(first).toStdString();
    QProcess* second = start({});
    ASSERT_TRUE(waitForExit(second, 5));
    EXPECT_EQ(second->exitCode(), 0) << errorOutput(second).toStdString();
    EXPECT_EQ(ownerPid(), first->processId());
    EXPECT_TRUE(openedUrls(first).isEmpty());
}

TEST_F(KestrupE2E, ArgumentsAfterTheEndOfOptionsNeverReachQt) {
    // Qt takes "-reverse" before "--" as its own option; after it, it is a
    // file name like any other.
    QProcess* instance = start({QStringLiteral("-reverse"), QStringLiteral("--"), QStringLiteral("-reverse"),
                                QStringLiteral("-platform"), QStringLiteral("kestrup:///x")});
    ASSERT_TRUE(waitForOwnership(instance)) << errorOutput(instance).toStdString();
    ASSERT_TRUE(test::waitUntil([&]() { return openedUrls(instance).size() >= 3; }, 5))
        << errorOutput(instance).toStdString();
    EXPECT_EQ(openedUrls(instance), QStringList({QStringLiteral("-reverse"), QStringLiteral("-platform"),
                                                 QStringLiteral("kestrup:///x")}));
}

TEST_F(KestrupE2E, ColdStartDeliversItsOwnUrlToItself) {
    QProcess* instance = start({QStringLiteral("kestrup:///x")});
    ASSERT_TRUE(waitForOwnership(instance)) << errorOutput(instance).toStdString();
    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(instance).isEmpty(); }, 5))
        << errorOutput(instance).toStdString();
    EXPECT_EQ(openedUrls(instance), QStringList({QStringLiteral("kestrup:///x")}));
    EXPECT_EQ(instance->state(), QProcess::Running);
}

class KestrupSignalE2E : public KestrupE2E, public ::testing::WithParamInterface<int> {};

TEST_P(KestrupSignalE2E, TerminationSignalEndsTheInstanceNormally) {
    QProcess* instance = start({QStringLiteral("kestrup:///launched")});
    ASSERT_TRUE(waitForOwnership(instance)) << errorOutput(instance).toStdString();
    // Its own URL arrives once the main loop runs; before that a signal ends
    // the process at once.
    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(instance).isEmpty(); }, 5))
        << errorOutput(instance).toStdString();
    expectEndsNormallyOn(instance, GetParam());
    EXPECT_TRUE(crashReports().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, KestrupSignalE2E, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                             return std::string(caseInfo.param == SIGTERM  ? "Sigterm"
                                                : caseInfo.param == SIGINT ? "Sigint"
                                                                           : "Sighup");
                         });

TEST_F(KestrupE2E, BrokenPipeSignalDoesNotEndTheInstance) {
    QProcess* instance = start({});
    ASSERT_TRUE(waitForOwnership(instance)) << errorOutput(instance).toStdString();
    ASSERT_EQ(::kill(pid_t(instance->processId()), SIGPIPE), 0);

    // Still there and still answering.
    QProcess* second = start({QStringLiteral("kestrup:///still-here")});
    ASSERT_TRUE(waitForExit(second, 5));
    EXPECT_EQ(second->exitCode(), 0) << errorOutput(second).toStdString();
    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(instance).isEmpty(); }, 5))
        << errorOutput(instance).toStdString();
    EXPECT_TRUE(crashReports().isEmpty());
    expectEndsNormallyOn(instance, SIGTERM);
}

TEST_F(KestrupE2E, VersionNeedsNeitherDisplayNorBus) {
    // With the X11 platform and no display, making the GUI application would
    // abort the program.
    QProcess* process =
        start({QStringLiteral("--version")}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
              {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
               QStringLiteral("DBUS_SESSION_BUS_ADDRESS")});
    ASSERT_TRUE(waitForExit(process, 5));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0) << errorOutput(process).toStdString();
    EXPECT_EQ(QString::fromUtf8(process->readAllStandardOutput()),
              QStringLiteral("kestrup %1\n").arg(QLatin1String(KESTRUP_VERSION)));
}

TEST_F(KestrupE2E, UnknownOptionIsAnErrorAndStartsNothing) {
    QProcess* process = start({QStringLiteral("--frobnicate")});
    ASSERT_TRUE(waitForExit(process, 5));
    EXPECT_NE(process->exitCode(), 0);
    EXPECT_TRUE(errorOutput(process).contains(QLatin1String("--frobnicate")));
    EXPECT_EQ(ownerPid(), 0);
}

class KestrupNoBusE2E : public KestrupE2E, public ::testing::WithParamInterface<bool> {};

TEST_P(KestrupNoBusE2E, RunsAsALoneInstanceAndSaysSoOnce) {
    const bool unreachable = GetParam();
    QHash<QString, QString> set;
    QStringList unset;
    if (unreachable)
        set.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home() + QStringLiteral("/no-bus-here"));
    else
        unset.append(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess* instance = start({QStringLiteral("kestrup:///x")}, set, unset);

    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(instance).isEmpty(); }, 10))
        << errorOutput(instance).toStdString();
    EXPECT_EQ(openedUrls(instance), QStringList({QStringLiteral("kestrup:///x")}));
    EXPECT_EQ(errorOutput(instance).count(QLatin1String("No session bus")), 1)
        << errorOutput(instance).toStdString();
    EXPECT_EQ(ownerPid(), 0);
    expectEndsNormallyOn(instance, SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Bus, KestrupNoBusE2E, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& caseInfo) {
                             return std::string(caseInfo.param ? "Unreachable" : "Unset");
                         });

// A session bus that takes connections and never answers.
class SilentBus {
public:
    explicit SilentBus(const QString& path) {
        QObject::connect(&m_server, &QLocalServer::newConnection, [this]() {
            while (QLocalSocket* client = m_server.nextPendingConnection())
                QObject::connect(client, &QLocalSocket::readyRead,
                                 [this, client]() { m_heard += client->readAll(); });
        });
        EXPECT_TRUE(m_server.listen(path)) << m_server.errorString().toStdString();
    }
    QString address() const {
        return QStringLiteral("unix:path=") +
               QString::fromLatin1(QFile::encodeName(m_server.fullServerName()).toPercentEncoding("/"));
    }
    // A client has begun to authenticate and now waits for the answer.
    bool isAsked() const { return m_heard.contains("AUTH"); }

private:
    QLocalServer m_server;
    QByteArray m_heard;
};

TEST_F(KestrupE2E, TerminationSignalWhileTheBusDoesNotAnswerEndsTheStartAtOnce) {
    SilentBus bus(makePath(QStringLiteral("silent bus/socket")));
    QProcess* process = start({QStringLiteral("kestrup:///x")},
                              {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()}});
    ASSERT_TRUE(test::waitUntil([&]() { return bus.isAsked(); }, 10)) << errorOutput(process).toStdString();
    ASSERT_EQ(::kill(pid_t(process->processId()), SIGTERM), 0);
    // Well within the wait for the bus: the signal, not the time-out, ended it.
    ASSERT_TRUE(waitForExit(process, 2)) << "still running after SIGTERM";
    EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process->exitCode(), SIGTERM);
    EXPECT_TRUE(openedUrls(process).isEmpty());
}

TEST_F(KestrupE2E, BusThatDoesNotAnswerIsGivenUpForALoneInstance) {
    SilentBus bus(makePath(QStringLiteral("silent bus/socket")));
    QProcess* instance =
        start({QStringLiteral("kestrup:///x")}, {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()}},
              {}, QStringLiteral(KESTRUP_SHORT_BUS_WAIT_PATH));
    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(instance).isEmpty(); }, 10))
        << errorOutput(instance).toStdString();
    EXPECT_TRUE(bus.isAsked());
    EXPECT_EQ(openedUrls(instance), QStringList({QStringLiteral("kestrup:///x")}));
    EXPECT_EQ(errorOutput(instance).count(QLatin1String("No session bus (no answer within 0.3 seconds")), 1)
        << errorOutput(instance).toStdString();
    EXPECT_EQ(ownerPid(), 0);
    // The main loop runs now: signals end the program in order.
    expectEndsNormallyOn(instance, SIGTERM);
}

class KestrupSilentOwnerE2E : public KestrupE2E, public ::testing::WithParamInterface<bool> {};

TEST_P(KestrupSilentOwnerE2E, SecondStartThatCannotReachTheOwnerFailsWithinTheTimeOut) {
    // This test process owns the name. With the object in place, its calls
    // wait for this thread, which is busy waiting for the second start; without
    // it, the call fails at once.
    const bool serveObject = GetParam();
    Application application;
    if (serveObject) {
        ASSERT_TRUE(application.exportOn(QDBusConnection::sessionBus()));
        m_exported = true;
    }
    ownTheName();

    QProcess* second = start({QStringLiteral("kestrup:///x")});
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(second->waitForFinished(15000));
    // Its own time-out ends it, well before the bus's 25 s default would; the
    // margin leaves room for a loaded machine starting the process.
    EXPECT_LT(elapsed.elapsed(), kHandOverTimeoutMs + 5000);
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second->exitCode(), 0);
    EXPECT_TRUE(errorOutput(second).startsWith(QLatin1String("kestrup: ")))
        << errorOutput(second).toStdString();
    EXPECT_TRUE(openedUrls(second).isEmpty()) << "it started an instance of its own";
    EXPECT_EQ(ownerPid(), ::getpid());
}

INSTANTIATE_TEST_SUITE_P(Owner, KestrupSilentOwnerE2E, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& caseInfo) {
                             return std::string(caseInfo.param ? "ObjectDoesNotAnswer" : "NoObject");
                         });

class KestrupRelaunchE2E : public KestrupE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(KestrupRelaunchE2E, RelaunchedProcessWaitsInLineForTheName) {
    ownTheName();
    QProcess* relaunched = start({QString::fromLatin1(GetParam()), QStringLiteral("kestrup:///after")});

    // In the queue behind this process, not handing over and not exiting.
    const auto queued = [&]() {
        const QDBusReply<QStringList> owners =
            busInterface()->call(QStringLiteral("ListQueuedOwners"), kBusName);
        if (!owners.isValid())
            return false;
        for (const QString& owner : owners.value()) {
            const QDBusReply<uint> pid = busInterface()->servicePid(owner);
            if (pid.isValid() && pid.value() == relaunched->processId())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(test::waitUntil(queued, 10)) << errorOutput(relaunched).toStdString();
    EXPECT_EQ(relaunched->state(), QProcess::Running);
    EXPECT_TRUE(openedUrls(relaunched).isEmpty()) << "it started before it owned the name";

    QDBusConnection::sessionBus().unregisterService(kBusName);
    m_ownsName = false;
    ASSERT_TRUE(waitForOwnership(relaunched)) << errorOutput(relaunched).toStdString();
    ASSERT_TRUE(test::waitUntil([&]() { return !openedUrls(relaunched).isEmpty(); }, 5));
    EXPECT_EQ(openedUrls(relaunched), QStringList({QStringLiteral("kestrup:///after")}));
    expectEndsNormallyOn(relaunched, SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Flags, KestrupRelaunchE2E, ::testing::Values("--restarted", "--after-crash=SIGSEGV"),
                         [](const ::testing::TestParamInfo<const char*>& caseInfo) {
                             return std::string(caseInfo.index == 0 ? "Restarted" : "AfterCrash");
                         });

TEST_F(KestrupE2E, FatalSignalWritesAPrivateReportAndRelaunchesForTheCrash) {
    QProcess* instance = start({});
    ASSERT_TRUE(waitForOwnership(instance)) << errorOutput(instance).toStdString();
    crashAndWaitForTheNewImage(instance, SIGSEGV);
    EXPECT_EQ(storedDefault("lastRestartReason"), QStringLiteral("crash - SIGSEGV recovery attempt 1"));

    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    struct stat folder {};
    struct stat report {};
    ASSERT_EQ(::stat(QFile::encodeName(crashReportFolder()).constData(), &folder), 0);
    ASSERT_EQ(::stat(QFile::encodeName(crashReportFolder() + QLatin1Char('/') + reports.first()).constData(),
                     &report),
              0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(report.st_mode & 07777, 0600u);
    QFile file(crashReportFolder() + QLatin1Char('/') + reports.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Signal: SIGSEGV (11)\n"));
}

TEST_F(KestrupE2E, SixthCrashWithinThirtySecondsEndsTheProgram) {
    QProcess* instance = start({});
    ASSERT_TRUE(waitForOwnership(instance)) << errorOutput(instance).toStdString();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        crashAndWaitForTheNewImage(instance, attempt % 2 ? SIGSEGV : SIGBUS);
        ASSERT_EQ(storedDefault("lastRestartReason"),
                  QStringLiteral("crash - %1 recovery attempt %2")
                      .arg(attempt % 2 ? QStringLiteral("SIGSEGV") : QStringLiteral("SIGBUS"))
                      .arg(attempt));
    }
    ASSERT_EQ(::kill(pid_t(instance->processId()), SIGSEGV), 0);
    ASSERT_TRUE(waitForExit(instance));
    EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(instance->exitCode(), 1);
    EXPECT_EQ(storedDefault("lastRestartReason"), QString());
    EXPECT_EQ(crashReports().size(), 6);
    EXPECT_EQ(errorOutput(instance).count(
                  QLatin1String("Error: Kestrup app restart limit reached (5). Exiting without restarting.")),
              1);
    EXPECT_EQ(ownerPid(), 0);
}

TEST_F(KestrupE2E, RestartLeavesOneNewOwnerThatTakesAUrlSentAtOnce) {
    QProcess* old = start({}, {}, {}, QStringLiteral(KESTRUP_RESTART_ON_REQUEST_PATH));
    ASSERT_TRUE(waitForOwnership(old)) << errorOutput(old).toStdString();
    const qint64 oldPid = old->processId();

    QProcess* request = start({QStringLiteral("kestrup:///restart")});
    ASSERT_TRUE(waitForExit(request, 5));
    EXPECT_EQ(request->exitCode(), 0) << errorOutput(request).toStdString();
    ASSERT_TRUE(waitForExit(old)) << errorOutput(old).toStdString();
    EXPECT_EQ(old->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(old->exitCode(), 0) << errorOutput(old).toStdString();

    // The new process was in line before the old one let go of the name.
    const qint64 newPid = ownerPid();
    ASSERT_NE(newPid, 0) << errorOutput(old).toStdString();
    m_detached.push_back(newPid);
    EXPECT_NE(newPid, oldPid);
    const QDBusReply<QStringList> owners = busInterface()->call(QStringLiteral("ListQueuedOwners"), kBusName);
    ASSERT_TRUE(owners.isValid());
    EXPECT_EQ(owners.value().size(), 1);

    QProcess* next = start({QStringLiteral("kestrup:///after-restart")});
    ASSERT_TRUE(waitForExit(next, 5));
    EXPECT_EQ(next->exitCode(), 0) << errorOutput(next).toStdString();
    const QString expected = QStringLiteral("%1 kestrup:///after-restart\n").arg(newPid);
    QFile received(home() + QStringLiteral("/received.txt"));
    ASSERT_TRUE(test::waitUntil(
        [&]() {
            if (!received.open(QIODevice::ReadOnly))
                return false;
            const QString text = QString::fromUtf8(received.readAll());
            received.close();
            return text == expected;
        },
        5));
    ASSERT_EQ(::kill(pid_t(newPid), SIGTERM), 0);
    EXPECT_TRUE(test::waitUntil([]() { return ownerPid() == 0; }));
}

} // namespace
} // namespace kestrup
