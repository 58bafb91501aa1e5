#include "app/lifecycle/tray_status_bar.h"

#include "platform/menus/menu_model.h"
#include "platform/menus/menu_renderer.h"
#include "platform/screens/screens.h"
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
        m_imageName = name;
        applyImage();
        m_icon.show();
    }
    void setToolTip(const QString& text) override { m_icon.setToolTip(text); }
    std::optional<QRectF> buttonFrame() const override {
        // Only an embedded tray icon knows where it is; a StatusNotifierItem
        // host keeps that to itself and the geometry comes back empty.
        const QRect geometry = m_icon.geometry();
        if (!geometry.isValid() || geometry.isEmpty())
            return std::nullopt;
        return Screens::shared().fromQt(QRectF(geometry));
    }
    void setButtonImageDescription(const QString& text) override {
        // A tray icon has no accessible name of its own: the description is
        // kept for the next image that needs one.
        m_imageDescription = text;
    }
    void setButtonImageTemplate(bool isTemplate) override {
        m_template = isTemplate;
        applyImage();
    }
    void attachMenu(const std::shared_ptr<menus::MenuModel>& menu) override {
        m_icon.setContextMenu(nullptr);
        m_menu = menu ? std::make_unique<menus::MenuRenderer>(menu) : nullptr;
        if (m_menu)
            m_icon.setContextMenu(m_menu->menu());
    }
    void hide() { m_icon.hide(); }

private:
    void applyImage() {
        // The bundled symbol when there is one, else the program's icon. A
        // template follows the panel's text colour; any other symbol is drawn
        // in the highlight colour so it stands out.
        const QPalette palette = QApplication::palette();
        const QColor colour =
            m_template ? palette.color(QPalette::WindowText) : palette.color(QPalette::Highlight);
        m_icon.setIcon(symbols::hasSymbol(m_imageName) ? symbols::symbolIcon(m_imageName, colour)
                                                       : QApplication::windowIcon());
    }

    // Declared first so the icon lets go of the menu before the menu goes.
    std::unique_ptr<menus::MenuRenderer> m_menu;
    QSystemTrayIcon m_icon;
    QString m_imageName;
    QString m_imageDescription;
    bool m_template = true;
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
