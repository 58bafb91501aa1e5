// The built kestrup's actions as a user runs them: `kestrup --action`, the
// bus's Run and ActivateAction, the quick-action payload by signal and by
// URL, and the launchers that start the installed program by its bus name.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/surface/outside_surface.h"
#include "tests/e2e/instance_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/private_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

qint64 ownerPid(const QDBusConnection& bus = QDBusConnection::sessionBus()) {
    const QDBusReply<uint> pid = bus.interface()->servicePid(kBusName);
    return pid.isValid() ? pid.value() : 0;
}

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

class ActionsE2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return ownerPid() == 0; }))
            << "another process owns the program's bus name";
        // Advanced logging, so the instance writes what reached the shelf.
        const QString settings = home() + QStringLiteral("/.config/kestrup/") +
                                 QString::fromLatin1(kStandardDefaultsDomain) + QStringLiteral(".plist");
        QDir().mkpath(QFileInfo(settings).path());
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(QVariantMap{{QStringLiteral("debugModeKey"), true}}).value_or(QByteArray()));
    }
    void TearDown() override {
        for (const qint64 pid : m_started)
            ::kill(pid_t(pid), SIGKILL);
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        KestrupTest::TearDown();
    }

    QProcess* start(const QString& program, const QStringList& arguments,
                    const QHash<QString, QString>& set = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = set.begin(); it != set.end(); ++it)
            environment.insert(it.key(), it.value());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(home());
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }
    // Starts the instance and waits until it owns the name and has launched.
    QProcess* startInstance() {
        QProcess* instance = start(test::kestrupBinary(), {});
        m_instance = instance;
        EXPECT_TRUE(test::waitUntil([&] { return ownerPid() == instance->processId(); }, 10));
        EXPECT_TRUE(test::waitUntil(
            [&] { return output().contains(QStringLiteral("STARTUP_WINDOW_OPEN | realized")); }, 10))
            << output().toStdString();
        return instance;
    }
    Finished finish(QProcess* process, double seconds = 20) {
        EXPECT_TRUE(test::waitUntil([&] { return process->state() == QProcess::NotRunning; }, seconds));
        return {process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
                QString::fromUtf8(process->readAllStandardError())};
    }
    Finished action(const QStringList& arguments, const QHash<QString, QString>& set = {}) {
        return finish(start(test::kestrupBinary(), QStringList{QStringLiteral("--action")} + arguments, set));
    }
    // What the instance logged so far: its system log and its debug log file.
    QString output() {
        m_output += QString::fromUtf8(m_instance->readAllStandardError());
        return m_output + QLatin1Char('\n') + test::debugLogText(home());
    }
    int count(const QString& text) {
        output();
        return test::loggedCount(m_output, home(), text);
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<qint64> m_started;
    QProcess* m_instance = nullptr;
    QString m_output;
};

TEST_F(ActionsE2E, EachActionRunsInTheInstanceAndAnswers) {
    startInstance();
    const QString a = writeFile(QStringLiteral("Downloads/a file.txt"), "a");
    const QString b = writeFile(QStringLiteral("Downloads/b.txt"), "b");
    const struct {
        QStringList arguments;
        QString out;
        QString line; // the instance's log line that shows the action's effect
    } steps[] = {
        {{"get-files"}, "", "Finished the action get-files"},
        {{"add-file", "Downloads/a file.txt"},
         "",
         "filesShelf.add.stored source:dragOperation file:a file.txt"},
        {{"add-to-kestrup", b, "file://" + a}, "", "service.addToKestrup invoked files:2"},
        {{"get-files"}, a + "\n" + b + "\n", ""},
        {{"add-to-kestrup", "--text=a few words"}, "", "a text clipping of 11 characters is not kept"},
        {{"add-to-kestrup"}, "", "Error: No supported types found on pasteboard."},
        {{"add-to-drop-shelf"}, "", "Error: No supported files found on pasteboard for Drop Shelf service."},
        {{"add-to-drop-shelf", a}, "", "service.addToDropShelf invoked files:1"},
        {{"new-drop-shelf"}, "", "Finished the action new-drop-shelf"},
        {{"clear-drop-shelves"}, "", "Finished the action clear-drop-shelves"},
        {{"save-clipboard"}, "", "No recognized objects in clipboard, ignoring it"},
        {{"restore-deleted-files"}, "", "Finished the action restore-deleted-files"},
        {{"get-files"}, a + "\n" + b + "\n", ""},
    };
    for (const auto& step : steps) {
        const Finished done = action(step.arguments);
        const std::string name = step.arguments.join(' ').toStdString();
        EXPECT_EQ(done.exitCode, 0) << name << "\n" << done.err.toStdString();
        EXPECT_EQ(done.out, step.out) << name;
        if (!step.line.isEmpty()) {
            EXPECT_TRUE(test::waitUntil([&] { return output().contains(step.line); }))
                << name << "\n"
                << output().toStdString();
        }
    }
}

TEST_F(ActionsE2E, RefusedRequestsExitNonZeroAndRunNothing) {
    startInstance();
    const struct {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"no-such-action"}, 2, "unknown action \"no-such-action\""},
        {{}, 2, "--action needs the name of an action"},
        {{"add-file"}, 2, "\"add-file\" needs the parameter \"path\""},
        {{"add-file", "/tmp/a", "/tmp/b"}, 2, "\"path\" takes one value"},
        {{"get-files", "extra"}, 2, "\"get-files\" takes no arguments"},
    };
    for (const auto& c : cases) {
        const Finished done = action(c.arguments);
        EXPECT_EQ(done.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(done.err.contains(QLatin1String(c.message))) << done.err.toStdString();
        // The titles are the help text.
        EXPECT_TRUE(done.err.contains(QStringLiteral("Remove All Files from Kestrup Shelf")))
            << done.err.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("Running the action")), 0);

    // The bus refuses what the command line would have: by name.
    const struct {
        QString name;
        QVariantMap parameters;
        const char* error;
    } calls[] = {
        {"no-such-action", {}, surface::kUnknownActionError},
        {"add-file", {}, surface::kMissingParameterError},
        {"add-file", {{"path", 7}}, surface::kMissingParameterError},
    };
    for (const auto& c : calls) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kBusName, QString::fromLatin1(surface::kObjectPath),
            QString::fromLatin1(surface::kActionsInterface), QString::fromLatin1(surface::kActionsRunMethod));
        call << c.name << c.parameters;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
        EXPECT_EQ(reply.errorName(), QLatin1String(c.error)) << c.name.toStdString();
    }
}

TEST_F(ActionsE2E, StartsKestrupWhenNoneRunsAndFailsWithoutABus) {
    const Finished done = action({QStringLiteral("get-files")});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(done.out, QString());
    const qint64 started = ownerPid();
    EXPECT_NE(started, 0) << "the action started an instance";
    if (started)
        m_started.push_back(started);

    const Finished unreachable =
        action({QStringLiteral("get-files")},
               {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + home() + "/no-bus-here"}});
    EXPECT_EQ(unreachable.exitCode, 1) << unreachable.err.toStdString();
}

TEST_F(ActionsE2E, ActivateActionRunsTheActionWithoutAResult) {
    startInstance();
    const QString a = writeFile(QStringLiteral("a.txt"), "a");
    const Finished plain = finish(
        start(QStringLiteral("gapplication"), {QStringLiteral("action"), kBusName, QStringLiteral("add-file"),
                                               QLatin1Char('\'') + a + QLatin1Char('\'')}));
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return output().contains("Added new file: a.txt"); }))
        << output().toStdString();

    const Finished unknown =
        finish(start(QStringLiteral("gapplication"),
                     {QStringLiteral("action"), kBusName, QStringLiteral("no-such-action")}));
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.err.contains(QLatin1String(surface::kUnknownActionError)))
        << unknown.err.toStdString();
}

TEST_F(ActionsE2E, PayloadAnnouncedBySignalAndByUrlIsHandledOnce) {
    startInstance();
    const QString a = writeFile(QStringLiteral("a.txt"), "a");
    const QString folder =
        qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/kestrup/KestrupQuickActions");
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString payload = folder + QStringLiteral("/0F8C2A4E-6E0B-4F57-9A8B-1C2D3E4F5A6B.json");
    {
        QFile file(payload);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"actionPath":"/action/add","files":[")" + a.toUtf8() + R"("]})");
    }
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(surface::kObjectPath),
                                                     QString::fromLatin1(surface::kPayloadSignalInterface),
                                                     QString::fromLatin1(surface::kPayloadSignalMember));
    signal << QVariantMap{{QString::fromLatin1(surface::kPayloadArgumentKey), payload}};
    ASSERT_TRUE(QDBusConnection::sessionBus().send(signal));
    const Finished url =
        finish(start(test::kestrupBinary(), {"kestrup:///action/quick-action-payload?payload=" +
                                             QString::fromUtf8(QUrl::toPercentEncoding(payload))}));
    EXPECT_EQ(url.exitCode, 0) << url.err.toStdString();

    // The second announcement finds no file left.
    ASSERT_TRUE(test::waitUntil([&] { return output().contains("app.payload.failed path:" + payload); }))
        << output().toStdString();
    EXPECT_EQ(count("Added new file: a.txt"), 1) << output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(payload));
}

// The launchers start the installed program by its bus name: the desktop
// entry is D-Bus activatable and the bus finds the service file.
TEST_F(ActionsE2E, LaunchersStartTheInstalledProgramThroughTheBus) {
    const QString prefix = home() + QStringLiteral("/prefix");
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KESTRUP_BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString service = prefix + QStringLiteral("/share/dbus-1/services/com.wrenfold.Kestrup.service");
    QFile serviceFile(service);
    ASSERT_TRUE(serviceFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(serviceFile.readAll().contains("Exec=" + prefix.toUtf8() + "/bin/kestrup\n"));

    // What a package's trigger does after installing a desktop entry: the
    // launchers find scheme handlers through this index.
    QProcess index;
    index.start(QStringLiteral("update-desktop-database"), {prefix + QStringLiteral("/share/applications")});
    ASSERT_TRUE(index.waitForFinished(30000));
    ASSERT_EQ(index.exitCode(), 0) << index.readAllStandardError().toStdString();

    // A bus of the test's own that reads the installed service files.
    qputenv("XDG_DATA_DIRS", (prefix + QStringLiteral("/share")).toUtf8());
    test::PrivateBus bus;
    ASSERT_TRUE(bus.start(home() + QStringLiteral("/bus")));
    // Launchers take an entry whose program is not on the PATH for a stale one.
    const QHash<QString, QString> onBus{
        {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()},
        {QStringLiteral("PATH"), prefix + QStringLiteral("/bin:") + qEnvironmentVariable("PATH")}};
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("launchers"));
    ASSERT_TRUE(connection.isConnected());

    const Finished launched =
        finish(start(QStringLiteral("gapplication"), {QStringLiteral("launch"), kBusName}, onBus));
    EXPECT_EQ(launched.exitCode, 0) << launched.err.toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return ownerPid(connection) != 0; }, 10));
    const qint64 pid = ownerPid(connection);
    m_started.push_back(pid);
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
              QFileInfo(prefix + QStringLiteral("/bin/kestrup")).canonicalFilePath());

    const QString a = writeFile(QStringLiteral("opened file.txt"), "a");
    const Finished opened =
        finish(start(QStringLiteral("gio"),
                     {QStringLiteral("open"),
                      "kestrup:///action/add?file=" + QString::fromUtf8(QUrl::toPercentEncoding(a))},
                     onBus));
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_TRUE(
        test::waitUntil([&] { return action({QStringLiteral("get-files")}, onBus).out == a + "\n"; }, 10));
    EXPECT_EQ(ownerPid(connection), pid) << "one instance took both requests";
    QDBusConnection::disconnectFromBus(QStringLiteral("launchers"));
}

} // namespace
} // namespace kestrup
