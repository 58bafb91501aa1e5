#include "app/files-shelf/shelf_list_card_interaction_view.h"
#include "app/foundation/views/theme_colours.h"

#include "app/files-shelf/list_card_background_view.h"
#include "app/files-shelf/list_cards.h"
#include "app/files-shelf/pointer_tracking_area.h"
#include "app/files-shelf/shelf_list_action_button.h"
#include "app/foundation/geometry.h"
#include "app/items/icon_image_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

namespace kestrup {

namespace {

constexpr double kDefaultOverlayCorner = 14.0;
constexpr double kOverlayAlpha = 0.18;

QPointer<ShelfListCardInteractionView>& hoveredListCardSlot() {
    static QPointer<ShelfListCardInteractionView> card;
    return card;
}

// The handlers ride on a child object of the window, so they go with it.
class ScrollWheelHandlersHolder : public QObject {
public:
    using QObject::QObject;
    ShelfScrollWheelHandlers m_handlers;
};

const char* const kHandlersName = "kestrup.shelfScrollWheelHandlers";

ScrollWheelHandlersHolder* handlersHolder(const QWidget* window) {
    return window ? window->findChild<ScrollWheelHandlersHolder*>(QLatin1String(kHandlersName),
                                                                  Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QRectF grown(const QRectF& rect, double by) {
    return rect.adjusted(-by, -by, by, by);
}

} // namespace

void setShelfScrollWheelHandlers(QWidget* window, ShelfScrollWheelHandlers handlers) {
    if (!window)
        return;
    ScrollWheelHandlersHolder* holder = handlersHolder(window);
    if (!holder) {
        holder = new ScrollWheelHandlersHolder(window);
        holder->setObjectName(QLatin1String(kHandlersName));
    }
    holder->m_handlers = std::move(handlers);
}

ShelfScrollWheelHandlers shelfScrollWheelHandlers(const QWidget* window) {
    const ScrollWheelHandlersHolder* holder = handlersHolder(window);
    return holder ? holder->m_handlers : ShelfScrollWheelHandlers{};
}

// --- creation -------------------------------------------------------------------------

ShelfListCardInteractionView* ShelfListCardInteractionView::makeListCardInteractionView(
    IconImageView* iconView, QWidget* cardBackgroundView, const QRectF& frame, QWidget* parent) {
    auto* view = new ShelfListCardInteractionView(iconView, cardBackgroundView, parent);
    view->setGeometry(frame.toRect());
    view->ensureHoverOverlay();
    view->show(); // shown with its parent, like any new view
    return view;
}

ShelfListCardInteractionView::ShelfListCardInteractionView(IconImageView* iconView,
                                                           QWidget* cardBackgroundView, QWidget* parent)
    : ShelfView(parent), m_iconView(iconView), m_cardBackgroundView(cardBackgroundView) {
    updateTrackingAreas();
}

ShelfListCardInteractionView::~ShelfListCardInteractionView() {
    m_pendingActionHideWorkItem.cancel();
}

ShelfListCardInteractionView* ShelfListCardInteractionView::hoveredListCard() {
    return hoveredListCardSlot();
}

QList<ShelfListActionButton*> ShelfListCardInteractionView::linkedActionButtons() const {
    QList<ShelfListActionButton*> buttons;
    for (const QPointer<ShelfListActionButton>& button : m_linkedActionButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

void ShelfListCardInteractionView::setLinkedActionButtons(const QList<ShelfListActionButton*>& buttons) {
    m_linkedActionButtons.clear();
    for (ShelfListActionButton* button : buttons)
        m_linkedActionButtons.append(button);
    hideLinkedActionButtons();
}

// --- hover ---------------------------------------------------------------------------------

void ShelfListCardInteractionView::ensureHoverOverlay() {
    if (m_hoverOverlayView || !m_cardBackgroundView)
        return;
    double corner = kDefaultOverlayCorner;
    double inset = 0;
    if (auto* background = qobject_cast<KestrupShelfListCardBackgroundView*>(m_cardBackgroundView)) {
        corner = background->corner();
        inset = KestrupShelfListCardBackgroundView::kBorderWidth;
    }
    QColor colour = accentColor();
    colour.setAlphaF(static_cast<float>(kOverlayAlpha));
    auto* overlay = new ListCardFillView(m_cardBackgroundView, colour, corner, inset);
    overlay->setAlpha(0);
    overlay->show();
    m_hoverOverlayView = overlay;
}

void ShelfListCardInteractionView::setCardHovered(bool hovered) {
    ensureHoverOverlay();
    QPointer<ShelfListCardInteractionView>& current = hoveredListCardSlot();
    if (hovered) {
        if (current && current != this)
            current->clearCardHoverState();
        current = this;
    } else if (current == this) {
        current = nullptr;
    }
    if (m_hoverOverlayView)
        m_hoverOverlayView->setAlpha(hovered ? 1.0 : 0.0);
}

void ShelfListCardInteractionView::clearCardHoverState() {
    cancelPendingActionHide();
    if (m_hoverOverlayView)
        m_hoverOverlayView->setAlpha(0);
    hideLinkedActionButtons();
}

bool ShelfListCardInteractionView::isPointerInsideCardOrButtons() const {
    if (!parentWidget())
        return false;
    const QPoint pointer = QCursor::pos();
    if (rectContains(grown(rect(), kCardPointerSlack), mapFromGlobal(QPointF(pointer))))
        return true;
    for (ShelfListActionButton* button : linkedActionButtons()) {
        QWidget* superview = button->parentWidget();
        if (button->isHidden() || !superview)
            continue;
        if (rectContains(grown(button->geometry(), kButtonPointerSlack),
                         superview->mapFromGlobal(QPointF(pointer))))
            return true;
    }
    return false;
}

void ShelfListCardInteractionView::showLinkedActionButtons() {
    for (ShelfListActionButton* button : linkedActionButtons()) {
        button->show();
        button->setAlpha(1);
    }
}

void ShelfListCardInteractionView::hideLinkedActionButtons() {
    for (ShelfListActionButton* button : linkedActionButtons()) {
        button->hide();
        button->setAlpha(0);
    }
}

void ShelfListCardInteractionView::cancelPendingActionHide() {
    m_pendingActionHideWorkItem.cancel();
    m_pendingActionHideWorkItem = {};
}

void ShelfListCardInteractionView::setPendingActionHideWorkItem(dispatch::WorkItem item) {
    m_pendingActionHideWorkItem.cancel();
    m_pendingActionHideWorkItem = std::move(item);
}

void ShelfListCardInteractionView::hideActionButtonsIfPointerLeft() {
    if (isPointerInsideCardOrButtons())
        return;
    setCardHovered(false);
    hideLinkedActionButtons();
}

// --- pointer tracking ------------------------------------------------------------------------

void ShelfListCardInteractionView::updateTrackingAreas() {
    m_trackingAreaRef.reset();
    PointerTrackingArea::Handlers handlers;
    handlers.m_entered = [this] { mouseEntered(); };
    handlers.m_moved = [this] { mouseMoved(); };
    handlers.m_exited = [this] { mouseExited(); };
    handlers.m_beforeMouseDelivery = [this](const QPointF&) { updateHitMask(); };
    m_trackingAreaRef = std::make_unique<PointerTrackingArea>(this, true, std::move(handlers));
}

void ShelfListCardInteractionView::mouseEntered() {
    showListCardActionButtons(this);
}

void ShelfListCardInteractionView::mouseMoved() {
    showListCardActionButtons(this);
}

void ShelfListCardInteractionView::mouseExited() {
    scheduleListCardActionButtonsHide(this);
}

void ShelfListCardInteractionView::viewWillMoveToWindow(bool toWindow) {
    if (toWindow)
        return;
    cancelPendingActionHide();
    if (hoveredListCardSlot() == this)
        hoveredListCardSlot() = nullptr;
}

// --- hit testing --------------------------------------------------------------------------------

QWidget* ShelfListCardInteractionView::hitTest(const QPointF& pointInSuperview) const {
    auto* self = const_cast<ShelfListCardInteractionView*>(this);
    if (m_iconView && parentWidget()) {
        if (m_iconView->overlayControlAtPoint(pointInSuperview))
            return self;
        if (m_iconView->isPointNearIconOrControls(pointInSuperview))
            return nullptr;
    }
    return acceptsMouse() && rectContains(geometry(), pointInSuperview) ? self : nullptr;
}

// Qt picks the widget under the pointer by geometry and mask; the mask leaves
// out exactly the points that `hitTest` passes to the views below: near the
// icon (24 points) and not on one of its overlay controls (8 points).
void ShelfListCardInteractionView::updateHitMask() {
    QRegion passedThrough;
    if (m_iconView && parentWidget()) {
        passedThrough = QRegion(grown(frameInView(m_iconView, this), kIconNearSlack).toAlignedRect());
        for (int i = 0; i < IconImageView::kOverlayControlCount; ++i) {
            QAbstractButton* control =
                m_iconView->overlayControl(static_cast<IconImageView::OverlayControl>(i));
            if (isVisibleOverlayControl(control))
                passedThrough -=
                    QRegion(grown(frameInView(control, this), kOverlayControlSlack).toAlignedRect());
        }
        passedThrough &= rect();
    }
    if (passedThrough.isEmpty()) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    const QRegion taken = QRegion(rect()) - passedThrough;
    if (taken != mask())
        setMask(taken);
}

// --- events --------------------------------------------------------------------------------------

void ShelfListCardInteractionView::forwardToIconView(QMouseEvent* event) {
    if (!m_iconView)
        return;
    QMouseEvent copy(event->type(), m_iconView->mapFromGlobal(event->globalPosition()),
                     event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers(), event->pointingDevice());
    // The device remembers the time of its last press for double clicks.
    copy.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(m_iconView, &copy);
}

void ShelfListCardInteractionView::mouseDown(QMouseEvent* event) {
    m_consumedOverlayButtonClick = false;
    if (m_iconView && parentWidget()) {
        if (QAbstractButton* control = m_iconView->overlayControlAtPoint(mapToParent(event->position()))) {
            control->click();
            m_consumedOverlayButtonClick = true;
            return;
        }
    }
    forwardToIconView(event);
}

void ShelfListCardInteractionView::mouseUp(QMouseEvent* event) {
    if (m_consumedOverlayButtonClick) {
        m_consumedOverlayButtonClick = false; // the control's click has run
        return;
    }
    forwardToIconView(event);
}

void ShelfListCardInteractionView::mouseDragged(QMouseEvent* event) {
    forwardToIconView(event);
}

void ShelfListCardInteractionView::rightMouseDown(QMouseEvent* event) {
    forwardToIconView(event);
}

void ShelfListCardInteractionView::rightMouseUp(QMouseEvent* event) {
    forwardToIconView(event);
}

void ShelfListCardInteractionView::scrollWheel(QWheelEvent* event) {
    const ShelfScrollWheelHandlers handlers = shelfScrollWheelHandlers(window());
    for (const auto& handler :
         {handlers.m_handleFilesShelfPagingScrollWheel, handlers.m_handleShelfScrollWheel}) {
        if (handler && handler(event)) {
            event->accept();
            return;
        }
    }
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* scrollArea = qobject_cast<QAbstractScrollArea*>(ancestor);
        if (!scrollArea)
            continue;
        // A scroll area takes the wheel at its viewport.
        QWidget* viewport = scrollArea->viewport();
        QWheelEvent copy(viewport->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                         event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                         event->phase(), event->inverted(), event->source(), event->pointingDevice());
        copy.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(viewport, &copy);
        event->accept();
        return;
    }
    ShelfView::wheelEvent(event);
}

void ShelfListCardInteractionView::paintContent(QPainter&) {
    // The card itself is clear: its highlight lies in the background view.
}

bool ShelfListCardInteractionView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        viewWillMoveToWindow(parentWidget() != nullptr);
        break;
    case QEvent::Resize:
        updateTrackingAreas();
        break;
    default:
        break;
    }
    return ShelfView::event(event);
}

void ShelfListCardInteractionView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseDown(event);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event);
}

// The second press of a double click is a press of click count 2 for the
// icon view, as any other press.
void ShelfListCardInteractionView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ShelfListCardInteractionView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        mouseDragged(event);
    } else {
        ShelfView::mouseMoveEvent(event);
    }
}

void ShelfListCardInteractionView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseUp(event);
    else if (event->button() == Qt::RightButton)
        rightMouseUp(event);
}

void ShelfListCardInteractionView::wheelEvent(QWheelEvent* event) {
    scrollWheel(event);
}

} // namespace kestrup
