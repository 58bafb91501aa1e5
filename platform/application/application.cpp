#include "platform/application/application.h"

#include "platform/application/action_client.h"
#include "platform/application/application_adaptor.h"
#include "platform/application/command_line.h"
#include "platform/application/session_bus_probe.h"
#include "platform/application/single_instance.h"
#include "platform/application/termination_signals.h"
#include "platform/dispatch/dispatch.h"
#include "platform/sessionbus/session_bus.h"
#include "platform/surface/outside_surface.h"
#include "platform/syslog/redaction.h"
#include "platform/syslog/system_log.h"

#include "kestrup_version.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace kestrup {

namespace {

Application* g_instance = nullptr;

void log(const QString& message, syslog::Type type = syslog::Type::defaultType) {
    syslog::write(syslog::programSubsystem, kLogCategory, message, type);
}

void printTo(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void logOpenedUrls(const QStringList& urls) {
    for (const QString& url : urls)
        log(openUrlLogMessage(url));
}

} // namespace

QString openUrlLogMessage(const QString& url) {
    // URLs from other programs may carry keys and passwords.
    return QStringLiteral("Open URL: ") + redactedUrlText(url);
}

// --- Application ---------------------------------------------------------------

Application::Application(QObject* parent) : QObject(parent) {
    new ApplicationAdaptor(this);
    new ActionsAdaptor(this);
    if (!g_instance)
        g_instance = this;
}

Application::~Application() {
    if (g_instance == this)
        g_instance = nullptr;
}

Application* Application::instance() {
    return g_instance;
}

void Application::setOpenUrlsHandler(OpenUrlsHandler handler) {
    m_openUrlsHandler = std::move(handler);
}

void Application::openUrls(const QStringList& urls) {
    if (urls.isEmpty())
        return;
    if (m_openUrlsHandler)
        m_openUrlsHandler(urls);
    else
        logOpenedUrls(urls);
}

void Application::receiveUrls(const QStringList& urls) {
    if (urls.isEmpty())
        return;
    if (!m_launched) {
        m_waitingUrls.append(urls);
        return;
    }
    QPointer<Application> self(this);
    dispatch::runSoon([self, urls]() {
        if (self)
            self->openUrls(urls);
    });
}

void Application::setActionHandler(ActionHandler handler) {
    m_actionHandler = std::move(handler);
}

void Application::runAction(const QString& name, const QVariantMap& parameters, ActionReplyHandler reply) {
    if (!m_launched) {
        m_waitingActions.append({name, parameters, std::move(reply)});
        return;
    }
    QPointer<Application> self(this);
    dispatch::runSoon([self, name, parameters, reply = std::move(reply)]() {
        ActionReply answer;
        answer.status = ActionReply::Status::unknownAction;
        answer.message = QStringLiteral("Unknown action \"%1\"").arg(name);
        if (self && self->m_actionHandler)
            answer = self->m_actionHandler(name, parameters);
        if (reply)
            reply(answer);
    });
}

bool Application::exportOn(const QDBusConnection& connection, QString* error) {
    QDBusConnection bus(connection);
    if (bus.registerObject(QString::fromLatin1(surface::kObjectPath), this, QDBusConnection::ExportAdaptors))
        return true;
    if (error)
        *error = bus.lastError().isValid() ? bus.lastError().message()
                                           : QStringLiteral("the object path is taken");
    return false;
}

void Application::finishLaunching(const QStringList& ownUrls) {
    if (m_launched)
        return;
    m_launched = true;
    Q_EMIT didFinishLaunching();
    openUrls(ownUrls);
    const QStringList waiting = std::exchange(m_waitingUrls, {});
    openUrls(waiting);
    for (WaitingAction& action : std::exchange(m_waitingActions, {}))
        runAction(action.name, action.parameters, std::move(action.reply));
}

// --- the program ------------------------------------------------------------------

namespace {

// Starts the instance: launching finishes on the first turn of the main loop.
dispatch::WorkItem launch(Application& application, const QStringList& urls) {
    return dispatch::runSoon([&application, urls]() { application.finishLaunching(urls); });
}

QString handOverFailure(const instance::HandOverResult& result) {
    using Status = instance::HandOverResult::Status;
    switch (result.status) {
    case Status::noAnswer:
        return QStringLiteral("kestrup: Kestrup is running but did not answer within %1 seconds\n")
            .arg(kHandOverTimeoutMs / 1000);
    case Status::noInstance:
        return QStringLiteral("kestrup: could not reach a running Kestrup within %1 seconds (%2)\n")
            .arg(kHandOverTimeoutMs / 1000)
            .arg(result.error);
    case Status::refused:
    case Status::delivered:
        break;
    }
    return QStringLiteral("kestrup: the running Kestrup could not be reached (%1)\n").arg(result.error);
}

} // namespace

int runApplication(int argc, char** argv, int sessionBusTimeoutMs) {
    return runApplication(argc, argv, RunHooks{}, sessionBusTimeoutMs);
}

int runApplication(int argc, char** argv, const RunHooks& hooks, int sessionBusTimeoutMs) {
    // A process that replaced itself from a crash handler inherits the
    // handler's blocked signals; none of them may stay blocked.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    termination::installHandlers();

    // --version and --help need neither a display nor the bus.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine early = parseCommandLine(rawArguments);
    if (early.showVersion) {
        printTo(stdout, QStringLiteral("kestrup %1\n").arg(QLatin1String(KESTRUP_VERSION)));
        return 0;
    }
    if (early.showHelp) {
        printTo(stdout, usageText() + QLatin1Char('\n') + actionsHelpText(hooks.actions));
        return 0;
    }
    // An action needs neither a display nor the single instance: it is a
    // client of the running one.
    if (early.runAction) {
        char* self = argc > 0 ? argv[0] : nullptr;
        QString program = QString::fromLocal8Bit(self ? self : "kestrup");
        if (const QFileInfo exe(QStringLiteral("/proc/self/exe")); exe.exists())
            program = exe.canonicalFilePath();
        return runActionClient(hooks.actions, early.actionName, early.actionArguments, program);
    }

    // Qt takes its own options out of the arguments wherever they stand, so
    // it only sees those before "--": a file named "-reverse" given after it
    // stays a file.
    int optionsEnd = argc;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            optionsEnd = i;
            break;
        }
    }
    int qtArgc = optionsEnd; // QApplication keeps a reference and changes it
    std::vector<char*> qtArgv(argv, argv + optionsEnd);
    qtArgv.push_back(nullptr);

    QApplication qtApplication(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("Kestrup"));
    QApplication::setApplicationVersion(QLatin1String(KESTRUP_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(surface::kDesktopFileId));
    // A menu-bar program: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Parsed again: QApplication has taken out the options that are Qt's;
    // "--" and what follows it join as they were given.
    const CommandLine commandLine =
        parseCommandLine(QCoreApplication::arguments().mid(1) + rawArguments.mid(optionsEnd - 1));
    if (!commandLine.error.isEmpty()) {
        printTo(stderr, QStringLiteral("kestrup: %1\nTry 'kestrup --help'.\n").arg(commandLine.error));
        return 2;
    }
    const QStringList urls = argumentsToUrlTexts(commandLine.openArguments, QDir::currentPath());
    if (hooks.beforeSingleInstance) {
        if (const std::optional<int> exitCode = hooks.beforeSingleInstance(commandLine))
            return *exitCode;
    }

    Application application;
    if (hooks.onCreated)
        hooks.onCreated(application);
    termination::connectToQuit(&qtApplication);
    // Until the main loop runs, nothing has started that needs an orderly
    // end, and nothing would read the signal: it ends the process at once.
    const dispatch::WorkItem loopRunning =
        dispatch::runSoon([]() { termination::setQuitThroughEventLoop(true); });
    dispatch::WorkItem launching;

    // Qt's connection to the session bus waits without a limit for a bus that
    // never answers, so the bus is asked first in a way that gives up.
    const auto runWithoutBus = [&](const QString& why) {
        log(QStringLiteral("No session bus (%1): running as a lone instance").arg(why));
        launching = launch(application, urls);
        return qtApplication.exec();
    };
    const instance::SessionBusProbe probe = instance::probeSessionBus(sessionBusTimeoutMs);
    if (probe.status == instance::SessionBusProbe::Status::noAnswer ||
        probe.status == instance::SessionBusProbe::Status::unreachable) {
        sessionbus::setUsable(false);
        return runWithoutBus(probe.error);
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return runWithoutBus(bus.lastError().message());

    // The object first, so that whoever sees the name finds it in place.
    QString exportError;
    if (!application.exportOn(bus, &exportError))
        log(QStringLiteral("Error: cannot export %1: %2")
                .arg(QLatin1String(surface::kObjectPath), exportError),
            syslog::Type::error);

    if (commandLine.relaunched) {
        // Relaunched by the program itself: the old process is still running
        // and hands the name over once this one is in line for it.
        auto* waiter = new instance::BusNameWaiter(bus, &application);
        QString error;
        const instance::NameClaim claim = instance::claimBusName(bus, true, &error);
        if (claim == instance::NameClaim::queued && !waiter->ownsName()) {
            log(QStringLiteral("Waiting for the running instance to hand over %1")
                    .arg(QLatin1String(surface::kBusName)));
            QObject::connect(waiter, &instance::BusNameWaiter::acquired, &application,
                             [&]() { launching = launch(application, urls); });
        } else {
            if (claim == instance::NameClaim::failed)
                log(QStringLiteral("Error: cannot own %1 (%2): running as a lone instance")
                        .arg(QLatin1String(surface::kBusName), error),
                    syslog::Type::error);
            launching = launch(application, urls);
        }
        return qtApplication.exec();
    }

    const QDeadlineTimer deadline(kHandOverTimeoutMs);
    for (;;) {
        QString error;
        const instance::NameClaim claim = instance::claimBusName(bus, false, &error);
        if (claim == instance::NameClaim::owned) {
            launching = launch(application, urls);
            return qtApplication.exec();
        }
        if (claim == instance::NameClaim::failed) {
            log(QStringLiteral("Error: cannot own %1 (%2): running as a lone instance")
                    .arg(QLatin1String(surface::kBusName), error),
                syslog::Type::error);
            launching = launch(application, urls);
            return qtApplication.exec();
        }

        // Another instance runs: this process only hands over.
        const int timeout = int(qMax<qint64>(1, deadline.remainingTime()));
        const instance::HandOverResult result = instance::handOver(bus, urls, timeout);
        if (result.status == instance::HandOverResult::Status::delivered)
            return 0;
        // The owner quit in between: try to become the instance.
        if (result.status == instance::HandOverResult::Status::noInstance && !deadline.hasExpired())
            continue;
        printTo(stderr, handOverFailure(result));
        return 1;
    }
}

} // namespace kestrup
