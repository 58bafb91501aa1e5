// Hide mode's entry points into the reveal engine, and the shelf's answer to
// the Dock moving to another edge: the expand chevron, a refit and re-theme,
// and hide mode reconciled with the user's choice.

#include "app/dock/dock_utilities.h"
#include "app/files-shelf/files_shelf_hide_mode.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>

#include <algorithm>

namespace kestrup {

namespace {

constexpr double kShowPointerSpeed = 250;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void setHideMode(bool enabled) {
    settingValues().enableKestrupHideModePref.set(enabled);
}

void storeHideMode() {
    Defaults::standard().set(QStringLiteral("enableKestrupHideModePref"),
                             settingValues().enableKestrupHideModePref.get());
}

ShowKestrupRequest plainShowRequest(const QString& caller, bool showAllShelves) {
    ShowKestrupRequest request;
    request.m_caller = caller;
    request.m_mouseSpeed = kShowPointerSpeed;
    request.m_revealBothShelves = showAllShelves;
    return request;
}

} // namespace

void FilesWindowController::appDelegateHandleMouseExitedBottom() {
    if (FilesShelfHideModeDelegate* delegate = services().hideModeDelegate())
        delegate->handleMouseExitedBottom(QStringLiteral("None"), std::nullopt);
}

void FilesWindowController::applyKestrupHideMode(bool overrideFlag, const std::optional<Screen>& screen) {
    FilesShelfHideModeDelegate* delegate = services().hideModeDelegate();
    if (!delegate)
        return;
    if (!delegate->shouldKeepShelvesHidden(true)) {
        delegate->disableHideModeMotionMonitoring();
        ShowKestrupRequest request =
            plainShowRequest(QStringLiteral("applyKestrupHideMode_nonHideMode"), true);
        request.m_ignoreIsKestrupHidden = true;
        delegate->showKestrup(request);
        return;
    }
    if (filesShelfHasStoredItems()) {
        delegate->applyFilesVisibleOverride(QStringLiteral("applyKestrupHideMode"));
        if (screen)
            delegate->restartMouseMonitoring(screen, true);
        return;
    }
    if (delegate->isReverseHideVisibleModeActive()) {
        log(QStringLiteral(
            "Reverse hide mode is active; keeping Files shelf visible during applyKestrupHideMode."));
        delegate->restartMouseMonitoring(screen, false);
        return;
    }
    delegate->hideKestrupWindows(overrideFlag, std::nullopt);
    delegate->monitorMouseMovement(screen, true);
}

void FilesWindowController::removeKestrupHideMode() {
    FilesShelfHideModeDelegate* delegate = services().hideModeDelegate();
    if (!delegate)
        return;
    delegate->showKestrup(plainShowRequest(QStringLiteral("removeKestrupHideMode"), false));
    delegate->disableHideModeMotionMonitoring();
}

void FilesWindowController::setExpandButtonForDockPosition(DockPosition position) {
    auto* button = qobject_cast<QAbstractButton*>(m_expandKestrupButton.data());
    if (!button)
        return;
    const bool side = position == DockPosition::left || position == DockPosition::right;
    const QString symbol = side ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right");
    const double scalePercent =
        std::clamp(settingValues().shelfUtilityButtonScalePercentPref.get(), 50.0, 150.0);
    const int pointSize = qRound(8 * scalePercent / 100);
    button->setIcon(symbols::symbolIcon(symbol, shelfChromeTintColor()));
    button->setIconSize(QSize(pointSize, pointSize));
    button->setProperty("symbolName", symbol);
    button->setProperty("symbolDescription", localized(QStringLiteral("Expand")));
}

void FilesWindowController::refreshThemeForDockPosition() {
    if (shouldUseTemporaryDockTheme())
        applyTemporaryDockTheme(settingValues().alwaysPreferDarkModePref.get() ? QStringLiteral("Dark")
                                                                               : QStringLiteral("Default"));
    else
        services().applyThemeWithoutChecks(*this);
}

void FilesWindowController::handleDockPositionChange() {
    RevealModuleValues& reveal = revealModuleValues();
    RuntimeValues& runtime = RuntimeValues::shared();
    const DockPosition current = services().currentDockPosition();
    reveal.m_currentDockPosition = current;
    if (!m_previousDockPosition)
        m_previousDockPosition = current;
    const DockPosition previous = *m_previousDockPosition;
    setCurrentShelfEdgeName(services().effectiveShelfEdge());
    setExpandButtonForDockPosition(current);

    const bool secondShelfOff = settingValues().dontShowScreenshotsShelfPref.get();
    const auto refit = [this] { adjustWindowForDockSize(false, false, false, std::nullopt, true); };
    const bool side = current == DockPosition::left || current == DockPosition::right;

    if (current != DockPosition::bottom) {
        refit();
        refreshThemeForDockPosition();
        if (secondShelfOff)
            return;
        if (side) {
            if (previous == DockPosition::bottom)
                runtime.setEnableKestrupHideModeUserSetting(settingValues().enableKestrupHideModePref.get());
            setHideMode(runtime.enableKestrupHideModeUserSetting());
        } else if (previous == DockPosition::bottom) {
            setHideMode(runtime.enableKestrupHideModeUserSetting());
        }
        storeHideMode();
        if (side) {
            refit();
            refreshThemeForDockPosition();
            applyKestrupHideMode(false, std::nullopt);
        } else {
            refreshThemeForDockPosition();
            refit();
        }
        m_lastKnownDockPosition = dockPositionName(current);
        Defaults::standard().set(QStringLiteral("lastKnownDockPositionPref"), m_lastKnownDockPosition);
        m_previousDockPosition = current;
        return;
    }

    refit();
    if (!shelvesHiddenByOtherRules())
        refreshThemeForDockPosition();
    if (secondShelfOff)
        return;
    const bool saved = runtime.enableKestrupHideModeUserSetting();
    log(QStringLiteral("resetting to bottom...enableKestrupHideModeUserSetting: ") + boolText(saved));
    setHideMode(saved);
    if (const std::optional<QString> stored =
            Defaults::standard().stringForKey(QStringLiteral("lastKnownDockPositionPref")))
        m_lastKnownDockPosition = *stored;
    log(QStringLiteral("lastKnownDockPosition: ") + m_lastKnownDockPosition +
        QStringLiteral(" and enableKestrupHideMode: ") +
        boolText(settingValues().enableKestrupHideModePref.get()));
    if (m_lastKnownDockPosition != QLatin1String("bottom") &&
        settingValues().enableKestrupHideModePref.get()) {
        setHideMode(false);
        const QString message =
            localized(QStringLiteral("Kestrup auto-hide mode was reset following Dock position change..."));
        for (FilesWindowController* controller : services().filesShelfControllers(*this))
            controller->showTemporaryMessage(message);
    }
    storeHideMode();
    refit();
    log(QStringLiteral("enableKestrupHideMode: ") +
        boolText(settingValues().enableKestrupHideModePref.get()));
    if (!shelvesHiddenByOtherRules()) {
        refreshThemeForDockPosition();
        for (FilesWindowController* controller : services().filesShelfControllers(*this))
            controller->refreshThemeForDockPosition();
        removeKestrupHideMode();
    }
    m_lastKnownDockPosition = QStringLiteral("bottom");
    Defaults::standard().set(QStringLiteral("lastKnownDockPositionPref"), m_lastKnownDockPosition);
    if (previous == DockPosition::left || previous == DockPosition::right)
        log(QStringLiteral("Dock position switched from ") + dockPositionName(previous) +
            QStringLiteral(" to bottom; completed live Files shelf transition without restarting Kestrup."));
    m_previousDockPosition = current;
}

DockPosition FilesWindowServices::currentDockPosition() {
    return DockUtilities::shared().dockPosition();
}

} // namespace kestrup
