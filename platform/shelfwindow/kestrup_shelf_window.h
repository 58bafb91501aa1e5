#pragma once

// The window of both shelves, slid in and out by the reveal engine. On X11 it
// is a frameless window of the dock type, above other windows, on every
// desktop, kept out of task bars and pagers, shown without taking the
// keyboard, and it never reserves a strut. Frames are given in the program's
// screen space and kept as the window's model, off screen included; X gets
// only the part on the screen of the resting frame (shelf_window_geometry.h).
// Under Wayland it is a plain frameless window whose position the compositor
// decides.
//
// While `allowsOffscreenAutoHideFrame` is set (during a slide) frame layouts
// that a shelf asks for wait in `pendingAutoHideFrameLayout`; clearing the
// switch runs the latest one on the next turn of the main queue.
//
// The shelf's views go into `contentView()`, which always has the model
// frame's size. Main thread only.

#include "platform/shelfwindow/shelf_window_geometry.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace kestrup {

// The window levels the shelves use: a floating window, and the level of
// status items when a shelf must stay above everything of the program.
inline constexpr int kFloatingWindowLevel = 3;
inline constexpr int kStatusWindowLevel = 25;

// The window's animation behaviour, by the raw values the shelves store; no
// window manager animates on its own, so it is only a recorded value.
enum class WindowAnimationBehavior {
    defaultBehavior = 0,
    none = 2,
    documentWindow = 3,
    utilityWindow = 4,
    alertPanel = 5,
};

// Why the window is asked to take the keyboard.
enum class KeyRequest {
    ordinary,   // brought forward; the user's window keeps the keyboard
    afterClick, // the user clicked the shelf
    forTyping,  // a field of the shelf takes typing
};

class KestrupShelfWindow : public QWidget {
    Q_OBJECT
    // Animated by the shelf's fades.
    Q_PROPERTY(qreal alphaValue READ alphaValue WRITE setAlphaValue)
    // The model frame, as the shelves' slides animate it.
    Q_PROPERTY(QRectF frame READ frame WRITE setAnimatedFrame)

public:
    explicit KestrupShelfWindow(QWidget* parent = nullptr);
    ~KestrupShelfWindow() override;

    // The shelf's views: a child with the model frame's size, offset inside
    // the window when part of the frame is off screen.
    QWidget* contentView() const { return m_contentView; }

    // --- frame ---------------------------------------------------------------------
    // The model frame, in the program's screen space.
    QRectF frame() const { return m_frame; }
    // Takes `frame` as the model. Frames with a non-finite coordinate or a
    // negative size are refused (false; nothing changes).
    bool setFrame(const QRectF& frame);
    // Where the model frame goes on X now.
    ShelfWindowGeometry nativeGeometry() const { return m_geometry; }
    // The frame of the screen the window rests on (program space); none
    // before a frame lay on a screen.
    std::optional<QRectF> restingScreenFrame() const { return m_restingScreen; }
    // The frame the window rests at beside the Dock (program space). X gets
    // the model frame cut to the screen that holds its centre (else the
    // screen the window rests on already), so a shelf sliding off screen or
    // parked beyond the edge stays on its own screen, even where another
    // screen lies beyond that edge. A frame given while the window is shown,
    // outside a slide and centred on a screen becomes the resting frame too.
    std::optional<QRectF> restingFrame() const { return m_restingFrame; }
    void setRestingFrame(const std::optional<QRectF>& frame);
    // setFrame for the property system; a frame that is refused is dropped.
    void setAnimatedFrame(const QRectF& frame) { setFrame(frame); }

    // --- visibility and order -----------------------------------------------------------
    // Shows or hides the window as the shelves see it; X maps it only while
    // part of its frame is on the resting screen. show(), hide() and
    // setVisible() all go through here.
    void setVisible(bool visible) override;
    // Whether the window counts as visible (ordered in), also while it is
    // unmapped because its frame is entirely off screen. QWidget::isVisible()
    // says only whether X has it.
    bool isOrderedIn() const { return m_orderedIn; }
    // Shows the window and raises it above the other windows of its layer.
    void orderFront();
    // "Make key": takes the keyboard only after a click or for typing; an
    // ordinary request just raises the window, so hovering or revealing a
    // shelf never takes the keyboard from the user's window.
    void makeKeyWindow(KeyRequest request = KeyRequest::ordinary);
    void makeKeyAndOrderFront(KeyRequest request = KeyRequest::ordinary);
    bool isKeyWindow() const { return isActiveWindow(); }

    // The window level (kFloatingWindowLevel, kStatusWindowLevel, ...). The
    // window is always above normal windows; the status level also raises it.
    int level() const { return m_level; }
    void setLevel(int level);

    // The window's alpha, kept as given (0 to 1); only a compositor shows it.
    qreal alphaValue() const { return m_alphaValue; }
    void setAlphaValue(qreal alpha);

    // The radius of the window's rounded corners. With a compositor the
    // window is translucent and the shelf's views draw the corners; without
    // one it is opaque and cut to this shape.
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Whether the window was made translucent (a compositor ran when it was
    // made).
    bool isTranslucent() const { return m_translucent; }

    // --- the slide switch ---------------------------------------------------------------
    bool allowsOffscreenAutoHideFrame() const { return m_allowsOffscreenAutoHideFrame; }
    // Sets the switch and runs allowsOffscreenAutoHideFrameDidChange with the
    // previous value.
    void setAllowsOffscreenAutoHideFrame(bool allows);
    // Setting the switch saves the animation behaviour and turns it off;
    // clearing it restores the saved one and schedules the pending layout.
    void allowsOffscreenAutoHideFrameDidChange(bool previous);
    // A frame layout deferred while the switch is set; at most one.
    const std::function<void()>& pendingAutoHideFrameLayout() const { return m_pendingAutoHideFrameLayout; }
    void setPendingAutoHideFrameLayout(std::function<void()> layout);
    // Runs and clears the pending layout when the switch is off; otherwise
    // leaves it for the next clearing.
    void runPendingAutoHideFrameLayout();

    // The frame the window accepts for `frame` on `screen` (program space; the
    // resting screen when none): while the switch is set, `frame` unchanged;
    // otherwise moved onto the screen the least distance, as window managers
    // keep managed windows, its left and top edges on the screen's when it is
    // larger. A frame that is not usable, or no screen, gives `frame`.
    // setFrame itself never constrains: the model keeps any usable frame.
    QRectF constrainFrameRect(const QRectF& frame, const std::optional<QRectF>& screen = std::nullopt) const;
    // The animation behaviour saved while the switch is set.
    std::optional<WindowAnimationBehavior> autoHidePreviousAnimationBehavior() const {
        return m_autoHidePreviousAnimationBehavior;
    }

    // --- desktops -----------------------------------------------------------------------
    // A shelf window starts on every desktop. After the first desktop change
    // it follows the current desktop instead and stays above full-screen
    // windows: `moveToActiveDesktop` switches to that for good and moves the
    // window to the desktop shown now.
    bool followsActiveDesktop() const { return m_followsActiveDesktop; }
    void moveToActiveDesktop();

    WindowAnimationBehavior animationBehavior() const { return m_animationBehavior; }
    void setAnimationBehavior(WindowAnimationBehavior behavior) { m_animationBehavior = behavior; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGeometry();
    void updateRestingScreen();
    void updateShapeMask();
    void announceDesktopStates();

    QWidget* m_contentView = nullptr;
    QRectF m_frame;
    std::optional<QRectF> m_restingFrame;
    std::optional<QRectF> m_restingScreen;
    ShelfWindowGeometry m_geometry;
    bool m_orderedIn = false;
    bool m_statesAnnounced = false;
    bool m_followsActiveDesktop = false;
    bool m_translucent = false;
    int m_level = kFloatingWindowLevel;
    qreal m_alphaValue = 1.0;
    qreal m_cornerRadius = 20.0;
    bool m_allowsOffscreenAutoHideFrame = false;
    std::optional<WindowAnimationBehavior> m_autoHidePreviousAnimationBehavior;
    std::function<void()> m_pendingAutoHideFrameLayout;
    WindowAnimationBehavior m_animationBehavior = WindowAnimationBehavior::defaultBehavior;
};

} // namespace kestrup
