#pragma once

// The item view's geometry in its own y-up space (origin at the bottom-left
// corner, as the shelves' layout rules are written), as pure functions; the
// view converts to Qt's top-left space once, where it paints or places a
// widget.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace kestrup::iconlayout {

// Rounds halves away from zero.
double roundHalfAway(double value);

// The age bar in an icon of `bounds`: half as wide as the icon, 3 to 5 points
// high, centred near the bottom edge.
QRectF shelfAgeBarFrame(const QSizeF& bounds);
// Green at 0, amber at 0.5, red at 1 (progress clamped to 0...1).
QColor shelfAgeColor(double progress);

// The running-application dot: its side for an icon of `bounds`, and its frame
// in the superview's y-up space for the icon's frame there.
double runningDotSide(const QSizeF& bounds);
QRectF runningDotFrame(const QRectF& iconFrame, const QSizeF& bounds);

// The hover transform: grow by `scale` about the centre and rise by `lift`.
QTransform hoverTransform(const QSizeF& bounds, double scale, double lift);

// A y-up rectangle or transform of a view `height` high, in Qt's space, and
// back (the conversion is its own inverse).
QRectF flipped(const QRectF& rect, double height);
QTransform flipped(const QTransform& transform, double height);

// The recently-added dot's x for an item that is not a folder.
double recentIndicatorX(double boundsWidth, double dotWidth, double size);

// Whether a lower-cased extension names a text-like file.
bool isTextLikeExtension(const QString& lowerCasedExtension);

} // namespace kestrup::iconlayout
