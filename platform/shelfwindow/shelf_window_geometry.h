#pragma once

// Where a shelf window's frame goes on X. The shelves and the reveal engine
// give frames in the program's screen space (points, origin at the bottom-left
// of the primary screen, y up), off screen included while a shelf slides in
// or out. Window managers pull managed windows back onto the screen, so the
// window keeps the frame it was given as its model and hands X only the part
// of it that lies on the screen of its resting frame; the content keeps the
// model's size and sits offset inside that part. A frame with nothing on that
// screen leaves the window unmapped, though it still counts as visible.
//
// The conversion to Qt's space and the cut live here, in pure functions.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <optional>

namespace kestrup {

struct ShelfWindowGeometry {
    // The whole model frame in Qt's space, in whole logical pixels: the
    // content's frame.
    QRect m_contentFrame;
    // The part of the content frame on the resting screen (Qt's space): the
    // native window's geometry. Empty when nothing of the frame is on it.
    QRect m_nativeGeometry;
    // The content's top-left corner inside the native window (0 or less on
    // each axis: the part cut off to the left and above).
    QPoint m_contentOffset;

    bool isMapped() const { return !m_nativeGeometry.isEmpty(); }
    bool operator==(const ShelfWindowGeometry& other) const = default;
};

// Whether every coordinate of `frame` is a finite number and its size is not
// negative: only such frames reach a shelf window.
bool isUsableShelfFrame(const QRectF& frame);

// `frame` and `restingScreenFrame` in the program's space; `primaryQtGeometry`
// is the primary screen's geometry in Qt's space (the reference of the
// conversion). Edges are rounded to whole logical pixels, halves away from
// zero; coordinates far beyond any screen are held at a million points so the
// rounding never overflows (the cut is the same). A frame that is not usable
// gives an unmapped window.
ShelfWindowGeometry shelfWindowGeometry(const QRectF& frame, const QRectF& restingScreenFrame,
                                        const QRectF& primaryQtGeometry);

// The screen a frame rests on, from the screens' frames (program space): the
// one it covers most; none when it covers none of them.
std::optional<int> restingScreenIndex(const QRectF& frame, const QList<QRectF>& screenFrames);

} // namespace kestrup
