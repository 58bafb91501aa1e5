#pragma once

// The background of every shelf. It shows one of three looks, as configured:
// painted glass (translucent, tinted, with an overlay) where a compositing
// manager runs; a material (the fallback view); or a solid colour of its own.
// It keeps its whole configuration, so it can paint it again after layout,
// after re-creating its glass and when the Dock-glass parameters change.
//
// Its parts (backdrop with the glass, tint overlay, fallback) are painted by
// the view itself, back to front, inside its rounded shape. The shelf window
// asks the window manager to blur what lies behind `glassShape()` while
// `showsTranslucentBackground()` holds.
//
// The Dock look's tuning passes (filter override, geometry wake, overscan,
// settle passes) act on the system glass's filter layers; they run only
// where the Dock filter passes are available, which they never are here, so
// each returns at its gate. Deferred passes run on the main queue, hold the
// view weakly and stop when their generation is stale.

#include "app/foundation/views/glass_effect_view.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "app/foundation/views/shelf_view.h"
#include "app/foundation/views/visual_effect_view.h"
#include "platform/notifications/notification_center.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace kestrup {

// The material view under the glass, shown while the glass is off.
class KestrupShelfAdaptiveGlassFallbackView : public GlassViewLayer {
public:
    VisualEffectMaterial material() const { return m_material; }
    void setMaterial(VisualEffectMaterial material) { m_material = material; }
    VisualEffectState state() const { return m_state; }
    void setState(VisualEffectState state) { m_state = state; }
    VisualEffectBlendingMode blendingMode() const { return m_blendingMode; }
    void setBlendingMode(VisualEffectBlendingMode mode) { m_blendingMode = mode; }

private:
    VisualEffectMaterial m_material = VisualEffectMaterial::hudWindow;
    VisualEffectState m_state = VisualEffectState::active;
    VisualEffectBlendingMode m_blendingMode = VisualEffectBlendingMode::behindWindow;
};

// Holds the glass; hidden while the glass is off.
class KestrupShelfAdaptiveGlassBackdropView : public GlassViewLayer {};

// The colour wash over the glass. Painted, never a widget: it takes no mouse
// events whatever its alpha.
class KestrupShelfAdaptiveGlassTintOverlayView : public GlassViewLayer {};

class KestrupShelfAdaptiveGlassView : public ShelfView {
    Q_OBJECT

public:
    explicit KestrupShelfAdaptiveGlassView(QWidget* parent = nullptr);
    ~KestrupShelfAdaptiveGlassView() override;

    // The one way to configure the view; see the header comment.
    void applyConfiguration(bool glassEnabled, bool usesSolidFallback,
                            const ShelfGlassConfiguration& configuration, std::optional<int> contentLensing,
                            std::optional<int> adaptiveAppearance, std::optional<int> useReducedShadowRadius,
                            const QColor& fallbackBackgroundColor, VisualEffectMaterial fallbackMaterial);
    // Replaces the glass with the kind that fits the subvariant: the Dock
    // effect view for "dock" where it is available, else the painted glass.
    void rebuildGlassView();
    // The private glass properties and the subvariant: the painted glass has
    // none of them, so only the subvariant's trace remains.
    void applyPrivateGlassProperties(KestrupGlassEffectView& glassView);
    // Applies the stored colours, visibility and glass settings again.
    void updateFallbackAppearance();
    // Leaving the Dock look: pending Dock passes go stale.
    void resetDockGlassState();
    // The layout pass: parts to the bounds, the refraction border refitted,
    // the glass to its exact or overscan frame.
    void layoutGlass();
    // "AppleDockGlassParamsChanged".
    void handleDockGlassParamsChanged();
    // One debug line about the Dock look (only with the "dock" subvariant, or
    // for "configure.state").
    void traceDockGlassState(const QString& event, const KestrupGlassEffectView* glassView,
                             const QString& details = {});

    // --- the Dock tuning passes (each returns at its gate here) --------------
    void applyFilterOverride(int retriesLeft);
    void geometryWakeExact(const QString& source);
    void retainGeometryOverscan(const QString& source);
    void settleDockGlassFilters(const QString& source);
    void requestGlassDisplay();

    // --- the view's layer ------------------------------------------------------
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // The layer's own border, drawn inside the rounded shape; the refraction
    // border clears it.
    QColor borderColor() const { return m_borderColor; }
    double borderWidth() const { return m_borderWidth; }
    void setBorder(const QColor& color, double width);
    // What the view's own layer shows (clear while the glass is on).
    QColor layerBackgroundColor() const { return m_layerBackgroundColor; }

    // The rounded outline of the background, in the view's coordinates.
    QPainterPath glassShape() const;
    // Whether what is painted lets the desktop through (glass, or a material
    // over a compositor): the window then asks for a blur behind the shape.
    bool showsTranslucentBackground() const;

    // --- fields ---------------------------------------------------------------
    bool usesDropShelfDockGlassBlur() const { return m_usesDropShelfDockGlassBlur; }
    void setUsesDropShelfDockGlassBlur(bool uses) { m_usesDropShelfDockGlassBlur = uses; }
    bool usesAutoHideRevealReadability() const { return m_usesAutoHideRevealReadability; }
    // Also passes the change on to a Dock effect view.
    void setUsesAutoHideRevealReadability(bool uses);

    const KestrupShelfAdaptiveGlassFallbackView& fallbackView() const { return m_fallbackView; }
    const KestrupShelfAdaptiveGlassBackdropView& glassBackdropView() const { return m_glassBackdropView; }
    const KestrupShelfAdaptiveGlassTintOverlayView& tintOverlayView() const { return m_tintOverlayView; }
    // The current glass; none where the glass is not available.
    const KestrupGlassEffectView* glassViewStorage() const { return m_glassViewStorage.get(); }

    QColor fallbackBackgroundColor() const { return m_fallbackBackgroundColor; }
    std::optional<QColor> glassTintColor() const { return m_glassTintColor; }
    QColor glassOverlayColor() const { return m_glassOverlayColor; }
    bool glassEnabled() const { return m_glassEnabled; }
    bool glassUsesClearStyle() const { return m_glassUsesClearStyle; }
    bool usesSolidFallback() const { return m_usesSolidFallback; }
    std::optional<int> privateGlassVariant() const { return m_privateGlassVariant; }
    std::optional<int> privateGlassScrim() const { return m_privateGlassScrim; }
    std::optional<int> privateGlassSubdued() const { return m_privateGlassSubdued; }
    std::optional<int> privateGlassInteractionState() const { return m_privateGlassInteractionState; }
    std::optional<int> privateGlassContentLensing() const { return m_privateGlassContentLensing; }
    std::optional<int> privateGlassAdaptiveAppearance() const { return m_privateGlassAdaptiveAppearance; }
    std::optional<int> privateGlassUseReducedShadowRadius() const {
        return m_privateGlassUseReducedShadowRadius;
    }
    std::optional<QString> privateGlassSubvariant() const { return m_privateGlassSubvariant; }
    std::optional<QString> dockGlassOverrideMode() const { return m_dockGlassOverrideMode; }
    std::optional<QString> lastConfiguredDockGlassOverrideMode() const {
        return m_lastConfiguredDockGlassOverrideMode;
    }
    int dockGlassFilterSettlingGeneration() const { return m_dockGlassFilterSettlingGeneration; }
    int dockGlassGeometryWakeGeneration() const { return m_dockGlassGeometryWakeGeneration; }
    bool dockGlassRetainsOverscanFrame() const { return m_dockGlassRetainsOverscanFrame; }

    // How many times the glass was rebuilt (tests).
    int glassRebuildCount() const { return m_glassRebuildCount; }

Q_SIGNALS:
    // The shape or its translucency changed: the window updates its blur.
    void glassShapeChanged();

protected:
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool usesDockSubvariant() const;
    QRectF exactGlassFrame() const;
    QRectF overscanGlassFrame() const;
    void applyGlassFrame(const QRectF& frame);
    void setNeedsLayout();
    void layoutIfNeeded();

    // Deferred steps; each gets the view weakly.
    static void geometryWakeOverscanStep(QPointer<KestrupShelfAdaptiveGlassView> view, int generation,
                                         const QString& source);
    static void runSettlePass(QPointer<KestrupShelfAdaptiveGlassView> view, int generation,
                              const QString& source, int pass);
    friend void forceRefreshShelfGlass(KestrupShelfAdaptiveGlassView* view);

    bool m_usesDropShelfDockGlassBlur = false;
    bool m_usesAutoHideRevealReadability = false;
    KestrupShelfAdaptiveGlassFallbackView m_fallbackView;
    KestrupShelfAdaptiveGlassBackdropView m_glassBackdropView;
    KestrupShelfAdaptiveGlassTintOverlayView m_tintOverlayView;
    std::unique_ptr<KestrupGlassEffectView> m_glassViewStorage;
    QColor m_fallbackBackgroundColor = Qt::transparent;
    std::optional<QColor> m_glassTintColor;
    QColor m_glassOverlayColor = Qt::transparent;
    bool m_glassEnabled = false;
    bool m_glassUsesClearStyle = false;
    bool m_usesSolidFallback = false;
    std::optional<int> m_privateGlassVariant;
    std::optional<int> m_privateGlassScrim;
    std::optional<int> m_privateGlassSubdued;
    std::optional<int> m_privateGlassInteractionState;
    std::optional<int> m_privateGlassContentLensing;
    std::optional<int> m_privateGlassAdaptiveAppearance;
    std::optional<int> m_privateGlassUseReducedShadowRadius;
    std::optional<QString> m_privateGlassSubvariant;
    std::optional<QString> m_dockGlassOverrideMode;
    std::optional<QString> m_lastConfiguredDockGlassOverrideMode;
    int m_dockGlassFilterSettlingGeneration = 0;
    int m_dockGlassGeometryWakeGeneration = 0;
    bool m_dockGlassRetainsOverscanFrame = false;

    // The view's layer.
    double m_cornerRadius = 0;
    QColor m_layerBackgroundColor = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    // Whether a compositing manager ran at the last configuration: a material
    // is translucent only then.
    bool m_compositorPresent = false;
    bool m_layoutPending = false;
    int m_glassRebuildCount = 0;
    ObserverRegistration m_paramsObserver;
};

// Makes a shelf's glass paint itself again (the Dock passes only where they
// are available).
void forceRefreshShelfGlass(KestrupShelfAdaptiveGlassView* view);

} // namespace kestrup
