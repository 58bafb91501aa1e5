#include "app/settings/shelf_orientation.h"

#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/number_conversion.h"
#include "platform/dispatch/dispatch.h"

#include <algorithm>

namespace kestrup {

QString currentShelfSide() {
    SettingValues& values = settingValues();
    const QString lastKnown =
        Defaults::standard().stringForKey(settingkeys::lastKnownDockPositionPref).value_or(QString());
    return shelfEdgeNameForPosition(values.kestrupShelfEdgeModePref.get(), values.kestrupShelfEdgePref.get(),
                                    dockEdgeFromPreference(lastKnown));
}

QString orientationGroup(const QString& side) {
    return isSideShelfEdge(side) ? QStringLiteral("Vertical") : QStringLiteral("Bottom");
}

QString orientationDependentKey(const QString& base, const QString& side) {
    return base + orientationGroup(side) + QLatin1String("Pref");
}

QString readOrientationDependentStringPref(const Defaults& defaults, const QString& base,
                                           const QString& plainKey, const QString& defaultValue,
                                           const QString& side) {
    if (const std::optional<QString> text = defaults.stringForKey(orientationDependentKey(base, side)))
        return *text;
    if (orientationGroup(side) != orientationGroup(currentShelfSide()))
        return defaultValue;
    return defaults.stringForKey(plainKey).value_or(defaultValue);
}

qint64 readOrientationDependentIntegerPref(const Defaults& defaults, const QString& base,
                                           const QString& plainKey, qint64 defaultValue,
                                           const QString& side) {
    if (const std::optional<qint64> number =
            exactInteger(defaults.object(orientationDependentKey(base, side))))
        return *number;
    if (orientationGroup(side) != orientationGroup(currentShelfSide()))
        return defaultValue;
    return exactInteger(defaults.object(plainKey)).value_or(defaultValue);
}

void setOrientationDependentStringPref(Defaults& defaults, const QString& value, const QString& base,
                                       const QString& plainKey) {
    defaults.set(orientationDependentKey(base, currentShelfSide()), value);
    defaults.set(plainKey, value);
}

void setOrientationDependentIntegerPref(Defaults& defaults, qint64 value, const QString& base,
                                        const QString& plainKey) {
    defaults.set(orientationDependentKey(base, currentShelfSide()), value);
    defaults.set(plainKey, value);
}

std::optional<SettingsScreen> screenOfVisibleShelfWindow(const SettingsServices& services,
                                                         ShelfWindowKind kind) {
    const QList<ShelfWindowState> windows =
        services.m_shelfWindows ? services.m_shelfWindows->windows(kind) : QList<ShelfWindowState>();
    for (const ShelfWindowState& window : windows) {
        if (window.m_visible)
            return window.m_screen; // on no screen: none, and the search ends
    }
    if (!windows.isEmpty() && windows.first().m_screen)
        return windows.first().m_screen;
    if (!services.m_screens)
        return std::nullopt;
    const std::optional<QString> stored =
        Defaults::standard().stringForKey(QString(settingkeys::defaultScreenName));
    if (stored) {
        if (std::optional<SettingsScreen> screen = services.m_screens->resolveStoredScreen(stored))
            return screen;
    }
    if (std::optional<SettingsScreen> main = services.m_screens->mainScreen())
        return main;
    const QList<SettingsScreen> screens = services.m_screens->screens();
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

std::optional<QRectF> frameOfVisibleShelfWindow(const SettingsServices& services, ShelfWindowKind kind) {
    const QList<ShelfWindowState> windows =
        services.m_shelfWindows ? services.m_shelfWindows->windows(kind) : QList<ShelfWindowState>();
    for (const ShelfWindowState& window : windows) {
        if (window.m_visible)
            return window.m_frame;
    }
    if (!windows.isEmpty())
        return windows.first().m_frame;
    return std::nullopt;
}

std::optional<SettingsScreen> currentShelfScreen(const SettingsServices& services) {
    const ShelfWindowKind kinds[] = {ShelfWindowKind::files, ShelfWindowKind::screenshotsDownloads};
    if (services.m_shelfWindowControllers) {
        for (const ShelfWindowKind kind : kinds) {
            if (std::optional<SettingsScreen> screen =
                    services.m_shelfWindowControllers->targetScreenForShelf(kind))
                return screen;
        }
    }
    const auto windowsOf = [&](ShelfWindowKind kind) {
        return services.m_shelfWindows ? services.m_shelfWindows->windows(kind) : QList<ShelfWindowState>();
    };
    // A visible window on no screen passes on to the next shelf.
    for (const ShelfWindowKind kind : kinds) {
        const QList<ShelfWindowState> windows = windowsOf(kind);
        const auto visible = std::find_if(windows.begin(), windows.end(),
                                          [](const ShelfWindowState& window) { return window.m_visible; });
        if (visible != windows.end() && visible->m_screen)
            return visible->m_screen;
    }
    for (const ShelfWindowKind kind : kinds) {
        const QList<ShelfWindowState> windows = windowsOf(kind);
        for (const ShelfWindowState& window : windows) {
            if (window.m_screen)
                return window.m_screen;
        }
    }
    const SettingsScreens* screens = services.m_screens.get();
    if (!screens)
        return std::nullopt;
    const std::optional<QString> stored =
        Defaults::standard().stringForKey(QString(settingkeys::defaultScreenName));
    if (stored) {
        if (std::optional<SettingsScreen> screen = screens->resolveStoredScreen(stored))
            return screen;
    }
    const QList<SettingsScreen> all = screens->screens();
    if (const std::optional<quint32> mainNumber = screens->mainDisplayNumber()) {
        for (const SettingsScreen& screen : all) {
            if (screen.m_number == mainNumber)
                return screen;
        }
    }
    if (!all.isEmpty())
        return all.first();
    return std::nullopt;
}

namespace {

// "<title> (<word>):", each part localised on its own.
QString sideLabel(const QString& title, const QString& word) {
    return localized(title) + QStringLiteral(" (") + localized(word) + QStringLiteral("):");
}

DockPosition labelledDockEdge() {
    const QString lastKnown =
        Defaults::standard().stringForKey(settingkeys::lastKnownDockPositionPref).value_or(QString());
    return dockEdgeFromPreference(lastKnown);
}

} // namespace

QString dockGapSettingLabel(bool forFilesShelf) {
    const QString side = currentShelfSide();
    const DockPosition dock = labelledDockEdge();
    const QString title = QStringLiteral("Dock Gap");
    if ((side == QLatin1String("Left") && dock == DockPosition::left) ||
        (side == QLatin1String("Right") && dock == DockPosition::right))
        return sideLabel(title, forFilesShelf ? QStringLiteral("Top") : QStringLiteral("Bottom"));
    if (!isSideShelfEdge(side) && dock == DockPosition::bottom)
        return sideLabel(title, forFilesShelf ? QStringLiteral("Left") : QStringLiteral("Right"));
    // The shelves are not on the Dock's edge.
    return localized(QStringLiteral("Shelf Gap")) + QLatin1Char(':');
}

QString screenEdgeOffsetSettingLabel() {
    const QString side = currentShelfSide();
    const QString word = isSideShelfEdge(side) ? side : QStringLiteral("Bottom");
    return sideLabel(QStringLiteral("Screen Edge Offset"), word);
}

QString outerEdgeOffsetSettingLabel(bool forFilesShelf) {
    // The end of the shelf that faces away from the Dock.
    QString word;
    if (isSideShelfEdge(currentShelfSide()))
        word = forFilesShelf ? QStringLiteral("Top") : QStringLiteral("Bottom");
    else
        word = forFilesShelf ? QStringLiteral("Left") : QStringLiteral("Right");
    return sideLabel(QStringLiteral("Screen Edge Offset"), word);
}

void performOnMainThread(std::function<void()> block) {
    if (dispatch::isMainThread()) {
        block();
        return;
    }
    dispatch::runSoon(std::move(block));
}

namespace {

void refreshShelfSizingOnMainThread(const SettingsServices& services, ShelfWindowKind kind) {
    performOnMainThread([controllers = services.m_shelfWindowControllers, kind] {
        if (controllers)
            controllers->applyLiveShelfSizingChange(kind);
    });
}

} // namespace

void refreshFilesShelfSizingOnMainThread(const SettingsServices& services) {
    refreshShelfSizingOnMainThread(services, ShelfWindowKind::files);
}

void refreshScreenshotsDownloadsShelfSizingOnMainThread(const SettingsServices& services) {
    refreshShelfSizingOnMainThread(services, ShelfWindowKind::screenshotsDownloads);
}

} // namespace kestrup
