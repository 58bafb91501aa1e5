// The two system-wide shortcuts and the reasons why the shelves are hidden.

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/notification_center.h"

namespace kestrup {

void AppDelegate::handleShowHideShortcut() {
    SettingValues& values = settingValues();
    if (!values.enableShowHideKestrupShortcutPref.get())
        return;
    logMessage(QStringLiteral("Shortcut detected: Show/Hide Kestrup windows..."));
    const bool hideMode = !values.enableKestrupHideModePref.get();
    values.enableKestrupHideModePref.set(hideMode);
    values.hideModeInEffect.set(hideMode);
    Defaults::standard().set(QString(settingkeys::enableKestrupHideModePref), hideMode);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(preferencesChangedNotification));
}

void AppDelegate::handleExpandCollapseShortcut() {
    if (!settingValues().enableExpandCollapseShortcutPref.get())
        return;
    logMessage(QStringLiteral("Shortcut detected: Expand/Collapse Kestrup windows..."));
    if (m_filesWindowController)
        m_filesWindowController->applyExpandedWindow();
    if (m_screenshotsAndDownloadsWindowController)
        m_screenshotsAndDownloadsWindowController->applyExpandedWindow();
    m_services.m_dropShelfManager->toggleExpandCollapseAll();
}

QStringList AppDelegate::hideReasons(const AutoHideState& state) {
    QStringList reasons;
    if (state.m_dockAutoHiding)
        reasons.append(localized(QStringLiteral("Dock is autohiding")));
    if (!state.m_fullScreenAppNames.isEmpty())
        reasons.append(localized(QStringLiteral("Fullscreen app: %@"),
                                 state.m_fullScreenAppNames.join(QStringLiteral(", "))));
    if (settingValues().enableReverseHideModePref.get())
        reasons.append(localized(QStringLiteral("Reverse Hide Mode")));
    return reasons;
}

} // namespace kestrup
