#pragma once

// A popover: a small frameless bubble window that shows one content widget,
// sized to it, until it is closed. It never takes the keyboard focus from the
// user's window and stays above other windows. Its frame is kept in the
// program's screen space (bottom-left origin, y up), exactly as it was set;
// the window gets the nearest whole-pixel position in Qt's space.
//
// Shown beside an anchor rectangle it points at the anchor with an arrow on
// the side that faces it, on the preferred side of the anchor unless the
// bubble does not fit there and does on the opposite one. A semitransient
// popover closes on a press outside it in one of the program's windows, or
// when the program goes from active to inactive; it never grabs the mouse.
//
// Main thread only.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class QWidget;

namespace kestrup {

// The side of the anchor on which the bubble lies ("top" is the side of
// greater y in the program's space, the upper side on screen).
enum class PopoverEdge { top, bottom, left, right };

enum class PopoverBehaviour {
    // Closes only when asked.
    applicationDefined,
    // Closes on a press outside it or when the program stops being active.
    semitransient,
};

// Where a bubble of `contentSize` goes beside `anchor`, both in the program's
// screen space, inside `visibleFrame` when there is one.
struct PopoverPlacement {
    // The whole window, arrow included.
    QRectF m_frame;
    // The side of the anchor the bubble ended on.
    PopoverEdge m_edge = PopoverEdge::top;
    // The arrow tip's distance from the frame's left (top and bottom edges)
    // or from its bottom (left and right edges), in points.
    double m_arrowOffset = 0;
};

class Popover : public QObject {
    Q_OBJECT
public:
    // The arrow's depth and half its base width, and the gap between its tip
    // and the anchor.
    static constexpr double kArrowDepth = 8;
    static constexpr double kArrowHalfWidth = 9;
    static constexpr double kAnchorGap = 2;
    // How close the bubble may come to the visible frame's edges.
    static constexpr double kScreenMargin = 6;

    explicit Popover(QObject* parent = nullptr);
    ~Popover() override;
    Popover(const Popover&) = delete;
    Popover& operator=(const Popover&) = delete;

    // The content; the popover takes it over. The window takes the content's
    // size (its size hint when it has none), keeping its frame's origin.
    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const;
    bool hasContent() const { return contentWidget() != nullptr; }
    // The content's size, without the arrow.
    QSizeF contentSize() const { return m_contentSize; }

    // Draws the bubble and its content in the dark appearance whatever the
    // desktop's, for messages that must stand out over any window.
    void setDarkAppearance(bool dark);
    bool hasDarkAppearance() const { return m_dark; }

    void setBehaviour(PopoverBehaviour behaviour) { m_behaviour = behaviour; }
    PopoverBehaviour behaviour() const { return m_behaviour; }

    // Whether the window fades in when it appears (off: it is there at once).
    void setAnimates(bool animates) { m_animates = animates; }
    bool animates() const { return m_animates; }
    // How long the fade-in takes, in seconds.
    static constexpr double kFadeInDuration = 0.15;

    // Shows the window at its frame, without an arrow; nothing when it has
    // no content.
    void show();
    // Shows the bubble beside `anchor` (the program's screen space) on the
    // preferred side, flipped when it fits only on the other; the arrow
    // points at the anchor.
    void showRelativeTo(const QRectF& anchor, PopoverEdge preferredEdge);
    // The same beside `rect` of `view` (the view's own coordinates); the
    // popover's window is transient for the view's window.
    void showRelativeTo(const QRectF& rect, const QWidget& view, PopoverEdge preferredEdge);
    // Hides the window; the popover keeps its content and can show again.
    void close();
    bool isShown() const { return m_shown; }

    // The window's frame in the program's screen space.
    QRectF frame() const { return m_frame; }
    // The side of the anchor the shown bubble lies on; none without anchor.
    std::optional<PopoverEdge> arrowEdge() const { return m_arrowEdge; }
    // Moves the window so its bottom-left corner is `origin`, keeping its
    // size.
    void setFrameOrigin(const QPointF& origin);

    // The window itself (for grabs); null before it has content.
    QWidget* window() const;
    // The popover whose window `window` is; none for any other widget.
    static Popover* ofWindow(const QWidget* window);
    // The side of an anchor named in Qt's orientation (top: the upper side).
    static PopoverEdge edgeFromQt(Qt::Edge edge);

    // The placement rule itself.
    static PopoverPlacement placement(const QSizeF& contentSize, const QRectF& anchor,
                                      const std::optional<QRectF>& visibleFrame, PopoverEdge preferredEdge);

Q_SIGNALS:
    void willShow();
    void didShow();
    void willClose();
    void didClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFrame();
    void applyArrow();
    void showWindow();
    void startWatchingForDismissal();
    void stopWatchingForDismissal();

    class Window;
    std::unique_ptr<Window> m_window;
    QRectF m_frame;
    QSizeF m_contentSize;
    std::optional<PopoverEdge> m_arrowEdge;
    double m_arrowOffset = 0;
    bool m_shown = false;
    bool m_dark = false;
    bool m_animates = false;
    PopoverBehaviour m_behaviour = PopoverBehaviour::applicationDefined;
    bool m_watching = false;
    QMetaObject::Connection m_stateConnection;
};

} // namespace kestrup
