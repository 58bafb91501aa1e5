#include "platform/application/application_adaptor.h"

#include "platform/application/application.h"
#include "platform/surface/outside_surface.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace kestrup {

namespace {

QVariant plainValue(const QVariant& value) {
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
        if (argument.currentSignature() == QLatin1String("as"))
            return qdbus_cast<QStringList>(argument);
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(plainValue(argument.asVariant()));
        argument.endArray();
        return list;
    }
    case QDBusArgument::MapType:
        return plainActionParameters(qdbus_cast<QVariantMap>(argument));
    default:
        return argument.asVariant();
    }
}

// Sends the answer of an action to the caller of a delayed call; `withResult`
// adds the result lines (Run), without it the reply is empty
// (ActivateAction).
Application::ActionReplyHandler replyTo(const QDBusConnection& connection, const QDBusMessage& call,
                                        bool withResult) {
    return [connection, call, withResult](const ActionReply& answer) {
        QDBusMessage reply =
            answer.status == ActionReply::Status::done
                ? (withResult ? call.createReply(QVariant(answer.result)) : call.createReply())
                : call.createErrorReply(actionErrorName(answer.status), answer.message);
        QDBusConnection(connection).send(reply);
    };
}

} // namespace

QVariantMap plainActionParameters(const QVariantMap& parameters) {
    QVariantMap plain;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        plain.insert(it.key(), plainValue(it.value()));
    return plain;
}

QString actionErrorName(ActionReply::Status status) {
    switch (status) {
    case ActionReply::Status::unknownAction:
        return QString::fromLatin1(surface::kUnknownActionError);
    case ActionReply::Status::missingParameter:
        return QString::fromLatin1(surface::kMissingParameterError);
    case ActionReply::Status::done:
        break;
    }
    return {};
}

ApplicationAdaptor::ApplicationAdaptor(Application* application)
    : QDBusAbstractAdaptor(application), m_application(application) {
    setAutoRelaySignals(false);
}

void ApplicationAdaptor::Activate(const QVariantMap& platformData) {
    Q_UNUSED(platformData);
    Q_EMIT m_application->activateRequested();
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platformData) {
    Q_UNUSED(platformData);
    m_application->receiveUrls(uris);
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                        const QVariantMap& platformData) {
    Q_UNUSED(platformData);
    QVariantMap parameters;
    if (!parameter.isEmpty()) {
        const QVariant value = plainValue(parameter.first());
        if (value.typeId() == QMetaType::QVariantMap)
            parameters = value.toMap();
        else
            parameters.insert(QString(), value); // the action's one plain parameter
    }
    QDBusContext* context = m_application;
    Application::ActionReplyHandler reply;
    if (context->calledFromDBus()) {
        context->setDelayedReply(true);
        reply = replyTo(context->connection(), context->message(), false);
    }
    m_application->runAction(actionName, parameters, std::move(reply));
}

ActionsAdaptor::ActionsAdaptor(Application* application)
    : QDBusAbstractAdaptor(application), m_application(application) {
    setAutoRelaySignals(false);
}

QStringList ActionsAdaptor::Run(const QString& name, const QVariantMap& parameters) {
    QDBusContext* context = m_application;
    Application::ActionReplyHandler reply;
    if (context->calledFromDBus()) {
        context->setDelayedReply(true);
        reply = replyTo(context->connection(), context->message(), true);
    }
    m_application->runAction(name, plainActionParameters(parameters), std::move(reply));
    return {};
}

} // namespace kestrup
