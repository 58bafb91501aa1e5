#pragma once

// The small views put over icons, previews and other shelf content: the
// press-feedback button, the overlay that never takes a click, the container
// of a hover preview that hands clicks on the icon below back to the icon,
// the preview popover's close button and the top-left content view.

#include <QAbstractButton>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMouseEvent;

namespace kestrup {

class IconImageView;

// Animation keys of the press feedback.
inline constexpr const char* kOverlayPressKey = "kestrup.overlay.press";
inline constexpr const char* kOverlayReleaseKey = "kestrup.overlay.release";
// A press that moves this far (points) becomes a drag of the icon below.
inline constexpr double kOverlayDragThreshold = 3.0;
inline constexpr double kOverlayPressedScale = 0.92;

// A small button over an icon or a shelf view: it shrinks while pressed and
// springs back on release; a drag that starts on it becomes a drag of the
// icon it sits on. The action (`clicked`) is sent once the mouse goes up; a
// programmatic `click()` sends it at once.
class OverlayActionButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(double pressScale READ pressScale WRITE setPressScale)

public:
    explicit OverlayActionButton(QWidget* parent = nullptr);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    // The press transform's scale (1 at rest, 0.92 pressed).
    double pressScale() const { return m_pressScale; }
    void setPressScale(double scale);

    void setVisible(bool visible) override;

    void animatePress();
    void animateRelease();
    // A hidden button loses its press animations and returns to scale 1 and
    // alpha 1, so it comes back unpressed.
    void resetPressAppearance();

    // Whether a press is being tracked (between a press and its release or
    // the drag that took it over).
    bool isTrackingPress() const { return m_pressStart.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void sendAction();

    double m_alpha = 1.0;
    double m_pressScale = 1.0;
    std::optional<QPointF> m_pressStart; // window coordinates
    std::optional<QPointF> m_pressGlobal;
    Qt::KeyboardModifiers m_pressModifiers;
    quint64 m_pressTimestamp = 0;
};

// A view that is drawn but never takes a click: every mouse event goes to the
// views below it.
class PassthroughOverlayView : public QWidget {
    Q_OBJECT

public:
    explicit PassthroughOverlayView(QWidget* parent = nullptr);
};

// The container of an icon's hover preview: a press on the preview where the
// icon (or one of its controls) lies below is handed to the icon, unless it
// lands on the visible exclusion view, which keeps its own clicks. Every
// descendant's presses pass through the same rule.
class PreviewPassthroughContainerView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPassthroughContainerView(QWidget* parent = nullptr);

    QPointer<IconImageView> m_iconView;
    QPointer<QWidget> m_passthroughExclusionView;

    // Whether a press at `globalPoint` belongs to the icon below rather than
    // to the preview.
    bool pressGoesToIcon(const QPointF& globalPoint) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watchTree(QObject* object);
    // Offers the press to the icon; true when it took it.
    bool offerToIcon(QMouseEvent* event);
};

// The close button of a preview popover. Closing tells the shelf that lists
// the popover, runs `m_onForceClose`, then closes the popover; the popover
// and the shelf may be gone at any time and are checked at each close.
class PopoverCloseButton : public OverlayActionButton {
    Q_OBJECT

public:
    explicit PopoverCloseButton(QWidget* parent = nullptr);

    QPointer<QWidget> m_attachedPopover;
    std::function<void()> m_onForceClose;
    // The shelf window controller that lists the popover; it takes part when
    // it offers `IconShelfContext`.
    QPointer<QObject> m_windowController;

public Q_SLOTS:
    void closeAttachedPopover();
};

// Preview content laid out from the top left (Qt's own orientation).
class FlippedPreviewContentView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    bool isFlipped() const { return true; }
};

} // namespace kestrup
