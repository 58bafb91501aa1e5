#pragma once

// The thin light rim of glass shelves, imitating the refraction at the edge of
// the Dock's glass: a one-point stroke along the rounded outline whose
// brightness turns around the shape as a conic gradient of nine whites. It is
// a child of the view that shows the shelf background, named
// "KestrupShelfRefractionBorder" so it can be found again, above the host's
// other children and transparent for the mouse.

#include "platform/appearance/appearance.h"

#include <QColor>
#include <QLatin1StringView>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <array>

namespace kestrup {

inline constexpr QLatin1StringView kRefractionBorderName{"KestrupShelfRefractionBorder"};

// Where the nine colours stand around the turn, from the start (0) to the
// start again (1).
inline constexpr std::array<double, 9> kRefractionBorderLocations{0,    0.12, 0.25, 0.38, 0.5,
                                                                  0.62, 0.75, 0.88, 1};

// The gradient starts at its end point (0.5, 1) seen from its centre (0.5,
// 0.5), in a y-up unit space: straight up. A conic gradient turns the way
// angles grow in its space, which in a y-up space is counter-clockwise. On
// screen this is 12 o'clock, turning counter-clockwise: QConicalGradient's
// angle 90 (its colours also run counter-clockwise).
inline constexpr double kRefractionBorderStartAngle = 90;

// The alphas of the nine whites, in the order of the locations: the base at
// the start, then the bands A, m2, B, m1, A, m2, B and the base again (A is the
// low band with `swapBands`, else the high one).
std::array<double, 9> refractionBorderAlphas(bool dark, bool dockLook, bool swapBands);

// Where the stroke runs in a host of `hostSize`: the bounds inset by half the
// line width (at least half a point), with the corner radius less that inset,
// never negative and never more than half the outline's smaller side.
struct RefractionBorderGeometry {
    QRectF m_outline;
    double m_radius = 0;
};
RefractionBorderGeometry refractionBorderGeometry(const QSizeF& hostSize, double cornerRadius,
                                                  double lineWidth = 1);

class KestrupShelfRefractionBorder : public QWidget {
    Q_OBJECT

public:
    explicit KestrupShelfRefractionBorder(QWidget* host);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    // The stroke's width (1).
    double lineWidth() const { return m_lineWidth; }
    RefractionBorderGeometry geometryInHost() const { return m_geometry; }
    void setGeometryInHost(const RefractionBorderGeometry& geometry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> m_colors;
    double m_lineWidth = 1;
    RefractionBorderGeometry m_geometry;
};

// Creates the border in `host` when it has none, colours it for the
// appearance and the look, clears the host's own border (of an adaptive glass
// view) and fits it. The Files shelf swaps the bands, the Screenshots &
// Downloads shelf does not.
KestrupShelfRefractionBorder* installRefractionBorder(QWidget* host, bool dockLook, bool swapBands,
                                                      appearance::Appearance appearance, double cornerRadius);
// The host's first child named "KestrupShelfRefractionBorder" that is a
// border; none otherwise. Deleting it removes the border.
KestrupShelfRefractionBorder* findRefractionBorder(const QWidget* host);
// Fits every border of `host` to its bounds and `cornerRadius`.
void layoutRefractionBorder(QWidget* host, double cornerRadius);

} // namespace kestrup
