#include "app/preferences/preference_enums.h"

#include "app/foundation/localized.h"

namespace kestrup {

QString title(ShelfLiquidGlassVariant variant) {
    // The titles do not follow the case names; each case has its own key.
    switch (variant) {
    case ShelfLiquidGlassVariant::automatic:
        return localized(QStringLiteral("Liquid Glass Frost"));
    case ShelfLiquidGlassVariant::clear:
        return localized(QStringLiteral("Liquid Glass Frost Dark"));
    case ShelfLiquidGlassVariant::blur:
        return localized(QStringLiteral("Liquid Glass Blur"));
    case ShelfLiquidGlassVariant::control:
        return localized(QStringLiteral("Liquid Glass Clear"));
    case ShelfLiquidGlassVariant::tinted:
        return localized(QStringLiteral("Liquid Glass Color Tint"));
    case ShelfLiquidGlassVariant::clearPlus:
        return localized(QStringLiteral("Clear+"));
    case ShelfLiquidGlassVariant::deep:
        return localized(QStringLiteral("Liquid Glass Deep"));
    case ShelfLiquidGlassVariant::appleDock:
        return localized(QStringLiteral("Apple Dock"));
    case ShelfLiquidGlassVariant::dockDark:
        return localized(QStringLiteral("Dock (Dark)"));
    case ShelfLiquidGlassVariant::dockLight:
        return localized(QStringLiteral("Dock (Light)"));
    }
    return {};
}

} // namespace kestrup
