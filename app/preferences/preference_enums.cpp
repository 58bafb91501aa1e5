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

QStringList shelfThemeValues() {
    return {QStringLiteral("transparent"), QStringLiteral("dockInspired"), QStringLiteral("opaque")};
}

QStringList appThemeValues() {
    return {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")};
}

QStringList shelfEdgeModeValues() {
    return {QStringLiteral("Automatic"), QStringLiteral("Manual")};
}

QStringList shelfEdgeValues() {
    return {QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Right")};
}

QStringList animationSpeedValues() {
    return {QStringLiteral("relaxed"), QStringLiteral("normal"), QStringLiteral("snappy"),
            QStringLiteral("fast")};
}

QStringList filenameFontWeightValues() {
    return {QStringLiteral("regular"), QStringLiteral("semibold"), QStringLiteral("bold")};
}

QStringList textDropFormatValues() {
    return {QStringLiteral("textClipping"), QStringLiteral("txt"), QStringLiteral("md"),
            QStringLiteral("rtf")};
}

QStringList textDragOutBehaviorValues() {
    return {QStringLiteral("plainText"), QStringLiteral("file")};
}

QStringList dropShelfStyleValues() {
    return {QStringLiteral("compact")};
}

QList<int> autoDismissSecondsValues() {
    return {0, 15, 60, 120, 240};
}

} // namespace kestrup
