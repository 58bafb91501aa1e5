#include "platform/application/application_adaptor.h"

#include "platform/application/application.h"

#include <QDBusError>

namespace kestrup {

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
    Q_UNUSED(parameter);
    Q_UNUSED(platformData);
    const QDBusContext* context = m_application;
    if (context->calledFromDBus())
        context->sendErrorReply(QDBusError::InvalidArgs,
                                QStringLiteral("Unknown action \"%1\"").arg(actionName));
}

} // namespace kestrup
