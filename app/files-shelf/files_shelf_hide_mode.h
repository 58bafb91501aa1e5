#pragma once

// What the Files shelf asks of the reveal engine after its content changed
// from code (a refresh, a drop, an added or removed file): whether the hide
// rules say the shelves should be hidden now, and the calls that show, keep
// or hide them. The application delegate answers; tests record the calls.

#include "platform/screens/screens.h"

#include <QString>

#include <optional>

namespace kestrup {

// The arguments of one reveal of the shelves.
struct ShowKestrupRequest {
    QString m_caller;
    double m_mouseSpeed = 0;
    bool m_superInstant = false;
    bool m_instant = false;
    bool m_isHoverCall = false;
    bool m_ignoreIsKestrupHidden = false;
    bool m_revealBothShelves = false;
    bool operator==(const ShowKestrupRequest&) const = default;
};

class FilesShelfHideModeDelegate {
public:
    virtual ~FilesShelfHideModeDelegate() = default;
    // Whether the hide rules keep the shelves hidden now; `freshDockReading`
    // reads the Dock's auto-hide state again first.
    virtual bool shouldKeepShelvesHidden(bool freshDockReading) = 0;
    virtual void showKestrup(const ShowKestrupRequest& request) = 0;
    virtual void disableHideModeMotionMonitoring() = 0;
    // Brings the Files shelf to the front and keeps it shown.
    virtual void applyFilesVisibleOverride(const QString& source) = 0;
    virtual bool isReverseHideVisibleModeActive() = 0;
    virtual void restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) = 0;
    virtual void hideKestrupWindows(bool force, std::optional<double> mouseSpeed) = 0;
    // `evaluateNow` judges the pointer's place at once.
    virtual void monitorMouseMovement(const std::optional<Screen>& screen, bool evaluateNow) = 0;
    // The pointer left the bottom area: the engine decides whether to hide.
    virtual void handleMouseExitedBottom(const QString& caller, std::optional<double> mouseSpeed) {
        Q_UNUSED(caller);
        Q_UNUSED(mouseSpeed);
    }
};

} // namespace kestrup
