// On which screen the shelves stand, which screen hide mode watches, the
// Dock's screen during one pointer interaction and the shelf edge the pointer
// logic uses. Screens are compared by display name, never by identity.

#include "app/dock/dock_utilities.h"
#include "app/foundation/geometry.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

namespace kestrup {

namespace {

bool isManualPositionMode() {
    return settingValues().kestrupPositionModePref.get() == QLatin1String("Manual");
}

// The first screen whose frame contains `point`, in the system's order.
std::optional<Screen> screenContaining(const QPointF& point) {
    for (const Screen& screen : Screens::shared().screens()) {
        if (rectContains(screen.m_frame, point))
            return screen;
    }
    return std::nullopt;
}

std::optional<Screen> hostScreen(const RevealShelfHost* host) {
    if (!host || !host->window())
        return std::nullopt;
    return host->windowScreen();
}

std::optional<Screen> hostScreenOrLastKnown(const RevealShelfHost* host) {
    if (!host)
        return std::nullopt;
    if (std::optional<Screen> screen = hostScreen(host))
        return screen;
    return host->lastKnownWindowScreen();
}

} // namespace

std::optional<Screen> RevealEngine::connectedScreenNamed(const std::optional<QString>& name) const {
    if (!name)
        return std::nullopt;
    for (const Screen& screen : Screens::shared().screens()) {
        if (screenDisplayName(screen) == *name)
            return screen;
    }
    return std::nullopt;
}

std::optional<Screen> RevealEngine::manualScreen() const {
    if (!isManualPositionMode())
        return std::nullopt;
    const QString stored = settingValues().defaultScreenName.get();
    return resolveStoredScreen(stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
}

std::optional<Screen> RevealEngine::shelvesScreen() const {
    const RevealShelfHost* files = m_ports.m_filesHost;
    const RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    if (std::optional<Screen> screen = hostScreenOrLastKnown(files))
        return screen;
    if (std::optional<Screen> screen = hostScreenOrLastKnown(screenshots))
        return screen;
    for (const RevealShelfHost* host : {files, screenshots}) {
        if (!host || !host->window())
            continue;
        const auto resting = shelfRestingFrames().constFind(host->window());
        if (resting != shelfRestingFrames().constEnd()) {
            if (std::optional<Screen> screen = screenContaining(resting->center()))
                return screen;
        }
    }
    const QList<Screen> screens = Screens::shared().screens();
    if (m_fullScreenDetectionScreenID) {
        for (const Screen& screen : screens) {
            if (screenNumber(screen) == m_fullScreenDetectionScreenID)
                return screen;
        }
    }
    if (std::optional<Screen> screen = manualScreen())
        return screen;
    // The first visible shelf window of each kind, then any with a screen;
    // one controller of each kind exists, so these repeat the first rules for
    // windows whose screen showed up since.
    for (const RevealShelfHost* host : {files, screenshots}) {
        if (host && host->window() && host->isWindowVisible()) {
            if (std::optional<Screen> screen = host->windowScreen())
                return screen;
            break; // a visible window without a screen ends this search
        }
    }
    for (const RevealShelfHost* host : {files, screenshots}) {
        if (std::optional<Screen> screen = hostScreen(host))
            return screen;
    }
    return Screens::shared().mainScreen();
}

std::optional<Screen> RevealEngine::shelfTargetScreen() const {
    if (std::optional<Screen> screen = manualScreen())
        return screen;
    if (m_ports.m_filesHost) {
        if (std::optional<Screen> screen = m_ports.m_filesHost->targetScreenForShelf())
            return screen;
    }
    return Screens::shared().mainScreen();
}

std::optional<Screen> RevealEngine::hideModeTriggerScreen(const std::optional<Screen>& preferred,
                                                          const QPointF& pointer) {
    if (preferred) {
        m_preferredHideModeTriggerScreenDisplayName = screenDisplayName(preferred);
        return preferred;
    }
    if (std::optional<Screen> screen = connectedScreenNamed(m_preferredHideModeTriggerScreenDisplayName))
        return screen;
    std::optional<Screen> result = manualScreen();
    if (!result) {
        const RevealShelfHost* files = m_ports.m_filesHost;
        const RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
        const std::optional<Screen> pointerScreen = screenContaining(pointer);
        const std::optional<Screen> mainScreen = Screens::shared().mainScreen();
        if (effectiveShelfDockPosition()) {
            result = hostScreen(files);
            if (!result)
                result = hostScreen(screenshots);
        }
        if (!result && settingValues().revealKestrupWithDockPref.get()) {
            if (pointerScreen)
                result = dockScreenForInteraction(*pointerScreen, false);
            else if (mainScreen)
                result = dockScreenForInteraction(*mainScreen, false);
        }
        if (!result)
            result = pointerScreen;
        if (!result)
            result = hostScreen(files);
        if (!result)
            result = hostScreen(screenshots);
        if (!result)
            result = mainScreen;
        if (!result)
            return std::nullopt;
    }
    m_preferredHideModeTriggerScreenDisplayName = screenDisplayName(result);
    return result;
}

std::optional<Screen> RevealEngine::triggerScreenForPoint(const QPointF& point) const {
    if (std::optional<Screen> screen = connectedScreenNamed(m_preferredHideModeTriggerScreenDisplayName))
        return screen;
    if (std::optional<Screen> screen = manualScreen())
        return screen;
    if (isSideShelfEdge(resolvedShelfEdge())) {
        if (std::optional<Screen> screen = hostScreenOrLastKnown(m_ports.m_filesHost))
            return screen;
        if (std::optional<Screen> screen = hostScreenOrLastKnown(m_ports.m_screenshotsHost))
            return screen;
    }
    if (std::optional<Screen> screen = screenContaining(point))
        return screen;
    return Screens::shared().mainScreen();
}

Screen RevealEngine::dockScreenForInteraction(const Screen& fallback, bool forceRefresh) {
    const double now = uptime();
    std::optional<QString> pointerName;
    if (const std::optional<QPointF> pointer = pointerLocation()) {
        if (const std::optional<Screen> screen = screenContaining(*pointer))
            pointerName = screenDisplayName(screen);
    }
    if (!forceRefresh && m_cachedDockScreenForInteraction &&
        now - m_cachedDockScreenForInteractionTimestamp < dockScreenInteractionRefreshInterval &&
        m_cachedDockScreenInteractionMouseScreenID == pointerName &&
        connectedScreenNamed(screenDisplayName(m_cachedDockScreenForInteraction)))
        return *m_cachedDockScreenForInteraction;
    Screen screen = fallback;
    if (m_ports.m_filesHost) {
        if (std::optional<Screen> target = m_ports.m_filesHost->targetScreenForShelf())
            screen = *target;
    }
    m_cachedDockScreenForInteraction = screen;
    m_cachedDockScreenForInteractionTimestamp = now;
    m_cachedDockScreenInteractionMouseScreenID = pointerName;
    return screen;
}

QString RevealEngine::resolvedShelfEdge() const {
    const SettingValues& settings = settingValues();
    if (settings.kestrupShelfEdgeModePref.get() == QLatin1String("Manual"))
        return settings.kestrupShelfEdgePref.get();
    const QString current = currentShelfEdgeName();
    if (current == QLatin1String("Left") || current == QLatin1String("Right") ||
        current == QLatin1String("Bottom"))
        return current;
    const RevealModuleValues& values = revealModuleValues();
    switch (values.m_currentDockPosition) {
    case DockPosition::left:
        return QStringLiteral("Left");
    case DockPosition::right:
        return QStringLiteral("Right");
    case DockPosition::bottom:
        return QStringLiteral("Bottom");
    case DockPosition::unknown:
        break;
    }
    const QString orientation = values.m_lastDockOrientation.toLower();
    if (orientation == QLatin1String("left"))
        return QStringLiteral("Left");
    if (orientation == QLatin1String("right"))
        return QStringLiteral("Right");
    return QStringLiteral("Bottom");
}

QSet<qint64> RevealEngine::kestrupWorkspaces() const {
    QSet<qint64> workspaces;
    for (const RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!host || !host->window())
            continue;
        if (const std::optional<qint64> number = host->windowNumber()) {
            if (const std::optional<qint64> workspace = m_ports.m_windowWorkspace(*number))
                workspaces.insert(*workspace);
        }
    }
    return workspaces;
}

bool RevealEngine::effectiveShelfDockPosition() {
    return isSideShelfEdge(resolveEdgeForDock());
}

QString RevealEngine::resolveEdgeForDock() {
    const SettingValues& settings = settingValues();
    return shelfEdgeName(settings.kestrupShelfEdgeModePref.get(), settings.kestrupShelfEdgePref.get(),
                         dock().dockPosition());
}

} // namespace kestrup
