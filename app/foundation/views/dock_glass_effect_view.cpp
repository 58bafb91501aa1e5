#include "app/foundation/views/dock_glass_effect_view.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/preferences/setting_values.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace kestrup {

DockGlassTuning DockGlassTuning::current() {
    const SettingValues& values = settingValues();
    DockGlassTuning tuning;
    tuning.m_fillAlpha = values.AppleDockGlassFillAlpha.get();
    tuning.m_black = values.AppleDockGlassBlack.get();
    tuning.m_white = values.AppleDockGlassWhite.get();
    tuning.m_blur = values.AppleDockGlassBlur.get();
    tuning.m_bleed = values.AppleDockGlassBleed.get();
    tuning.m_bleedBlack = values.AppleDockGlassBleedBlack.get();
    tuning.m_bleedSaturation = values.AppleDockGlassBleedSat.get();
    return tuning;
}

bool KestrupPostTahoeDockGlassEffectView::Parameters::warpOverrideActive() const {
    return m_usesRaisedSurface && m_warpStrength && m_warpWidth && std::isfinite(*m_warpStrength) &&
           std::isfinite(*m_warpWidth);
}

KestrupPostTahoeDockGlassEffectView::KestrupPostTahoeDockGlassEffectView() {
    setStyle(GlassEffectStyle::clear);
}

bool KestrupPostTahoeDockGlassEffectView::applyEffectProperties(const KestrupShelfAdaptiveGlassView& owner) {
    setStyle(GlassEffectStyle::clear);
    setTintColor(std::nullopt);
    const SettingValues& values = settingValues();
    const double blurPercent = owner.usesDropShelfDockGlassBlur() ? values.DropShelfDockGlassBlurPercent.get()
                                                                  : values.ShelfDockGlassBlurPercent.get();
    const Parameters next =
        parametersForMode(owner.dockGlassOverrideMode(), blurPercent, owner.usesAutoHideRevealReadability(),
                          DockGlassTuning::current());
    const bool changed = next != m_dockParameters;
    m_dockParameters = next;
    // The filters the parameters feed belong to the system glass's layer tree,
    // which the painted glass does not have.
    return changed;
}

KestrupPostTahoeDockGlassEffectView::Parameters
KestrupPostTahoeDockGlassEffectView::parametersForMode(const std::optional<QString>& overrideMode,
                                                       double blurPercent, bool readability,
                                                       const DockGlassTuning& tuning) {
    const double blur = (std::isfinite(blurPercent) ? std::clamp(blurPercent, 0.0, 200.0) : 100.0) / 100.0;
    const double readableBlur = readability ? blur * 1.1 : blur;
    Parameters parameters;
    if (overrideMode == QLatin1String("dark")) {
        parameters.m_fillAlpha = readability ? 0.03 : 0.02;
        parameters.m_black = 0.035;
        parameters.m_white = 0.85;
        parameters.m_blur = readableBlur;
        parameters.m_faceSaturation = 1.25;
        parameters.m_maxLuma = 0.85;
    } else if (overrideMode == QLatin1String("light")) {
        parameters.m_fillAlpha = readability ? 0.06 : 0.05;
        parameters.m_black = 0.1;
        parameters.m_white = 0.9;
        parameters.m_blur = readableBlur;
        parameters.m_faceSaturation = 1.3;
        parameters.m_maxLuma = 1.0;
    } else {
        parameters.m_fillAlpha = tuning.m_fillAlpha;
        parameters.m_black = tuning.m_black;
        parameters.m_white = tuning.m_white;
        parameters.m_blur = tuning.m_blur;
        parameters.m_bleed = tuning.m_bleed;
        parameters.m_bleedBlack = tuning.m_bleedBlack;
        parameters.m_bleedSaturation = tuning.m_bleedSaturation;
        parameters.m_faceSaturation.reset();
        parameters.m_maxLuma.reset();
        parameters.m_usesRaisedSurface = false;
        parameters.m_warpStrength.reset();
        parameters.m_warpWidth.reset();
        return parameters;
    }
    parameters.m_bleed = 20;
    parameters.m_bleedBlack = 0.9;
    parameters.m_bleedSaturation = 1.2;
    parameters.m_usesRaisedSurface = true;
    parameters.m_embossIntensity = 0.05f;
    parameters.m_warpStrength = 0.48;
    parameters.m_warpWidth = 0.16;
    return parameters;
}

QVariantMap KestrupPostTahoeDockGlassEffectView::baseFilterValues(const Parameters& parameters) {
    QVariantMap values;
    values.insert(QStringLiteral("inputFaceColorMatrixFillColor"),
                  QColor::fromRgbF(1, 1, 1, float(parameters.m_fillAlpha)));
    values.insert(QStringLiteral("inputFaceColorMatrixBlack"), parameters.m_black);
    values.insert(QStringLiteral("inputFaceColorMatrixWhite"), parameters.m_white);
    values.insert(QStringLiteral("inputBlurRadius"), parameters.m_blur);
    values.insert(QStringLiteral("inputBleedAmount"), parameters.m_bleed);
    values.insert(QStringLiteral("inputBleedHeight"), parameters.m_bleed);
    values.insert(QStringLiteral("inputBleedColorMatrixWhite"), 1);
    values.insert(QStringLiteral("inputBleedColorMatrixBlack"), parameters.m_bleedBlack);
    values.insert(QStringLiteral("inputBleedColorMatrixSaturation"), parameters.m_bleedSaturation);
    if (parameters.m_faceSaturation)
        values.insert(QStringLiteral("inputFaceColorMatrixSaturation"), *parameters.m_faceSaturation);
    if (parameters.m_maxLuma) {
        values.insert(QStringLiteral("inputFaceColorMatrixMaxLuma"), *parameters.m_maxLuma);
        values.insert(QStringLiteral("inputFaceColorMatrixMaxLumaSDR"), *parameters.m_maxLuma);
    }
    if (parameters.m_usesRaisedSurface) {
        values.insert(QStringLiteral("inputFaceOpacity"), 1);
        for (int i = 0; i < 4; ++i)
            values.insert(QStringLiteral("inputBlurOpacity%1").arg(i), 1);
    }
    return values;
}

QVariantMap KestrupPostTahoeDockGlassEffectView::filterValues(const Parameters& parameters,
                                                              const QSizeF& size) {
    QVariantMap values = baseFilterValues(parameters);
    if (!parameters.warpOverrideActive())
        return values;
    const double side = std::max(0.0, std::min(size.width(), size.height()));
    values.insert(QStringLiteral("inputInnerRefractionAmount"),
                  -std::min(std::clamp(*parameters.m_warpStrength, 0.0, 1.0) * side, 60.0));
    values.insert(QStringLiteral("inputInnerRefractionHeight"),
                  std::min(std::clamp(*parameters.m_warpWidth, 0.0, 0.5) * side, 20.0));
    values.insert(QStringLiteral("inputOuterRefractionAmount"), 0);
    values.insert(QStringLiteral("inputOuterRefractionHeight"), 0);
    values.insert(QStringLiteral("inputRefractionDistance0"), -1);
    values.insert(QStringLiteral("inputRefractionDistance1"), 0);
    return values;
}

} // namespace kestrup
