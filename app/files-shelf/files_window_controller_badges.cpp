// The Files shelf's count badges, hidden-items indicator and recently-added
// dot on its icons (the views are files_shelf_badges.h).

#include "app/files-shelf/files_shelf_badges.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"

#include <QLatin1String>

#include <algorithm>
#include <cmath>

namespace kestrup {

void FilesWindowController::attachOverflowCountIndicator(IconImageView* icon, int hiddenCount,
                                                         bool rightSide) {
    // On a side shelf the hidden items continue below: the badge sits centred.
    const bool sideEdge = relayoutShelfEdge() != QLatin1String("Bottom");
    kestrup::attachOverflowCountIndicator(icon, hiddenCount, rightSide && !sideEdge, sideEdge);
}

void FilesWindowController::addHiddenItemsIndicator(QWidget* container, const QRectF& rect, int count) {
    kestrup::addHiddenItemsIndicator(count, container, true, rect);
}

double FilesWindowController::recentIndicatorDiameter(double base) {
    return std::max(5.0, std::round(0.88 * base));
}

bool FilesWindowController::addRecentIndicatorIfWanted(IconImageView* icon, double base) {
    if (!icon)
        return false;
    const SettingValues& values = settingValues();
    if (!values.showFilesShelfIconDecoratorPref.get() || !values.showFilesShelfRecentDotDecoratorPref.get())
        return false;
    for (QWidget* child : icon->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->objectName() == QLatin1String(kRecentIndicatorIdentifier))
            return false;
    }
    const double diameter = recentIndicatorDiameter(base);
    QWidget* dot = addRecentIndicator(diameter);
    // The origin comes in the icon's y-up space.
    const QPointF origin = icon->recentIndicatorOrigin(dot->width(), dot->height(), diameter);
    dot->setParent(icon);
    dot->move(int(std::lround(origin.x())), int(std::lround(icon->height() - origin.y() - dot->height())));
    dot->show();
    return true;
}

} // namespace kestrup
