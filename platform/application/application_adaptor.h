#pragma once

// The program's object on the session bus: org.freedesktop.Application, the
// way other programs (and a second `kestrup`) reach the running instance, and
// the actions interface, which answers with each action's result.

#include "platform/application/actions.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace kestrup {

class Application;

class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    // Must match surface::kApplicationInterface; a test checks it.
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(Application* application);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    // URL texts exactly as sent.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // Runs the action and answers, with no result, once it has finished.
    // `parameter` holds at most one value: the action's a{sv}, or a string
    // for its one plain parameter.
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    Application* m_application;
};

class ActionsAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    // Must match surface::kActionsInterface; a test checks it.
    Q_CLASSINFO("D-Bus Interface", "com.wrenfold.Kestrup.Actions")
public:
    explicit ActionsAdaptor(Application* application);

public Q_SLOTS:
    // Answers the action's result, one line each, once it has finished.
    QStringList Run(const QString& name, const QVariantMap& parameters);

private:
    Application* m_application;
};

// The parameters as the bus delivered them, with nested values (variants,
// string arrays, dictionaries) turned into plain Qt values.
QVariantMap plainActionParameters(const QVariantMap& parameters);

// The bus error that stands for a refused action.
QString actionErrorName(ActionReply::Status status);

} // namespace kestrup
