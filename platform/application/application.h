#pragma once

// The running program: one instance per user session, reachable on the
// session bus, with one entry point for the URLs that reach it from the
// command line and from other programs.

#include <QDBusConnection>
#include <QDBusContext>
#include <QLatin1String>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "platform/application/actions.h"

#include <functional>
#include <optional>

namespace kestrup {

struct CommandLine;

// How long start-up waits for the session bus to answer before it runs as a
// lone instance.
inline constexpr int kSessionBusTimeoutMs = 5000;

class Application;

// Where the program hooks its own start-up work into the platform's.
struct RunHooks {
    // Runs once the Qt application exists and before the session bus and the
    // single instance are touched. A value ends the program with that exit
    // code.
    std::function<std::optional<int>(const CommandLine&)> beforeSingleInstance;
    // Sees the application object as soon as it exists (the program connects
    // its start-up to didFinishLaunching there).
    std::function<void(Application&)> onCreated;
    // The actions `--action` knows (names, parameters and help texts).
    QList<ActionDescription> actions;
};

// Runs the program: single-instance hand-over, then the event loop. Returns
// the process's exit code.
int runApplication(int argc, char** argv, const RunHooks& hooks,
                   int sessionBusTimeoutMs = kSessionBusTimeoutMs);
int runApplication(int argc, char** argv, int sessionBusTimeoutMs = kSessionBusTimeoutMs);

// The category of the application's lines in the system log.
inline constexpr QLatin1String kLogCategory{"application"};

// How long a second `kestrup` waits for the running instance to answer.
inline constexpr int kHandOverTimeoutMs = 5000;

// The message the default open-URLs handler logs for one URL, its secrets
// redacted.
QString openUrlLogMessage(const QString& url);

// The context of a call from the bus belongs to the object, not to its
// adaptor, so the object carries it for the adaptor's sake.
class Application : public QObject, protected QDBusContext {
    Q_OBJECT
    friend class ApplicationAdaptor;
    friend class ActionsAdaptor;

public:
    using OpenUrlsHandler = std::function<void(const QStringList& urls)>;
    // Runs one action to its end (a confirmation included) and answers.
    using ActionHandler = std::function<ActionReply(const QString& name, const QVariantMap& parameters)>;
    using ActionReplyHandler = std::function<void(const ActionReply& reply)>;

    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // The application object of this process, or nullptr.
    static Application* instance();

    // Sets where URLs go (raw texts, in the order received). An empty handler
    // restores the default, which logs each URL.
    void setOpenUrlsHandler(OpenUrlsHandler handler);
    // Hands URLs to the handler now.
    void openUrls(const QStringList& urls);
    // URLs that arrived from another process. They reach the handler on a
    // later turn of the main loop (so that the sender gets its answer first),
    // and not before launching finished and the program's own arguments were
    // delivered.
    void receiveUrls(const QStringList& urls);

    // Sets what runs the actions; without one every name is unknown.
    void setActionHandler(ActionHandler handler);
    // Runs an action on a later turn of the main loop, not before launching
    // finished, and passes the answer to `reply`.
    void runAction(const QString& name, const QVariantMap& parameters, ActionReplyHandler reply);

    // Puts this object, with org.freedesktop.Application, at the program's
    // object path on the connection.
    bool exportOn(const QDBusConnection& connection, QString* error = nullptr);

    // Announces didFinishLaunching, then delivers the program's own URLs and
    // any that arrived while it was launching.
    void finishLaunching(const QStringList& ownUrls);
    bool hasFinishedLaunching() const { return m_launched; }

Q_SIGNALS:
    // Launching finished: the bus name is owned (or there is no bus) and the
    // main loop runs. Later start-up work hooks in here.
    void didFinishLaunching();
    // Another `kestrup` was started without arguments.
    void activateRequested();

private:
    OpenUrlsHandler m_openUrlsHandler;
    QStringList m_waitingUrls;
    ActionHandler m_actionHandler;
    struct WaitingAction {
        QString name;
        QVariantMap parameters;
        ActionReplyHandler reply;
    };
    QList<WaitingAction> m_waitingActions;
    bool m_launched = false;
};

} // namespace kestrup
