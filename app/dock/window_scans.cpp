#include "app/dock/window_scans.h"

#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/managed_setting_kinds.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/permissions/permission_probe.h"
#include "platform/windowscan/window_scan.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The value as an integer when it is a number that holds one exactly.
std::optional<qint64> integerValue(const QVariant& value) {
    if (!SettingsBackup::isNumberObject(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number)
            return std::nullopt;
        return qint64(number);
    }
    return value.toLongLong();
}

bool hasNegativeLayer(const WindowInfo& info) {
    const std::optional<qint64> layer = integerValue(info.value(windowinfokeys::layer));
    return layer && *layer < 0;
}

QList<WindowInfo> windowList(WindowListOption option, quint32 relativeToWindow = 0) {
    return copyWindowInfoList(option, relativeToWindow).value_or(QList<WindowInfo>());
}

// The screen the original platform calls primary: the main display's, else
// the main screen.
std::optional<Screen> primaryScreen() {
    const Screens& screens = Screens::shared();
    if (const std::optional<quint32> mainNumber = screens.mainDisplayNumber()) {
        for (const Screen& screen : screens.screens()) {
            if (screenNumber(screen) == mainNumber)
                return screen;
        }
    }
    return screens.mainScreen();
}

QRectF flippedToScreenSpace(const QRectF& rect) {
    const std::optional<Screen> primary = primaryScreen();
    if (!primary)
        return rect;
    return QRectF(rect.x(), primary->m_frame.bottom() - rect.y() - rect.height(), rect.width(),
                  rect.height());
}

QString workspaceListText(const QSet<qint64>& workspaces) {
    QList<qint64> sorted(workspaces.begin(), workspaces.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (const qint64 workspace : sorted)
        texts.append(QString::number(workspace));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

std::optional<qint64> WindowScans::workspaceForWindowNumber(qint64 windowNumber) {
    if (windowNumber <= 0)
        return std::nullopt;
    for (const WindowInfo& info : windowList(WindowListOption::includingWindow, quint32(windowNumber))) {
        if (const std::optional<qint64> workspace = windowInfoWorkspace(info))
            return workspace;
    }
    return std::nullopt;
}

std::optional<qint64> WindowScans::windowInfoWorkspace(const WindowInfo& info) {
    for (const QString& key : {QStringLiteral("kCGWindowWorkspace"), QStringLiteral("CGWindowWorkspace")}) {
        const QVariant value = info.value(key);
        if (SettingsBackup::isNumberObject(value))
            return value.toLongLong();
    }
    return std::nullopt;
}

QSet<qint64> WindowScans::visibleWorkspaces(const QSet<qint64>& workspaces) {
    QSet<qint64> result = workspaces;
    for (const WindowInfo& info : windowList(WindowListOption::onScreenOnly)) {
        if (hasNegativeLayer(info))
            continue;
        if (const std::optional<qint64> workspace = windowInfoWorkspace(info))
            result.insert(*workspace);
    }
    return result;
}

QList<WindowInfo> WindowScans::fullscreenScanWindowList() {
    QList<WindowInfo> onScreen = windowList(WindowListOption::onScreenOnly);
    const bool reportsWorkspaces =
        std::any_of(onScreen.cbegin(), onScreen.cend(), [](const WindowInfo& info) {
            return !hasNegativeLayer(info) && windowInfoWorkspace(info).has_value();
        });
    if (!reportsWorkspaces)
        return onScreen;
    // With Space numbers the scans can also tell full-screen windows of other
    // Spaces apart; the on-screen copy of a window comes first and wins.
    QList<WindowInfo> merged;
    QSet<double> seen;
    const auto append = [&](const WindowInfo& info) {
        if (const std::optional<double> number = windowInfoNumber(info.value(windowinfokeys::number))) {
            if (seen.contains(*number))
                return;
            seen.insert(*number);
        }
        merged.append(info);
    };
    for (const WindowInfo& info : std::as_const(onScreen))
        append(info);
    for (const WindowInfo& info : windowList(WindowListOption::all))
        append(info);
    return merged;
}

QString WindowScans::normalizedAppName(const QString& name) {
    QString text = name;
    text.remove(QStringLiteral(" [X]"));
    const QString trimmed = text.trimmed();
    QString component = trimmed;
    // The last path component, as a path's trailing slashes do not count.
    while (component.size() > 1 && component.endsWith(QLatin1Char('/')))
        component.chop(1);
    if (component != QLatin1String("/"))
        component = component.mid(component.lastIndexOf(QLatin1Char('/')) + 1);
    if (const qsizetype dot = component.lastIndexOf(QLatin1Char('.')); dot > 0)
        component.truncate(dot);
    component = component.trimmed();
    return (component.isEmpty() ? trimmed : component).toLower();
}

QSet<QString> WindowScans::systemAppNameSet() {
    SettingValue<QStringList>& setting = settingValues().systemAppNames;
    const QStringList names =
        Defaults::standard().stringArrayForKey(QString(settingkeys::systemAppNames)).value_or(setting.get());
    setting.set(names);
    QSet<QString> result;
    for (const QString& name : names)
        result.insert(normalizedAppName(name));
    return result;
}

std::optional<double> WindowScans::windowInfoNumber(const QVariant& value) {
    if (!SettingsBackup::isNumberObject(value))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QRectF> WindowScans::cocoaFrameFromWindowBounds(const QVariantMap& bounds) {
    const std::optional<double> x = windowInfoNumber(bounds.value(QStringLiteral("X")));
    const std::optional<double> y = windowInfoNumber(bounds.value(QStringLiteral("Y")));
    const std::optional<double> width = windowInfoNumber(bounds.value(QStringLiteral("Width")));
    const std::optional<double> height = windowInfoNumber(bounds.value(QStringLiteral("Height")));
    if (!x || !y || !width || !height)
        return std::nullopt;
    return flippedToScreenSpace(QRectF(*x, *y, *width, *height));
}

std::optional<Screen> WindowScans::screenForRect(const QRectF& rect) {
    const QList<Screen> screens = Screens::shared().screens();
    std::optional<Screen> best;
    double bestArea = 0;
    for (const Screen& screen : screens) {
        // Rectangles that only touch share no area and never win.
        const QRectF overlap = screen.m_frame.intersected(rect);
        const double area = std::max(overlap.width(), 0.0) * std::max(overlap.height(), 0.0);
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (best)
        return best;
    const QPointF centre = rect.center();
    for (const Screen& screen : screens) {
        const QRectF& f = screen.m_frame;
        if (centre.x() >= f.left() && centre.x() < f.right() && centre.y() >= f.top() &&
            centre.y() < f.bottom())
            return screen;
    }
    return std::nullopt;
}

bool WindowScans::isSameScreen(const Screen& a, const Screen& b) {
    const std::optional<quint32> first = screenNumber(a);
    const std::optional<quint32> second = screenNumber(b);
    if (first && second)
        return *first == *second;
    return a.m_frame == b.m_frame && a.m_localizedName == b.m_localizedName;
}

QList<AccessibilityWindowElement> WindowScans::accessibilityWindows(qint64 processId) {
    QList<AccessibilityWindowElement> result;
    if (!PermissionProbe::shared().isAccessibilityTrusted())
        return result;
    const std::optional<WindowScan> scan = WindowScanner::shared().scan();
    if (!scan)
        return result;
    const WindowRecordContext context = WindowRecordContext::system();
    const auto element = [&](const ScannedWindow& window) {
        // A minimised window covers no screen, whatever its state says.
        return AccessibilityWindowElement{window.m_window, context.m_bounds(window.m_frame),
                                          window.m_fullScreen && !window.m_hidden};
    };
    const auto append = [&](const ScannedWindow& window) {
        if (window.m_processId != processId)
            return;
        const bool listed =
            std::any_of(result.cbegin(), result.cend(),
                        [&](const AccessibilityWindowElement& e) { return e.m_window == window.m_window; });
        if (!listed)
            result.append(element(window));
    };
    // The active window is both the focused and the main window.
    if (scan->m_activeWindow) {
        for (const ScannedWindow& window : scan->m_windows) {
            if (window.m_window == *scan->m_activeWindow)
                append(window);
        }
    }
    for (auto it = scan->m_windows.crbegin(); it != scan->m_windows.crend(); ++it)
        append(*it);
    return result;
}

std::optional<QRectF> WindowScans::accessibilityFrame(const AccessibilityWindowElement& element) {
    return element.m_frame;
}

QRectF WindowScans::cocoaFrameFromAccessibilityFrame(const QRectF& frame) {
    return flippedToScreenSpace(frame);
}

std::optional<bool> WindowScans::accessibilityBoolAttribute(const QString& attribute,
                                                            const AccessibilityWindowElement& element) {
    if (attribute == kFullScreenAttribute)
        return element.m_fullScreen;
    return std::nullopt;
}

std::optional<Screen> WindowScans::accessibilityFullscreenScreen(qint64 processId) {
    std::optional<Screen> firstScreen;
    for (const AccessibilityWindowElement& window : accessibilityWindows(processId)) {
        const std::optional<QRectF> frame = accessibilityFrame(window);
        if (!frame)
            continue;
        const std::optional<Screen> screen = screenForRect(cocoaFrameFromAccessibilityFrame(*frame));
        if (!screen)
            continue;
        if (accessibilityBoolAttribute(kFullScreenAttribute, window) == true)
            return screen;
        if (!firstScreen)
            firstScreen = screen;
    }
    return firstScreen;
}

bool WindowScans::hasAmbiguousSameSizeScreen(const Screen& shelfScreen) {
    const QRectF atOrigin(0, 0, shelfScreen.m_frame.width(), shelfScreen.m_frame.height());
    const QList<Screen> screens = Screens::shared().screens();
    return std::any_of(screens.cbegin(), screens.cend(), [&](const Screen& screen) {
        return !isSameScreen(screen, shelfScreen) && screen.m_frame == atOrigin;
    });
}

ZeroOriginVerdict WindowScans::resolveZeroOriginFullscreenCandidate(
    const QString& appName, std::optional<qint64> processId, bool isCandidate, bool matchedWithMenuBarInset,
    std::optional<qint64> windowWorkspace, const QRectF& windowFrame, const QSet<qint64>& kestrupWorkspaces,
    const std::optional<Screen>& windowScreen, const Screen& shelfScreen) {
    if (!isCandidate)
        return {};
    const ZeroOriginVerdict accepted{true, matchedWithMenuBarInset};
    if (Screens::shared().screens().size() < 2 || (windowScreen && isSameScreen(*windowScreen, shelfScreen)))
        return accepted;
    const QString screenName = screenDisplayName(shelfScreen);
    const QString frame = rectDescription(windowFrame);
    const QString accept =
        QStringLiteral("Treating zero-origin fullscreen candidate as belonging to Kestrup screen "
                       "-> app:") +
        appName + QStringLiteral(" kestrupScreen:") + screenName + QLatin1Char(' ');
    const QString otherScreen =
        QStringLiteral("Rejecting zero-origin fullscreen candidate on other screen -> app:") + appName;
    if (windowWorkspace && !kestrupWorkspaces.isEmpty()) {
        if (kestrupWorkspaces.contains(*windowWorkspace)) {
            logMessage(accept + QStringLiteral("reason:workspace workspace:") +
                       QString::number(*windowWorkspace) + QStringLiteral(" frame:") + frame);
            return accepted;
        }
        logMessage(otherScreen + QStringLiteral(" windowWorkspace:") + QString::number(*windowWorkspace) +
                   QStringLiteral(" kestrupWorkspaces:") + workspaceListText(kestrupWorkspaces) +
                   QStringLiteral(" kestrupScreen:") + screenName + QStringLiteral(" frame:") + frame);
        return {};
    }
    if (processId) {
        if (const std::optional<Screen> screen = accessibilityFullscreenScreen(*processId)) {
            if (isSameScreen(*screen, shelfScreen)) {
                logMessage(accept + QStringLiteral("reason:accessibility frame:") + frame);
                return accepted;
            }
            logMessage(otherScreen + QStringLiteral(" accessibilityScreen:") + screenDisplayName(screen) +
                       QStringLiteral(" kestrupScreen:") + screenName + QStringLiteral(" frame:") + frame);
            return {};
        }
    }
    if (hasAmbiguousSameSizeScreen(shelfScreen)) {
        logMessage(
            QStringLiteral("Rejecting zero-origin fullscreen candidate due to ambiguous same-size screens "
                           "-> app:") +
            appName + QStringLiteral(" kestrupScreen:") + screenName + QStringLiteral(" frame:") + frame);
        return {};
    }
    logMessage(accept + QStringLiteral("reason:nonAmbiguousFallback frame:") + frame);
    return accepted;
}

bool WindowScans::isAccessibilityConfirmedFullscreen(qint32 processId, const Screen& shelfScreen,
                                                     FullscreenConfirmationCache& cache) {
    if (const auto found = cache.constFind(processId); found != cache.cend())
        return *found;
    for (const AccessibilityWindowElement& window : accessibilityWindows(processId)) {
        if (accessibilityBoolAttribute(kFullScreenAttribute, window) != true)
            continue;
        const std::optional<QRectF> frame = accessibilityFrame(window);
        if (!frame)
            continue;
        const std::optional<Screen> screen = screenForRect(cocoaFrameFromAccessibilityFrame(*frame));
        if (screen && isSameScreen(*screen, shelfScreen)) {
            cache.insert(processId, true);
            return true;
        }
    }
    cache.insert(processId, false);
    return false;
}

QStringList WindowScans::fullScreenAppNames(const Screen& screen) {
    const QSet<QString> ignored = systemAppNameSet();
    const QSet<qint64> current = visibleWorkspaces({});
    FullscreenConfirmationCache cache;
    QStringList names;
    for (const WindowInfo& info : fullscreenScanWindowList()) {
        const QString name = info.value(windowinfokeys::ownerName).toString();
        const std::optional<qint64> processId = integerValue(info.value(windowinfokeys::ownerPID));
        if (name.isEmpty() || !processId || hasNegativeLayer(info) ||
            ignored.contains(normalizedAppName(name)))
            continue;
        // A full-screen window of another desktop covers nothing here.
        if (const std::optional<qint64> workspace = windowInfoWorkspace(info);
            workspace && !current.contains(*workspace))
            continue;
        if (isAccessibilityConfirmedFullscreen(qint32(*processId), screen, cache))
            names.append(name);
    }
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kestrup
