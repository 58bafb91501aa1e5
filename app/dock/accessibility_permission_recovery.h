#pragma once

// The gate in front of the Accessibility permission alert. While the system
// sleeps, the screens sleep, the user session is switched away or the Dock's
// host restarts, the permission test can answer "not trusted" for a while
// although the user granted the permission long ago; asking then shows a
// needless alert. The gate remembers suspensions, a settling period after a
// resume, a grace period after the first denial and a cool-down after a
// prompt, re-checks on the platform clock and finally presents the pending
// alert or drops it. It also keeps the kinds of permission alert on screen,
// so that two alerts of one kind never stack.
//
// The application delegate owns one and wires the workspace's sleep, wake and
// session notifications to it. Main thread; the entry points that say so may
// be called from any thread and hop to the main queue.

#include "platform/dispatch/dispatch.h"
#include "platform/prompter/prompter.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// The workspace's notifications the gate tells apart.
inline constexpr const char* kWorkspaceWillSleepNotification = "NSWorkspaceWillSleepNotification";
inline constexpr const char* kWorkspaceScreensDidSleepNotification = "NSWorkspaceScreensDidSleepNotification";
inline constexpr const char* kWorkspaceSessionDidResignActiveNotification =
    "NSWorkspaceSessionDidResignActiveNotification";
inline constexpr const char* kWorkspaceDidWakeNotification = "NSWorkspaceDidWakeNotification";
inline constexpr const char* kWorkspaceScreensDidWakeNotification = "NSWorkspaceScreensDidWakeNotification";
inline constexpr const char* kWorkspaceSessionDidBecomeActiveNotification =
    "NSWorkspaceSessionDidBecomeActiveNotification";

// The answer with which an alert closed itself because the permission arrived.
inline constexpr int kModalResponseAbort = -1001;

// The kinds of permission alert.
inline constexpr const char* kAccessibilityAlertType = "Accessibility";
inline constexpr const char* kAppleEventsAlertType = "Apple Events";

// The decision state: a plain value. Times are seconds of the monotonic
// uptime clock, never wall-clock time.
class AccessibilityPermissionRecoveryPolicy {
public:
    struct Decision {
        enum class Kind { trusted, retry, suspended, prompt, cooldown };
        Kind m_kind = Kind::suspended;
        bool m_recovered = false; // trusted: a denial was seen before
        double m_after = 0;       // retry: seconds until the next look

        static Decision trusted(bool recovered) { return {Kind::trusted, recovered, 0}; }
        static Decision retry(double after) { return {Kind::retry, false, after}; }
        static Decision suspended() { return {Kind::suspended, false, 0}; }
        static Decision prompt() { return {Kind::prompt, false, 0}; }
        static Decision cooldown() { return {Kind::cooldown, false, 0}; }

        bool operator==(const Decision& other) const;
        // "trusted(recovered: true)", "retry(after: 2.0)", "suspended", ...
        QString description() const;
    };

    static constexpr double kRetryInterval = 2.0;
    static constexpr double kCooldown = 300;
    static constexpr double kGraceAfterTrust = 15;
    static constexpr double kGraceWithoutTrust = 2;

    // Decides, and records what the answer implies.
    Decision evaluate(bool isTrusted, bool checkPassedBefore, double now);
    // The part of a `trusted` answer that clears the denial streak and the
    // cool-down.
    void noteTrusted();

    // "system", "display", "session".
    QSet<QString> m_suspensionReasons;
    double m_settlingUntil = 0;
    std::optional<double> m_firstDenialAt;
    bool m_hasObservedTrust = false;
    bool m_hadDenial = false;
    std::optional<double> m_lastPromptAt;
};

// What the gate asks of the rest of the program.
class AccessibilityRecoveryHost {
public:
    virtual ~AccessibilityRecoveryHost() = default;
    // Re-fits every open shelf window to the Dock.
    virtual void resetAllShelfSizes(const QString& source) = 0;
    // Whether a modal window (another alert, a dialog) is up.
    virtual bool hasModalWindow() const = 0;
};

class AccessibilityPermissionRecovery {
public:
    static constexpr double permissionAlertWakeSuppressionInterval = 30;
    static constexpr double kSettlingInterval = 30;
    static constexpr double kResumeCheckDelay = 0.25;

    explicit AccessibilityPermissionRecovery(AccessibilityRecoveryHost& host);
    ~AccessibilityPermissionRecovery();
    AccessibilityPermissionRecovery(const AccessibilityPermissionRecovery&) = delete;
    AccessibilityPermissionRecovery& operator=(const AccessibilityPermissionRecovery&) = delete;

    // Stores `present` as the pending alert unless one is pending already
    // (the first wins) and evaluates at once. Any thread.
    void requestAccessibilityPermissionAlert(const QString& source, std::function<void()> present);
    // Sleep, screen sleep, or the session resigning: by the notification's name.
    void handleWorkspaceWillSuspendPermissions(const QString& notificationName);
    // Wake, screen wake, or the session becoming active again.
    void resumeAccessibilityRecovery(const QString& notificationName);
    void scheduleAccessibilityRecoveryCheck(const QString& source, double delay);
    void evaluateAccessibilityRecovery(const QString& source);
    void cancelAccessibilityRecovery();
    // Trust seen by someone else (a Dock size read that worked). Any thread.
    void noteAccessibilityTrusted();
    // Runs the Accessibility alert through the prompter, closing it with
    // kModalResponseAbort as soon as the permission arrives.
    AlertResult runAccessibilityAlertModal(const Alert& alert);
    // Whether a permission alert of `type` may show now; records it as on
    // screen when it may. Any thread (it waits for the main thread).
    bool beginSystemPermissionAlert(const QString& type, const QString& source);
    // Any thread.
    void endSystemPermissionAlert(const QString& type, const QString& source);

    // The Dock's host launched or terminated: no alerts for the settling
    // period, then a re-check.
    void handleSystemProcessChanged();
    // The wake handler's share: no permission alerts for the next 30 s.
    void suppressPermissionAlertsAfterWake();
    // At shutdown: cancels the re-check and drops the pending alert.
    void shutdown();

    const AccessibilityPermissionRecoveryPolicy& accessibilityRecoveryPolicy() const { return m_policy; }
    bool hasPendingAccessibilityAlert() const { return static_cast<bool>(m_pendingAccessibilityAlert); }
    bool isRecoveryCheckScheduled() const { return m_accessibilityRecoveryWorkItem.isValid(); }
    const QSet<QString>& activeSystemPermissionAlertTypes() const {
        return m_activeSystemPermissionAlertTypes;
    }
    // Wall-clock seconds (the platform clock's `now`) until which permission
    // alerts are held back; read by the Dock size probe.
    std::optional<double> permissionAlertsSuppressedUntil() const {
        return m_permissionAlertsSuppressedUntil;
    }

private:
    void onMainThread(std::function<void()> block);
    bool beginOnMainThread(const QString& type, const QString& source);

    AccessibilityRecoveryHost& m_host;
    std::optional<double> m_permissionAlertsSuppressedUntil;
    AccessibilityPermissionRecoveryPolicy m_policy;
    std::function<void()> m_pendingAccessibilityAlert;
    dispatch::WorkItem m_accessibilityRecoveryWorkItem;
    int m_accessibilityRecoveryGeneration = 0;
    QSet<QString> m_activeSystemPermissionAlertTypes;
    // Blocks queued from other threads check it, so none runs after the gate is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kestrup
