#pragma once

// `kestrup --action NAME [ARGS]`: runs one action in the running instance
// (starting one when none runs) and prints its result, a line each.

#include "platform/application/actions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kestrup {

// How long `--action` waits for a Kestrup it started to own the bus name,
// and for an action to finish (a confirmation may wait for the user).
inline constexpr int kActionStartTimeoutMs = 30000;
inline constexpr int kActionReplyTimeoutMs = 24 * 60 * 60 * 1000;

// The exit codes of `--action`.
inline constexpr int kActionExitDone = 0;
inline constexpr int kActionExitUnreachable = 1;
inline constexpr int kActionExitUsage = 2;

struct ActionRequest {
    QString name;
    QVariantMap parameters;
    QString error; // set when the command line cannot be used
};

// The request of the command line. Plain arguments fill the action's
// positional parameter, "--KEY=VALUE" any parameter; path values become
// absolute against `currentDirectory` (URLs stay as given).
ActionRequest actionRequestFromArguments(const QList<ActionDescription>& actions, const QString& name,
                                         const QStringList& arguments, const QString& currentDirectory);

// The list of actions with their titles.
QString actionsHelpText(const QList<ActionDescription>& actions);

// Runs the request; `program` is started when no instance owns the bus name.
// Returns the exit code.
int runActionClient(const QList<ActionDescription>& actions, const QString& name,
                    const QStringList& arguments, const QString& program,
                    int startTimeoutMs = kActionStartTimeoutMs);

} // namespace kestrup
