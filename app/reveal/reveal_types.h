#pragma once

// The small value records of the reveal engine: the per-window tokens of the
// running slides, a pointer's dwell at a screen edge while a full-screen
// window governs the screen, and one measurement of the Dock's size.

#include "app/preferences/dock_position_provider.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

class QObject;

namespace kestrup {

// One token per shelf window for its running slide. A slide's completion does
// its work only when its token is still the window's, so a newer slide, a
// reveal taking over or an immediate hide turns an older completion into a
// no-op.
struct KestrupShelfTransitionTokens {
    QHash<const QObject*, QUuid> m_tokens;

    // Stores a fresh token for the window, replacing any earlier one.
    QUuid begin(const QObject* window);
    // True, and the token removed, when it is the window's; else nothing
    // changes.
    bool finishTransition(const QObject* window, const QUuid& token);
    void cancelTransition(const QObject* window);
};

// The pointer's dwell at a screen edge while a full-screen window governs the
// screen. Times are uptime seconds.
struct KestrupFullscreenEdgeDwell {
    double m_startedAt = 0;
    double m_delay = 0;
    double m_maximumEventGap = 0;
    // The largest angle of the pointer's path, in degrees.
    double m_maximumAngle = 0;
    // "Bottom", "Left" or "Right".
    QString m_edge;
    double m_lastEventAt = 0;
    QPointF m_accumulatedDelta;

    // Adds one movement; true when the dwell broke (a pause longer than the
    // allowed gap, or a path steeper than the allowed angle), which starts
    // the sum afresh. Values that are not finite, and a time not after the
    // last event, change nothing.
    bool recordMotion(double timestamp, double dx, double dy);
};

// The Dock's size as measured during one pointer interaction.
struct KestrupDockRevealMeasurement {
    QSizeF m_size;
    double m_sampledAt = 0; // uptime
    std::optional<quint32> m_displayID;
    QRectF m_screenFrame;
    DockPosition m_position = DockPosition::bottom;

    bool operator==(const KestrupDockRevealMeasurement& other) const = default;
};

} // namespace kestrup
