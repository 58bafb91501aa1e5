#include "platform/updater/updater.h"

#include "platform/syslog/system_log.h"

namespace kestrup::updater {

namespace {

void reportNoUpdate() {
    syslog::write(syslog::programSubsystem, QStringLiteral("updater"), QString::fromLatin1(kNoUpdateLine));
}

} // namespace

Updater& Updater::shared() {
    static Updater instance;
    return instance;
}

void Updater::checkForUpdatesInBackground() {
    reportNoUpdate();
}

void Updater::checkForUpdates() {
    reportNoUpdate();
}

} // namespace kestrup::updater
