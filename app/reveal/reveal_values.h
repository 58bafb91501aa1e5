#pragma once

// Process-wide values the reveal engine shares with the shelf window
// controllers: whether the shelves are hidden or being revealed, the
// full-screen and Dock-hidden flags, the drag flag, where the Dock stood when
// the shelves last looked, and whether their placement must treat the screen
// as changed. The shelf edge resolved last is `currentShelfEdgeName()`
// (app/preferences/shelf_limits.h) and debug mode is `debugModeEnabled`
// (app/foundation/log.h). Main thread only, except
// `filesWindowLaunchComplete`, which any thread may read.

#include "app/preferences/dock_position_provider.h"

#include <QHash>
#include <QRectF>
#include <QString>

class QObject;

namespace kestrup {

struct RevealModuleValues {
    // The shelves are hidden by the engine.
    bool m_isKestrupHidden = false;
    // A reveal is under way; hides are ignored meanwhile.
    bool m_unhidingInProgress = false;
    // A relevant full-screen window was found on the detection screen.
    bool m_fullScreenWindowFound = false;
    // At least one accepted full-screen window matched by its height alone.
    bool m_fullScreenWindowFoundFromYCheck = false;
    // The shelves follow a hidden (auto-hiding) Dock.
    bool m_isDockHidden = false;
    // A file drag is under way anywhere.
    bool m_isDragging = false;
    // The Dock's edge as the show and hide pipelines last read it.
    DockPosition m_currentDockPosition = DockPosition::bottom;
    // The Dock's orientation as the shelves' placement last read it: "left",
    // "right", "bottom" or "unknown".
    QString m_lastDockOrientation = QStringLiteral("bottom");
    // The shelves' placement treats the screen as changed while it is set.
    bool m_forceShelfReposition = false;
};

// The one set of values of the process.
RevealModuleValues& revealModuleValues();
// Puts every value back to its first state (tests).
void resetRevealModuleValuesForTesting();

// The on-screen frame each shelf window rests at, by window.
QHash<const QObject*, QRectF>& shelfRestingFrames();

// Whether the Files shelf has finished launching: false at start; it turns
// true once and never back (only tests reset it).
bool filesWindowLaunchComplete();
void markFilesWindowLaunchComplete();
void resetFilesWindowLaunchCompleteForTesting();

} // namespace kestrup
