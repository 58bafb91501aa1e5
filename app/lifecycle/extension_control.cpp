#include "app/lifecycle/extension_control.h"

#include "app/foundation/log.h"
#include "platform/process/process.h"
#include "platform/surface/outside_surface.h"

namespace kestrup {

namespace {

QString describeCommand(const QString& executablePath, const QStringList& arguments) {
    return executablePath + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
}

} // namespace

QString finderSyncExtensionBundleIdentifier() {
    return QString::fromLatin1(surface::kDesktopFileId) + QStringLiteral(".KestrupFinderSyncExtension");
}

void restartFinderSyncExtension() {
    logMessage(QStringLiteral("Not restarting Finder Sync Extension ") +
                   finderSyncExtensionBundleIdentifier() +
                   QStringLiteral(": the file-manager extension runs once per request and may be the process "
                                  "that started Kestrup, so nothing is killed or enabled."),
               LogMessageType::debug);
}

void stopFinderSyncExtension() {
    logMessage(QStringLiteral("Not stopping Finder Sync Extension ") + finderSyncExtensionBundleIdentifier() +
                   QStringLiteral(": the file-manager extension runs once per request and ends on its own, "
                                  "so nothing is killed."),
               LogMessageType::debug);
}

void runCommand(const QString& executablePath, const QStringList& arguments, double timeoutSeconds) {
    process::Request request;
    request.program = executablePath;
    request.arguments = arguments;
    request.timeoutSeconds = timeoutSeconds;
    const process::Result result = process::run(request);

    const QString command = describeCommand(executablePath, arguments);
    if (result.failedToStart) {
        logMessage(QStringLiteral("Error: Failed to run command: ") + command + QStringLiteral(". Error: ") +
                       result.errorText,
                   LogMessageType::debug);
    } else if (result.timedOut) {
        logMessage(QStringLiteral("Warning: Command timed out: ") + command, LogMessageType::debug);
    } else if (result.succeeded()) {
        logMessage(QStringLiteral("Command succeeded: ") + command, LogMessageType::debug);
    } else {
        logMessage(QStringLiteral("Command failed: ") + command, LogMessageType::debug);
    }
}

} // namespace kestrup
