// The built kestrup on the test display: the clear's confirmation answered
// with a key press, and a URL opened through the desktop's default handler.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/surface/outside_surface.h"
#include "tests/e2e/instance_log.h"
#include "tests/support/kestrup_test.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <memory>
#include <vector>

namespace kestrup {
namespace {

const QString kBusName = QString::fromLatin1(surface::kBusName);

qint64 ownerPid() {
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kBusName);
    return pid.isValid() ? pid.value() : 0;
}

class ActionsX11E2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "runs on the test display";
        ASSERT_TRUE(test::waitUntil([] { return ownerPid() == 0; }))
            << "another process owns the program's bus name";
        const QString settings = home() + QStringLiteral("/.config/kestrup/") +
                                 QString::fromLatin1(kStandardDefaultsDomain) + QStringLiteral(".plist");
        QDir().mkpath(QFileInfo(settings).path());
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(QVariantMap{{QStringLiteral("debugModeKey"), true}}).value_or(QByteArray()));
    }
    void TearDown() override {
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
    void startInstance() {
        m_instance = start(test::kestrupBinary(), {});
        ASSERT_TRUE(test::waitUntil([&] { return ownerPid() == m_instance->processId(); }, 10));
        ASSERT_TRUE(test::waitUntil(
            [&] { return output().contains(QStringLiteral("STARTUP_WINDOW_OPEN | realized")); }, 10))
            << output().toStdString();
    }
    bool finished(QProcess* process, double seconds = 20) {
        return test::waitUntil([&] { return process->state() == QProcess::NotRunning; }, seconds);
    }
    QString run(const QStringList& arguments) {
        QProcess* process = start(test::kestrupBinary(), arguments);
        EXPECT_TRUE(finished(process));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        return QString::fromUtf8(process->readAllStandardOutput());
    }
    // What the instance logged so far: its system log and its debug log file.
    QString output() {
        m_output += QString::fromUtf8(m_instance->readAllStandardError());
        return m_output + QLatin1Char('\n') + test::debugLogText(home());
    }
    // Presses `key` through XTest in the instance's alert, once it is on
    // screen and has the focus.
    void answerAlert(const QString& key) {
        // The instance's Files shelf is on screen too, and on a first launch
        // its introduction's popover and onboarding window: the alert is its
        // visible window of the dialog type.
        QString window;
        test::waitUntil(
            [&] {
                QProcess search;
                search.start(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(m_instance->processId())});
                search.waitForFinished(5000);
                const QStringList ids =
                    QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
                for (const QString& id : ids) {
                    QProcess type;
                    type.start(QStringLiteral("xprop"),
                               {QStringLiteral("-id"), id.trimmed(), QStringLiteral("_NET_WM_WINDOW_TYPE")});
                    type.waitForFinished(5000);
                    if (QString::fromUtf8(type.readAllStandardOutput())
                            .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"))) {
                        window = id.trimmed();
                        return true;
                    }
                }
                return false;
            },
            20);
        ASSERT_FALSE(window.isEmpty()) << "no alert on screen";
        QProcess press;
        press.start(QStringLiteral("xdotool"),
                    {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                     QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
        ASSERT_TRUE(press.waitForFinished(20000));
        ASSERT_EQ(press.exitCode(), 0) << press.readAllStandardError().toStdString();
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
    QProcess* m_instance = nullptr;
    QString m_output;
};

TEST_F(ActionsX11E2E, ClearFilesAnswersOnceTheConfirmationIsAnswered) {
    startInstance();
    const QString a = writeFile(QStringLiteral("a.txt"), "a");
    run({QStringLiteral("--action"), QStringLiteral("add-file"), a});

    // Escape cancels: the action still finishes, and the file stays.
    QProcess* cancelled =
        start(test::kestrupBinary(), {QStringLiteral("--action"), QStringLiteral("clear-files")});
    answerAlert(QStringLiteral("Escape"));
    ASSERT_TRUE(finished(cancelled));
    EXPECT_EQ(cancelled->exitCode(), 0) << cancelled->readAllStandardError().toStdString();
    EXPECT_TRUE(output().contains(QStringLiteral("Clear operation canceled by the user.")));
    EXPECT_EQ(run({QStringLiteral("--action"), QStringLiteral("get-files")}), a + "\n");

    // Return takes the default, "Remove Files"; the answer comes after it.
    QProcess* confirmed =
        start(test::kestrupBinary(), {QStringLiteral("--action"), QStringLiteral("clear-files")});
    answerAlert(QStringLiteral("Return"));
    ASSERT_TRUE(finished(confirmed));
    EXPECT_EQ(confirmed->exitCode(), 0) << confirmed->readAllStandardError().toStdString();
    EXPECT_EQ(run({QStringLiteral("--action"), QStringLiteral("get-files")}), QString());
}

TEST_F(ActionsX11E2E, DefaultSchemeHandlerOpensTheUrlInTheInstanceOnce) {
    startInstance();
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KESTRUP_DESKTOP_FILE),
                    applications + QLatin1Char('/') + QString::fromLatin1(surface::kDesktopFileName)));
    // The entry runs `kestrup` found on the PATH: the built one.
    const QHash<QString, QString> path{
        {QStringLiteral("PATH"),
         QFileInfo(test::kestrupBinary()).absolutePath() + QLatin1Char(':') + qEnvironmentVariable("PATH")}};
    QProcess* setDefault = start(QStringLiteral("xdg-mime"),
                                 {QStringLiteral("default"), QString::fromLatin1(surface::kDesktopFileName),
                                  QStringLiteral("x-scheme-handler/kestrup")},
                                 path);
    ASSERT_TRUE(finished(setDefault));
    ASSERT_EQ(setDefault->exitCode(), 0) << setDefault->readAllStandardError().toStdString();

    const QString file = writeFile(QStringLiteral("to add.txt"), "x");
    QProcess* open =
        start(QStringLiteral("xdg-open"),
              {"kestrup:///action/add?file=" + QString::fromUtf8(QUrl::toPercentEncoding(file))}, path);
    ASSERT_TRUE(finished(open));
    EXPECT_EQ(open->exitCode(), 0) << open->readAllStandardError().toStdString();

    const QString added = "Adding file at path: " + file;
    ASSERT_TRUE(test::waitUntil([&] { return output().contains(added); })) << output().toStdString();
    // The add and anything after it are in order: a later action's lines
    // mean the open's have all arrived.
    run({QStringLiteral("--action"), QStringLiteral("get-files")});
    ASSERT_TRUE(
        test::waitUntil([&] { return output().contains(QStringLiteral("Finished the action get-files")); }));
    output();
    EXPECT_EQ(test::loggedCount(m_output, home(), added), 1) << output().toStdString();
    EXPECT_EQ(ownerPid(), m_instance->processId());
}

} // namespace
} // namespace kestrup
