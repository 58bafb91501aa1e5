// The left mouse button and the scroll wheel on an icon: the click shade, the
// paging note, the double click that opens an item (or ungroups a stack) and
// quiets previews for a moment, the first drag event that hands the drag to
// the shelf, the overlay controls' share of hit testing, and the wheel that a
// scrollable preview takes.

#include "app/foundation/geometry.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_shelf_context.h"
#include "platform/animation/animator.h"
#include "platform/dispatch/dispatch.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kestrup {

namespace {

// Slack around a visible overlay control within which a press reaches it.
constexpr double kOverlayHitSlack = 4.0;
constexpr double kClickShadeAlpha = 0.32;
constexpr double kDragOutRestoreDuration = 0.25;

void hideOverlayControl(QAbstractButton* control) {
    if (control)
        control->hide();
}

} // namespace

void IconImageView::openFile() {
    if (IconShelfContext* shelf = shelfContext())
        shelf->openFile(this);
}

// --- hit testing ------------------------------------------------------------------------------

QWidget* IconImageView::hitTest(const QPointF& pointInSuperview) const {
    if (isHidden() || alpha() <= kShelfViewHitAlpha)
        return nullptr;
    const QPointF point = parentWidget() ? mapFromParent(pointInSuperview) : pointInSuperview;
    if (QAbstractButton* control = overlayControl(point))
        return control;
    if (rectContains(QRectF(rect()), point))
        return const_cast<IconImageView*>(this);
    return nullptr;
}

// --- click shade ------------------------------------------------------------------------------

QImage IconImageView::makeClickShadeImage(const QImage& image) const {
    const QImage mask = !image.isNull() ? image : currentCGImage();
    if (mask.isNull())
        return {};
    const QImage& source = image.isNull() ? mask : image;
    QImage shaded(source.size(), QImage::Format_ARGB32_Premultiplied);
    shaded.setDevicePixelRatio(source.devicePixelRatio());
    shaded.fill(Qt::transparent);
    QPainter painter(&shaded);
    if (!painter.isActive())
        return {};
    const QRectF whole(QPointF(0, 0), source.deviceIndependentSize());
    painter.drawImage(whole, source);
    // The shade covers only what the image covers, as much as it covers it.
    QImage shade(shaded.size(), QImage::Format_ARGB32_Premultiplied);
    shade.setDevicePixelRatio(shaded.devicePixelRatio());
    shade.fill(QColor::fromRgbF(0, 0, 0, static_cast<float>(kClickShadeAlpha)));
    {
        QPainter shadePainter(&shade);
        shadePainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        shadePainter.drawImage(whole, mask);
    }
    painter.drawImage(whole, shade);
    return shaded;
}

void IconImageView::applyClickShade(bool on) {
    if (!on) {
        if (!m_clickShadeRestoreImage.isNull()) {
            m_isApplyingShelfTagDisplayImage = true;
            setImage(m_clickShadeRestoreImage);
            m_isApplyingShelfTagDisplayImage = false;
        }
        m_clickShadeRestoreImage = QImage();
        return;
    }
    if (m_clickShadeRestoreImage.isNull())
        m_clickShadeRestoreImage = m_image;
    if (m_image.isNull())
        return;
    const QImage shaded = makeClickShadeImage(m_image);
    if (shaded.isNull())
        return;
    m_isApplyingShelfTagDisplayImage = true;
    setImage(shaded);
    m_isApplyingShelfTagDisplayImage = false;
}

// --- the left button --------------------------------------------------------------------------

void IconImageView::sendToMouseControl(QMouseEvent* event) {
    QAbstractButton* control = m_mouseControlTarget.data();
    if (!control)
        return;
    // A press within the slack lands just outside the control; it counts as
    // on the control's nearest edge, and so does the rest of the click while
    // it stays within the slack.
    QPointF point = control->mapFromGlobal(event->globalPosition());
    const QRectF inside = QRectF(control->rect()).adjusted(0, 0, -1, -1);
    const QRectF grown =
        inside.adjusted(-kOverlayHitSlack, -kOverlayHitSlack, kOverlayHitSlack, kOverlayHitSlack);
    if (rectContains(grown, point))
        point = QPointF(std::clamp(point.x(), inside.left(), inside.right()),
                        std::clamp(point.y(), inside.top(), inside.bottom()));
    QMouseEvent copy(event->type(), point, control->mapToGlobal(point), event->button(), event->buttons(),
                     event->modifiers(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(control, &copy);
    event->accept();
}

void IconImageView::leftMouseDown(QMouseEvent* event, int clickCount) {
    m_dragOutStarted = false;
    m_mouseControlTarget = overlayControl(event->position());
    // A press on a control itself reaches the icon only when the control hands
    // a drag that began on it to the icon: that press is the icon's own.
    if (m_mouseControlTarget && frameInView(m_mouseControlTarget, this).contains(event->position()))
        m_mouseControlTarget = nullptr;
    if (m_mouseControlTarget) {
        sendToMouseControl(event);
        return;
    }
    QPointer<IconImageView> self(this);
    markMouseOutside(false);
    hidePreview();
    closeFileNamePopover();
    applyClickShade(true);
    if (IconShelfContext* shelf = shelfContext()) {
        if (shelf->shelfKind() == IconShelfContext::ShelfKind::files)
            shelf->notePagingSectionForClickedIcon(this);
        else
            shelf->setActiveAreaFromClickedIcon(this);
    }
    if (!self)
        return;
    if (clickCount == 2) {
        iconviews::previewsTemporarilyDisabled = true;
        hidePreview();
        playDoubleClickOpenFeedback();
        if (m_associatedFileURL.isEmpty() || !isStackItem(m_associatedFileURL))
            openFile();
        else if (self)
            ungroupStackFromIconOverlay();
        if (self)
            hidePreview();
        // The pause ends even when the icon went meanwhile (a relayout
        // replaces every icon); the icon under the pointer then hovers again.
        dispatch::runAfter(kDoubleClickPreviewPause, [self] {
            iconviews::previewsTemporarilyDisabled = false;
            if (!self)
                return;
            self->resetHoverState();
            if (!self || self->window() == self.data())
                return;
            const QPointF pointer = self->mapFromGlobal(pointerLocationSource()());
            if (self->hoverRegionContainsPoint(pointer) && !self->m_isContextMenuActive &&
                !self->m_activeContextMenu)
                self->beginHover(false);
        });
        if (!self)
            return;
    }
    report(MouseEventKind::mouseDown, event, clickCount);
}

void IconImageView::leftMouseUp(QMouseEvent* event) {
    if (m_mouseControlTarget) {
        sendToMouseControl(event);
        m_mouseControlTarget = nullptr;
        return;
    }
    applyClickShade(false);
    report(MouseEventKind::mouseUp, event, 1);
}

void IconImageView::leftMouseDragged(QMouseEvent* event) {
    if (m_mouseControlTarget) {
        sendToMouseControl(event);
        return;
    }
    QPointer<IconImageView> self(this);
    // The shelf's dragging session takes the pointer from the first drag
    // event on; later events of the same press start nothing more.
    if (!m_dragOutStarted)
        beginDragOut(event);
    if (self)
        report(MouseEventKind::mouseDragged, event, 1);
}

void IconImageView::beginDragOut(QMouseEvent* event) {
    m_dragOutStarted = true;
    iconviews::isShelfDragInProgress = true;
    iconviews::shelfMousePhase = QStringLiteral("dragging");
    applyClickShade(false);
    hidePreview();

    IconShelfContext* shelf = shelfContext();
    const QList<IconImageView*> selected = shelf ? shelf->selectedIcons() : QList<IconImageView*>();
    for (IconImageView* icon : selected) {
        if (!icon)
            continue;
        hideOverlayControl(icon->deleteCheckbox());
        if (icon->m_suppressSelectionAndDeleteButtons || !icon->m_isSelected)
            hideOverlayControl(icon->selectionCheckbox());
        hideOverlayControl(icon->stackUngroupButton());
        hideOverlayControl(icon->copyActionButton());
        hideOverlayControl(icon->finderActionButton());
    }
    updateSelectionControlsVisibility();

    // The lift and scale of the hover go back while the drag leaves.
    updateSelectionControlsVisibility();
    closeFileNamePopover();
    hidePreview();
    Animator& animator = Animator::shared();
    const QString key = QString::fromLatin1(kHoverScaleKey);
    animator.removeAnimation(this, key);
    Animation restore;
    restore.m_key = key;
    restore.m_property = "layerTransform";
    restore.m_from = QVariant::fromValue(m_layerTransform);
    restore.m_to = QVariant::fromValue(QTransform());
    restore.m_duration = kDragOutRestoreDuration;
    restore.m_timing = TimingFunction::easeInEaseOut;
    m_modelLayerTransform = QTransform();
    animator.animate(this, restore);

    QPointer<IconImageView> self(this);
    dispatch::runAfter(kDragOutPreviewCloseDelay, [self] {
        if (self)
            self->hidePreview();
    });

    if (!shelf) {
        log(QStringLiteral("Error: Unknown window controller type."), LogMessageType::error);
        return;
    }
    const bool files = shelf->shelfKind() == IconShelfContext::ShelfKind::files;
    if (selected.contains(this)) {
        if (files)
            shelf->beginFilesShelfSelectionDrag(selected, event);
        else
            shelf->beginShelfSelectionDrag(selected, event);
    } else {
        if (!selected.isEmpty())
            shelf->clearSelectedIcons();
        if (files)
            shelf->beginFilesShelfItemDrag(this, event);
        else
            shelf->beginShelfItemDrag(this, event);
    }
    shelf->clearSelectedIcons();
}

// --- scroll wheel -----------------------------------------------------------------------------

QAbstractScrollArea* IconImageView::firstScrollView(QWidget* view) {
    if (!view)
        return nullptr;
    for (QObject* child : view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            return area;
        if (QAbstractScrollArea* inner = firstScrollView(widget))
            return inner;
    }
    return nullptr;
}

QWidget* IconImageView::firstPDFView(QWidget* view) {
    if (!view)
        return nullptr;
    if (view->inherits("QPdfView"))
        return view;
    for (QObject* child : view->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (QWidget* found = firstPDFView(widget))
                return found;
        }
    }
    return nullptr;
}

bool IconImageView::isInsidePagingListScrollView() const {
    for (QWidget* view = parentWidget(); view; view = view->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(view)) {
            const QString name = view->objectName();
            return name == QLatin1String("KestrupFilesShelfPagingListScrollView") ||
                   name == QLatin1String("KestrupScreenshotsShelfPagingListScrollView");
        }
    }
    return false;
}

void IconImageView::wheelEvent(QWheelEvent* event) {
    // A paging list scroll view of its own name gets the wheel from its
    // shelf's paging handlers; the shelves name theirs with a suffix and
    // already receive every wheel event, so this hands nothing over there.
    if (isInsidePagingListScrollView()) {
        event->ignore();
        return;
    }
    if (QWidget* preview = m_previewPopover.data()) {
        QWidget* target = nullptr;
        if (QAbstractScrollArea* area = firstScrollView(preview))
            target = area->viewport();
        else
            target = firstPDFView(preview);
        if (target) {
            const QPointF global = event->globalPosition();
            QWheelEvent copy(target->mapFromGlobal(global), global, event->pixelDelta(), event->angleDelta(),
                             event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                             event->source(), event->pointingDevice());
            QCoreApplication::sendEvent(target, &copy);
            event->accept();
            return;
        }
    }
    ShelfView::wheelEvent(event);
}

} // namespace kestrup
