#include "app/lifecycle/app_delegate.h"

#include "app/dock/dock_geometry_change_monitor.h"

namespace kestrup {

namespace {

int g_appLaunchTotalCount = 0;
QString g_applicationName = QStringLiteral("AppName");
QString g_applicationVersion = QStringLiteral("AppVersion");

// The settings store outlives no delegate in the program, but a test may keep
// the store longer: the actions do nothing once the delegate is gone.
class DelegateSettingsActions : public AppDelegateActions {
public:
    explicit DelegateSettingsActions(AppDelegate* delegate) : m_delegate(delegate) {}
    void updateDockGeometryMonitoring() override {
        if (m_delegate)
            m_delegate->updateDockGeometryMonitoring();
    }
    void applyAppIconDockVisibility() override {
        if (m_delegate)
            m_delegate->applyAppIconDockVisibilityFromPreferences();
    }
    void setAutomaticUpdateChecks(bool enabled) override {
        if (m_delegate)
            m_delegate->setAutomaticUpdateChecks(enabled);
    }
    void removeStatusItemIfHidden() override {
        if (m_delegate)
            m_delegate->removeStatusItemIfHidden();
    }

private:
    QPointer<AppDelegate> m_delegate;
};

} // namespace

class AppDelegate::RecoveryHost : public AccessibilityRecoveryHost {
public:
    explicit RecoveryHost(AppDelegate& delegate) : m_delegate(delegate) {}
    void resetAllShelfSizes(const QString& source) override { m_delegate.resetAllShelfSizes(source); }
    bool hasModalWindow() const override { return m_delegate.hasModalWindow(); }

private:
    AppDelegate& m_delegate;
};

int appLaunchTotalCount() {
    return g_appLaunchTotalCount;
}

void setAppLaunchTotalCount(int count) {
    g_appLaunchTotalCount = count;
}

QString applicationName() {
    return g_applicationName;
}

QString applicationVersion() {
    return g_applicationVersion;
}

AppDelegate::AppDelegate(AppDelegateServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_recoveryHost(std::make_unique<RecoveryHost>(*this)),
      m_accessibilityRecovery(std::make_unique<AccessibilityPermissionRecovery>(*m_recoveryHost)) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {}

std::shared_ptr<AppDelegateActions> AppDelegate::settingsActions() {
    return std::make_shared<DelegateSettingsActions>(this);
}

bool AppDelegate::hasModalWindow() const {
    return m_services.m_hasModalWindow && m_services.m_hasModalWindow();
}

} // namespace kestrup
