// Advanced logging from the status menu, and the reminder when it has been
// on for a long time.

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QDateTime>

#include <cmath>

namespace kestrup {

namespace {

constexpr double kReminderDeferralDelay = 1.5;
constexpr int kMaximumReminderDeferrals = 8;

double secondsSince1970Now() {
    return dispatch::now() + dispatch::kReferenceDateOffset;
}

QDateTime dateNow() {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secondsSince1970Now() * 1000.0)), Qt::UTC);
}

} // namespace

bool AppDelegate::toggleAdvancedLogging(bool itemWasOn) {
    const bool on = !itemWasOn;
    PreferencesStore::shared().setDebugMode(on);
    m_services.m_crashReporting->restartApp(QStringLiteral("none"));
    return on;
}

void AppDelegate::checkAdvancedLoggingReminder(int attempt) {
    if (!PreferencesStore::shared().isAdvancedLoggingReminderDue(dateNow()))
        return;
    if (!hasModalWindow()) {
        presentAdvancedLoggingReminder();
        return;
    }
    if (attempt >= kMaximumReminderDeferrals) {
        logMessage(QStringLiteral("ADVANCED_LOGGING_REMINDER | skippedAfterRepeatedModalDeferrals"));
        return;
    }
    logMessage(QStringLiteral("ADVANCED_LOGGING_REMINDER | deferredBecauseModalWindowIsActive attempt:") +
               QString::number(attempt + 1));
    const QPointer<AppDelegate> weakSelf(this);
    dispatch::runAfter(kReminderDeferralDelay, [weakSelf, attempt] {
        if (weakSelf)
            weakSelf->checkAdvancedLoggingReminder(attempt + 1);
    });
}

void AppDelegate::presentAdvancedLoggingReminder() {
    PreferencesStore& store = PreferencesStore::shared();
    if (!store.isAdvancedLoggingReminderDue(dateNow()))
        return;
    Defaults::standard().set(QString(settingkeys::debugModeLongRunningWarningLastShownAtPref),
                             secondsSince1970Now());
    const std::optional<QDateTime> enabledAt = store.debugModeEnabledAt();
    logMessage(QStringLiteral("ADVANCED_LOGGING_REMINDER | presented enabledAt:") +
               (enabledAt ? enabledAt->toString(Qt::ISODate) : QStringLiteral("unknown")));

    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = localized(QStringLiteral("Advanced Logging Still Enabled"));
    alert.m_informativeText = localized(QStringLiteral(
        "Advanced logging has been enabled for more than 48 hours. It can generate large local log files and "
        "may "
        "affect app performance. If you no longer need it for troubleshooting, disable it and delete the "
        "collected logs now."));
    alert.m_buttonTitles = {localized(QStringLiteral("Continue")),
                            localized(QStringLiteral("Disable and Delete Logs"))};
    const AlertResult result = Prompter::shared().runModal(alert);
    if (result.buttonIndex() == 1) {
        logMessage(QStringLiteral("ADVANCED_LOGGING_REMINDER | disableAndDeleteSelected"));
        store.disableAndDeleteLogs(true);
    } else if (result.buttonIndex() == 0) {
        logMessage(QStringLiteral("ADVANCED_LOGGING_REMINDER | continueSelected"));
    }
}

} // namespace kestrup
