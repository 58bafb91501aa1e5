// Finding, clearing, hiding and showing the shelf's item views and chrome:
// for the relayout, for the drag zoom, for the drop presentation and for the
// reveal; and the record of the drop zone the pointer hovered last.

#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/filename_label.h"
#include "app/foundation/views/shelf_text_field.h"
#include "app/items/icon_image_view.h"
#include "platform/dispatch/dispatch.h"
#include "platform/screens/screens.h"

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

constexpr int kSettingsButtonTag = 61926;
constexpr int kPlaceholderImageTag = 61925;
constexpr int kShelfOrnamentTag = 61927;

int viewTag(const QWidget* view) {
    return view->property("tag").toInt();
}

bool hasIdentifier(const QWidget* view, const char* identifier) {
    return view->objectName() == QLatin1String(identifier);
}

bool isItemView(const QWidget* view) {
    return dynamic_cast<const IconImageView*>(view) != nullptr;
}

bool isFilenameLabel(const QWidget* view) {
    return dynamic_cast<const FilenameLabel*>(view) != nullptr;
}

bool isSeparator(const QWidget* view) {
    return dynamic_cast<const DockSeparatorView*>(view) != nullptr;
}

QList<QWidget*> directSubviews(QWidget* view) {
    return view ? view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : QList<QWidget*>();
}

void hide(QWidget* view) {
    if (view)
        view->hide();
}

} // namespace

QList<IconImageView*> FilesWindowController::collectIconViews(QWidget* view) {
    QList<IconImageView*> icons;
    for (QWidget* child : directSubviews(view)) {
        if (auto* icon = dynamic_cast<IconImageView*>(child))
            icons.append(icon);
        else
            icons.append(collectIconViews(child));
    }
    return icons;
}

void FilesWindowController::removeShelfItemViews(QWidget* view) {
    const QList<QWidget*> kept{m_addButton, m_searchKestrupButton, m_refreshKestrupButton,
                               m_clearKestrupButton, m_expandKestrupButton};
    for (QWidget* child : directSubviews(view)) {
        if ((kept.contains(child) && child) || viewTag(child) == kSettingsButtonTag ||
            hasIdentifier(child, filesHiddenItemsIndicatorIdentifier))
            continue;
        const bool removed = isItemView(child) || isFilenameLabel(child) || isSeparator(child) ||
                             hasIdentifier(child, filesAreaPlaceholderLabelIdentifier) ||
                             viewTag(child) == kShelfOrnamentTag || viewTag(child) == kPlaceholderImageTag;
        if (!removed)
            continue;
        // The view may be the one whose handler asked for this; it goes at
        // the next turn of the event loop, out of sight meanwhile.
        if (!m_removedShelfContentHolder)
            m_removedShelfContentHolder = std::make_unique<QWidget>();
        child->hide();
        child->setParent(m_removedShelfContentHolder.get());
        child->deleteLater();
    }
}

void FilesWindowController::hideThemeViewContent(bool remember) {
    for (QWidget* child : directSubviews(activeThemeView())) {
        const bool textField = dynamic_cast<const ShelfTextField*>(child) != nullptr;
        if (!(isItemView(child) || isFilenameLabel(child) || isSeparator(child) || textField))
            continue;
        if (remember && !m_zoomDragHiddenViewStates.contains(child))
            m_zoomDragHiddenViewStates.insert(child, HiddenViewState{child, child->isHidden()});
        child->hide();
    }
}

void FilesWindowController::unhideThemeViewContent() {
    for (QWidget* child : directSubviews(activeThemeView())) {
        if (isItemView(child) || isFilenameLabel(child))
            child->show();
    }
}

void FilesWindowController::hideShelfElements() {
    hideThemeViewContent(false);
    hide(m_noFilesLabel);
    hide(m_separatorView);
    hide(m_notesFilesSeparatorView);
    for (const QPointer<DockSeparatorView>& separator : std::as_const(m_filesAreaSeparatorViews))
        hide(separator);
    hide(m_filesShelfPagingAffordanceButton);
    hide(m_filesShelfPagingAffordanceLineView);
    hide(m_filesShelfPagingControlsContainerView);
    for (QWidget* button : {m_addButton.data(), m_searchKestrupButton.data(), m_refreshKestrupButton.data(),
                            m_clearKestrupButton.data(), m_expandKestrupButton.data(),
                            m_filesShelfContentModeCycleButton.data()})
        hide(button);
    if (QWidget* content = contentView()) {
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (viewTag(child) == kSettingsButtonTag || viewTag(child) == kPlaceholderImageTag)
                child->hide();
        }
    }
    hide(m_dropIconView);
}

bool FilesWindowController::shouldHideShelfElementsForDropZones() const {
    if (m_services->isDragZoomActive() || m_isInternalAreaDropTargetPresentationActive ||
        m_lastDropZoneInternalAreaStyleMode)
        return false;
    return m_dropZonesContainerView || m_fullShelfDropView;
}

void FilesWindowController::hideShelfElementsForDropZones() {
    if (!shouldHideShelfElementsForDropZones())
        return;
    hideShelfElements();
    m_services->setZoomDragViewsHidden(*this, true, false);
}

void FilesWindowController::recordLastHoveredDropZone(qint64 zoneIndex, QWidget* anchorView) {
    m_lastHoveredDropZoneIndex = zoneIndex;
    m_lastHoveredDropZoneAnchorView = anchorView;
    m_lastHoveredDropZoneScreenFrame.reset();
    // A view without a parent is a window of its own: not yet in the shelf.
    if (anchorView && !anchorView->isWindow()) {
        const QRectF onScreen(QPointF(anchorView->mapToGlobal(QPoint(0, 0))), QSizeF(anchorView->size()));
        m_lastHoveredDropZoneScreenFrame = Screens::shared().fromQt(onScreen);
    }
    // The same clock the drop-zone resolution measures the record's age by.
    m_lastHoveredDropZoneTimestamp = dispatch::uptime();
}

} // namespace kestrup
