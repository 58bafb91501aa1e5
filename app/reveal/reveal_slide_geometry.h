#pragma once

// The durations and frames of the shelves' slides and peek, as pure
// functions. Frames are in the program's screen space (origin at the
// bottom-left of the primary screen, y up); an edge is "Left", "Right" or,
// for any other text, the bottom edge.

#include <QRectF>
#include <QString>

#include <optional>

namespace kestrup {

// The slide-up's duration for a pointer speed (points per second): 0.16 s up
// to 120, falling linearly to 0.06 s at 1000 and staying there.
double slideUpDurationForSpeed(double speed);
// The slide-down's duration for a pointer speed: 0.15 s without one or up to
// 210, falling linearly to 0.08 s at 1070 and staying there.
double slideDownDurationForSpeed(std::optional<double> speed);

// Whether a known start frame lets a slide-up continue from where it stands:
// the target's size exactly, within a point of the target across the slide,
// and between the target and the off-screen frame along it (both inclusive).
bool isOnSlidePath(const QString& edge, const QRectF& known, const QRectF& target, const QRectF& offscreen);

// Whether `frame` already stands off screen for a slide-down towards
// `offscreen` on the screen frame `screen`.
bool isAlreadyOffscreen(const QString& edge, const QRectF& frame, const QRectF& screen,
                        const QRectF& offscreen);

// The frame that leaves `fraction` of the shelf on screen at its edge.
QRectF shelfPeekFrame(const QString& edge, const QRectF& frame, const QRectF& screen, double fraction);

} // namespace kestrup
