// The shelf's rounded corners and the dressing of its looks: one radius for
// the theme views, the window's shape and the drop-zone tiles; the Dock
// look's rim and shadow; the opaque look's border; and the forced rebuild of
// the Dock look's glass when the Dock's glass changed.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/string_format.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/refraction_border.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "app/foundation/views/theme_colours.h"
#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/reveal/reveal_values.h"
#include "app/settings/preferences_store.h"
#include "platform/appearance/appearance.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

QString optionalText(const std::optional<QString>& text) {
    return text.value_or(u"nil"_s);
}

QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

} // namespace

double FilesWindowController::shelfCornerRadius(const QRectF& frame) {
    if (m_filesShelfPagingLockedCornerRadius)
        return *m_filesShelfPagingLockedCornerRadius;
    const double side = std::min(frame.width(), frame.height());
    if (m_isNearCursorWrappedDropZonePresentationActive)
        return std::clamp(side * 0.18, 12.0, 18.0);
    double radius = std::min(side * 0.5 - 1, side * 0.25);
    // Only an enlarged shelf may round off more than 20 points.
    if (!services().isDragZoomActive() && !FilesShelfPlacementSystem::shared().isKestrupExpanded())
        radius = std::min(radius, 20.0);
    return std::max(radius, 0.0);
}

void FilesWindowController::updateThemeViewCornerRadius(const QRectF& frame) {
    const double radius = shelfCornerRadius(frame);
    if (m_dockThemeView)
        m_dockThemeView->setCornerRadius(radius);
    if (m_opaqueThemeView)
        m_opaqueThemeView->setCornerRadius(radius);
    // The clear view has no background to round: the window's shape does it.
    FilesWindowServices& s = services();
    s.applyContentCornerRadius(*this, radius);
    s.decorateDockThemeView(*this, true);
    refreshDockGlassLayout();
    s.applyOpaqueBorder(*this);
    syncDropZoneCornerRadius();
}

void FilesWindowController::applyContentCornerRadius(double radius) {
    m_contentCornerRadius = radius;
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        shelfWindow->setCornerRadius(radius);
    if (QWidget* content = contentView())
        content->update();
}

void FilesWindowController::syncDropZoneCornerRadius() {
    double base = 10;
    if (!m_isNearCursorWrappedDropZonePresentationActive) {
        QRectF bounds;
        if (QWidget* content = contentView())
            bounds = QRectF(content->rect());
        else if (m_dockThemeView)
            bounds = QRectF(m_dockThemeView->geometry());
        base = shelfCornerRadius(bounds);
    }
    for (const QPointer<QWidget>& tile : std::as_const(m_dropZoneViews)) {
        if (!tile)
            continue;
        // A tile dressed for a drag between areas keeps tighter corners.
        const double target =
            tile->property("usesInternalAreaDragStyle").toBool() ? std::min(base, 8.0) : base;
        const QVariant stored = tile->property("shelfCornerRadius");
        if (stored.isValid() && std::abs(stored.toDouble() - target) <= 0.01)
            continue;
        tile->setProperty("shelfCornerRadius", target);
        tile->updateGeometry();
        tile->update();
    }
}

void FilesWindowController::decorateDockThemeView(bool glassRefresh) {
    KestrupShelfAdaptiveGlassView* view = m_dockThemeView.data();
    if (!view)
        return;
    const appearance::Appearance look = appearance::AppearanceCenter::shared().effectiveAppearance(view);
    if (glassRefresh && isShelfLiquidGlassEnabled() && capabilities::glassViewAvailable()) {
        const bool prominent =
            resolvedLiquidGlassVariant(look) == ShelfLiquidGlassVariant::blur || usesDockGlassVariant(look);
        installRefractionBorder(view, prominent, true, look, view->cornerRadius());
        m_dockThemeViewShadow = prominent ? ShelfLayerShadow{0.8, 0.18, QPointF(0, -2), 8}
                                          : ShelfLayerShadow{1.0, 0.5, QPointF(0, -1), 1};
    } else {
        delete findRefractionBorder(view);
        view->setBorder(QColor::fromRgbF(1, 1, 1, 0.15f), 1);
        m_dockThemeViewShadow = ShelfLayerShadow{1.0, 0.5, QPointF(0, -1), 1};
    }
    if (!m_activeShelfAutomaticSnapBorderStates.isEmpty())
        services().showShelfAutomaticSnapBorderCue(*this);
}

std::optional<QColor> FilesWindowController::opaqueBorderColor(const QString& hex) {
    QString digits = hex.trimmed();
    digits.remove(u'#');
    bool isNumber = false;
    digits.toUInt(&isNumber, 16);
    return isNumber ? std::optional(colorFromHexText(hex)) : std::nullopt;
}

void FilesWindowController::applyOpaqueBorder() {
    if (!m_opaqueThemeView)
        return;
    const SettingValues& values = settingValues();
    const std::optional<QColor> colour = opaqueBorderColor(values.ShelfOpaqueBorderColorHex.get());
    if (values.ShelfOpaqueShowBorder.get() && colour)
        m_opaqueThemeView->setBorder(*colour, 1);
    else
        m_opaqueThemeView->setBorder(QColor(), 0);
    if (!m_activeShelfAutomaticSnapBorderStates.isEmpty())
        services().showShelfAutomaticSnapBorderCue(*this);
}

void FilesWindowController::refreshDockGlassLayout() {
    if (!m_dockThemeView || !isShelfLiquidGlassEnabled())
        return;
    if (Defaults::standard().stringForKey(QString(settingkeys::KestrupTheme)) != u"dockInspired"_s)
        return;
    m_dockThemeView->layoutGlass();
}

bool FilesWindowController::targetsDockGlassVariant() const {
    const std::optional<appearance::Appearance> look =
        m_dockThemeView
            ? std::optional(appearance::AppearanceCenter::shared().effectiveAppearance(m_dockThemeView))
            : std::nullopt;
    return isDockGlassVariant(appThemeLiquidGlassVariant(look)) ||
           isDockGlassVariant(resolvedLiquidGlassVariant(look));
}

QString FilesWindowController::dockGlassRefreshStateDescription() const {
    const Defaults& defaults = Defaults::standard();
    const std::optional<appearance::Appearance> look =
        m_dockThemeView
            ? std::optional(appearance::AppearanceCenter::shared().effectiveAppearance(m_dockThemeView))
            : std::nullopt;
    QString liveAppearance = u"nil"_s;
    if (look)
        liveAppearance = *look == appearance::Appearance::dark ? u"darkAqua"_s : u"aqua"_s;
    const QRectF frame = shelfWindowFrame();
    return u"theme:"_s + optionalText(defaults.stringForKey(QString(settingkeys::KestrupTheme))) +
           u" light:"_s + optionalText(defaults.stringForKey(u"ShelfLiquidGlassLightVariant"_s)) +
           u" dark:"_s + optionalText(defaults.stringForKey(u"ShelfLiquidGlassDarkVariant"_s)) +
           u" legacy:"_s + optionalText(defaults.stringForKey(u"ShelfLiquidGlassVariant"_s)) +
           u" liveVariant:"_s + rawValue(resolvedLiquidGlassVariant(look)) + u" configuredVariant:"_s +
           rawValue(appThemeLiquidGlassVariant(look)) + u" liveAppearance:"_s + liveAppearance +
           u" windowFrame:"_s + (m_window ? rectDescription(frame) : u"nil"_s) + u" didDockSizeChange:"_s +
           boolText(m_didTheDockSizeChange) + u" dockThemeHidden:"_s +
           boolText(!m_dockThemeView || m_dockThemeView->isHidden()) + u" dockThemeFrame:"_s +
           rectDescription(m_dockThemeView ? QRectF(m_dockThemeView->geometry()) : QRectF());
}

void FilesWindowController::handleDockLiquidGlassForceShelfRefresh() {
    log(u"DOCK_LIQUID_GLASS_REFRESH_DEBUG | files.notification received "_s +
        dockGlassRefreshStateDescription());
    forceDockLiquidGlassRefresh();
}

void FilesWindowController::forceDockLiquidGlassRefresh() {
    if (!isShelfLiquidGlassEnabled())
        return;
    const auto trace = [this](const QString& event) {
        log(u"DOCK_LIQUID_GLASS_REFRESH_DEBUG | "_s + event + u" "_s + dockGlassRefreshStateDescription());
    };
    trace(u"files.force.begin"_s);
    PreferencesStore::shared().loadFromUserDefaults();
    applyTheme();
    if (!targetsDockGlassVariant()) {
        trace(u"files.force.skip reason:targetVariantNotDock"_s);
        return;
    }
    trace(u"files.screenParamMimic.begin"_s);
    if (m_dockThemeView)
        m_dockThemeView->rebuildGlassView();
    // As after a change of the screens: every Dock size and edge is new.
    services().markScreenParametersChanged(*this);
    m_lastDockSizeForScreen.clear();
    m_lastKestrupShelfEdgeForScreen.clear();
    m_didTheDockSizeChange = true;
    adjustWindowForDockSize(false, false, false, std::nullopt, true);
    applyThemeWithoutChecks();
    if (QWidget* content = contentView(); content && content->layout())
        content->layout()->activate();
    updateThemeViewCornerRadius(shelfWindowFrame());
    if (m_dockThemeView)
        m_dockThemeView->rebuildGlassView();
    updateIconSizes(nullptr, u"dockLiquidGlassForceActivation"_s, true);
    if (m_window)
        m_window->update();
    trace(u"files.screenParamMimic.end"_s);
    trace(u"files.force.end"_s);
}

// The services' entry points run the controller's own operations.
void FilesWindowServices::applyContentCornerRadius(FilesWindowController& controller, double radius) {
    controller.applyContentCornerRadius(radius);
}

void FilesWindowServices::updateThemeViewCornerRadius(FilesWindowController& controller) {
    controller.updateThemeViewCornerRadius(controller.shelfWindowFrame());
}

void FilesWindowServices::decorateDockThemeView(FilesWindowController& controller, bool refresh) {
    controller.decorateDockThemeView(refresh);
}

void FilesWindowServices::applyOpaqueBorder(FilesWindowController& controller) {
    controller.applyOpaqueBorder();
}

void FilesWindowServices::markScreenParametersChanged(FilesWindowController&) {
    revealModuleValues().m_forceShelfReposition = true;
}

void FilesWindowServices::handleDockLiquidGlassForceShelfRefresh(FilesWindowController& controller) {
    controller.handleDockLiquidGlassForceShelfRefresh();
}

} // namespace kestrup
