#include "app/dock/dock_size_probes.h"

#include "app/dock/accessibility_permission_recovery.h"
#include "app/dock/dock_geometry.h"
#include "app/dock/dock_size_script_runner.h"
#include "app/dock/files_permission_alerts.h"
#include "app/dock/permission_check_flags.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "platform/dispatch/dispatch.h"
#include "platform/permissions/permission_probe.h"
#include "platform/screens/screens.h"

#include <optional>

namespace kestrup {

namespace {

constexpr qint64 kRequestCountLimit = 100;
constexpr qint64 kRequestCountRestart = 10;

bool isTrusted() {
    return PermissionProbe::shared().isAccessibilityTrusted();
}

bool isZero(const QSizeF& size) {
    return size.width() == 0 && size.height() == 0;
}

void logTimedOut(const DockSizeRunResult& run) {
    logMessage(QStringLiteral("Dock size AppleScript timed out; ") +
               (run.m_hasCachedSize
                    ? QStringLiteral("using cached Dock size: ") + dockSizeDescription(run.m_size)
                    : QStringLiteral("skipping this positioning pass")) +
               QLatin1Char('.'));
}

KestrupDockSizeScriptRunner& runnerOrShared(KestrupDockSizeScriptRunner* runner) {
    return runner ? *runner : KestrupDockSizeScriptRunner::shared();
}

} // namespace

FilesDockSizeProbe::FilesDockSizeProbe(FilesPermissionAlerts& alerts, KestrupDockSizeScriptRunner* runner)
    : m_alerts(alerts), m_runner(runner) {}

KestrupDockSizeScriptRunner& FilesDockSizeProbe::runner() const {
    return runnerOrShared(m_runner);
}

QSizeF FilesDockSizeProbe::getDockSize() {
    PermissionCheckState& state = permissionCheckState();
    const qint64 next = state.m_appRequestDockSizeCount + 1;
    state.m_appRequestDockSizeCount = next > kRequestCountLimit ? kRequestCountRestart : next;
    state.m_permsAccessibilityCheckPassed = storedAccessibilityCheckPassed();
    state.m_permsAppleEventsCheckPassed = storedAppleEventsCheckPassed();

    const std::optional<Screen> screen = Screens::shared().mainScreen();
    const double screenHeight = screen ? screen->m_frame.height() : 0;
    const double visibleHeight = screen ? screen->m_visibleFrame.height() : 0;
    logMessage(QStringLiteral("Screen height: ") + decimalDescription(screenHeight) +
               QStringLiteral(", visible height: ") + decimalDescription(visibleHeight) +
               QStringLiteral(", Dock height: ") + decimalDescription(screenHeight - visibleHeight));
    const double heightOffset = 0.0;
    logMessage(QStringLiteral("Detected menu bar height: ") + decimalDescription(heightOffset));

    if (isTrusted())
        markAccessibilityCheckPassed();

    AccessibilityPermissionRecovery* appDelegate = m_alerts.appDelegate();
    const std::optional<double> suppressedUntil =
        appDelegate ? appDelegate->permissionAlertsSuppressedUntil() : std::nullopt;

    KestrupDockSizeScriptRunner& scripts = runner();
    QSizeF result(0, 0);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ++state.m_appRequestDockSizeCount;
        const DockSizeRunResult run = scripts.run(QString::fromUtf8(kDockSizeScript), heightOffset,
                                                  KestrupDockSizeScriptRunner::kTimeout);
        if (run.m_timedOut) {
            // A hung query is not retried and never asks the user.
            logTimedOut(run);
            return run.m_size;
        }
        if (!run.m_error) {
            logMessage(QStringLiteral("The AppleScript to get Dock size ran fine"));
            scripts.clearPermissionProbeFailures(QStringLiteral("files.getDockSize"));
            markAccessibilityCheckPassed();
            markAppleEventsCheckPassed();
            m_alerts.resetPermissionConfirmationCounts();
            logMessage(QStringLiteral("Getting dock size details...width: ") +
                       decimalDescription(run.m_size.width()) + QStringLiteral(" and height: ") +
                       decimalDescription(run.m_size.height()));
            return run.m_size;
        }

        bool resultRemembered = false;
        bool shortcutAllowed = true;
        if (run.m_error->m_number) {
            const int number = *run.m_error->m_number;
            const QString context = QStringLiteral("files.getDockSize.error.") + QString::number(number);
            const QSizeF cached = scripts.cachedDockSize();
            if (number == kDockSizeAccessibilityNotAllowedError && isTrusted() && !isZero(cached)) {
                const std::optional<QSizeF> fallback = scripts.transientFallback(
                    run.m_error, context, QStringLiteral("accessibilityTrustedCachedSize"));
                // The gate drops the request while trust holds.
                m_alerts.showPermissionAlert();
                return fallback.value_or(QSizeF(0, 0));
            }
            if (number == kDockSizeAccessibilityNotAllowedError ||
                number == kDockSizeAccessibilityDisabledError) {
                const std::optional<QSizeF> cachedSize =
                    scripts.recordPermissionProbeFailure(run.m_error, context);
                m_alerts.showPermissionAlert();
                return cachedSize.value_or(QSizeF(0, 0));
            }
            if (number == kDockSizeAppleEventsNotAuthorizedError) {
                const bool passedBefore = state.m_permsAppleEventsCheckPassed;
                const std::optional<QSizeF> obtained =
                    passedBefore && !isZero(cached)
                        ? scripts.transientFallback(run.m_error, context,
                                                    QStringLiteral("appleEventsPreviouslyPassedCachedSize"))
                        : scripts.recordPermissionProbeFailure(run.m_error, context);
                logMessage(
                    QStringLiteral("Error: Not authorized to send Apple events to System Events. Retry "
                                   "attempt ") +
                    QString::number(attempt + 1) + QLatin1Char('.'));
                if (passedBefore && obtained) {
                    logMessage(QStringLiteral("Apple Events previously passed; using cached Dock size after "
                                              "transient Dock probe failure: ") +
                               dockSizeDescription(*obtained) + QLatin1Char('.'));
                    result = *obtained;
                    resultRemembered = true;
                } else {
                    const bool alertDue = attempt == kAttempts - 1 || !passedBefore;
                    const bool windowOpen = suppressedUntil && dispatch::now() < *suppressedUntil;
                    shortcutAllowed = false;
                    if (windowOpen) {
                        logMessage(QStringLiteral("Permission alert suppressed briefly after wake."));
                    } else if (alertDue) {
                        m_alerts.showAppleEventsPermissionAlert();
                        return result;
                    }
                }
            } else {
                const std::optional<QSizeF> cachedSize =
                    scripts.recordPermissionProbeFailure(run.m_error, context);
                logMessage(QStringLiteral("Error: AppleScript Error: ") + run.m_error->description());
                if (cachedSize) {
                    logMessage(QStringLiteral("Using cached Dock size after AppleScript error: ") +
                               dockSizeDescription(*cachedSize) + QLatin1Char('.'));
                    result = *cachedSize;
                    resultRemembered = true;
                }
            }
        }

        if (shortcutAllowed && state.m_permsAccessibilityCheckPassed && state.m_permsAppleEventsCheckPassed) {
            logMessage(QStringLiteral(
                "System permissions acquired, no errors in current check, skipping retries..."));
            return result;
        }
        if (resultRemembered || attempt == kAttempts - 1)
            return result;
        logMessage(QStringLiteral("System permissions are missing, appLaunchTotalCount: ") +
                   QString::number(m_alerts.host().appLaunchTotalCount()) +
                   QStringLiteral(" appRequestDockSizeCount: ") +
                   QString::number(state.m_appRequestDockSizeCount) + QStringLiteral(", waiting for ") +
                   decimalDescription(kRetryPause) + QStringLiteral(" seconds before retrying..."));
        dispatch::sleepFor(kRetryPause);
    }
    return result;
}

QSizeF appDelegateGetDockSize(KestrupDockSizeScriptRunner* runner) {
    KestrupDockSizeScriptRunner& scripts = runnerOrShared(runner);
    const QString context = QStringLiteral("appDelegate.getDockSize");
    const DockSizeRunResult run =
        scripts.run(QString::fromUtf8(kDockSizeScript), 0, KestrupDockSizeScriptRunner::kTimeout);
    if (run.m_timedOut) {
        logTimedOut(run);
        return run.m_size;
    }
    if (!run.m_error) {
        scripts.clearPermissionProbeFailures(context);
        return isZero(run.m_size) ? QSizeF(0, 0) : run.m_size;
    }
    const QSizeF cached = scripts.cachedDockSize();
    const int number = run.m_error->m_number.value_or(0);
    std::optional<QSizeF> size;
    if (number == kDockSizeAppleEventsNotAuthorizedError && storedAppleEventsCheckPassed() &&
        !isZero(cached)) {
        size = scripts.transientFallback(run.m_error, context,
                                         QStringLiteral("appleEventsPreviouslyPassedCachedSize"));
    } else if (number == kDockSizeAccessibilityNotAllowedError && isTrusted() && !isZero(cached)) {
        size =
            scripts.transientFallback(run.m_error, context, QStringLiteral("accessibilityTrustedCachedSize"));
    } else {
        logMessage(QStringLiteral("Error: AppleScript Error: ") + run.m_error->description());
        size = scripts.recordPermissionProbeFailure(run.m_error, context);
    }
    if (!size)
        return QSizeF(0, 0);
    logMessage(QStringLiteral("Using cached Dock size after AppDelegate Dock probe failure: ") +
               dockSizeDescription(*size) + QLatin1Char('.'));
    return *size;
}

} // namespace kestrup
