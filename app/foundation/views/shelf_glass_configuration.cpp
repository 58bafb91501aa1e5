#include "app/foundation/views/shelf_glass_configuration.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/theme_colours.h"
#include "app/preferences/colour_tests.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"

#include <QFile>
#include <QPalette>
#include <QWidget>

#include <cerrno>
#include <sys/types.h>
#include <sys/xattr.h>

namespace kestrup {

namespace {

QString storedOrCurrent(const QString& key, const SettingValue<QString>& value) {
    return Defaults::standard().stringForKey(key).value_or(value.get());
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

appearance::Appearance applicationAppearance() {
    return appearance::AppearanceCenter::shared().applicationAppearance();
}

// The record of a variant that sets no private integer but the variant, with
// scrim and subdued 0 and no interaction state.
ShelfGlassConfiguration plainGlass(bool clearStyle, int privateVariant, const QColor& tint,
                                   double overlayAlpha) {
    ShelfGlassConfiguration configuration;
    configuration.m_usesClearStyle = clearStyle;
    configuration.m_privateVariant = privateVariant;
    configuration.m_scrimState = 0;
    configuration.m_subduedState = 0;
    configuration.m_tintColor = tint;
    configuration.m_overlayAlpha = overlayAlpha;
    return configuration;
}

// The Dock variants: clear style, no private integers, the "dock" subvariant
// with the variant's override mode.
ShelfGlassConfiguration dockGlass(ShelfLiquidGlassVariant variant, const QColor& tint, double overlayAlpha) {
    ShelfGlassConfiguration configuration;
    configuration.m_usesClearStyle = true;
    configuration.m_tintColor = tint;
    configuration.m_overlayAlpha = overlayAlpha;
    configuration.m_subvariant = QString(kDockGlassSubvariant);
    switch (variant) {
    case ShelfLiquidGlassVariant::dockDark:
        configuration.m_overrideMode = QStringLiteral("dark");
        break;
    case ShelfLiquidGlassVariant::dockLight:
        configuration.m_overrideMode = QStringLiteral("light");
        break;
    default:
        configuration.m_overrideMode = QStringLiteral("tunable");
        break;
    }
    return configuration;
}

// Each component (alpha included) moved `fraction` of the way to `target`.
QColor blended(const QColor& color, double fraction, const QColor& target) {
    const QColor a = color.toRgb();
    const QColor b = target.toRgb();
    const auto mix = [fraction](float from, float to) {
        return float(from * (1 - fraction) + to * fraction);
    };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

} // namespace

bool isShelfLiquidGlassEnabled() {
    const QVariant stored = Defaults::standard().object(QStringLiteral("ShelfLiquidGlassEnabled"));
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    return defaultLiquidGlassEnabled(std::nullopt,
                                     Defaults::standard().stringForKey(QStringLiteral("KestrupTheme")),
                                     settingValues().KestrupTheme.get());
}

ShelfLiquidGlassVariant resolvedLiquidGlassVariant(std::optional<appearance::Appearance> appearance) {
    const bool dark = appearanceIsDark(appearance.value_or(applicationAppearance()));
    const SettingValues& values = settingValues();
    const QString text = dark ? storedOrCurrent(QStringLiteral("ShelfLiquidGlassDarkVariant"),
                                                values.ShelfLiquidGlassDarkVariant)
                              : storedOrCurrent(QStringLiteral("ShelfLiquidGlassLightVariant"),
                                                values.ShelfLiquidGlassLightVariant);
    const QString fallback = dark ? QStringLiteral("dockDarkGlass") : QStringLiteral("dockLightGlass");
    if (const auto variant = fromRawValue<ShelfLiquidGlassVariant>(text))
        return *variant;
    return fromRawValue<ShelfLiquidGlassVariant>(fallback).value_or(ShelfLiquidGlassVariant::automatic);
}

ShelfLiquidGlassVariant appThemeLiquidGlassVariant(std::optional<appearance::Appearance> appearance) {
    const QString appTheme =
        Defaults::standard().stringForKey(QStringLiteral("AppTheme")).value_or(QStringLiteral("System"));
    const std::optional<appearance::Appearance> forced = appearance::overrideForAppTheme(appTheme);
    return resolvedLiquidGlassVariant(forced ? forced : appearance);
}

bool isDockGlassVariant(ShelfLiquidGlassVariant variant) {
    return variant == ShelfLiquidGlassVariant::appleDock || variant == ShelfLiquidGlassVariant::dockDark ||
           variant == ShelfLiquidGlassVariant::dockLight;
}

bool usesDockGlassVariant(std::optional<appearance::Appearance> appearance) {
    return isShelfLiquidGlassEnabled() && capabilities::dockEffectViewAvailable() &&
           isDockGlassVariant(resolvedLiquidGlassVariant(appearance));
}

QColor liquidGlassTintColor() {
    return colorFromHexText(
        storedOrCurrent(QStringLiteral("ShelfLiquidGlassTintHex"), settingValues().ShelfLiquidGlassTintHex));
}

QColor shelfOpaqueColor() {
    return colorFromHexText(
        storedOrCurrent(QStringLiteral("ShelfOpaqueColorHex"), settingValues().ShelfOpaqueColorHex));
}

ShelfGlassConfiguration dockInspiredGlassConfiguration(appearance::Appearance appearance,
                                                       const QColor& automaticTint, const QColor& tint) {
    const bool dark = appearanceIsDark(appearance);
    const QColor clear(Qt::transparent);
    const ShelfLiquidGlassVariant variant = resolvedLiquidGlassVariant(appearance);
    switch (variant) {
    case ShelfLiquidGlassVariant::automatic:
        return plainGlass(false, 0, automaticTint, 0);
    case ShelfLiquidGlassVariant::clear:
        return plainGlass(true, 1, clear, 0);
    case ShelfLiquidGlassVariant::blur:
        return plainGlass(true, 2, clear, 0);
    case ShelfLiquidGlassVariant::control:
        return plainGlass(false, 19, clear, 0);
    case ShelfLiquidGlassVariant::tinted:
        return plainGlass(false, 0, withAlpha(tint, 0.72), dark ? 0.16 : 0.12);
    case ShelfLiquidGlassVariant::clearPlus:
        return plainGlass(true, 11, clear, 0);
    case ShelfLiquidGlassVariant::deep:
        return plainGlass(false, 0, dark ? withAlpha(Qt::black, 0.48) : withAlpha(Qt::white, 0.22),
                          dark ? 0.12 : 0.06);
    case ShelfLiquidGlassVariant::appleDock:
    case ShelfLiquidGlassVariant::dockDark:
    case ShelfLiquidGlassVariant::dockLight:
        return dockGlass(variant, clear, 0);
    }
    return plainGlass(false, 0, automaticTint, 0);
}

ShelfGlassConfiguration opaqueGlassConfiguration(appearance::Appearance appearance, const QColor& opaqueColor,
                                                 const QColor& tint) {
    const QColor surface = withAlpha(opaqueColor, 0.92);
    const ShelfLiquidGlassVariant variant = resolvedLiquidGlassVariant(appearance);
    switch (variant) {
    case ShelfLiquidGlassVariant::automatic:
        return plainGlass(false, 0, surface, 0.72);
    case ShelfLiquidGlassVariant::clear:
        return plainGlass(true, 1, surface, 0.78);
    case ShelfLiquidGlassVariant::blur:
        return plainGlass(true, 2, surface, 0.72);
    case ShelfLiquidGlassVariant::control:
        return plainGlass(false, 19, surface, 0.7);
    case ShelfLiquidGlassVariant::tinted:
        return plainGlass(false, 0, withAlpha(tint, 0.9), 0.7);
    case ShelfLiquidGlassVariant::clearPlus:
        return plainGlass(true, 11, surface, 0.72);
    case ShelfLiquidGlassVariant::deep:
        return plainGlass(false, 0, blended(surface, 0.42, Qt::black), 0.72);
    case ShelfLiquidGlassVariant::appleDock:
    case ShelfLiquidGlassVariant::dockDark:
    case ShelfLiquidGlassVariant::dockLight: {
        // The Dock effect view brings its own fill where it exists.
        const bool effectView = capabilities::dockEffectViewAvailable();
        return dockGlass(variant, effectView ? QColor(Qt::transparent) : surface, effectView ? 0 : 0.72);
    }
    }
    return plainGlass(false, 0, surface, 0.72);
}

VisualEffectMaterial dockInspiredMaterial(int style) {
    switch (style) {
    case 1:
        return VisualEffectMaterial::headerView;
    case 2:
        return VisualEffectMaterial::windowBackground;
    default:
        return VisualEffectMaterial::hudWindow;
    }
}

void configureShelfGlass(QWidget* view, bool glassRequested) {
    if (auto* glass = qobject_cast<KestrupShelfAdaptiveGlassView*>(view)) {
        const appearance::Appearance appearance = effectiveAppearance(glass);
        const QColor fallback = dockInspiredOverlayColor(appearance);
        const VisualEffectMaterial material = dockInspiredMaterial(dockInspiredStyle());
        if (glassRequested) {
            const bool dark = appearanceIsDark(appearance);
            const QColor automaticTint = fallback == QColor(Qt::transparent)
                                             ? (dark ? withAlpha(Qt::black, 0.36) : withAlpha(Qt::white, 0.3))
                                             : withAlpha(fallback, 0.58);
            const ShelfGlassConfiguration configuration =
                dockInspiredGlassConfiguration(appearance, automaticTint, liquidGlassTintColor());
            glass->applyConfiguration(isShelfLiquidGlassEnabled() && capabilities::glassViewAvailable(),
                                      false, configuration, std::nullopt, std::nullopt, std::nullopt,
                                      fallback, material);
        } else {
            glass->applyConfiguration(false, false, ShelfGlassConfiguration{}, std::nullopt, std::nullopt,
                                      std::nullopt, fallback, material);
        }
        return;
    }
    if (auto* material = qobject_cast<VisualEffectView*>(view))
        applyDockInspiredMaterial(material);
}

void configureShelfChromeBackground(QWidget* view) {
    if (!view)
        return;
    const QColor opaque = shelfOpaqueColor();
    if (auto* glass = qobject_cast<KestrupShelfAdaptiveGlassView*>(view)) {
        glass->applyConfiguration(
            isShelfLiquidGlassEnabled() && capabilities::glassViewAvailable(), true,
            opaqueGlassConfiguration(effectiveAppearance(glass), opaque, liquidGlassTintColor()),
            std::nullopt, std::nullopt, std::nullopt, opaque, VisualEffectMaterial::windowBackground);
        return;
    }
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, opaque);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

void applyDockInspiredMaterial(VisualEffectView* view) {
    if (!view)
        return;
    view->setMaterial(dockInspiredMaterial(dockInspiredStyle()));
    view->setState(VisualEffectState::active);
    view->setBackgroundColor(dockInspiredOverlayColor(effectiveAppearance(view)));
}

ExtendedAttributeRead extendedAttributeData(const QUrl& url, const QString& name) {
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    // The original names have no namespace; on Linux a user's own attributes
    // live in "user.".
    QByteArray attribute = name.toUtf8();
    static const char* const kNamespaces[] = {"user.", "trusted.", "security.", "system."};
    bool hasNamespace = false;
    for (const char* prefix : kNamespaces)
        hasNamespace = hasNamespace || attribute.startsWith(prefix);
    if (!hasNamespace)
        attribute.prepend("user.");

    const ssize_t size = ::getxattr(path.constData(), attribute.constData(), nullptr, 0);
    if (size < 0)
        return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    const ssize_t read = ::getxattr(path.constData(), attribute.constData(), data.data(), size_t(size));
    if (read < 0)
        return {std::nullopt, errno};
    data.truncate(qsizetype(read));
    return {data, 0};
}

} // namespace kestrup
