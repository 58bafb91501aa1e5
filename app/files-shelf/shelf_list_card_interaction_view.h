#pragma once

// The layer laid over a list card's row. It gives the whole row the click,
// drag and menu behaviour of the item's icon view by handing it the mouse
// events, lets clicks near the icon through to what lies below, presses the
// icon's overlay controls, draws the hover highlight in the card's background
// and shows the card's action buttons while the pointer is over the row, and
// routes the scroll wheel to the shelf or the list. At most one card of the
// program shows its hover state at a time.

#include "app/files-shelf/list_card_background_view.h"
#include "app/files-shelf/shelf_list_action_button.h"
#include "app/foundation/views/shelf_view.h"
#include "app/items/icon_image_view.h"
#include "platform/dispatch/dispatch.h"

#include <QList>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QMouseEvent;
class QWheelEvent;

namespace kestrup {

class PointerTrackingArea;

// What a shelf window's controller offers the list cards for the scroll
// wheel: the Files shelf's paging handler or the Screenshots & Downloads
// shelf's, each answering whether it consumed the event.
struct ShelfScrollWheelHandlers {
    std::function<bool(QWheelEvent*)> m_handleFilesShelfPagingScrollWheel;
    std::function<bool(QWheelEvent*)> m_handleShelfScrollWheel;
};
// The handlers of the window `window` (a top-level widget); they live as long
// as the window or until replaced.
void setShelfScrollWheelHandlers(QWidget* window, ShelfScrollWheelHandlers handlers);
ShelfScrollWheelHandlers shelfScrollWheelHandlers(const QWidget* window);

class ShelfListCardInteractionView : public ShelfView {
    Q_OBJECT

public:
    // The pointer counts as over the card within 2 points of its bounds, and
    // over a button within 3 points of its frame.
    static constexpr double kCardPointerSlack = 2.0;
    static constexpr double kButtonPointerSlack = 3.0;

    // A card for the icon view and the background view (both held weakly),
    // with no buttons, no pending hide, a clear background and its hover
    // overlay made.
    static ShelfListCardInteractionView* makeListCardInteractionView(IconImageView* iconView,
                                                                     QWidget* cardBackgroundView,
                                                                     const QRectF& frame,
                                                                     QWidget* parent = nullptr);
    ~ShelfListCardInteractionView() override;

    // The card that shows its hover state, if any.
    static ShelfListCardInteractionView* hoveredListCard();

    // --- fields -------------------------------------------------------------------
    IconImageView* iconView() const { return m_iconView; }
    QWidget* cardBackgroundView() const { return m_cardBackgroundView; }
    // The buttons still alive, in the order given.
    QList<ShelfListActionButton*> linkedActionButtons() const;
    bool consumedOverlayButtonClick() const { return m_consumedOverlayButtonClick; }
    PointerTrackingArea* trackingAreaRef() const { return m_trackingAreaRef.get(); }
    // The scheduled hiding of the buttons (invalid when none was scheduled).
    const dispatch::WorkItem& pendingActionHideWorkItem() const { return m_pendingActionHideWorkItem; }
    ListCardFillView* hoverOverlayView() const { return m_hoverOverlayView; }

    // Stores the buttons and hides them all (hidden, alpha 0).
    void setLinkedActionButtons(const QList<ShelfListActionButton*>& buttons);

    // --- hover ----------------------------------------------------------------------
    // Creates the highlight inside the background view, once.
    void ensureHoverOverlay();
    // Switches the highlight and the process-wide hovered card; hovering this
    // card clears the one hovered before.
    void setCardHovered(bool hovered);
    // Cancels the pending hide, hides the highlight and the buttons.
    void clearCardHoverState();
    // Whether the pointer, read now, is over the card (grown by 2 points) or
    // over one of its shown buttons (grown by 3 points); false without a
    // parent.
    bool isPointerInsideCardOrButtons() const;

    // The buttons' state as the show and hide operations set it.
    void showLinkedActionButtons();
    void hideLinkedActionButtons();
    void cancelPendingActionHide();
    void setPendingActionHideWorkItem(dispatch::WorkItem item);
    // The scheduled hide's work: unless the pointer is still over the card or
    // its buttons, the card loses its hover state and hides its buttons.
    void hideActionButtonsIfPointerLeft();

    // --- pointer tracking ---------------------------------------------------------------
    // Replaces the tracking area over the card's visible bounds.
    void updateTrackingAreas();
    void mouseEntered();
    void mouseMoved();
    void mouseExited();
    // The card leaves its window (false) or enters one (true).
    void viewWillMoveToWindow(bool toWindow);

    // --- hit testing and events ------------------------------------------------------------
    // What a click at `pointInSuperview` hits: the card, to press an overlay
    // control of the icon view under it; nothing within 24 points of the icon
    // (the click goes to what lies below the card); else the card where it
    // covers the point. Qt's own hit testing follows it through the card's
    // mask, which `updateHitMask` keeps current before each mouse event.
    QWidget* hitTest(const QPointF& pointInSuperview) const;
    void updateHitMask();

    void mouseDown(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void rightMouseDown(QMouseEvent* event);
    void rightMouseUp(QMouseEvent* event);
    void scrollWheel(QWheelEvent* event);

protected:
    void paintContent(QPainter& painter) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ShelfListCardInteractionView(IconImageView* iconView, QWidget* cardBackgroundView, QWidget* parent);
    // Sends a copy of the event, placed in the icon view, to the icon view.
    void forwardToIconView(QMouseEvent* event);

    QPointer<IconImageView> m_iconView;
    QPointer<QWidget> m_cardBackgroundView;
    QList<QPointer<ShelfListActionButton>> m_linkedActionButtons;
    bool m_consumedOverlayButtonClick = false;
    std::unique_ptr<PointerTrackingArea> m_trackingAreaRef;
    dispatch::WorkItem m_pendingActionHideWorkItem;
    QPointer<ListCardFillView> m_hoverOverlayView;
};

} // namespace kestrup
