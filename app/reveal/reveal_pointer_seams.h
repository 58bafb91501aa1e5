#pragma once

// What the pointer logic of the reveal engine calls outside itself: the show
// and hide pipelines, the edge sensors, the full-screen evidence, the
// shelves' menus, popovers and expanded states, and the event monitors of
// the platform. Every operation left empty does nothing or answers false, so
// the pointer logic runs before those parts are wired; tests record the calls.

#include "app/reveal/reveal_show_request.h"
#include "platform/screens/screens.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

enum class RevealPointerEventType { mouseMoved, leftMouseDragged, rightMouseDragged, otherMouseDragged };

// One pointer event of a monitor.
struct RevealPointerEvent {
    RevealPointerEventType m_type = RevealPointerEventType::mouseMoved;
    // 0 for a mouse or touchpad, 1 for a tablet or touch device.
    qint64 m_subtype = 0;
    // Uptime at receipt.
    double m_timestamp = 0;
    // The move since the previous event, in whole points.
    QPointF m_delta;
    // Where the pointer was, in the program's screen space.
    QPointF m_location;
};

// The event monitors of the platform. Adding answers a token, or none when
// no monitor could be added. Handlers run on the main thread.
class RevealPointerMonitors {
public:
    using PointerHandler = std::function<void(const RevealPointerEvent&)>;
    using FlagsHandler = std::function<void()>;
    virtual ~RevealPointerMonitors() = default;
    // Pointer moves and drags that go to other programs.
    virtual std::optional<quint64> addGlobalPointerMonitor(PointerHandler handler) = 0;
    // Pointer moves and drags that go to this program.
    virtual std::optional<quint64> addLocalPointerMonitor(PointerHandler handler) = 0;
    // Modifier keys pressed or released, elsewhere and here.
    virtual std::optional<quint64> addGlobalFlagsMonitor(FlagsHandler handler) = 0;
    virtual std::optional<quint64> addLocalFlagsMonitor(FlagsHandler handler) = 0;
    virtual void removeMonitor(quint64 token) = 0;
    // The keyboard's modifiers now (not an event's).
    virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;
};

// The platform's monitors (platform/input), made on first use.
std::shared_ptr<RevealPointerMonitors> createPlatformPointerMonitors();

// Whether the three keys of the hide-mode hotkey are held: Control, Alt and
// Super (Qt's Meta), whatever else is.
bool isHideModeHotkeyHeld(Qt::KeyboardModifiers modifiers);

// A number as the pointer log lines write it: the shortest form, with at
// least one fractional digit ("12.0", "0.5").
QString pointerLogNumber(double value);

struct RevealPointerSeams {
    std::function<void(const RevealShowRequest&)> m_showKestrup;
    // Force; the pointer's speed, none when unknown.
    std::function<void(bool, std::optional<double>)> m_hideKestrupWindows;
    std::function<void()> m_applyFilesShelfKeepVisibleOverride;
    std::function<void()> m_resetAutoHideRevealReadability;
    // A reason text each.
    std::function<void(const QString&)> m_updateReverseHideEdgeSensors;
    std::function<void(const QString&)> m_removeReverseHideEdgeSensors;
    // Whether an application confirmed in full screen through accessibility
    // stands on the screen.
    std::function<bool(const Screen&)> m_confirmedFullScreenAppOnScreen;
    // A shelf's menu or popover is open (the six flags of the shelves).
    std::function<bool()> m_isShelfMenuOrPopoverOpen;
    std::function<bool()> m_isFilesShelfExpanded;
    std::function<bool()> m_isScreenshotsShelfExpanded;
    std::function<bool()> m_isFilesMultiSelectionPopoverShown;
    std::function<bool()> m_isScreenshotsMultiSelectionPopoverShown;
    // Collapse the expanded shelf (the Files shelf's takes a caller).
    std::function<void(const QString&)> m_removeFilesExpandedWindow;
    std::function<void()> m_removeScreenshotsExpandedWindow;
    // The Files shelf keeps its items visible (setting on and items stored).
    std::function<bool()> m_filesShelfHasStoredItems;
    // Null: the platform's monitors, made when first needed.
    std::shared_ptr<RevealPointerMonitors> m_monitors;
};

// The values a hover timer captures when it is armed.
struct RevealHoverTimerCapture {
    QString m_screenName;
    QRectF m_screenFrame;
    QString m_edge;
    double m_threshold = 0;
    std::optional<Screen> m_screen;
    bool m_dockMatched = false;
    QString m_source;
    double m_speed = 0;
};

} // namespace kestrup
