#pragma once

// How the glass and colour settings become the look of a shelf's adaptive
// glass view: the readers of the glass settings, the two builders of a
// ShelfGlassConfiguration, and the operations that configure a view for the
// Dock-inspired and the opaque theme. "Glass available" is the capability of
// the painted glass (a compositing manager runs); the Dock effect view is
// never available here.

#include "app/foundation/views/visual_effect_view.h"
#include "app/preferences/preference_enums.h"
#include "platform/appearance/appearance.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace kestrup {

class KestrupShelfAdaptiveGlassView;

// The glass look a shelf hands to its adaptive glass view.
struct ShelfGlassConfiguration {
    bool m_usesClearStyle = false;
    std::optional<int> m_privateVariant;
    std::optional<int> m_scrimState;
    std::optional<int> m_subduedState;
    std::optional<int> m_interactionState;
    QColor m_tintColor = Qt::transparent;
    double m_overlayAlpha = 0;
    std::optional<QString> m_subvariant;
    std::optional<QString> m_overrideMode;

    bool operator==(const ShelfGlassConfiguration&) const = default;
};

// The glass subvariant of the Dock look.
inline constexpr QLatin1StringView kDockGlassSubvariant{"dock"};

// "ShelfLiquidGlassEnabled" when it holds a Boolean, else its default (on for
// the Dock-inspired theme where the glass is available).
bool isShelfLiquidGlassEnabled();

// The variant chosen for the appearance ("ShelfLiquidGlassDarkVariant" or
// "ShelfLiquidGlassLightVariant"; the application's appearance without one);
// an unknown text gives the Dock variant of that appearance.
ShelfLiquidGlassVariant resolvedLiquidGlassVariant(std::optional<appearance::Appearance> appearance);
// The same for the appearance that "AppTheme" forces ("Light", "Dark"), else
// for `appearance`.
ShelfLiquidGlassVariant appThemeLiquidGlassVariant(std::optional<appearance::Appearance> appearance);
// Whether the Dock effect view shows the Dock look: glass on, the Dock effect
// view available, and a Dock variant chosen.
bool usesDockGlassVariant(std::optional<appearance::Appearance> appearance);
// `appleDock`, `dockDark` or `dockLight`.
bool isDockGlassVariant(ShelfLiquidGlassVariant variant);
// "ShelfLiquidGlassTintHex" as a colour.
QColor liquidGlassTintColor();
// "ShelfOpaqueColorHex" as a colour.
QColor shelfOpaqueColor();

// The record for the Dock-inspired theme in `appearance`.
ShelfGlassConfiguration dockInspiredGlassConfiguration(appearance::Appearance appearance,
                                                       const QColor& automaticTint, const QColor& tint);
// The record for the opaque theme in `appearance`.
ShelfGlassConfiguration opaqueGlassConfiguration(appearance::Appearance appearance, const QColor& opaqueColor,
                                                 const QColor& tint);

// The material of the Dock-inspired theme's style: the heads-up-display
// material, the header material, the window background.
VisualEffectMaterial dockInspiredMaterial(int style);

// The Dock-inspired theme: an adaptive glass view shows the glass when it is
// requested (and on), else its material fallback; a plain visual-effect view
// takes the theme's material. Other views are left alone.
void configureShelfGlass(QWidget* view, bool glassRequested);
// The opaque theme: an adaptive glass view shows the opaque colour as a solid
// colour, or under the glass when that is on; any other view gets the colour
// as its background.
void configureShelfChromeBackground(QWidget* view);
// The Dock-inspired material and overlay colour on a visual-effect view.
void applyDockInspiredMaterial(VisualEffectView* view);

// The value of an extended attribute of a file (symbolic links followed). A
// name without a namespace is read as a "user." attribute. No data and no
// error when the attribute cannot be sized (it does not exist); the errno of
// the read when reading it fails.
struct ExtendedAttributeRead {
    std::optional<QByteArray> m_data;
    int m_error = 0;
};
ExtendedAttributeRead extendedAttributeData(const QUrl& url, const QString& name);

} // namespace kestrup
