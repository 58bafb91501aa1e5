#pragma once

// The shelf theme as colours: whether a shelf is dark or light, the overlay
// colours of its themes, hex colour texts as the settings store them, tinted
// images, and the fixed colours of the system palette the views name. Every
// call reads the theme settings afresh (the stored text, else the setting's
// process-wide value). Main thread.

#include "platform/appearance/appearance.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QWidget;

namespace kestrup {

// --- hex colour texts ----------------------------------------------------------

// A colour from its hex text: white space and newlines around it and every "#"
// are removed and the leading hexadecimal digits read as one number (an
// optional "0x" first; no digits give 0, too many digits the largest number).
// Of its low 32 bits, bits 16-23 are red, 8-15 green and 0-7 blue; the alpha is
// always 1. "zz" is black, "#" is black, "80FF0000" is red.
QColor colorFromHexText(const QString& text);

// "#RRGGBB" in upper-case digits, each component times 255 cut towards zero;
// "#2C2C2E" for a colour that has no RGB form (an invalid colour).
QString colorHexString(const QColor& color);

// --- the shelf theme ----------------------------------------------------------------

// The effective appearance of `view` (its own, a parent's, else the
// application's); the application's without a view.
appearance::Appearance effectiveAppearance(const QWidget* view);

// Whether the shelf looks dark: with the "opaque" theme when the opaque colour
// is darker than mid-grey (relative luminance below 0.5), otherwise when the
// effective appearance of `view` is dark.
bool shelfThemeIsDark(const QWidget* view = nullptr);

// The colour of the shelf's tint overlay for the current theme ("opaque": the
// opaque colour; "transparent" and the Dock-inspired styles: white on dark,
// black on light, at the theme's alpha).
QColor shelfThemeTintOverlayColor(const QWidget* view = nullptr);

// The Dock-inspired theme's overlay: clear for the default style, otherwise
// black on dark and white on light (the other way round from the tint
// overlay).
QColor dockInspiredOverlayColor(appearance::Appearance appearance);

// "DockInspiredStylePref" as 0 ("default"), 1 ("semiTranslucent") or 2
// ("opaque"); any other text is 0.
int dockInspiredStyle();

// A copy of `image` whose opaque pixels take `color` at `alpha` (source-atop),
// transparent pixels staying transparent.
QImage tintedImage(const QImage& image, const QColor& color, double alpha);

// Sets the accessible name (`label`), role and description (`help`) that are
// given; absent ones are left as they are.
void setAccessibilityInfo(QWidget* view, const std::optional<QString>& label,
                          const std::optional<QAccessible::Role>& role, const std::optional<QString>& help);

// --- system colours ----------------------------------------------------------------

// The named colours of the system palette the shelves use. They have fixed
// values in light and dark (there is no system palette of that kind to ask);
// only the accent colour follows the desktop.
enum class SystemColor {
    label,
    secondaryLabel,
    tertiaryLabel,
    quaternaryLabel,
    text,
    placeholderText,
    separator,
    windowBackground,
    controlBackground,
    textBackground,
    link,
    shadow,
    blue,
    brown,
    cyan,
    gray,
    green,
    indigo,
    mint,
    orange,
    pink,
    purple,
    red,
    teal,
    yellow,
};

QColor systemColor(SystemColor color, appearance::Appearance appearance);
// The accent colour: the palette's Highlight.
QColor accentColor();

} // namespace kestrup
