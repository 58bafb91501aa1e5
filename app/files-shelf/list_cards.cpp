#include "app/files-shelf/list_cards.h"

#include <QPointer>

namespace kestrup {

namespace {

std::shared_ptr<KestrupSingleFileQuickLookDataSource>& quickLookDataSourceSlot() {
    static std::shared_ptr<KestrupSingleFileQuickLookDataSource> source;
    return source;
}

} // namespace

ShelfListCardInteractionView* makeListCardActionButton(IconImageView* iconView, QWidget* cardBackgroundView,
                                                       const QRectF& frame, QWidget* parent) {
    return ShelfListCardInteractionView::makeListCardInteractionView(iconView, cardBackgroundView, frame,
                                                                     parent);
}

void hideListCardButtons(const QList<ShelfListActionButton*>& buttons, ShelfListCardInteractionView* view) {
    if (view)
        view->setLinkedActionButtons(buttons);
}

void showListCardActionButtons(ShelfListCardInteractionView* view) {
    if (!view)
        return;
    view->cancelPendingActionHide();
    view->setCardHovered(true);
    view->showLinkedActionButtons();
}

void scheduleListCardActionButtonsHide(ShelfListCardInteractionView* view) {
    if (!view)
        return;
    view->cancelPendingActionHide();
    view->setPendingActionHideWorkItem(
        dispatch::runAfter(kListCardActionHideDelay, [card = QPointer<ShelfListCardInteractionView>(view)] {
            if (card)
                card->hideActionButtonsIfPointerLeft();
        }));
}

void hideListCardActionButtons(ShelfListCardInteractionView* view) {
    if (!view)
        return;
    if (view->isPointerInsideCardOrButtons()) {
        showListCardActionButtons(view);
        return;
    }
    view->setCardHovered(false);
    view->hideLinkedActionButtons();
}

void quickLookSingleFile(const QUrl& fileURL) {
    quickLookDataSourceSlot() = std::make_shared<KestrupSingleFileQuickLookDataSource>(fileURL);
    preview::PreviewWindow* panel = preview::PreviewWindow::shared();
    if (!panel)
        return;
    panel->setDataSource(quickLookDataSourceSlot());
    panel->makeKeyAndOrderFront();
    panel->reloadData();
}

std::shared_ptr<KestrupSingleFileQuickLookDataSource> currentSingleFileQuickLookDataSource() {
    return quickLookDataSourceSlot();
}

} // namespace kestrup
