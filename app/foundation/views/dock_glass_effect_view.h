#pragma once

// The Dock-look glass: the parameters it imposes in each override mode and
// the filter input values they give. Where the system glass renders through
// filter layers, this view would rewrite them; the painted glass has no such
// layers, and this view is only made where the Dock effect view is available
// (never on this system), so here it keeps its parameters and paints as plain
// clear glass.

#include "app/foundation/views/glass_effect_view.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace kestrup {

class KestrupShelfAdaptiveGlassView;

// The seven Dock-glass tuning settings that the "tunable" mode uses.
struct DockGlassTuning {
    double m_fillAlpha = 0.1;
    double m_black = 0.22;
    double m_white = 0.95;
    double m_blur = 4.0;
    double m_bleed = 14.0;
    double m_bleedBlack = 0.88;
    double m_bleedSaturation = 1.2;

    // The process-wide values of "AppleDockGlassFillAlpha" ... "AppleDockGlassBleedSat".
    static DockGlassTuning current();
};

class KestrupPostTahoeDockGlassEffectView : public KestrupGlassEffectView {
public:
    struct Parameters {
        double m_fillAlpha = 0.02;
        double m_black = 0.035;
        double m_white = 0.85;
        double m_blur = 1.0;
        double m_bleed = 20.0;
        double m_bleedBlack = 0.9;
        double m_bleedSaturation = 1.2;
        std::optional<double> m_faceSaturation = 1.25;
        std::optional<double> m_maxLuma = 0.85;
        bool m_usesRaisedSurface = true;
        float m_embossIntensity = 0.05f;
        std::optional<double> m_warpStrength = 0.48;
        std::optional<double> m_warpWidth = 0.16;

        // The refraction is imposed only on the raised surface with both warp
        // values present and finite.
        bool warpOverrideActive() const;
        bool operator==(const Parameters&) const = default;
    };

    KestrupPostTahoeDockGlassEffectView();

    const Parameters& dockParameters() const { return m_dockParameters; }

    // Takes the adaptive view's override mode, blur source and readability:
    // clear style, no tint, and the parameters of the mode. Returns whether the
    // parameters changed (the view then needs layout).
    bool applyEffectProperties(const KestrupShelfAdaptiveGlassView& owner);

    // The parameters of `overrideMode` ("dark", "light"; anything else, none
    // included, is "tunable"). `blurPercent` is the Dock-glass blur setting
    // that applies (limited to 0...200, 100 when not finite); `readability`
    // is the reveal engine's denser fill and 1.1 times the blur.
    static Parameters parametersForMode(const std::optional<QString>& overrideMode, double blurPercent,
                                        bool readability, const DockGlassTuning& tuning);

    // The face, blur and bleed inputs of the parameters.
    static QVariantMap baseFilterValues(const Parameters& parameters);
    // The base inputs plus, with the warp override active, the six refraction
    // inputs scaled to the view's smaller side.
    static QVariantMap filterValues(const Parameters& parameters, const QSizeF& size);

private:
    Parameters m_dockParameters;
};

} // namespace kestrup
