// The selection of shelf icons: the controller's list kept in step with the
// icons' own selected state, put back on the new icons after a relayout and
// cleared as a whole, with the multi-selection popover following it.

#include "app/files-shelf/files_shelf_names.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/items/icon_image_view.h"
#include "app/items/overlay_views.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QTimer>

namespace kestrup {

namespace {

// Shows or hides a checkbox as a plain widget (not through the overlay
// button's own visibility rule); a hidden one loses its pressed look.
void setPlainCheckboxHidden(QAbstractButton* checkbox, bool hidden) {
    checkbox->QWidget::setVisible(!hidden);
    if (hidden) {
        if (auto* overlay = qobject_cast<OverlayActionButton*>(checkbox))
            overlay->resetPressAppearance();
    }
}

} // namespace

QList<IconImageView*> FilesWindowController::selectedIcons() const {
    QList<IconImageView*> icons;
    icons.reserve(m_selectedIcons.size());
    for (const QPointer<IconImageView>& icon : m_selectedIcons) {
        if (icon)
            icons.append(icon);
    }
    return icons;
}

QList<IconImageView*> FilesWindowController::allIconViews() const {
    QList<IconImageView*> icons;
    for (QWidget* theme : {static_cast<QWidget*>(m_dockThemeView.data()), m_clearThemeView.data(),
                           static_cast<QWidget*>(m_opaqueThemeView.data())}) {
        if (theme)
            icons.append(collectIconViews(theme));
    }
    return icons;
}

void FilesWindowController::toggleIconSelection(IconImageView* icon) {
    if (!icon)
        return;
    if (icon->m_isSelected) {
        if (!m_selectedIcons.contains(icon))
            m_selectedIcons.append(icon);
    } else {
        m_selectedIcons.removeAll(icon);
    }
    scheduleMultiSelectionActionsPopoverRefresh();
}

void FilesWindowController::setIconViewSelected(IconImageView* icon, bool selected) {
    if (!icon)
        return;
    if (selected)
        icon->toggleSelectionToTrue();
    else
        icon->toggleSelectionToFalse();
    if (!icon->shelfContext())
        toggleIconSelection(icon);
}

void FilesWindowController::restoreIconSelection(QWidget* container, const QList<QUrl>& fileURLs) {
    if (fileURLs.isEmpty())
        return;
    QHash<QString, QList<IconImageView*>> iconsByKey;
    for (IconImageView* icon : collectIconViews(container)) {
        if (!icon->m_associatedFileURL.isEmpty())
            iconsByKey[standardizedURLPath(icon->m_associatedFileURL)].append(icon);
    }
    QList<QPointer<IconImageView>> selected;
    for (const QUrl& url : fileURLs) {
        const auto found = iconsByKey.find(standardizedURLPath(url));
        if (found == iconsByKey.end() || found->isEmpty())
            continue;
        IconImageView* icon = found->takeFirst();
        icon->m_isSelected = true;
        icon->updateSelectionCheckbox();
        if (QAbstractButton* checkbox = icon->selectionCheckbox()) {
            setPlainCheckboxHidden(checkbox, icon->suppressSelectionAndDeleteButtons());
            checkbox->update();
        }
        icon->update();
        selected.append(icon);
    }
    m_selectedIcons = selected;
    if (selected.size() > 1)
        scheduleMultiSelectionActionsPopoverRefresh();
    else if (selected.isEmpty())
        closeMultiSelectionActionsPopover();
}

void FilesWindowController::clearSelectedIcons() {
    for (const QPointer<IconImageView>& icon : std::as_const(m_selectedIcons)) {
        if (!icon)
            continue;
        icon->m_isSelected = false;
        if (QAbstractButton* checkbox = icon->selectionCheckbox()) {
            checkbox->setChecked(false);
            checkbox->setProperty("backgroundColor", QColor(85, 85, 85));
            checkbox->setText(QStringLiteral("\u2713"));
            icon->applySelectionCheckboxTitle(Qt::white);
            setPlainCheckboxHidden(checkbox, true);
            checkbox->update();
        }
        icon->update();
    }
    m_selectedIcons.clear();
    closeMultiSelectionActionsPopover();
}

QStringList FilesWindowController::selectedFilePathKeys() const {
    QStringList keys;
    for (IconImageView* icon : selectedIcons()) {
        if (icon->m_associatedFileURL.isEmpty())
            continue;
        const QString key = standardizedURLPath(icon->m_associatedFileURL);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

void FilesWindowController::scheduleMultiSelectionActionsPopoverRefresh() {
    const int token = ++m_multiSelectionPopoverRefreshToken;
    QPointer<FilesWindowController> self(this);
    QTimer::singleShot(0, this, [self, token] {
        if (!self || token != self->m_multiSelectionPopoverRefreshToken)
            return;
        if (self->selectedIcons().size() > 1)
            self->services().showMultiSelectionActionsPopover(*self);
        else
            self->closeMultiSelectionActionsPopover();
    });
}

void FilesWindowController::closeMultiSelectionActionsPopover() {
    if (m_multiSelectionActionsPopover)
        m_multiSelectionActionsPopover->close();
}

// The relayout reaches the selection through the services; these are the
// controller's own operations unless a test replaces them.

QStringList FilesWindowServices::selectedFilePathKeys(FilesWindowController& controller) {
    return controller.selectedFilePathKeys();
}

void FilesWindowServices::restoreIconSelection(FilesWindowController& controller, QWidget* container,
                                               const QStringList& keys) {
    QList<QUrl> urls;
    urls.reserve(keys.size());
    for (const QString& key : keys)
        urls.append(QUrl::fromLocalFile(key));
    controller.restoreIconSelection(container, urls);
}

void FilesWindowServices::clearSelectedIcons(FilesWindowController& controller) {
    controller.clearSelectedIcons();
}

void FilesWindowServices::deleteIconFile(FilesWindowController&, IconImageView* icon) {
    if (icon)
        icon->deleteFile();
}

void FilesWindowServices::pressIconDeleteOverlay(FilesWindowController&, IconImageView* icon) {
    if (icon)
        icon->toggleDeleteCheckbox();
}

} // namespace kestrup
