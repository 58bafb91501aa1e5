#include "app/lifecycle/tray_status_bar.h"

#include "platform/menus/menu_model.h"
#include "platform/menus/menu_renderer.h"
#include "platform/symbols/symbols.h"
#include "platform/syslog/system_log.h"

#include <QApplication>
#include <QPalette>
#include <QSystemTrayIcon>

namespace kestrup {

namespace {

class TrayStatusItem : public StatusItem {
public:
    TrayStatusItem() { m_icon.setIcon(QApplication::windowIcon()); }
    bool hasButton() const override { return true; }
    void setButtonImage(const QString& name) override {
        // The bundled symbol when there is one, else the program's icon.
        const QIcon icon =
            symbols::hasSymbol(name)
                ? symbols::symbolIcon(name, QApplication::palette().color(QPalette::WindowText))
                : QApplication::windowIcon();
        m_icon.setIcon(icon);
        m_icon.show();
    }
    void setToolTip(const QString& text) override { m_icon.setToolTip(text); }
    void attachMenu(const std::shared_ptr<menus::MenuModel>& menu) override {
        m_icon.setContextMenu(nullptr);
        m_menu = menu ? std::make_unique<menus::MenuRenderer>(menu) : nullptr;
        if (m_menu)
            m_icon.setContextMenu(m_menu->menu());
    }
    void hide() { m_icon.hide(); }

private:
    // Declared first so the icon lets go of the menu before the menu goes.
    std::unique_ptr<menus::MenuRenderer> m_menu;
    QSystemTrayIcon m_icon;
};

} // namespace

std::shared_ptr<StatusItem> TrayStatusBar::makeStatusItem() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Said always, not only in debug mode: the program is otherwise invisible.
        syslog::write(
            syslog::programSubsystem, QStringLiteral("application"),
            QStringLiteral("The system tray is not available: Kestrup runs without its status item"),
            syslog::Type::defaultType);
        return nullptr;
    }
    return std::make_shared<TrayStatusItem>();
}

void TrayStatusBar::removeStatusItem(StatusItem& item) {
    if (auto* tray = dynamic_cast<TrayStatusItem*>(&item))
        tray->hide();
}

} // namespace kestrup
