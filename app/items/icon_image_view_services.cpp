// What the shelves and the previews call on an icon: hit tests from a
// preview, closing previews, stack questions, the selection that tag
// commands act on, and the quiet state around a stack member drag; and where
// the icon finds its shelf and its outward services.

#include "app/foundation/geometry.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_outward_services.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/pointer_hover_guards.h"
#include "app/preferences/setting_values.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace kestrup {

namespace {

IconShelfContext*& applicationFilesShelfSlot() {
    static IconShelfContext* shelf = nullptr;
    return shelf;
}

IconShelfContext*& applicationScreenshotsShelfSlot() {
    static IconShelfContext* shelf = nullptr;
    return shelf;
}

IconOutwardServices*& installedOutwardServices() {
    static IconOutwardServices* services = nullptr;
    return services;
}

} // namespace

IconShelfContext* IconShelfContext::applicationFilesShelf() {
    return applicationFilesShelfSlot();
}

void IconShelfContext::setApplicationFilesShelf(IconShelfContext* shelf) {
    applicationFilesShelfSlot() = shelf;
}

IconShelfContext* IconShelfContext::applicationScreenshotsShelf() {
    return applicationScreenshotsShelfSlot();
}

void IconShelfContext::setApplicationScreenshotsShelf(IconShelfContext* shelf) {
    applicationScreenshotsShelfSlot() = shelf;
}

IconOutwardServices& IconOutwardServices::shared() {
    static IconOutwardServices quiet;
    IconOutwardServices* installed = installedOutwardServices();
    return installed ? *installed : quiet;
}

void IconOutwardServices::setShared(IconOutwardServices* services) {
    installedOutwardServices() = services;
}

IconShelfContext* IconImageView::shelfContext() const {
    if (m_filesWindowController)
        return m_filesWindowController;
    return m_screenshotsAndDownloadsWindowController;
}

// --- hits from a preview ------------------------------------------------------------------------

QWidget* IconImageView::passthroughTarget(const QPointF& screenPoint) const {
    QWidget* content = window();
    if (!content || content == this)
        return nullptr;
    const QPoint inContent = content->mapFromGlobal(screenPoint).toPoint();
    if (!content->rect().contains(inContent))
        return nullptr;
    const QPointF inIcon = mapFromGlobal(screenPoint);
    if (rectContains(QRectF(rect()), inIcon)) {
        if (QAbstractButton* control = overlayControlAtPoint(mapToParent(inIcon)))
            return control;
    }
    QWidget* hit = content->childAt(inContent);
    auto* self = const_cast<IconImageView*>(this);
    if (hit && (hit == self || self->isAncestorOf(hit)))
        return hit;
    return nullptr;
}

bool IconImageView::forwardPassthroughMouseEvent(QMouseEvent* event, QWidget* sourceView) {
    QWidget* hit = passthroughTarget(event->globalPosition());
    if (!hit)
        return false;
    QPointer<QWidget> target(hit);
    markMouseOutside(false);
    hidePreview();
    closeFileNamePopover();
    if (!target)
        return true;
    const bool leftPress = event->button() == Qt::LeftButton;
    if (leftPress && target != this) {
        if (auto* button = qobject_cast<QAbstractButton*>(target.data())) {
            button->click();
            return true;
        }
    }
    QWidget* receiver = event->button() == Qt::RightButton ? this : target.data();
    const QPointF global = event->globalPosition();
    QMouseEvent copy(event->type(), receiver->mapFromGlobal(global), global, global, event->button(),
                     event->buttons(), event->modifiers(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    QPointer<QWidget> weakReceiver(receiver);
    QCoreApplication::sendEvent(receiver, &copy);
    // The press went to the preview; the view that took it on its behalf
    // gets the release or drag that follows too.
    if (!leftPress || !weakReceiver)
        return true;
    forwardNextMouseEvent(sourceView ? sourceView->window() : nullptr, weakReceiver, weakReceiver->window());
    return true;
}

void IconImageView::restoreTemporarilyHiddenRecentIndicators() {
    restoreRecentIndicators();
}

// --- stacks and selection ---------------------------------------------------------------------

bool IconImageView::isStackItem(const QUrl& fileURL) const {
    const IconShelfContext* shelf = shelfContext();
    return shelf && shelf->isStackFile(fileURL);
}

QString IconImageView::stackItemDisplayName(const QUrl& fileURL) const {
    const IconShelfContext* shelf = shelfContext();
    return shelf ? shelf->stackDisplayName(fileURL) : fileURL.fileName();
}

QList<IconImageView*> IconImageView::shelfTagTargetIcons() const {
    if (shelfContext())
        return selectedIconsForShelfTagging();
    if (m_isSelected && !m_associatedFileURL.isEmpty() && m_associatedShelfTagScopeKey)
        return {const_cast<IconImageView*>(this)};
    return {};
}

// --- stack member drags -----------------------------------------------------------------------

void IconImageView::prepareForStackMemberDrag() {
    if (m_activeContextMenu)
        m_activeContextMenu->close();
    m_activeContextMenu = nullptr;
    m_isContextMenuActive = false;
    m_previewDelayWorkItem.cancel();
    m_previewDelayWorkItem = dispatch::WorkItem();
    m_previewValidationWorkItem.cancel();
    m_previewValidationWorkItem = dispatch::WorkItem();
    m_hoverToken = QUuid::createUuid();
    hidePreview();
    closeFileNamePopover();
}

void IconImageView::finishStackMemberDrag() {
    m_activeContextMenu = nullptr;
    m_isContextMenuActive = false;
    iconviews::isDraggingOverIconView = false;
    m_previewValidationWorkItem.cancel();
    m_previewValidationWorkItem = dispatch::WorkItem();
    resetHoverState();
}

} // namespace kestrup
