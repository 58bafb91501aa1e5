#pragma once

// Where the Files shelf stands beside the Dock: on which screen, along which
// edge, at which frame. Most placement requests change nothing, so the
// decision keeps, per screen, the Dock size and the shelf edge it last placed
// for and returns before any frame is computed unless something that matters
// changed or the caller forces it. Requests that carry a live Dock size and
// say the Dock has not settled (magnification, a divider drag) are quiet:
// they write no ordinary log line, never measure the Dock and apply at once.
//
// Frames are in the program's screen space (origin at the bottom-left of the
// primary screen, y up); the window turns them into Qt's space. Everything
// the placement asks of the world around it goes through
// `FilesShelfPlacementEnvironment`, so it runs without widgets. Main thread;
// a request from another thread is handed to the main queue.

#include "app/preferences/dock_position_provider.h"
#include "platform/screens/screens.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// The shelf edge names.
inline const QString kLeftShelfEdge = QStringLiteral("Left");
inline const QString kRightShelfEdge = QStringLiteral("Right");
inline const QString kBottomShelfEdge = QStringLiteral("Bottom");

// The standard thickness of a bottom shelf and width of a side shelf.
inline constexpr double kStandardShelfThickness = 69;
inline constexpr double kStandardSideShelfWidth = 76;

// --- frames -----------------------------------------------------------------------

// The smallest rectangle with whole-number sides that holds `rect`; the zero
// rectangle for an empty one.
QRectF integralRect(const QRectF& rect);
// Whether two frames are the same once both are made integral.
bool sameIntegralFrame(const QRectF& a, const QRectF& b);
bool isFiniteRect(const QRectF& rect);

// Whether two optional screens carry the same name; two absent ones do.
bool sameScreenName(const std::optional<Screen>& a, const std::optional<Screen>& b);
bool sameScreenName(const std::optional<Screen>& screen, const std::optional<QString>& name);

// The settings the frame is computed from, as read at one placement.
struct FilesShelfFrameSettings {
    qint64 m_dockGap = 0;
    // "dontShowScreenshotsShelfPref": true while that shelf is shown.
    bool m_screenshotsShelfShown = true;
    QString m_filesHeightMode = QStringLiteral("automatic");
    QString m_screenshotsHeightMode = QStringLiteral("automatic");
    qint64 m_screenshotsManualHeight = 69;
    qint64 m_screenshotsDockGap = 0;
    QString m_filesWidthMode = QStringLiteral("automatic");
    qint64 m_filesManualWidth = 320;
    qint64 m_filesManualHeight = 69;
    qint64 m_edgeOffset = 0;
    qint64 m_outerEdgeOffset = 0;

    // The process-wide setting values now.
    static FilesShelfFrameSettings current();
};

// What the placement decided about the screen and the Dock.
struct FilesShelfFrameInputs {
    QRectF m_screenFrame;  // SF
    QRectF m_visibleFrame; // VF
    QString m_edge;
    DockPosition m_dockPosition = DockPosition::bottom;
    QSizeF m_dockSize; // validated; zero when the Dock's metrics do not matter
    bool m_isVerticalSameSideAsDock = false;
    bool m_shelfIsOnDockScreen = true;
    bool m_namesDiffer = false;
    bool m_explicitTargetOffDockScreen = false;
    bool m_manualMode = false;
    bool m_toScreenGiven = false;
};

// The automatic frame as offsets from the screen frame's origin and a size.
struct FilesShelfAutomaticFrame {
    double m_x = 0;
    double m_y = 0;
    double m_width = 0;
    double m_height = 0;
    bool operator==(const FilesShelfAutomaticFrame& other) const = default;
};

// The frame beside the Dock before the user's sizes and offsets.
FilesShelfAutomaticFrame automaticFilesShelfFrame(const FilesShelfFrameInputs& inputs,
                                                  const FilesShelfFrameSettings& settings);

// The user's manual width and height, centring along the edge (unless
// `keepPosition` or the second shelf is shown) and the edge offset. Without
// a screen the limits are those of no screen.
QRectF applyManualShelfSizeAndEdgeOffset(const QString& edge, const std::optional<QSizeF>& screenSize,
                                         bool keepPosition, const QRectF& frame, double maximumWidth,
                                         double maximumHeight, const FilesShelfFrameSettings& settings);
// The outer edge offset: a side shelf loses it at its top, a bottom shelf at
// its left end; never more than its length less 8 points.
QRectF applyOuterEdgeOffset(const QString& edge, const std::optional<QSizeF>& screenSize, const QRectF& frame,
                            const FilesShelfFrameSettings& settings);
// The frame kept inside the screen inset by one point, with finite members
// (a non-finite origin takes the fallback's, a non-finite size the minimum),
// at least the minimum size, and integral.
QRectF sanitizeShelfFrame(const QRectF& screenFrame, const QRectF& frame, const QPointF& fallbackOrigin,
                          double minimumWidth, double minimumHeight);

// --- the world around the placement ---------------------------------------------------

class FilesShelfPlacement;

// What the placement asks and tells the controller, the window, the Dock and
// the reveal engine. The controller implements it; tests record it.
class FilesShelfPlacementEnvironment {
public:
    virtual ~FilesShelfPlacementEnvironment() = default;

    // The Files shelf's log function (its ordinary level).
    virtual void log(const QString& message) = 0;

    // --- the Dock ---
    virtual DockPosition dockPosition() = 0;
    // Measures the Dock (slow: it may ask another program).
    virtual QSizeF getDockSize() = 0;
    // The size after the application delegate's magnification filter, or
    // none while the magnification settles; `raw` without a filter.
    virtual std::optional<QSizeF> settledDockSize(const QSizeF& raw) { return raw; }
    virtual bool hasPendingMagnificationSettleChecks() { return false; }
    virtual void scheduleIgnoredMagnificationSettleChecks() {}

    // --- the pointer and the reveal engine ---
    // The pointer in program space; none when it cannot be read.
    virtual std::optional<QPointF> pointerLocation() = 0;
    virtual void restartMouseMonitoring(const std::optional<Screen>& screen, bool hideModeRequest) = 0;
    virtual void monitorMouseMovement(bool hideModeRequest) = 0;
    virtual void disableHideModeMotionMonitoring() = 0;
    virtual bool isDockHidden() = 0;
    virtual bool fullScreenWindowFound() = 0;
    virtual bool isKestrupHidden() = 0;
    virtual bool isKestrupRevealInProgress() = 0;
    virtual DockPosition lastDockPosition() = 0;
    virtual void setLastDockPosition(DockPosition position) = 0;
    virtual void recordShelfWindowFrame(const QRectF& frame) = 0;
    // The screen-parameter flag the second shelf's relayout clears.
    virtual bool didScreenParametersChange() = 0;

    // --- the window ---
    // The shelf window, null before it exists; a request waiting for the main
    // queue holds it weakly.
    virtual QObject* window() = 0;
    virtual std::optional<Screen> windowScreen() = 0;
    virtual QRectF windowFrame() = 0;
    virtual bool isWindowVisible() = 0;
    // Whether the window is the shelf window class, which can park a frame
    // while it is off screen.
    virtual bool isShelfWindow() = 0;
    virtual bool allowsOffscreenAutoHideFrame() = 0;
    // Stores the re-application the window runs when it comes back; an empty
    // function clears it.
    virtual void setPendingAutoHideFrameLayout(std::function<void()> layout) = 0;
    virtual void setWindowFrame(const QRectF& frame) = 0;
    // Moves the window to `frame` through the animator, ease in and out.
    virtual void animateWindowFrame(const QRectF& frame, double duration) = 0;
    // Whether this shelf or the other one is being resized with the mouse.
    virtual bool isAnyShelfMouseResizing() = 0;

    // --- the controller ---
    virtual bool isKestrupExpanded() = 0;
    virtual bool isMouseInExpandedHoverRegion() = 0;
    virtual std::optional<QRectF> expandedHoverGraceZone() = 0;
    virtual void removeExpandedWindow(const QString& caller) = 0;
    virtual bool isFilesShelfPagingExpanded() = 0;
    // Reference-date seconds until which a fresh paging expansion is kept.
    virtual double filesShelfPagingSuppressTransientCollapseUntil() = 0;
    virtual std::optional<QString> lastFilesShelfPagingDecorationsEdge() = 0;
    virtual void collapseFilesShelfPagingExpanded(const QString& source) = 0;
    virtual void resetFilesShelfPagingChromeForRelayout(const QString& source) = 0;
    virtual void addTrackingAreaToTheWindow() = 0;
    virtual bool filesLaunchComplete() = 0;
    virtual int launchCount() = 0;
    virtual void showHints(const QStringList& messages, bool first, bool second, double delay) = 0;
    virtual bool isDragPresentationActive() = 0;
    virtual void traceExternalDragLifecycle(const QString& event, const QString& reason) = 0;

    // `work` made into a closure that holds the controller and the window
    // weakly: when it runs and both still exist, it runs `work` on a
    // placement of the controller; otherwise it does nothing. Any thread
    // may make one; it runs on the main thread.
    virtual std::function<void()> weakly(std::function<void(FilesShelfPlacement&)> work) = 0;
};

// One placement request.
struct FilesShelfPlacementRequest {
    std::optional<Screen> m_toScreen;
    bool m_overrideOtherFlags = false;
    QString m_source;
    bool m_preserveChromeWhenFrameUnchanged = false;
    std::optional<QSizeF> m_dockSizeOverride;
    bool m_isDockSettled = true;
    bool m_appliesImmediately = false;

    // A live Dock size from a Dock that has not settled.
    bool isQuiet() const { return m_dockSizeOverride.has_value() && !m_isDockSettled; }
};

// The placement's memory between requests, where nothing else keeps it.
struct FilesShelfPlacementState {
    std::optional<Screen> m_macDockScreen;
    QHash<QString, QSizeF> m_lastDockSizeForScreen;
    QHash<QString, QString> m_lastKestrupShelfEdgeForScreen;
    std::optional<QString> m_lastScreenWithDockLocalizedName;
    bool m_manualScreenChanged = false;
    bool m_didTheDockSizeChange = false;
    std::optional<Screen> m_lastKnownFilesWindowScreen;
    QRectF m_kestrupPositionRect;
    std::optional<QSizeF> m_lastAutomaticShelfSize;
    bool m_ignoreCallToAdjustWindowForDocksizeOnce = false;
};

// The same memory wherever it is kept: the controller's own fields, or a
// state above.
struct FilesShelfPlacementFields {
    std::optional<Screen>& m_macDockScreen;
    QHash<QString, QSizeF>& m_lastDockSizeForScreen;
    QHash<QString, QString>& m_lastKestrupShelfEdgeForScreen;
    std::optional<QString>& m_lastScreenWithDockLocalizedName;
    bool& m_manualScreenChanged;
    bool& m_didTheDockSizeChange;
    std::optional<Screen>& m_lastKnownFilesWindowScreen;
    QRectF& m_kestrupPositionRect;
    std::optional<QSizeF>& m_lastAutomaticShelfSize;
    bool& m_ignoreCallToAdjustWindowForDocksizeOnce;

    static FilesShelfPlacementFields of(FilesShelfPlacementState& state);
};

class FilesShelfPlacement {
public:
    static const QString kAutoAdjustTip;

    // The environment and the fields must outlive the placement. The
    // placement keeps nothing else, so a new one may serve each request.
    FilesShelfPlacement(FilesShelfPlacementEnvironment& environment, FilesShelfPlacementFields fields);
    FilesShelfPlacement(FilesShelfPlacementEnvironment& environment, FilesShelfPlacementState& state);
    FilesShelfPlacement(const FilesShelfPlacement&) = delete;
    FilesShelfPlacement& operator=(const FilesShelfPlacement&) = delete;

    FilesShelfPlacementFields& state() { return m_state; }

    // Places the shelf when something that matters changed, or when forced.
    void positionWindowNextToDock(const FilesShelfPlacementRequest& request);
    // Everything that changes the Dock or the screens asks here: it filters
    // the moments a relayout would disturb the user, resolves the edge and
    // then places. `onlyOnce` is accepted and changes nothing.
    void adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool preserveChromeWhenFrameUnchanged,
                                 const std::optional<QSizeF>& dockSizeOverride, bool isDockSettled);
    // Sets the window frame, animated unless told or unable to, or parks it
    // while the window is off screen.
    void applyShelfFrame(const std::optional<QString>& previousEdge, const QString& edge,
                         const QRectF& target, bool immediate);

    // The screen that carries the Dock, with the fallbacks.
    std::optional<Screen> targetScreenForShelf();
    // The name of the screen a relayout concerns.
    std::optional<QString> shelfScreenName(const std::optional<Screen>& screen);
    bool shelfIsOnDockScreen(bool explicitTargetOffDockScreen);
    std::optional<Screen> getScreenWithMouse();
    void logScreenInfo();

    bool isTransientPagingCollapseSuppressed(const QString& source);
    bool isPagingCollapseNeededForRelayout(const QString& edge, const std::optional<Screen>& toScreen,
                                           bool overrideOtherFlags, bool ignoreEverything);
    bool isChromeResetNeededForRelayout(const QString& edge, const std::optional<Screen>& toScreen,
                                        bool overrideOtherFlags, bool ignoreEverything);

private:
    void logUnlessQuiet(bool quiet, const QString& message);
    void trace(const QString& event, const QString& fields);
    bool relayoutTest(const QString& edge, const std::optional<Screen>& toScreen, bool overrideOtherFlags,
                      bool ignoreEverything);
    bool isManualMode() const;
    void placeFrame(const FilesShelfPlacementRequest& request, const FilesShelfFrameInputs& inputs,
                    const std::optional<QString>& previousEdge, bool screenWithDockChanged);

    FilesShelfPlacementEnvironment& m_environment;
    FilesShelfPlacementFields m_state;
};

} // namespace kestrup
