// The colour of the shelf's header buttons and the search symbol, the refresh
// after the appearance changed, the drag types the window takes, and the two
// questions the drag zoom asks beside a Dock on a side of the screen.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/shelf_chrome_tint.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "app/foundation/views/theme_colours.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/appearance/appearance.h"
#include "platform/defaults/defaults.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

// A button's symbol is drawn in its tint, as a template image takes the
// button's content tint; the tint and symbol stay on the button so either
// can change alone.
void redrawButtonSymbol(QAbstractButton* button) {
    const QString symbol = button->property("symbolName").toString();
    const QColor tint = button->property("contentTintColor").value<QColor>();
    if (symbol.isEmpty() || !tint.isValid())
        return;
    button->setIcon(symbols::symbolIcon(symbol, tint));
}

void setContentTint(QWidget* view, const QColor& tint) {
    auto* button = qobject_cast<QAbstractButton*>(view);
    if (!button)
        return;
    button->setProperty("contentTintColor", tint);
    redrawButtonSymbol(button);
}

bool isSearchTyped(const QString& query) {
    return !query.trimmed().isEmpty();
}

// The content view's child with the view tag `tag`.
QWidget* taggedChild(QWidget* content, int tag) {
    if (!content)
        return nullptr;
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (child->property("tag").toInt() == tag)
            return child;
    }
    return nullptr;
}

} // namespace

void FilesWindowController::updateShelfChromeButtonTints() {
    const SettingValues& values = settingValues();
    QColor tint = shelfChromeTintColor();
    tint.setAlphaF(float(std::clamp(values.shelfChromeTintAlphaPercentPref.get() / 100.0, 0.0, 1.0)));
    const QColor searchTint = isSearchTyped(m_filesShelfSearchQuery) ? accentColor() : tint;
    // Recorded for the edge in effect; the tint itself does not depend on it.
    resolveWidgetShelfEdge();
    const double scale = std::clamp(values.shelfUtilityButtonScalePercentPref.get(), 50.0, 150.0);
    services().updateSearchButtonImage(*this, 8 * scale / 100);
    for (QWidget* button : {m_addButton.data(), m_refreshKestrupButton.data(), m_clearKestrupButton.data(),
                            m_expandKestrupButton.data()}) {
        if (button)
            setContentTint(button, tint);
    }
    if (m_searchKestrupButton)
        setContentTint(m_searchKestrupButton, searchTint);
    if (QWidget* tagged = taggedChild(contentView(), 61926))
        setContentTint(tagged, tint);
}

void FilesWindowController::updateSearchButtonImage(double pointSize) {
    auto* button = qobject_cast<QAbstractButton*>(m_searchKestrupButton.data());
    if (!button)
        return;
    QString symbol = QString::fromLatin1(searchSymbolName);
    if (isSearchTyped(m_filesShelfSearchQuery) &&
        symbols::hasSymbol(QString::fromLatin1(activeSearchSymbolName)))
        symbol = QString::fromLatin1(activeSearchSymbolName);
    button->setProperty("symbolName", symbol);
    button->setProperty("symbolDescription", localized(u"Search…"_s));
    button->setProperty("symbolPointSize", pointSize);
    const int side = std::max(1, int(std::lround(pointSize)));
    button->setIconSize(QSize(side, side));
    redrawButtonSymbol(button);
}

void FilesWindowController::handleAppearanceChange() {
    if (!m_dockThemeView)
        return;
    const appearance::Appearance look =
        appearance::AppearanceCenter::shared().effectiveAppearance(m_dockThemeView);
    const QString name = look == appearance::Appearance::dark ? u"Dark"_s : u"Light"_s;
    FilesWindowServices& s = services();
    configureShelfGlass(m_dockThemeView, true);
    s.decorateDockThemeView(*this, true);
    s.tintShelfHeaderButtons(*this);
    QWidget* visible = activeThemeView();
    if (visible && !visible->isHidden()) {
        const QString edge = resolveWidgetShelfEdge();
        s.updateAreaInfoPills(*this, visible, edge == "Left"_L1 || edge == "Right"_L1, edge);
    }
    updateIconSizes(nullptr, u"appearanceChanged"_s, true);
    log(u"Appearance updated: "_s + name, LogMessageType::debug);
}

void FilesWindowController::registerShelfDraggedTypes() {
    QWidget* window = m_window.data();
    m_registeredDragTypes.clear();
    if (!window)
        return;
    window->setAcceptDrops(false);
    // The one list of the window set-up: "public.file-url" first, each once.
    m_registeredDragTypes = filesShelfDragMimeTypes();
    window->setAcceptDrops(true);
    installShelfDropHandling();
}

bool FilesWindowController::isShelfBesideVerticalDock(const std::optional<Screen>& screen) {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    const DockPosition dock = system.dockPosition();
    const QString edge = resolveWidgetShelfEdge();
    if (edge != "Left"_L1 && edge != "Right"_L1)
        return false;
    const std::optional<Screen> target = targetScreenForShelf();
    const QString mode = Defaults::standard()
                             .stringForKey(QString(settingkeys::kestrupPositionModePref))
                             .value_or(settingValues().kestrupPositionModePref.defaultValue());
    if (mode == "Manual"_L1 && target) {
        std::optional<Screen> compared = screen;
        if (!compared && m_window)
            compared = system.windowScreen(*m_window);
        if (!compared || compared->m_localizedName != target->m_localizedName)
            return false;
    }
    return (edge == "Left"_L1 && dock == DockPosition::left) ||
           (edge == "Right"_L1 && dock == DockPosition::right);
}

double FilesWindowController::zoomedHeight(const std::optional<Screen>& screen, bool atCursor,
                                           double height) {
    if (atCursor || !isShelfBesideVerticalDock(screen))
        return height;
    std::optional<Screen> used = screen;
    if (!used && m_window)
        used = FilesShelfPlacementSystem::shared().windowScreen(*m_window);
    if (!used)
        used = m_macDockScreen;
    if (!used)
        return height;
    const double quarter = used->m_frame.height() / 4;
    const double usable = used->m_visibleFrame.height() - 10;
    return std::min(std::max(height, quarter), std::max(height, usable));
}

// The services' entry points run the controller's own operations.
void FilesWindowServices::tintShelfHeaderButtons(FilesWindowController& controller) {
    controller.updateShelfChromeButtonTints();
}

void FilesWindowServices::applyAppearanceChange(FilesWindowController& controller) {
    controller.handleAppearanceChange();
}

void FilesWindowServices::updateSearchButtonImage(FilesWindowController& controller, double symbolSize) {
    controller.updateSearchButtonImage(symbolSize);
}

} // namespace kestrup
