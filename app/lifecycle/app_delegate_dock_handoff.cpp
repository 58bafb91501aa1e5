// With several screens the Dock can move from one to another. In the
// automatic position mode the shelves follow it: after a change of the Dock's
// frame or of the screens, a short series of checks finds the Dock's screen
// from the screens' usable areas and re-places both shelves there when one of
// them is elsewhere. A second, smaller series refreshes the Dock-style glass
// after a physical display change. A new series replaces a pending one.

#include "app/dock/dock_utilities.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr double kHandoffSettleDelays[] = {0.08, 0.32, 0.85, 1.35};
constexpr double kGlassRefreshDelays[] = {0.18, 0.65};
// How long the shelves' placement prefers the screen a check moved them to.
constexpr double kRememberedScreenHold = 1.25;
// An inset must clear this, and every other screen's inset by this much, to
// mark the Dock's screen.
constexpr double kInsetMargin = 0.5;

void trace(const QString& line) {
    logMessage(line, LogMessageType::debug);
}

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The reason a check of a series names: "screenParameters.notification.settled-0.08".
QString settledReason(const QString& reason, double delay) {
    QString number = decimalDescription(delay);
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    return reason + QStringLiteral(".settled-") + number;
}

bool isManualPositionMode() {
    return settingValues().kestrupPositionModePref.get() == QLatin1String("Manual");
}

// How far the Dock pushes the screen's usable area in from its edge.
double visibleFrameInset(const Screen& screen, DockPosition position) {
    switch (position) {
    case DockPosition::left:
    case DockPosition::right: {
        const double inset = std::abs(screen.m_frame.width() - screen.m_visibleFrame.width());
        return std::isnan(inset) ? 0 : inset;
    }
    case DockPosition::bottom:
        return std::max(0.0, screen.m_visibleFrame.y() - screen.m_frame.y());
    case DockPosition::unknown:
        break;
    }
    return 0;
}

} // namespace

void AppDelegate::scheduleDockScreenHandoffChecks(const QString& reason) {
    if (isManualPositionMode())
        return;
    if (Screens::shared().screens().size() < 2)
        return;
    for (dispatch::WorkItem& item : m_dockScreenHandoffSettleWorkItems)
        item.cancel();
    m_dockScreenHandoffSettleWorkItems.clear();
    const QPointer<AppDelegate> weak(this);
    for (const double delay : kHandoffSettleDelays) {
        m_dockScreenHandoffSettleWorkItems.append(dispatch::runAfter(delay, [weak, reason, delay] {
            if (weak)
                weak->settleDockScreenHandoff(settledReason(reason, delay));
        }));
    }
}

void AppDelegate::settleDockScreenHandoff(const QString& reason) {
    if (isManualPositionMode())
        return;
    if (m_services.m_isShelfDragActive && m_services.m_isShelfDragActive()) {
        trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | skip reason:") + reason +
              QStringLiteral(" dragging:true"));
        return;
    }
    const std::optional<Screen> target = resolveDockScreen(reason);
    if (!target) {
        trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | skip reason:") + reason +
              QStringLiteral(" target:nil"));
        return;
    }
    const QString targetName = screenDisplayName(target);
    const std::optional<ShelfWindowFacts> filesWindow =
        m_filesWindowController ? std::optional(m_filesWindowController->window()) : std::nullopt;
    const std::optional<ShelfWindowFacts> screenshotsWindow =
        m_screenshotsAndDownloadsWindowController
            ? std::optional(m_screenshotsAndDownloadsWindowController->window())
            : std::nullopt;
    const auto needsMove = [&](const std::optional<ShelfWindowFacts>& window) {
        return window && window->m_exists &&
               (!window->m_screen || screenDisplayName(window->m_screen) != targetName);
    };
    const auto windowScreenName = [](const std::optional<ShelfWindowFacts>& window) {
        return screenDisplayName(window && window->m_exists ? window->m_screen : std::nullopt);
    };
    const bool filesNeedsMove = needsMove(filesWindow);
    const bool screenshotsNeedsMove = needsMove(screenshotsWindow);
    if (!filesNeedsMove && !screenshotsNeedsMove) {
        trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | no-op reason:") + reason +
              QStringLiteral(" target:") + targetName + QStringLiteral(" files:") +
              windowScreenName(filesWindow) + QStringLiteral(" screenshots:") +
              windowScreenName(screenshotsWindow));
        return;
    }

    trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | settle reason:") + reason + QStringLiteral(" target:") +
          screenDebugDescription(target) + QStringLiteral(" filesNeedsMove:") + flag(filesNeedsMove) +
          QStringLiteral(" screenshotsNeedsMove:") + flag(screenshotsNeedsMove));
    RememberedScreenHint::shared().remember(targetName, kRememberedScreenHold);
    m_services.m_revealEngine->raiseDockScreenChangedFlag();
    // Both shelves move whenever one of them must, so they never end up on
    // different screens.
    const QString caller = QStringLiteral("dockScreenHandoff.") + reason;
    if (filesWindow && filesWindow->m_exists) {
        m_filesWindowController->resetPerScreenCaches();
        m_filesWindowController->positionWindowNextToDock(target, caller);
    }
    if (screenshotsWindow && screenshotsWindow->m_exists) {
        m_screenshotsAndDownloadsWindowController->resetPerScreenCaches();
        m_screenshotsAndDownloadsWindowController->positionWindowNextToDock(target, caller);
    }
}

std::optional<Screen> AppDelegate::resolveDockScreen(const QString& reason) {
    const QList<Screen> screens = Screens::shared().screens();
    if (screens.isEmpty())
        return std::nullopt;

    struct Reading {
        Screen m_screen;
        double m_inset = 0;
    };
    const DockPosition position = DockUtilities::shared().dockPosition();
    QList<Reading> readings;
    for (const Screen& screen : screens)
        readings.append({screen, visibleFrameInset(screen, position)});
    std::stable_sort(readings.begin(), readings.end(),
                     [](const Reading& a, const Reading& b) { return a.m_inset > b.m_inset; });

    const Reading& first = readings.first();
    const bool clearlyFirst = first.m_inset > kInsetMargin &&
                              std::all_of(readings.begin() + 1, readings.end(), [&](const Reading& other) {
                                  return first.m_inset - other.m_inset > kInsetMargin;
                              });
    if (clearlyFirst) {
        trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | resolve reason:") + reason +
              QStringLiteral(" source:visible-inset screen:") + screenDebugDescription(first.m_screen) +
              QStringLiteral(" inset:") + decimalDescription(first.m_inset));
        return first.m_screen;
    }

    QStringList described;
    for (const Reading& reading : readings)
        described.append(screenDisplayName(reading.m_screen) + QLatin1Char(':') +
                         decimalDescription(reading.m_inset));
    trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | resolve reason:") + reason +
          QStringLiteral(" source:wait-for-visible-inset readings:") + described.join(QLatin1Char(',')));

    std::optional<Screen> fallback;
    if (m_filesWindowController)
        fallback = m_filesWindowController->targetScreenForShelf();
    if (!fallback && m_screenshotsAndDownloadsWindowController)
        fallback = m_screenshotsAndDownloadsWindowController->getScreenWithDock();
    if (!fallback)
        fallback = Screens::shared().mainScreen();
    if (!fallback)
        fallback = screens.first();
    trace(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | resolve reason:") + reason +
          QStringLiteral(" source:controller-fallback screen:") + screenDebugDescription(fallback));
    return fallback;
}

bool AppDelegate::scheduleLiquidGlassScreenRefresh(const QString& source) {
    if (!shelvesUseDockGlassVariant())
        return false;
    for (dispatch::WorkItem& item : m_dockLiquidGlassScreenRefreshWorkItems)
        item.cancel();
    m_dockLiquidGlassScreenRefreshWorkItems.clear();
    const QPointer<AppDelegate> weak(this);
    for (const double delay : kGlassRefreshDelays) {
        m_dockLiquidGlassScreenRefreshWorkItems.append(dispatch::runAfter(delay, [weak, source, delay] {
            if (weak)
                weak->refreshLiquidGlassForScreenChange(settledReason(source, delay));
        }));
    }
    return true;
}

void AppDelegate::refreshLiquidGlassForScreenChange(const QString& source) {
    if (!shelvesUseDockGlassVariant())
        return;
    trace(QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.refresh source:") + source);
    if (m_filesWindowController)
        m_filesWindowController->forceDockLiquidGlassRefresh();
    if (m_screenshotsAndDownloadsWindowController)
        m_screenshotsAndDownloadsWindowController->forceDockLiquidGlassRefresh();
}

} // namespace kestrup
