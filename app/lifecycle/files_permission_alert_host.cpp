#include "app/lifecycle/files_permission_alert_host.h"

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/settings/preferences_store.h"
#include "platform/screens/screens.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrup {

namespace {

std::optional<QString> windowTitle(const QWidget* window) {
    if (!window)
        return std::nullopt;
    return window->windowTitle();
}

class DelegateFilesPermissionAlertHost : public FilesPermissionAlertHost {
public:
    explicit DelegateFilesPermissionAlertHost(AppDelegate& delegate) : m_delegate(delegate) {}

    void resetAllShelfSizes(const QString& source) override { m_delegate.resetAllShelfSizes(source); }
    void resetKestrupSizeWithOverrideEverthing() override {
        if (m_delegate.m_filesWindowController)
            m_delegate.m_filesWindowController->resetKestrupSizeWithOverrideEverthing(false, false, false,
                                                                                      true);
    }
    void restartApp(const QString& reason) override {
        m_delegate.services().m_crashReporting->restartApp(reason);
    }
    void setDebugMode(bool enabled) override { PreferencesStore::shared().setDebugMode(enabled); }
    bool exportDebugLog(bool quitAfterSave) override {
        return PreferencesStore::shared().exportDebugLog(quitAfterSave);
    }
    void quitKestrupApp() override { QCoreApplication::quit(); }
    qint64 appLaunchTotalCount() const override { return kestrup::appLaunchTotalCount(); }
    void log(const QString& message) override { logMessage(message, LogMessageType::warning); }
    QWidget* makePermissionAlertDebugAccessoryView(bool debugModeOn,
                                                   const PermissionAlertDebugActions& actions) override {
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        if (debugModeOn) {
            layout->addWidget(new QLabel(localized(QStringLiteral("Advanced logging is enabled."))));
            layout->addWidget(makePermissionAlertLinkButton(localized(QStringLiteral("Download debug log")),
                                                            actions.m_downloadDebugLog));
        } else {
            layout->addWidget(
                makePermissionAlertLinkButton(localized(QStringLiteral("Restart in advanced debug mode")),
                                              actions.m_restartInAdvancedDebugMode));
        }
        return view;
    }
    bool isAppActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
    std::optional<QString> keyWindowTitle() const override {
        return windowTitle(QApplication::activeWindow());
    }
    std::optional<QString> modalWindowTitle() const override {
        return windowTitle(QApplication::activeModalWidget());
    }
    std::optional<QString> mainScreenName() const override {
        const std::optional<Screen> screen = Screens::shared().mainScreen();
        return screen ? std::optional<QString>(screen->m_localizedName) : std::nullopt;
    }
    std::optional<QString> mouseScreenName() const override {
        const QPointF pointer = Screens::shared().fromQt(QPointF(QCursor::pos()));
        for (const Screen& screen : Screens::shared().screens()) {
            if (screen.m_frame.contains(pointer))
                return screen.m_localizedName;
        }
        return std::nullopt;
    }

private:
    AppDelegate& m_delegate;
};

} // namespace

std::unique_ptr<FilesPermissionAlertHost> makeFilesPermissionAlertHost(AppDelegate& delegate) {
    return std::make_unique<DelegateFilesPermissionAlertHost>(delegate);
}

} // namespace kestrup
