#include "app/lifecycle/application_frame.h"

#include "app/dock/dock_size_script_runner.h"
#include "app/dock/dock_utilities.h"
#include "app/dock/webloc_favicon_fetcher.h"
#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/external_actions.h"
#include "app/lifecycle/program_services.h"
#include "app/lifecycle/status_menu.h"
#include "app/lifecycle/tray_status_bar.h"
#include "app/preferences/dock_position_provider.h"
#include "app/preferences/platform_appearance_provider.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "app/settings/preferences_window_controller.h"
#include "app/settings/window_scan_full_screen_applications.h"
#include "platform/appearance/appearance.h"
#include "platform/application/application.h"
#include "platform/defaults/defaults.h"
#include "platform/syslog/system_log.h"

#include <QApplication>

namespace kestrup {

namespace {

// The services every later step reads, in the order they depend on each
// other: where the Dock stands before the settings are loaded, the settings
// before the appearance and the run-time values that read them.
void installProgramServices(AppDelegate& delegate) {
    installDockPositionProvider();
    SettingsServices settings = SettingsServices::defaults();
    settings.m_appDelegate = delegate.settingsActions();
    settings.m_restartApp = std::make_shared<PreferencesWindowRestarter>();
    PreferencesStore::installShared(std::move(settings));

    installPlatformAppearanceProvider();
    appearance::AppearanceCenter::shared().setApplicationOverride(
        appearance::overrideForAppTheme(Defaults::standard().stringForKey(QString(settingkeys::AppTheme))));

    RuntimeValues::Sources sources;
    sources.shelfChromeTintAlphaPercent = [] {
        return settingValues().shelfChromeTintAlphaPercentPref.get();
    };
    sources.currentDockEdge = [] {
        const DockPosition position = DockPositionProvider::instance().dockPosition();
        return position == DockPosition::unknown ? DockPosition::bottom : position;
    };
    sources.enableKestrupHideMode = [] { return settingValues().enableKestrupHideModePref.get(); };
    sources.defaults = &Defaults::standard();
    RuntimeValues::shared().setSources(std::move(sources));

    installWindowScanFullScreenApplications();
    installWeblocFaviconFetcher();

    // A Dock size read that worked proves the permission: the gate stops
    // waiting for it.
    const QPointer<AppDelegate> weakDelegate(&delegate);
    KestrupDockSizeScriptRunner::shared().setAccessibilityTrustObserver([weakDelegate] {
        if (weakDelegate)
            weakDelegate->accessibilityRecovery().noteAccessibilityTrusted();
    });
}

} // namespace

void startApplicationFrame(Application& application) {
    QObject::connect(&application, &Application::didFinishLaunching, &application, [&application] {
        AppDelegateServices services = AppDelegateServices::defaults();
        installProgramServices(services);
        services.m_statusBar = std::make_shared<TrayStatusBar>();
        auto statusMenu = std::make_shared<StatusMenu>();
        services.m_statusMenu = statusMenu;
        services.m_hasModalWindow = [] { return QApplication::activeModalWidget() != nullptr; };
        auto* delegate = new AppDelegate(std::move(services), &application);
        AppDelegate::setProgramDelegate(delegate);
        installProgramServices(*delegate);
        statusMenu->setServices(statusMenuServicesFor(*delegate));
        application.setOpenUrlsHandler([delegate](const QStringList& urls) {
            // Each request stays in the log, its secrets redacted.
            for (const QString& url : urls)
                syslog::write(syslog::programSubsystem, kLogCategory, openUrlLogMessage(url));
            delegate->handleOpenedURLs(urls);
        });
        application.setActionHandler([delegate](const QString& name, const QVariantMap& parameters) {
            return delegate->externalActions().run(name, parameters);
        });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, delegate,
                         &AppDelegate::applicationWillTerminate);
        delegate->applicationDidFinishLaunching();
    });
}

} // namespace kestrup
