#pragma once

// Guards that keep hover previews from popping up at the wrong moment: the
// short suppression a shelf arms after it changed its icons under a resting
// pointer, the test for a menu or pop-up window under the pointer, the test
// whether a window point lies on one of a set of visible views, and the
// hand-over of the next drag or release to another view. Main thread only.

#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

class QWidget;

namespace kestrup {

// The process-wide suppression record. Times are on the scheduler's uptime
// clock; the window number is the arming window's identity.
struct IconPreviewSuppression {
    double m_suppressedUntil = -1e300;
    QPointF m_armedClickLocation;
    std::optional<quintptr> m_armedWindowNumber;
};
IconPreviewSuppression& iconPreviewSuppression();

namespace hoverguards {
// Where the pointer is on screen; tests put their own source in place.
std::function<QPointF()>& pointerLocationSource();
// The number the guards know a window by.
quintptr windowNumber(const QWidget* window);
} // namespace hoverguards

// Arms the suppression in `window` (its top-level is used) for the larger of
// 0.35 s and the preview delay setting; nothing without a window.
void suppressIconPreviewsAfterClick(const QWidget* window);
// The seconds a preview in `window` must still wait (0 or more). The record
// is dropped once its time is up or the pointer moved more than 6 points
// from where it was armed; another window gets 0 and leaves it armed.
double remainingIconPreviewSuppression(const QWidget* window);

// Whether one of the program's visible top-level windows, grown by 10
// points, lies under the pointer and its class name (lower-cased) speaks of
// a menu or a pop-up.
bool isMenuOrPopupWindowUnderMouse();

// Whether `windowPoint` (in the coordinates of each view's window) lies on
// one of `views` that is visible; false when it lies in the visible
// `excludedView`. A view counts as visible when neither it nor an ancestor is
// hidden and its "alpha" (1 when it has none) is above 0.01.
bool isPointOverVisibleViews(const QWidget* excludedView, const QList<QWidget*>& views,
                             const QPointF& windowPoint);

// Waits for the next left-button drag or release, takes it out of the queue
// and hands it to `targetView`, located through `targetWindow`. The wait
// ends without forwarding after `timeoutSeconds` or when the target view
// goes. True when an event was forwarded.
bool forwardNextMouseEvent(QWidget* fallbackWindow, QWidget* targetView, QWidget* targetWindow,
                           double timeoutSeconds = 5.0);

} // namespace kestrup
