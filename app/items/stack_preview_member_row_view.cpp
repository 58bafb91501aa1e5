#include "app/items/stack_preview_member_row_view.h"

#include "app/foundation/geometry.h"
#include "app/foundation/helpers/drag_text.h"
#include "app/foundation/helpers/image_operations.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/workspace_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace kestrup {

StackPreviewMemberRowView::StackPreviewMemberRowView(QWidget* parent) : QWidget(parent) {}

StackPreviewMemberRowView::DragRunner& StackPreviewMemberRowView::dragRunner() {
    static DragRunner runner = [](QDrag* drag) { return drag->exec(Qt::CopyAction | Qt::MoveAction); };
    return runner;
}

double StackPreviewMemberRowView::dragImageSide(const QSizeF& size) {
    return std::clamp(std::min(size.width(), size.height()), 32.0, 64.0);
}

QWidget* StackPreviewMemberRowView::hitTest(const QPointF& point) {
    if (!rectContains(QRectF(rect()), point))
        return nullptr;
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* button = qobject_cast<StackPreviewMemberRemoveButton*>(*it);
        if (button && button->isVisible() && rectContains(QRectF(button->geometry()), point))
            return button;
    }
    return this;
}

void StackPreviewMemberRowView::mousePressEvent(QMouseEvent* event) {
    // Qt delivers the press to the topmost child under the pointer; a remove
    // button beneath another child still wins.
    if (event->button() == Qt::LeftButton) {
        QWidget* hit = hitTest(event->position());
        if (auto* button = qobject_cast<StackPreviewMemberRemoveButton*>(hit)) {
            button->click();
            event->accept();
            return;
        }
    }
    event->accept();
    m_mouseDownLocationInWindow = event->scenePosition();
}

void StackPreviewMemberRowView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    m_mouseDownLocationInWindow.reset();
}

void StackPreviewMemberRowView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    if (m_memberURL.isEmpty())
        return;
    if (m_mouseDownLocationInWindow &&
        QLineF(*m_mouseDownLocationInWindow, event->scenePosition()).length() < kStackMemberDragThreshold)
        return;
    startDrag(event);
}

void StackPreviewMemberRowView::startDrag(QMouseEvent* event) {
    m_mouseDownLocationInWindow.reset();
    const QPointer<IconImageView> owner = m_ownerIconView;
    if (owner)
        owner->prepareForStackMemberDrag();
    IconShelfContext* shelf = owner ? owner->m_filesWindowController : nullptr;
    if (shelf && shelf->shelfKind() == IconShelfContext::ShelfKind::files &&
        shelf->beginNavigatorMemberDragSession(m_memberURL, m_stackURL, owner, event))
        return;

    DraggingItem item = draggingItemForFile(m_memberURL);
    const double side = dragImageSide(QSizeF(size()));
    const QString path = QDir::cleanPath(m_memberURL.toLocalFile());
    const QSize sideSize(static_cast<int>(side), static_cast<int>(side));
    item.image = resizedImage(workspaceIconImage(path, sideSize.width()), sideSize);
    const QPointF centre = event->position();
    item.draggingFrame = QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side));

    auto* drag = new QDrag(this);
    auto* mimeData = new QMimeData;
    writeDraggingItems(*mimeData, {item});
    drag->setMimeData(mimeData);
    drag->setPixmap(QPixmap::fromImage(item.image));
    drag->setHotSpot(QPoint(static_cast<int>(side / 2), static_cast<int>(side / 2)));
    const QPointer<StackPreviewMemberRowView> self(this);
    dragRunner()(drag);
    // Whatever the outcome, the owner icon comes back to a clean hover state.
    if (owner)
        owner->finishStackMemberDrag();
    if (self)
        drag->deleteLater();
}

} // namespace kestrup
