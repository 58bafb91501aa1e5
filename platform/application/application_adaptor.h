#pragma once

// org.freedesktop.Application on the program's object: the way other
// programs (and a second `kestrup`) reach the running instance.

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
    // The program has no desktop actions yet: every name is unknown.
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    Application* m_application;
};

} // namespace kestrup
