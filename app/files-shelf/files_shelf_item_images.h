#pragma once

// The pictures of Files shelf items that are not thumbnails: a file's
// desktop icon, the composite of a stack, and the frames of item name labels.
// Images are QImage, so the drawing may run on any thread.

#include "app/items/workspace_icon.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

// Whether the URL names an application entry (a ".desktop" file), and the
// name it shows: the file name without that extension.
bool isApplicationEntryURL(const QUrl& url);
QString applicationEntryDisplayName(const QUrl& url);

// The thumbnail side for an icon of side `iconSize`: three quarters of it,
// rounded to a whole point with halves away from zero.
int filesShelfThumbnailSide(double iconSize);

// Where a stack's composite draws its members, in the image's y-up space.
struct StackCompositeLayout {
    struct Member {
        QUrl m_url;
        QRectF m_frame; // y up, origin at the image's bottom left
    };
    QList<Member> m_members; // in drawing order, the front one last
    std::optional<int> m_badgeCount;
    QRectF m_badgeFrame; // y up; only with a badge
};
// The members that exist on disk (the root folder standing in when none
// does); the last three of them are drawn, offset back and up, and a count
// badge shows when more than three exist.
StackCompositeLayout stackCompositeLayout(const QList<QUrl>& memberURLs, double size);
// The composite image of a stack, `size` × `size`.
QImage makeStackCompositeImage(const QList<QUrl>& memberURLs, double size);

// The frame of an item's name label on a side or bottom edge: centred under
// the icon, kept inside `container` less `inset`, trimmed by up to 4 points
// and made integral outward.
QRectF sideEdgeItemLabelFrame(double iconX, double iconWidth, double labelY, double labelHeight,
                              double extraWidth, const QRectF& container, double inset);
QRectF bottomEdgeItemLabelFrame(double iconX, double iconWidth, double labelY, double labelHeight,
                                double extraWidth, const QRectF& container, double inset, double spacing);

} // namespace kestrup
