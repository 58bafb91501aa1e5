#pragma once

// The Dock's state at one moment, why a change of it was noticed, and the
// change the monitor hands on.
//
// The Dock's frames live in a top-left global space of their own: x as in
// the program's screen space, y measured downwards from the top edge of the
// first screen. The helpers at the end convert into it.

#include "platform/screens/screens.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrup {

enum class DockGeometrySignal {
    preferencesChanged,
    autoHideChanged,
    accessibilityTreeChanged,
    dockMagnificationChanged,
    dockInteractiveResizeChanged,
    dockProcessRelaunched,
};

inline size_t qHash(DockGeometrySignal signal, size_t seed = 0) {
    return ::qHash(int(signal), seed);
}

using DockGeometrySignals = QSet<DockGeometrySignal>;

// The signal's raw value, the text trace lines print ("preferencesChanged").
QString dockGeometrySignalRawValue(DockGeometrySignal signal);
// The signal with that raw value; none for any other text.
std::optional<DockGeometrySignal> dockGeometrySignalFromRawValue(const QString& rawValue);
// The raw values sorted ascending and joined with ",".
QString dockGeometrySignalsDescription(const DockGeometrySignals& signalSet);

struct DockGeometrySnapshot {
    std::optional<qint32> m_processIdentifier;
    // The tile list's frame in the Dock's top-left space, rounded to half
    // points; none when it could not be read.
    std::optional<QRectF> m_listFrame;
    std::optional<int> m_itemCount;
    QString m_orientation = QStringLiteral("bottom");
    bool m_autoHide = false;
    double m_tileSize = 0;
    double m_largeSize = 0;
    bool m_magnification = false;
    bool m_showsRecentApplications = false;

    // Field by field; frames compare exactly (QRectF's own == allows a small
    // error, which would hide a half-point change).
    bool operator==(const DockGeometrySnapshot& other) const;

    // "pid:... frame:... items:... orientation:... autoHide:... tileSize:...
    // largeSize:... magnification:... showsRecents:...", absent values "nil".
    QString traceDescription() const;
};

struct DockGeometryChange {
    DockGeometrySignals m_signals;
    DockGeometrySnapshot m_previous;
    DockGeometrySnapshot m_current;
};

// Each of x, y, width and height rounded to the nearest half point, halves
// away from zero; none when any of them is not finite.
std::optional<QRectF> roundedDockListFrame(const QRectF& frame);

// Exact rectangle equality (both absent counts as equal).
bool sameDockFrame(const std::optional<QRectF>& a, const std::optional<QRectF>& b);

// The top edge of the first screen in the program's screen space, the origin
// of the Dock's top-left y; none without screens.
std::optional<double> dockSpaceTop(const QList<Screen>& screens);
// A point or rectangle of the program's screen space in the Dock's top-left
// space, given that top edge.
QPointF dockSpacePoint(const QPointF& point, double top);
QRectF dockSpaceRect(const QRectF& rect, double top);

// "(w, h)" as trace lines write a size.
QString dockSizeDescription(const QSizeF& size);

} // namespace kestrup
