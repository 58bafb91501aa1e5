#include "app/dock/accessibility_permission_recovery.h"

#include "app/dock/permission_check_flags.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "platform/permissions/permission_probe.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace kestrup {

namespace {

using Decision = AccessibilityPermissionRecoveryPolicy::Decision;

bool isTrusted() {
    return PermissionProbe::shared().isAccessibilityTrusted();
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString suspendReason(const QString& notificationName) {
    if (notificationName == QLatin1String(kWorkspaceWillSleepNotification))
        return QStringLiteral("system");
    if (notificationName == QLatin1String(kWorkspaceScreensDidSleepNotification))
        return QStringLiteral("display");
    return QStringLiteral("session");
}

QString resumeReason(const QString& notificationName) {
    if (notificationName == QLatin1String(kWorkspaceDidWakeNotification))
        return QStringLiteral("system");
    if (notificationName == QLatin1String(kWorkspaceScreensDidWakeNotification))
        return QStringLiteral("display");
    return QStringLiteral("session");
}

// A list of texts as the trace writes an array: ["display", "session"].
QString arrayDescription(QStringList texts) {
    for (QString& text : texts)
        text = QLatin1Char('"') + text + QLatin1Char('"');
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// --- the policy ----------------------------------------------------------------------

bool AccessibilityPermissionRecoveryPolicy::Decision::operator==(const Decision& other) const {
    if (m_kind != other.m_kind)
        return false;
    if (m_kind == Kind::trusted)
        return m_recovered == other.m_recovered;
    if (m_kind == Kind::retry)
        return m_after == other.m_after;
    return true;
}

QString AccessibilityPermissionRecoveryPolicy::Decision::description() const {
    switch (m_kind) {
    case Kind::trusted:
        return QStringLiteral("trusted(recovered: ") + boolText(m_recovered) + QLatin1Char(')');
    case Kind::retry:
        return QStringLiteral("retry(after: ") + decimalDescription(m_after) + QLatin1Char(')');
    case Kind::suspended:
        return QStringLiteral("suspended");
    case Kind::prompt:
        return QStringLiteral("prompt");
    case Kind::cooldown:
        return QStringLiteral("cooldown");
    }
    return {};
}

void AccessibilityPermissionRecoveryPolicy::noteTrusted() {
    m_hadDenial = false;
    m_firstDenialAt.reset();
    m_hasObservedTrust = true;
    m_lastPromptAt.reset();
}

Decision AccessibilityPermissionRecoveryPolicy::evaluate(bool isTrusted, bool checkPassedBefore, double now) {
    if (!m_suspensionReasons.isEmpty())
        return Decision::suspended();
    if (isTrusted) {
        const bool recovered = m_hadDenial;
        noteTrusted();
        return Decision::trusted(recovered);
    }
    m_hadDenial = true;
    if (now < m_settlingUntil) {
        // The grace period starts only once the system has settled.
        m_firstDenialAt.reset();
        return Decision::retry(std::min(m_settlingUntil - now, kRetryInterval));
    }
    if (m_lastPromptAt && now - *m_lastPromptAt < kCooldown)
        return Decision::cooldown();
    if (!m_firstDenialAt) {
        m_firstDenialAt = now;
        return Decision::retry(kRetryInterval);
    }
    const double grace = (m_hasObservedTrust || checkPassedBefore) ? kGraceAfterTrust : kGraceWithoutTrust;
    const double remaining = *m_firstDenialAt + grace - now;
    if (remaining > 0)
        return Decision::retry(std::min(remaining, kRetryInterval));
    return Decision::prompt();
}

// --- the gate -------------------------------------------------------------------------

AccessibilityPermissionRecovery::AccessibilityPermissionRecovery(AccessibilityRecoveryHost& host)
    : m_host(host) {}

AccessibilityPermissionRecovery::~AccessibilityPermissionRecovery() {
    *m_alive = false;
    m_accessibilityRecoveryWorkItem.cancel();
}

void AccessibilityPermissionRecovery::onMainThread(std::function<void()> block) {
    if (dispatch::isMainThread()) {
        block();
        return;
    }
    dispatch::runSoon([alive = m_alive, block = std::move(block)]() {
        if (*alive)
            block();
    });
}

void AccessibilityPermissionRecovery::requestAccessibilityPermissionAlert(const QString& source,
                                                                          std::function<void()> present) {
    auto request = [this, source, present = std::move(present)]() mutable {
        if (m_pendingAccessibilityAlert)
            return;
        m_pendingAccessibilityAlert = std::move(present);
        evaluateAccessibilityRecovery(source);
    };
    if (dispatch::isMainThread()) {
        request();
        return;
    }
    // Off the main thread the request always goes through the main queue.
    onMainThread(std::move(request));
}

void AccessibilityPermissionRecovery::evaluateAccessibilityRecovery(const QString& source) {
    if (!m_pendingAccessibilityAlert)
        return;
    const bool trusted = isTrusted();
    const Decision decision =
        m_policy.evaluate(trusted, storedAccessibilityCheckPassed(), dispatch::uptime());
    logMessage(QStringLiteral("PERMISSION_RECOVERY_DEBUG | source:") + source + QStringLiteral(" decision:") +
               decision.description() + QStringLiteral(" axTrusted:") + boolText(trusted) +
               QStringLiteral(" appPath:") + QCoreApplication::applicationFilePath());

    switch (decision.m_kind) {
    case Decision::Kind::trusted:
        cancelAccessibilityRecovery();
        m_pendingAccessibilityAlert = nullptr;
        markAccessibilityCheckPassed();
        if (decision.m_recovered) {
            dispatch::runSoon([this, alive = m_alive]() {
                if (*alive && m_policy.m_suspensionReasons.isEmpty() && isTrusted())
                    m_host.resetAllShelfSizes(QStringLiteral("accessibility-recovered"));
            });
        }
        break;
    case Decision::Kind::retry:
        scheduleAccessibilityRecoveryCheck(source, decision.m_after);
        break;
    case Decision::Kind::suspended:
        // The pending alert stays: the resume schedules the next look.
        cancelAccessibilityRecovery();
        break;
    case Decision::Kind::prompt: {
        if (m_host.hasModalWindow() || !m_activeSystemPermissionAlertTypes.isEmpty()) {
            scheduleAccessibilityRecoveryCheck(source, AccessibilityPermissionRecoveryPolicy::kRetryInterval);
            break;
        }
        cancelAccessibilityRecovery();
        const std::function<void()> present = std::move(m_pendingAccessibilityAlert);
        m_pendingAccessibilityAlert = nullptr;
        m_policy.m_lastPromptAt = dispatch::uptime();
        m_policy.m_firstDenialAt.reset();
        present();
        break;
    }
    case Decision::Kind::cooldown:
        cancelAccessibilityRecovery();
        m_pendingAccessibilityAlert = nullptr;
        break;
    }
}

void AccessibilityPermissionRecovery::cancelAccessibilityRecovery() {
    ++m_accessibilityRecoveryGeneration;
    m_accessibilityRecoveryWorkItem.cancel();
    m_accessibilityRecoveryWorkItem = {};
}

void AccessibilityPermissionRecovery::scheduleAccessibilityRecoveryCheck(const QString& source,
                                                                         double delay) {
    cancelAccessibilityRecovery();
    const int generation = m_accessibilityRecoveryGeneration;
    m_accessibilityRecoveryWorkItem =
        dispatch::runAfter(delay, [this, alive = m_alive, generation, source]() {
            if (!*alive || generation != m_accessibilityRecoveryGeneration)
                return;
            m_accessibilityRecoveryWorkItem = {};
            evaluateAccessibilityRecovery(source);
        });
}

void AccessibilityPermissionRecovery::handleWorkspaceWillSuspendPermissions(const QString& notificationName) {
    const QString reason = suspendReason(notificationName);
    m_policy.m_suspensionReasons.insert(reason);
    m_policy.m_firstDenialAt.reset();
    logMessage(QStringLiteral("PERMISSION_RECOVERY_DEBUG | suspend:") + reason +
               QStringLiteral(" pendingAlert:") + boolText(hasPendingAccessibilityAlert()));
    cancelAccessibilityRecovery();
}

void AccessibilityPermissionRecovery::resumeAccessibilityRecovery(const QString& notificationName) {
    const QString reason = resumeReason(notificationName);
    m_policy.m_suspensionReasons.remove(reason);
    m_policy.m_settlingUntil = std::max(m_policy.m_settlingUntil, dispatch::uptime() + kSettlingInterval);
    m_policy.m_firstDenialAt.reset();
    QStringList remaining(m_policy.m_suspensionReasons.begin(), m_policy.m_suspensionReasons.end());
    remaining.sort();
    logMessage(QStringLiteral("PERMISSION_RECOVERY_DEBUG | resume:") + reason +
               QStringLiteral(" stillSuspended:") + arrayDescription(remaining) + QStringLiteral(" grace:") +
               decimalDescription(kSettlingInterval));
    if (m_pendingAccessibilityAlert)
        scheduleAccessibilityRecoveryCheck(notificationName, kResumeCheckDelay);
}

void AccessibilityPermissionRecovery::handleSystemProcessChanged() {
    m_policy.m_settlingUntil = std::max(m_policy.m_settlingUntil, dispatch::uptime() + kSettlingInterval);
    m_policy.m_firstDenialAt.reset();
    m_permissionAlertsSuppressedUntil = dispatch::now() + permissionAlertWakeSuppressionInterval;
    // Only an alert that is waiting needs a second look.
    if (m_pendingAccessibilityAlert)
        scheduleAccessibilityRecoveryCheck(QStringLiteral("system-process-changed"), kResumeCheckDelay);
}

void AccessibilityPermissionRecovery::suppressPermissionAlertsAfterWake() {
    m_permissionAlertsSuppressedUntil = dispatch::now() + permissionAlertWakeSuppressionInterval;
}

void AccessibilityPermissionRecovery::shutdown() {
    cancelAccessibilityRecovery();
    m_pendingAccessibilityAlert = nullptr;
}

void AccessibilityPermissionRecovery::noteAccessibilityTrusted() {
    onMainThread([this]() {
        if (!m_policy.m_suspensionReasons.isEmpty())
            return;
        m_policy.noteTrusted();
        cancelAccessibilityRecovery();
        m_pendingAccessibilityAlert = nullptr;
    });
}

AlertResult AccessibilityPermissionRecovery::runAccessibilityAlertModal(const Alert& alert) {
    // The watch lives as long as this run; the alert's own view reaches us
    // through the session that lets it end the alert.
    struct Watch {
        dispatch::WorkItem m_timer;
        bool m_trustArrived = false;
    };
    auto watch = std::make_shared<Watch>();
    Alert watched = alert;
    watched.m_accessoryView = [watch, inner = alert.m_accessoryView](AlertSession& session) -> QWidget* {
        watch->m_timer.cancel();
        watch->m_timer = dispatch::runRepeating(AccessibilityPermissionRecoveryPolicy::kRetryInterval,
                                                [watch, session = &session]() {
                                                    if (watch->m_trustArrived || !isTrusted())
                                                        return;
                                                    watch->m_trustArrived = true;
                                                    watch->m_timer.cancel();
                                                    session->stop(kModalResponseAbort);
                                                });
        return inner ? inner(session) : nullptr;
    };
    const AlertResult result = Prompter::shared().runModal(watched);
    watch->m_timer.cancel();
    if (watch->m_trustArrived) {
        noteAccessibilityTrusted();
        dispatch::runSoon([this, alive = m_alive]() {
            if (*alive)
                m_host.resetAllShelfSizes(QStringLiteral("permission-alert-recovered"));
        });
    }
    return result;
}

bool AccessibilityPermissionRecovery::beginSystemPermissionAlert(const QString& type, const QString& source) {
    if (dispatch::isMainThread())
        return beginOnMainThread(type, source);
    auto answer = std::make_shared<bool>(false);
    auto done = std::make_shared<dispatch::Semaphore>();
    dispatch::runSoon([this, alive = m_alive, answer, done, type, source]() {
        if (*alive)
            *answer = beginOnMainThread(type, source);
        done->signal();
    });
    done->wait();
    return *answer;
}

bool AccessibilityPermissionRecovery::beginOnMainThread(const QString& type, const QString& source) {
    if (!m_policy.m_suspensionReasons.isEmpty())
        return false;
    if (dispatch::uptime() < m_policy.m_settlingUntil)
        return false;
    if (type == QLatin1String(kAccessibilityAlertType) && isTrusted()) {
        logMessage(
            QStringLiteral("PERMISSION_RECOVERY_DEBUG | suppressed stale accessibility alert source:") +
            source);
        return false;
    }
    if (m_activeSystemPermissionAlertTypes.contains(type)) {
        logMessage(QStringLiteral("PERMISSION_ALERT_DEBUG | duplicateSuppressed type:") + type +
                       QStringLiteral(" source:") + source,
                   LogMessageType::warning);
        return false;
    }
    m_activeSystemPermissionAlertTypes.insert(type);
    logMessage(QStringLiteral("PERMISSION_ALERT_DEBUG | begin type:") + type + QStringLiteral(" source:") +
                   source,
               LogMessageType::warning);
    return true;
}

void AccessibilityPermissionRecovery::endSystemPermissionAlert(const QString& type, const QString& source) {
    onMainThread([this, type, source]() {
        m_activeSystemPermissionAlertTypes.remove(type);
        logMessage(QStringLiteral("PERMISSION_ALERT_DEBUG | end type:") + type + QStringLiteral(" source:") +
                       source,
                   LogMessageType::warning);
    });
}

} // namespace kestrup
