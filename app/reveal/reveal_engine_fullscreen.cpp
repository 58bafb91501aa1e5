// Full-screen detection: the pass that looks for a window filling the
// shelves' screen, the rule it applies to each window, the silent scan that
// only reports the applications, the stale-state recovery and the notice for
// an application on the ignore list.

#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

const QString kBrowserOwner = QStringLiteral("Google Chrome");
const QString kIgnorePopoverListKey = QStringLiteral("fullScreenAppsIgnorePopoverList");
const QString kDynamicResizingKey = QStringLiteral("dynamicResizingPref");

// The notice's wait before it shows and how long it stays.
constexpr double kIgnoredNoticeShowDelay = 1.5;
constexpr double kIgnoredNoticeDisplayTime = 4.5;

// Minimum share of the screen a window must cover before the window manager
// is asked whether it is in full screen.
constexpr double kConfirmationWidthShare = 0.9;
constexpr double kConfirmationHeightShare = 0.85;

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString sortedList(const QSet<qint64>& values) {
    QList<qint64> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (const qint64 value : sorted)
        texts.append(QString::number(value));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString optionalText(const std::optional<QString>& text) {
    return text ? QStringLiteral("Optional(\"") + *text + QStringLiteral("\")") : QStringLiteral("nil");
}

QString optionalInteger(std::optional<qint64> value) {
    return value ? QStringLiteral("Optional(") + QString::number(*value) + QLatin1Char(')')
                 : QStringLiteral("nil");
}

QString variantDescription(const QVariant& value) {
    return value.isValid() ? value.toString() : QStringLiteral("nil");
}

// A number value as an integer when it holds one exactly.
std::optional<qint64> integerValue(const QVariant& value) {
    const std::optional<double> number = WindowScans::windowInfoNumber(value);
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number)
        return std::nullopt;
    return qint64(*number);
}

std::optional<qint64> layerOf(const WindowInfo& info) {
    return integerValue(info.value(windowinfokeys::layer));
}

bool isBelowNormalLevel(const WindowInfo& info) {
    const std::optional<qint64> layer = layerOf(info);
    return layer && *layer < 0;
}

bool isTransparent(const WindowInfo& info) {
    const std::optional<double> alpha = WindowScans::windowInfoNumber(info.value(windowinfokeys::alpha));
    return alpha && *alpha <= 0;
}

std::optional<QString> ownerOf(const WindowInfo& info) {
    const QVariant value = info.value(windowinfokeys::ownerName);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<qint32> processOf(const WindowInfo& info) {
    const std::optional<double> number = WindowScans::windowInfoNumber(info.value(windowinfokeys::ownerPID));
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return qint32(qint64(*number));
}

std::optional<QRectF> boundsOf(const WindowInfo& info) {
    const QVariant bounds = info.value(windowinfokeys::bounds);
    if (bounds.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return WindowScans::cocoaFrameFromWindowBounds(bounds.toMap());
}

struct GeometricMatch {
    bool m_match = false;
    bool m_yCheck = false;
};

// The window against `reference` (the screen, or the screen's size at the
// zero origin): equal; the origin off by up to T with the same size; or
// shifted vertically by a menu bar's height and shorter by as much.
GeometricMatch geometricMatch(const QRectF& window, const QRectF& reference, double statusBarAllowance,
                              double tolerance) {
    if (window == reference)
        return {true, false};
    const double limit = std::max(1.0, tolerance);
    const double dx = std::abs(window.x() - reference.x());
    const double dw = std::abs(window.width() - reference.width());
    const double dy = window.y() - reference.y();
    const double dh = std::abs(window.height() - reference.height());
    if (dx <= limit && dw <= tolerance && std::abs(dy) <= limit && dh <= tolerance)
        return {true, false};
    if (dx <= limit && dw <= tolerance && dy != 0 && std::abs(dh - std::abs(dy)) <= 1.0) {
        const bool yCheck = std::abs(dy) <= std::max(tolerance, 2.0 + statusBarAllowance);
        return {yCheck, yCheck};
    }
    return {};
}

bool isBuiltInSystemAppName(const QString& name) {
    return settingValues().systemAppNames.defaultValue().contains(name);
}

} // namespace

struct RevealEngine::FullScreenPass {
    bool m_silent = false;
    QString m_caller;
    Screen m_screen;
    double m_statusBarAllowance = 0;
    double m_tolerance = 0;
    QSet<qint64> m_kestrupWorkspaces;
    QSet<qint64> m_activeSpaceIDs;
    QSet<QString> m_ignored;
    QMap<QString, bool> m_evidence;
    FullscreenConfirmationCache m_confirmations;
    bool m_chromeFullScreenFound = false;
};

namespace {

double statusBarAllowanceOf(const Screen& screen) {
    const QRectF& frame = screen.m_frame;
    const QRectF& visible = screen.m_visibleFrame;
    // In the program's space QRectF's top() is the smallest y.
    return frame.height() - visible.height() - (visible.top() - frame.top()) - 1;
}

bool isIgnoredIn(const QSet<QString>& ignored, const std::optional<QString>& name) {
    if (!name)
        return false;
    const QString normalized = WindowScans::normalizedAppName(*name);
    if (ignored.contains(normalized))
        return true;
    if (normalized.size() < 4)
        return false;
    // "Teams" on the list ignores "Microsoft Teams", not "Teamspace".
    return std::any_of(ignored.cbegin(), ignored.cend(), [&](const QString& entry) {
        return entry.size() >= 4 && (normalized.endsWith(QLatin1Char(' ') + entry) ||
                                     entry.endsWith(QLatin1Char(' ') + normalized));
    });
}

} // namespace

bool RevealEngine::isIgnoredFullScreenApp(const std::optional<QString>& name) {
    return name && isIgnoredIn(WindowScans::systemAppNameSet(), name);
}

void RevealEngine::evaluateFullScreenCandidate(FullScreenPass& pass, const WindowInfo& info) {
    const bool silent = pass.m_silent;
    const std::optional<QString> owner = ownerOf(info);
    if (silent && (!owner || isIgnoredIn(pass.m_ignored, owner)))
        return;
    if (isTransparent(info))
        return;
    if (isBelowNormalLevel(info)) {
        if (!silent)
            logMessage(QStringLiteral("Ignoring the app (from AppDelegate) due to kCGWindowLayer < 0: ") +
                       optionalText(owner));
        return;
    }
    const std::optional<QRectF> bounds = boundsOf(info);
    if (!bounds)
        return;
    const QRectF rect = *bounds;
    const std::optional<qint32> processId = processOf(info);
    const std::optional<qint64> workspace = WindowScans::windowInfoWorkspace(info);
    const std::optional<Screen> windowScreen = WindowScans::screenForRect(rect);
    const QString ownerText = owner.value_or(QStringLiteral("nil"));
    const QString frameText = rectDescription(rect);
    if (!silent)
        logMessage(QStringLiteral("🔎 [SpaceDebug] candidate app=") + ownerText +
                   QStringLiteral(" candidateWorkspaceID=") + optionalInteger(workspace) +
                   QStringLiteral(" activeSpaceIDs=") + sortedList(pass.m_activeSpaceIDs) +
                   QStringLiteral(" frame=") + frameText);
    if (workspace && !pass.m_activeSpaceIDs.isEmpty() && !pass.m_activeSpaceIDs.contains(*workspace)) {
        if (!silent)
            logMessage(QStringLiteral("🔎 [SpaceDebug] SKIP: app=") + ownerText +
                       QStringLiteral(" candidateWorkspace=") + QString::number(*workspace) +
                       QStringLiteral(" not in activeSpaces=") + sortedList(pass.m_activeSpaceIDs));
        return;
    }

    const QRectF screenFrame = pass.m_screen.m_frame;
    const GeometricMatch geometric =
        geometricMatch(rect, screenFrame, pass.m_statusBarAllowance, pass.m_tolerance);
    ZeroOriginVerdict zeroOrigin;
    if (owner && std::abs(rect.x()) <= 1.0 && std::abs(rect.y()) <= 1.0) {
        const GeometricMatch atOrigin = geometricMatch(rect, QRectF(QPointF(0, 0), screenFrame.size()),
                                                       pass.m_statusBarAllowance, pass.m_tolerance);
        zeroOrigin = WindowScans::resolveZeroOriginFullscreenCandidate(
            *owner, processId ? std::optional<qint64>(*processId) : std::nullopt, atOrigin.m_match,
            atOrigin.m_yCheck, workspace, rect, pass.m_kestrupWorkspaces, windowScreen, pass.m_screen);
    }

    // The window manager is asked once per process and pass, and only for a
    // window that covers most of the screen or looks like the browser's.
    const auto confirmed = [&](qint32 process) {
        if (const auto found = pass.m_confirmations.constFind(process); found != pass.m_confirmations.cend())
            return *found;
        const bool answer = windowList().isFullScreenConfirmed(process, pass.m_screen, pass.m_confirmations);
        pass.m_confirmations.insert(process, answer);
        return answer;
    };
    const QRectF covered = rect.intersected(screenFrame);
    const double sw = screenFrame.width();
    const double sh = screenFrame.height();
    bool axConfirmed = false;
    bool chromeAXConfirmed = false;
    if (processId && *processId > 0) {
        if (covered.width() >= kConfirmationWidthShare * sw &&
            covered.height() >= kConfirmationHeightShare * sh)
            axConfirmed = confirmed(*processId);
        if (owner == kBrowserOwner && rect.width() >= 0.75 * sw && rect.width() <= 1.25 * sw &&
            covered.width() >= 0.5 * sw && covered.height() >= std::min(0.05 * sh, 24.0))
            chromeAXConfirmed = confirmed(*processId);
    }
    const QString detectionScreenName = screenDisplayName(pass.m_screen);
    if (!silent && axConfirmed)
        logMessage(QStringLiteral("🔎 [SpaceDebug] AX-confirmed full-screen match -> app:") + ownerText +
                   QStringLiteral(" frame:") + frameText + QStringLiteral(" detectionScreen:") +
                   detectionScreenName);
    if (!silent && chromeAXConfirmed)
        logMessage(QStringLiteral("🔎 [SpaceDebug] Chrome AX-confirmed full-screen match -> app:") +
                   ownerText + QStringLiteral(" frame:") + frameText + QStringLiteral(" detectionScreen:") +
                   detectionScreenName);

    const bool matched = geometric.m_match || zeroOrigin.m_accepted || axConfirmed || chromeAXConfirmed;
    if (silent) {
        if (matched)
            pass.m_evidence[*owner] =
                pass.m_evidence.value(*owner, false) || axConfirmed || chromeAXConfirmed;
        return;
    }

    const bool onDetectionScreen = windowScreen && WindowScans::isSameScreen(*windowScreen, pass.m_screen);
    if (!matched && !onDetectionScreen) {
        if (owner)
            logMessage(QStringLiteral("Ignoring fullscreen candidate on other screen -> app:") + *owner +
                       QStringLiteral(" windowScreen:") + screenDisplayName(windowScreen) +
                       QStringLiteral(" kestrupScreen:") + detectionScreenName);
        return;
    }
    logMessage(QStringLiteral("Full screen app check for ") + optionalText(owner) +
               QStringLiteral(" - screen frame: ") + rectDescription(screenFrame) +
               QStringLiteral(" -- app window: ") + frameText);
    const QString layerText = optionalInteger(layerOf(info));
    RevealModuleValues& values = revealModuleValues();
    bool ignored = false;
    if (matched && owner) {
        logMessage(QStringLiteral("systemAppNames in app delegate: [") +
                   settingValues().systemAppNames.get().join(QStringLiteral(", ")) +
                   QStringLiteral("], checking for app: ") + *owner + QStringLiteral("..."));
        ignored = isIgnoredIn(pass.m_ignored, owner);
        if (ignored) {
            logMessage(
                QStringLiteral("`---> Kestrup found apps in full screen (ignored due the ignore list): ") +
                *owner + QStringLiteral(" - kCGWindowLayer: ") + layerText);
            if (!isBuiltInSystemAppName(*owner))
                m_excludedFullScreenAppFound = true;
            noticeIgnoredFullScreenApp(*owner);
        } else {
            logMessage(QStringLiteral("`--->>>> Kestrup found apps in full screen (not ignored): ") + *owner +
                       QStringLiteral(" - kCGWindowLayer: ") + layerText);
            pass.m_evidence[*owner] =
                pass.m_evidence.value(*owner, false) || axConfirmed || chromeAXConfirmed;
            values.m_fullScreenWindowFound = true;
        }
    }
    if (!owner || ignored)
        return;
    const QString widthDiff = decimalDescription(std::abs(rect.width() - sw));
    const QString heightDiff = decimalDescription(std::abs(rect.height() - sh));
    logMessage(QStringLiteral("`---> Additional check 1: Checking Y component for ") + *owner +
               QStringLiteral(" app: widthDiff:") + widthDiff + QStringLiteral(" - heightDiff: ") +
               heightDiff + QStringLiteral(" y: ") + decimalDescription(rect.y()) +
               QStringLiteral(" ---> statusBarCurrHeight: ") + decimalDescription(pass.m_statusBarAllowance));
    logMessage(
        QStringLiteral("`---> Additional check 2: Checking width and height difference tolerance check "
                       "for ") +
        *owner + QStringLiteral(" app, widthDiff:") + widthDiff + QStringLiteral(" - heightDiff: ") +
        heightDiff + QStringLiteral(" should be <= tolerance: ") + decimalDescription(pass.m_tolerance));
    if (geometric.m_yCheck || zeroOrigin.m_acceptedWithMenuBarInset) {
        values.m_fullScreenWindowFoundFromYCheck = true;
        logMessage(
            QStringLiteral("  `--->>>> Kestrup found apps in full screen (not ignored) based on the Y diff "
                           "match: ") +
            *owner);
    }
    if (matched) {
        pass.m_chromeFullScreenFound = true;
        logMessage(
            QStringLiteral("  `--->>>>> Kestrup found apps in full screen (not ignored) based on the width "
                           "and height difference tolerance check: ") +
            *owner);
    }
}

void RevealEngine::checkIfAnyWindowOccupiesEntireScreen(const QString& caller) {
    RevealModuleValues& values = revealModuleValues();
    // A.
    const bool previousFound = values.m_fullScreenWindowFound;
    values.m_fullScreenWindowFound = false;
    values.m_fullScreenWindowFoundFromYCheck = false;
    m_excludedFullScreenAppFound = false;
    m_fullScreenDetectionScreenID.reset();

    // B.
    const std::optional<Screen> screen = shelvesScreen();
    if (!screen) {
        m_ports.m_statusUi->clearFullScreenExplanation();
        logMessage(QStringLiteral("Error: No target screen detected for full-screen check"));
        return;
    }
    m_fullScreenDetectionScreenID = screenNumber(*screen);
    FullScreenPass pass;
    pass.m_caller = caller;
    pass.m_screen = *screen;
    pass.m_statusBarAllowance = statusBarAllowanceOf(*screen);
    pass.m_ignored = WindowScans::systemAppNameSet();

    // C.
    pass.m_kestrupWorkspaces = kestrupWorkspaces();
    const QList<WindowInfo> onScreen = windowList().onScreenWindows();
    int withWorkspace = 0;
    bool sampled = false;
    for (const WindowInfo& info : onScreen) {
        if (isBelowNormalLevel(info))
            continue;
        if (const std::optional<qint64> workspace = WindowScans::windowInfoWorkspace(info)) {
            pass.m_activeSpaceIDs.insert(*workspace);
            ++withWorkspace;
        }
        const std::optional<QString> owner = ownerOf(info);
        if (!sampled && owner && !owner->isEmpty()) {
            sampled = true;
            QStringList keys = info.keys();
            keys.sort();
            logMessage(QStringLiteral("🔎 [SpaceDebug] sample on-screen window owner=") + *owner +
                       QStringLiteral(" keys=[") + keys.join(QStringLiteral(", ")) +
                       QStringLiteral("] workspaceValue=") +
                       variantDescription(info.value(windowinfokeys::workspace)) +
                       QStringLiteral(" CGWindowWorkspace=") +
                       variantDescription(info.value(QStringLiteral("CGWindowWorkspace"))));
        }
    }
    logMessage(QStringLiteral("🔎 [SpaceDebug] on-screen windows=") + QString::number(onScreen.size()) +
               QStringLiteral(" withWorkspaceID=") + QString::number(withWorkspace) +
               QStringLiteral(" activeSpaceIDs(preUnion)=") + sortedList(pass.m_activeSpaceIDs) +
               QStringLiteral(" kestrupWorkspaces=") + sortedList(pass.m_kestrupWorkspaces));
    pass.m_activeSpaceIDs.unite(pass.m_kestrupWorkspaces);
    logMessage(QStringLiteral("🔎 [SpaceDebug] Full-screen check caller=") + caller +
               QStringLiteral(" screen=") + screenDisplayName(*screen) + QStringLiteral(" frame=") +
               rectDescription(screen->m_frame) + QStringLiteral(" activeSpaceIDs=") +
               sortedList(pass.m_activeSpaceIDs));

    // D.
    for (const WindowInfo& info : windowList().fullscreenScanWindows())
        evaluateFullScreenCandidate(pass, info);

    // E.
    logMessage(QStringLiteral("🔎 [SpaceDebug] detection summary caller=") + caller +
               QStringLiteral(" fullScreenWindowFound=") + flag(values.m_fullScreenWindowFound) +
               QStringLiteral(" chromeFullScreenFound=") + flag(pass.m_chromeFullScreenFound) +
               QStringLiteral(" fullScreenWindowFoundFromYCheck=") +
               flag(values.m_fullScreenWindowFoundFromYCheck));

    if (pass.m_chromeFullScreenFound || values.m_fullScreenWindowFound) {
        // F.
        values.m_fullScreenWindowFound = true;
        logMessage(
            QStringLiteral(">>>> All checks complete, a non-system window (one of the above) occupies the "
                           "entire screen (full-screen mode) - fullScreenWindowFound: ") +
            flag(values.m_fullScreenWindowFound) + QStringLiteral(" <--- fullScreenWindowFoundFromYCheck: ") +
            flag(values.m_fullScreenWindowFoundFromYCheck) + QStringLiteral(" chromeFullScreenFound: ") +
            flag(pass.m_chromeFullScreenFound) + QStringLiteral(" nsWindowsFullScreenFound: false <<<<"));
        if (shouldKeepShelvesHidden(true)) {
            if (m_fullScreenActions.m_hideKestrupWindows)
                m_fullScreenActions.m_hideKestrupWindows(false, std::nullopt);
            if (m_fullScreenActions.m_monitorMouseMovement)
                m_fullScreenActions.m_monitorMouseMovement(screen, true);
        } else {
            RevealShowRequest show;
            show.m_superInstantShow = true;
            show.m_instantShow = true;
            show.m_ignoreIsKestrupHidden = true;
            show.m_caller = QStringLiteral("checkIfAnyWindowOccupiesEntireScreen_ignoredFullscreen");
            show.m_mouseSpeed = 250.0;
            show.m_resetBoth = true;
            if (m_fullScreenActions.m_showKestrup)
                m_fullScreenActions.m_showKestrup(show);
            if (m_fullScreenActions.m_disableHideModeMotionMonitoring)
                m_fullScreenActions.m_disableHideModeMotionMonitoring();
        }
        const QString theme = settingValues().alwaysPreferDarkModePref.get() ? QStringLiteral("Dark")
                                                                             : QStringLiteral("Default");
        for (RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
            if (host && host->window())
                host->applyFullScreenTheme(theme);
        }
    } else {
        runFullScreenFollowUp(caller, *screen, previousFound, pass.m_evidence);
    }

    // H.
    m_ports.m_statusUi->updateFullScreenExplanation(
        values.m_fullScreenWindowFound ? pass.m_evidence : QMap<QString, bool>(), screen);
}

void RevealEngine::runFullScreenFollowUp(const QString& caller, const Screen& screen, bool previousFound,
                                         const QMap<QString, bool>& evidence) {
    Q_UNUSED(screen);
    Q_UNUSED(evidence);
    // G.
    const bool keepHidden = shouldKeepShelvesHidden(true);
    const auto refreshDynamicResizing = [this] {
        // Only a Boolean counts; anything else leaves resizing on.
        const QVariant stored = Defaults::standard().object(kDynamicResizingKey);
        settingValues().dynamicResizingPref.set(stored.typeId() == QMetaType::Bool ? stored.toBool() : true);
        if (m_fullScreenActions.m_updateDockGeometryMonitoring)
            m_fullScreenActions.m_updateDockGeometryMonitoring();
    };
    RevealShelfHost* files = m_ports.m_filesHost;
    if (files && files->window())
        refreshDynamicResizing();
    if (keepHidden)
        return;
    logMessage(QStringLiteral("No relevant full-screen window for current Kestrup screen"));
    for (RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!host || !host->window())
            continue;
        host->restoreOriginalTheme();
        if (host == files)
            refreshDynamicResizing();
    }
    RevealShowRequest show;
    show.m_superInstantShow = true;
    show.m_instantShow = true;
    show.m_caller = QStringLiteral("checkIfAnyWindowOccupiesEntireScreen");
    show.m_mouseSpeed = 250.0;
    if (m_fullScreenActions.m_showKestrup)
        m_fullScreenActions.m_showKestrup(show);
    if (m_fullScreenActions.m_disableHideModeMotionMonitoring)
        m_fullScreenActions.m_disableHideModeMotionMonitoring();
    if (previousFound || m_excludedFullScreenAppFound ||
        caller.startsWith(QStringLiteral("handleSpaceDidChange")) ||
        caller == QStringLiteral("handleKestrupHideMenuAction"))
        moveShelvesToActiveSpace(QStringLiteral("fullScreenCleared_") + caller);
}

QList<FullScreenAppEvidence> RevealEngine::fullScreenAppEvidence(const std::optional<Screen>& screen) {
    const std::optional<Screen> target = screen ? screen : shelvesScreen();
    if (!target)
        return {};
    FullScreenPass pass;
    pass.m_silent = true;
    pass.m_screen = *target;
    pass.m_statusBarAllowance = statusBarAllowanceOf(*target);
    pass.m_ignored = WindowScans::systemAppNameSet();
    pass.m_kestrupWorkspaces = kestrupWorkspaces();
    pass.m_activeSpaceIDs = pass.m_kestrupWorkspaces;
    for (const WindowInfo& info : windowList().onScreenWindows()) {
        if (isBelowNormalLevel(info))
            continue;
        if (const std::optional<qint64> workspace = WindowScans::windowInfoWorkspace(info))
            pass.m_activeSpaceIDs.insert(*workspace);
    }
    for (const WindowInfo& info : windowList().fullscreenScanWindows())
        evaluateFullScreenCandidate(pass, info);
    QList<FullScreenAppEvidence> result;
    // QMap keeps its keys in ascending order.
    for (auto it = pass.m_evidence.cbegin(); it != pass.m_evidence.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

void RevealEngine::recoverFromStaleFullScreenState(const QString& source) {
    if (!clearStaleFullScreenState(source))
        return;
    if (m_fullScreenActions.m_refreshDetectedFullScreenApps)
        m_fullScreenActions.m_refreshDetectedFullScreenApps();
    refreshDockAutoHideCache();
    const SettingValues& settings = settingValues();
    const bool dockAutoHide = settings.followDockAutoHideForKestrupPref.get() &&
                              m_cachedSystemDockAutoHideEnabled && m_cachedDockReplacementAppNames.isEmpty();
    const bool manualHide = settings.enableKestrupHideModePref.get();
    const bool reverseHide = settings.enableReverseHideModePref.get();
    const bool hiding = dockAutoHide || manualHide;
    const bool reverseVisible = reverseHide && !hiding;
    logMessage(QStringLiteral("FULLSCREEN_STATE_DEBUG | stale.recovery source:") + source +
               QStringLiteral(" dockAutoHide:") + flag(dockAutoHide) + QStringLiteral(" manualHide:") +
               flag(manualHide) + QStringLiteral(" reverseHide:") + flag(reverseHide) +
               QStringLiteral(" hidden:") + flag(revealModuleValues().m_isKestrupHidden));
    if (!hiding || reverseVisible) {
        RevealShowRequest show;
        show.m_superInstantShow = true;
        show.m_instantShow = true;
        show.m_ignoreIsKestrupHidden = true;
        show.m_caller = QStringLiteral("staleFullScreenRecovery_") + source;
        show.m_mouseSpeed = 250.0;
        show.m_resetBoth = true;
        if (m_fullScreenActions.m_showKestrup)
            m_fullScreenActions.m_showKestrup(show);
        if (!hiding && !reverseVisible) {
            if (m_fullScreenActions.m_disableHideModeMotionMonitoring)
                m_fullScreenActions.m_disableHideModeMotionMonitoring();
            return;
        }
    }
    if (m_fullScreenActions.m_monitorMouseMovement)
        m_fullScreenActions.m_monitorMouseMovement(std::nullopt, false);
}

void RevealEngine::noticeIgnoredFullScreenApp(const QString& name) {
    RuntimeValues& runtime = RuntimeValues::shared();
    Defaults& defaults = Defaults::standard();
    // A stored value of another type counts as absent; the next name written
    // replaces it.
    QStringList list =
        defaults.stringArrayForKey(kIgnorePopoverListKey).value_or(runtime.fullScreenAppsIgnorePopoverList());
    runtime.setFullScreenAppsIgnorePopoverList(list);
    if (list.contains(name) || isBuiltInSystemAppName(name))
        return;
    list.append(name);
    runtime.setFullScreenAppsIgnorePopoverList(list);
    // Written before anything shows, so a notice that cannot show is never
    // repeated either.
    defaults.set(kIgnorePopoverListKey, list);
    const QString message = localized(
        QStringLiteral("%@ is in full screen mode, Kestrup auto-hide mode is disabled because the %@ app "
                       "is listed as an exception."),
        {name, name});
    m_ports.m_statusUi->showStatusPopover(message, kIgnoredNoticeShowDelay, kIgnoredNoticeDisplayTime);
}

} // namespace kestrup
