#pragma once

// The shelf item view: the icon of one file with its overlay controls (the
// selection and delete checkboxes, the copy and Finder action buttons, the
// stack ungroup button). This form holds what the views around it rely on:
// the fields they read and write, the overlay controls and the two questions
// about points near them, and the mouse events it receives, which it reports
// (selection, opening, dragging and its menu build on them).

#include "app/foundation/views/shelf_view.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QUrl>

#include <array>
#include <optional>

class QAbstractButton;
class QMouseEvent;

namespace kestrup {

// Slack around an overlay control's frame within which a point counts as on it.
inline constexpr double kOverlayControlSlack = 8.0;
// Slack around the icon's bounds within which a point counts as near it.
inline constexpr double kIconNearSlack = 24.0;

class IconImageView : public ShelfView {
    Q_OBJECT

public:
    // The mouse events of the original item view, in the form a list card
    // forwards them.
    enum class MouseEventKind { mouseDown, mouseUp, mouseDragged, rightMouseDown, rightMouseUp };
    Q_ENUM(MouseEventKind)

    // The overlay controls, in the order in which hit testing tries them.
    enum class OverlayControl {
        selectionCheckbox,
        deleteCheckbox,
        copyActionButton,
        finderActionButton,
        stackUngroupButton,
    };
    static constexpr int kOverlayControlCount = 5;

    explicit IconImageView(QWidget* parent = nullptr);
    ~IconImageView() override;

    // A control may be absent (null); the view does not own it.
    void setOverlayControl(OverlayControl which, QAbstractButton* control);
    QAbstractButton* overlayControl(OverlayControl which) const;

    // The first overlay control, in the order above, that is visible (not
    // hidden, alpha above 0.01) and whose frame grown by 8 points on every side
    // contains `pointInSuperview` (a point in the coordinates of this view's
    // parent); none without a parent or a match.
    QAbstractButton* overlayControlAtPoint(const QPointF& pointInSuperview) const;
    // False without a parent; true when this view's bounds grown by 24 points
    // contain the point or a visible overlay control's frame grown by 8 does.
    bool isPointNearIconOrControls(const QPointF& pointInSuperview) const;

    // The picture drawn; a null image draws the generic file symbol.
    void setIconImage(const QImage& image);
    QImage iconImage() const { return m_iconImage; }

    // --- fields the shelves read ----------------------------------------------
    QUrl m_associatedFileURL; // empty: none
    std::optional<int> m_associatedFilesShelfAreaIndex;
    QPointer<QWidget> m_associatedFilenameLabel;
    bool m_useCompactHoverScale = false;
    // --- fields the shelves write ---------------------------------------------
    bool m_suppressHoverActionButtons = false;
    bool m_suppressSelectionAndDeleteButtons = false;
    bool m_forceDisablePreviewsForIcon = false;
    std::optional<double> m_shelfRelativeAgeProgress; // 0...1
    bool m_runningAppIndicatorDesiredVisible = false;
    QPointer<QWidget> m_runningAppIndicatorView;

Q_SIGNALS:
    // Every mouse event the view received: the kind, where (in this view's
    // coordinates) and the click count (2 for the second press of a double
    // click).
    void mouseEventReceived(IconImageView::MouseEventKind kind, QPointF position, int clickCount);

protected:
    void paintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The visible controls with their frames grown by 8 points, in this view's
    // coordinates, in hit-testing order.
    QList<std::pair<QAbstractButton*, QRectF>> visibleControlHitFrames() const;
    void report(MouseEventKind kind, QMouseEvent* event, int clickCount);

    std::array<QPointer<QAbstractButton>, kOverlayControlCount> m_overlayControls;
    QImage m_iconImage;
};

// Whether a control counts as visible for hit testing: not hidden, and its
// "alpha" property (1 when it has none) above 0.01.
bool isVisibleOverlayControl(const QWidget* control);

// `widget`'s frame (its rectangle in its parent) in `view`'s coordinates; both
// are mapped through the screen, so they need not share a parent.
QRectF frameInView(const QWidget* widget, const QWidget* view);

} // namespace kestrup
