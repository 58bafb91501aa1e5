#pragma once

// The operations both shelves' list layouts use to build list cards and run
// their action buttons, and the preview of one file from a card.
//
// A list layout builds a card in this order: `makeListCardBackgroundView`, the
// icon view, `makeListCardActionButton`, the action buttons,
// `hideListCardButtons`, then `hideListCardActionButtons`, so that a card
// rebuilt under the pointer shows its buttons at once.

#include "app/files-shelf/list_card_background_view.h"
#include "app/files-shelf/shelf_list_action_button.h"
#include "app/files-shelf/shelf_list_card_interaction_view.h"
#include "platform/preview/preview_window.h"

#include <QList>
#include <QRectF>
#include <QUrl>

#include <memory>

namespace kestrup {

class IconImageView;

// The time between the pointer leaving a card and its buttons hiding: long
// enough to travel from the row onto a button or between buttons.
inline constexpr double kListCardActionHideDelay = 0.06;

// A new interaction view for the card of `iconView` over `cardBackgroundView`.
ShelfListCardInteractionView* makeListCardActionButton(IconImageView* iconView, QWidget* cardBackgroundView,
                                                       const QRectF& frame, QWidget* parent = nullptr);

// Links the buttons to the card and hides them (hidden, alpha 0).
void hideListCardButtons(const QList<ShelfListActionButton*>& buttons, ShelfListCardInteractionView* view);

// Cancels the card's pending hide, makes it the hovered card and shows its
// buttons (alpha 1).
void showListCardActionButtons(ShelfListCardInteractionView* view);
// Replaces the pending hide by one due in 0.06 s, holding the card weakly:
// unless the pointer is then over the card or one of its shown buttons, the
// card loses its hover state and hides its buttons.
void scheduleListCardActionButtonsHide(ShelfListCardInteractionView* view);
// Shows the buttons when the pointer is over the card or its buttons now;
// otherwise the card loses its hover state and hides them.
void hideListCardActionButtons(ShelfListCardInteractionView* view);

// Feeds one file to the preview window.
class KestrupSingleFileQuickLookDataSource : public preview::PreviewItemSource {
public:
    explicit KestrupSingleFileQuickLookDataSource(const QUrl& url) : m_url(url) {}
    QUrl url() const { return m_url; }
    int numberOfPreviewItems() const override { return 1; }
    QUrl previewItemAt(int) const override { return m_url; }

private:
    const QUrl m_url;
};

// Previews the one file in the preview window. The data source stays in one
// process-wide slot until the next preview replaces it.
void quickLookSingleFile(const QUrl& fileURL);
std::shared_ptr<KestrupSingleFileQuickLookDataSource> currentSingleFileQuickLookDataSource();

} // namespace kestrup
