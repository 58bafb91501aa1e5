#include "platform/application/action_client.h"

#include "platform/application/command_line.h"
#include "platform/application/session_bus_probe.h"
#include "platform/dispatch/dispatch.h"
#include "platform/surface/outside_surface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace kestrup {

namespace {

const ActionDescription* findAction(const QList<ActionDescription>& actions, const QString& name) {
    for (const ActionDescription& action : actions) {
        if (action.name == name)
            return &action;
    }
    return nullptr;
}

QString pathValue(const QString& value, const QString& currentDirectory, bool keepUrls) {
    if (classifyArgument(value, currentDirectory) == ArgumentKind::url &&
        !value.startsWith(QLatin1Char('/'))) {
        const QUrl url(value);
        if (!keepUrls && url.isLocalFile())
            return url.toLocalFile();
        return value;
    }
    const QString path = QDir::cleanPath(
        value.startsWith(QLatin1Char('/')) ? value : currentDirectory + QLatin1Char('/') + value);
    // In a list, paths travel as file URLs too, so that a list mixing both
    // reaches the receiver whole (it reads URLs before paths).
    return keepUrls ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path;
}

QString addValue(QVariantMap& parameters, const ActionParameter& parameter, const QString& value,
                 const QString& currentDirectory) {
    const QString text = parameter.paths ? pathValue(value, currentDirectory, parameter.list) : value;
    if (parameter.list) {
        QStringList list = parameters.value(parameter.name).toStringList();
        list.append(text);
        parameters.insert(parameter.name, list);
        return {};
    }
    if (parameters.contains(parameter.name))
        return QStringLiteral("\"%1\" takes one value").arg(parameter.name);
    parameters.insert(parameter.name, text);
    return {};
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool nameOwned(const QDBusConnection& bus) {
    const QDBusReply<bool> reply =
        bus.interface()->isServiceRegistered(QString::fromLatin1(surface::kBusName));
    return reply.isValid() && reply.value();
}

// Waits, running the event loop, until the bus name has an owner.
bool waitForOwner(const QDBusConnection& bus, int timeoutMs) {
    QDBusServiceWatcher watcher(QString::fromLatin1(surface::kBusName), bus,
                                QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    const dispatch::WorkItem timeout = dispatch::runAfter(timeoutMs / 1000.0, [&loop] { loop.quit(); });
    if (nameOwned(bus))
        return true;
    loop.exec();
    return nameOwned(bus);
}

} // namespace

ActionRequest actionRequestFromArguments(const QList<ActionDescription>& actions, const QString& name,
                                         const QStringList& arguments, const QString& currentDirectory) {
    ActionRequest request;
    request.name = name;
    const ActionDescription* action = findAction(actions, name);
    if (name.isEmpty()) {
        request.error = QStringLiteral("--action needs the name of an action");
        return request;
    }
    if (!action) {
        request.error = QStringLiteral("unknown action \"%1\"").arg(name);
        return request;
    }
    const ActionParameter* positional = nullptr;
    for (const ActionParameter& parameter : action->parameters) {
        if (parameter.positional)
            positional = &parameter;
    }
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        QString problem;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            const QString key = argument.mid(2, equals < 0 ? -1 : equals - 2);
            const ActionParameter* parameter = action->parameter(key);
            if (!parameter || equals < 0)
                problem = QStringLiteral("\"%1\" does not take %2").arg(name, argument);
            else
                problem =
                    addValue(request.parameters, *parameter, argument.mid(equals + 1), currentDirectory);
        } else if (!positional) {
            problem = QStringLiteral("\"%1\" takes no arguments").arg(name);
        } else {
            problem = addValue(request.parameters, *positional, argument, currentDirectory);
        }
        if (!problem.isEmpty()) {
            request.error = problem;
            return request;
        }
    }
    for (const ActionParameter& parameter : action->parameters) {
        if (parameter.required && request.parameters.value(parameter.name).toString().isEmpty()) {
            request.error = QStringLiteral("\"%1\" needs the parameter \"%2\"").arg(name, parameter.name);
            return request;
        }
    }
    return request;
}

QString actionsHelpText(const QList<ActionDescription>& actions) {
    QString text = QStringLiteral("Actions:\n");
    for (const ActionDescription& action : actions) {
        QString usage = action.name;
        for (const ActionParameter& parameter : action.parameters) {
            const QString value = parameter.name.toUpper();
            QString shown =
                parameter.positional ? value : QStringLiteral("--%1=%2").arg(parameter.name, value);
            if (parameter.list)
                shown += QStringLiteral("...");
            usage +=
                QLatin1Char(' ') + (parameter.required ? shown : QLatin1Char('[') + shown + QLatin1Char(']'));
        }
        text += QStringLiteral("  %1\n      %2\n").arg(usage, action.title);
    }
    return text;
}

int runActionClient(const QList<ActionDescription>& actions, const QString& name,
                    const QStringList& arguments, const QString& program, int startTimeoutMs) {
    const ActionRequest request = actionRequestFromArguments(actions, name, arguments, QDir::currentPath());
    if (!request.error.isEmpty()) {
        print(stderr, QStringLiteral("kestrup: %1\n").arg(request.error) + actionsHelpText(actions));
        return kActionExitUsage;
    }

    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name0[] = "kestrup";
        static char* argv[] = {name0, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    const instance::SessionBusProbe probe = instance::probeSessionBus(startTimeoutMs);
    if (probe.status == instance::SessionBusProbe::Status::noAnswer ||
        probe.status == instance::SessionBusProbe::Status::unreachable) {
        print(stderr,
              QStringLiteral("kestrup: no session bus to reach Kestrup through (%1)\n").arg(probe.error));
        return kActionExitUnreachable;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        print(stderr, QStringLiteral("kestrup: no session bus to reach Kestrup through (%1)\n")
                          .arg(bus.lastError().message()));
        return kActionExitUnreachable;
    }
    if (!nameOwned(bus)) {
        if (!QProcess::startDetached(program, {}) || !waitForOwner(bus, startTimeoutMs)) {
            print(stderr, QStringLiteral("kestrup: could not start Kestrup within %1 seconds\n")
                              .arg(startTimeoutMs / 1000));
            return kActionExitUnreachable;
        }
    }

    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(surface::kBusName), QString::fromLatin1(surface::kObjectPath),
        QString::fromLatin1(surface::kActionsInterface), QString::fromLatin1(surface::kActionsRunMethod));
    call << request.name << request.parameters;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kActionReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        print(stderr, QStringLiteral("kestrup: %1\n").arg(reply.errorMessage()));
        const QString error = reply.errorName();
        if (error == QLatin1String(surface::kUnknownActionError) ||
            error == QLatin1String(surface::kMissingParameterError))
            return kActionExitUsage;
        return kActionExitUnreachable;
    }
    const QStringList lines = reply.arguments().value(0).toStringList();
    for (const QString& line : lines)
        print(stdout, line + QLatin1Char('\n'));
    return kActionExitDone;
}

} // namespace kestrup
