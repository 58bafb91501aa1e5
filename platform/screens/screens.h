#pragma once

// The screens: Qt's screens with what the program needs to know of each, its
// name, its frame and usable area, its scale, the number of its RandR output
// and the pixel size of that output's mode.
//
// Frames are in the program's screen space: logical pixels, origin at the
// bottom-left corner of the primary screen, y growing upwards. Qt's global
// space has its origin at the top-left of the virtual desktop and y growing
// downwards; the functions below are the one conversion between the two, so
// no layout code ever flips a coordinate by hand.
//
// Code reaches the screens through `Screens::shared()`, which tests replace
// with a fake (tests/support/fake_screens.h). Main thread only.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kestrup {

// --- coordinates -------------------------------------------------------------------

// `primaryGeometry` is the primary screen's geometry in Qt's space.
QRectF rectFromQt(const QRectF& qtRect, const QRectF& primaryGeometry);
QRectF rectToQt(const QRectF& rect, const QRectF& primaryGeometry);
QPointF pointFromQt(const QPointF& qtPoint, const QRectF& primaryGeometry);
QPointF pointToQt(const QPointF& point, const QRectF& primaryGeometry);

// X11 geometries (struts, window frames) are device pixels in root-window
// coordinates. Qt keeps each screen's origin where X has it and divides the
// distances from it by the screen's device pixel ratio; `screenOrigin` is the
// screen's top-left corner, the same in both spaces.
QRectF qtRectFromDevicePixels(const QRectF& deviceRect, const QPointF& screenOrigin, qreal devicePixelRatio);

// --- one screen --------------------------------------------------------------------

struct Screen {
    // Qt's screen; null for a test's screen, and once Qt has removed it.
    QPointer<QScreen> m_screen;
    QString m_localizedName;
    QRectF m_frame;        // in the program's screen space
    QRectF m_visibleFrame; // the usable part of the frame, same space
    qreal m_backingScaleFactor = 1.0;
    // The RandR output's id; none without RandR (offscreen, Wayland).
    std::optional<quint32> m_number;
    // The size of the output's current mode, else the frame times the scale.
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;

    bool operator==(const Screen& other) const = default;
};

// Whether two records describe the very same screen: the same Qt screen, or,
// for records without one (a test's), equal records.
bool isSameScreen(const Screen& a, const Screen& b);

// The screen's RandR output id, if it has one.
std::optional<quint32> screenNumber(const Screen& screen);
// The screen's 1-based position in the current screen list, found by equal
// number, else as the same screen; 1 when it is not in the list.
int screenOrdinal(const Screen& screen);

// The name a screen is shown under: the monitor's model as its EDID gives it
// (with the maker in front when the model does not start with the maker's
// name), else the output's name ("DP-1", "HDMI-A-0", "screen" under Xvfb).
QString localizedScreenName(const QString& manufacturer, const QString& model, const QString& outputName);

// Whether a Qt screen is the placeholder Qt keeps while no output is
// connected: one with an empty name or no area, or, when the RandR outputs
// are known, one that is none of them.
bool isPlaceholderScreen(const QString& name, const QSizeF& size, bool outputsKnown, bool isOutput);

// --- the screen list ---------------------------------------------------------------

class Screens : public QObject {
    Q_OBJECT
public:
    // The screens in use: the system's, or the ones installed for tests.
    static Screens& shared();
    // Installs `screens` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(Screens* screens);

    // The screens in the system's order (the primary first), without Qt's
    // placeholder screen, so the list is empty while no output is connected.
    virtual QList<Screen> screens() const = 0;
    // The screen of the window that has the keyboard focus, else the primary
    // screen; none without screens.
    virtual std::optional<Screen> mainScreen() const = 0;
    // The number of the main display (the RandR primary output); none
    // without RandR.
    virtual std::optional<quint32> mainDisplayNumber() const = 0;
    // The primary screen's geometry in Qt's space, the reference of the
    // coordinate conversion.
    virtual QRectF primaryQtGeometry() const = 0;

    QRectF fromQt(const QRectF& qtRect) const { return rectFromQt(qtRect, primaryQtGeometry()); }
    QRectF toQt(const QRectF& rect) const { return rectToQt(rect, primaryQtGeometry()); }
    QPointF fromQt(const QPointF& qtPoint) const { return pointFromQt(qtPoint, primaryQtGeometry()); }
    QPointF toQt(const QPointF& point) const { return pointToQt(point, primaryQtGeometry()); }
    // An X11 rectangle in Qt's space, by the scale of the screen that holds
    // its centre (else the primary screen; unscaled without screens).
    QRectF qtRectFromDevicePixels(const QRect& deviceRect) const;
    // A screen's frame in device pixels, root coordinates: the inverse for
    // the screen's own rectangle.
    QRect deviceFrame(const Screen& screen) const;
    // A rectangle of the program's space in device pixels, root coordinates,
    // by the scale of the screen that holds its centre (else the primary
    // screen): the inverse of `qtRectFromDevicePixels`. Edges are rounded to
    // whole pixels; a non-empty rectangle keeps at least one pixel a side.
    QRect devicePixelRect(const QRectF& rect) const;

Q_SIGNALS:
    // A screen came, went or changed its geometry, usable area or scale, or
    // the primary screen changed. The usable area follows the struts of the
    // docks and panels (X11), so this is also sent when they change.
    void screensChanged();
};

} // namespace kestrup
