#include "app/foundation/views/theme_colours.h"

#include "app/foundation/string_format.h"
#include "app/preferences/colour_tests.h"
#include "app/preferences/gui/shelf_theme.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <array>
#include <limits>

namespace kestrup {

namespace {

// The stored text of a string setting, else its process-wide value: the theme
// functions read the user defaults at each call.
QString storedOrCurrent(const QString& key, const SettingValue<QString>& value) {
    return Defaults::standard().stringForKey(key).value_or(value.get());
}

QString shelfTheme() {
    return storedOrCurrent(QStringLiteral("KestrupTheme"), settingValues().KestrupTheme);
}

QColor opaqueColor() {
    return colorFromHexText(
        storedOrCurrent(QStringLiteral("ShelfOpaqueColorHex"), settingValues().ShelfOpaqueColorHex));
}

QColor withAlpha(Qt::GlobalColor base, double alpha) {
    QColor color(base);
    color.setAlphaF(float(alpha));
    return color;
}

// The role a view was given through setAccessibilityInfo.
const char* const kAccessibleRoleProperty = "kestrupAccessibleRole";

QAccessibleInterface* accessibleWithRole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kAccessibleRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

} // namespace

// --- hex colour texts ----------------------------------------------------------

QColor colorFromHexText(const QString& text) {
    QString digits = text.trimmed();
    digits.remove(u'#');
    const quint32 rgb = quint32(scanHexadecimal(digits) & 0xFFFFFFFFu);
    return QColor::fromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QString colorHexString(const QColor& color) {
    if (!color.isValid())
        return QStringLiteral("#2C2C2E");
    // QColor keeps 16 bits a component: times 255 / 65535, cut towards zero,
    // in whole numbers so that no rounding error turns FF into FE.
    const QRgba64 rgb = color.toRgb().rgba64();
    const auto component = [](quint16 value) { return int(quint32(value) * 255u / 65535u); };
    return QStringLiteral("#%1%2%3")
        .arg(component(rgb.red()), 2, 16, QLatin1Char('0'))
        .arg(component(rgb.green()), 2, 16, QLatin1Char('0'))
        .arg(component(rgb.blue()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// --- the shelf theme ----------------------------------------------------------------

appearance::Appearance effectiveAppearance(const QWidget* view) {
    return appearance::AppearanceCenter::shared().effectiveAppearance(view);
}

bool shelfThemeIsDark(const QWidget* view) {
    if (shelfTheme() == QLatin1String("opaque"))
        return relativeLuminance(opaqueColor()) < 0.5;
    return appearanceIsDark(effectiveAppearance(view));
}

QColor shelfThemeTintOverlayColor(const QWidget* view) {
    const bool dark = shelfThemeIsDark(view);
    const QString theme = shelfTheme();
    if (theme == QLatin1String("opaque"))
        return opaqueColor();
    if (theme == QLatin1String("transparent"))
        return dark ? withAlpha(Qt::white, 0.18) : withAlpha(Qt::black, 0.22);
    switch (dockInspiredStyle()) {
    case 1:
        return dark ? withAlpha(Qt::white, 0.68) : withAlpha(Qt::black, 0.72);
    case 2:
        return dark ? withAlpha(Qt::white, 0.72) : withAlpha(Qt::black, 0.78);
    default:
        return dark ? withAlpha(Qt::white, 0.5) : withAlpha(Qt::black, 0.55);
    }
}

QColor dockInspiredOverlayColor(appearance::Appearance appearance) {
    const bool dark = appearanceIsDark(appearance);
    switch (dockInspiredStyle()) {
    case 1:
        return dark ? withAlpha(Qt::black, 0.24) : withAlpha(Qt::white, 0.20);
    case 2:
        return dark ? withAlpha(Qt::black, 0.28) : withAlpha(Qt::white, 0.22);
    default:
        return QColor(Qt::transparent);
    }
}

int dockInspiredStyle() {
    const QString text =
        storedOrCurrent(QStringLiteral("DockInspiredStylePref"), settingValues().DockInspiredStylePref);
    return dockInspiredStyleFromRawValue(text).value_or(0);
}

QImage tintedImage(const QImage& image, const QColor& color, double alpha) {
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor fill = color;
    fill.setAlphaF(float(alpha));
    painter.fillRect(QRect(QPoint(0, 0), image.size()), fill);
    return copy;
}

void setAccessibilityInfo(QWidget* view, const std::optional<QString>& label,
                          const std::optional<QAccessible::Role>& role, const std::optional<QString>& help) {
    if (!view)
        return;
    if (label)
        view->setAccessibleName(*label);
    if (help)
        view->setAccessibleDescription(*help);
    if (role) {
        // Qt widgets take their role from their class; a factory of our own
        // answers for the views that were given one.
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(accessibleWithRole);
            return true;
        }();
        Q_UNUSED(factoryInstalled);
        view->setProperty(kAccessibleRoleProperty, int(*role));
        // An interface made before (setting the name makes one) keeps its old
        // role: let it be made again.
        if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(view))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

// --- system colours ----------------------------------------------------------------

namespace {

struct SystemColorValues {
    QRgb light;
    QRgb dark;
};

// Light and dark value of each SystemColor, in the enumeration's order.
constexpr std::array<SystemColorValues, 25> kSystemColors{{
    {qRgba(0, 0, 0, 217), qRgba(255, 255, 255, 217)}, // label (0.85)
    {qRgba(0, 0, 0, 128), qRgba(255, 255, 255, 140)}, // secondaryLabel (0.5, 0.55)
    {qRgba(0, 0, 0, 66), qRgba(255, 255, 255, 64)},   // tertiaryLabel (0.26, 0.25)
    {qRgba(0, 0, 0, 26), qRgba(255, 255, 255, 26)},   // quaternaryLabel (0.1)
    {qRgb(0, 0, 0), qRgb(255, 255, 255)},             // text
    {qRgba(0, 0, 0, 64), qRgba(255, 255, 255, 64)},   // placeholderText (0.25)
    {qRgba(0, 0, 0, 26), qRgba(255, 255, 255, 26)},   // separator (0.1)
    {qRgb(236, 236, 236), qRgb(50, 50, 50)},          // windowBackground
    {qRgb(255, 255, 255), qRgb(30, 30, 30)},          // controlBackground
    {qRgb(255, 255, 255), qRgb(30, 30, 30)},          // textBackground
    {qRgb(0, 104, 218), qRgb(65, 156, 255)},          // link
    {qRgb(0, 0, 0), qRgb(0, 0, 0)},                   // shadow
    {qRgb(0, 122, 255), qRgb(10, 132, 255)},          // blue
    {qRgb(162, 132, 94), qRgb(172, 142, 104)},        // brown
    {qRgb(50, 173, 230), qRgb(100, 210, 255)},        // cyan
    {qRgb(142, 142, 147), qRgb(152, 152, 157)},       // gray
    {qRgb(40, 205, 65), qRgb(50, 215, 75)},           // green
    {qRgb(88, 86, 214), qRgb(94, 92, 230)},           // indigo
    {qRgb(0, 199, 190), qRgb(102, 212, 207)},         // mint
    {qRgb(255, 149, 0), qRgb(255, 159, 10)},          // orange
    {qRgb(255, 45, 85), qRgb(255, 55, 95)},           // pink
    {qRgb(175, 82, 222), qRgb(191, 90, 242)},         // purple
    {qRgb(255, 59, 48), qRgb(255, 69, 58)},           // red
    {qRgb(48, 176, 199), qRgb(64, 200, 224)},         // teal
    {qRgb(255, 204, 0), qRgb(255, 214, 10)},          // yellow
}};
static_assert(kSystemColors.size() == size_t(SystemColor::yellow) + 1);

} // namespace

QColor systemColor(SystemColor color, appearance::Appearance appearance) {
    const SystemColorValues& values = kSystemColors[size_t(color)];
    return QColor::fromRgba(appearance == appearance::Appearance::dark ? values.dark : values.light);
}

QColor accentColor() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace kestrup
