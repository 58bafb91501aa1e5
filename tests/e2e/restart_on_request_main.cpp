// kestrup that relaunches itself when it is handed "kestrup:///restart", and
// appends every other URL it receives, with its pid, to $HOME/received.txt, so
// a test can follow the hand-over of the bus name to the new process (whose
// output nobody reads).

#include "app/lifecycle/crash_restart_bookkeeping.h"
#include "app/settings/preferences_window_controller.h"
#include "platform/application/application.h"
#include "platform/application/command_line.h"
#include "platform/dispatch/dispatch.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

int main(int argc, char** argv) {
    using namespace kestrup;
    RunHooks hooks;
    hooks.beforeSingleInstance = [](const CommandLine& commandLine) {
        const std::optional<int> exitCode = CrashRestartBookkeeping::beforeSingleInstance(commandLine);
        dispatch::runSoon([]() {
            Application::instance()->setOpenUrlsHandler([](const QStringList& urls) {
                for (const QString& url : urls) {
                    if (url == QLatin1String("kestrup:///restart")) {
                        PreferencesWindowController::shared().restartApp(QStringLiteral("none"));
                        continue;
                    }
                    QFile file(QDir::homePath() + QStringLiteral("/received.txt"));
                    if (file.open(QIODevice::Append))
                        file.write(QStringLiteral("%1 %2\n").arg(::getpid()).arg(url).toUtf8());
                }
            });
        });
        return exitCode;
    };
    return runApplication(argc, argv, hooks);
}
