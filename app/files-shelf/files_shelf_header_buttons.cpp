#include "app/files-shelf/files_shelf_header_buttons.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

HeaderButtonVisibility headerButtonVisibility(const HeaderButtonInputs& in) {
    HeaderButtonVisibility v;
    v.m_scale = std::isnan(in.m_scalePercent) ? 50 : std::clamp(in.m_scalePercent, 50.0, 150.0);
    v.m_buttonsHeight = 24 * v.m_scale / 100 + 42;
    v.m_symbolSize = std::clamp(8 * v.m_scale / 100, 4.0, 12.0);
    const bool side = in.m_vertical;
    const double H = in.m_height;
    const double minButtonRoom = side ? 50 : 75;
    const bool noRoomAroundDock = in.m_aroundDock && in.m_capacity == 0;
    const bool tightAroundDock =
        in.m_aroundDock && (noRoomAroundDock || (in.m_capacity < 3 && !in.m_expandedWindowActive));
    const bool sideButtonsCrowded =
        side && std::max(v.m_buttonsHeight, in.m_aroundDock ? 72.0 : 0.0) > in.m_span;
    v.m_sideButtonsDontFit = side && std::max(in.m_baseHeight + 4, v.m_buttonsHeight) > in.m_span;
    v.m_tooShortForButtons = !side && H <= std::max(0.15 * v.m_scale + 50, 0.6 * v.m_scale);
    v.m_forceHideAddButton =
        side && (H <= 50 || (in.m_aroundDock && !(H > std::max(in.m_baseHeight, 56.0))) || noRoomAroundDock);
    const bool crampedFlags = v.m_tooShortForButtons || v.m_sideButtonsDontFit;
    const bool roomForButtons = H > 50 && in.m_span > minButtonRoom;

    // Later rules override earlier ones for the same button.
    v.m_clearShown = roomForButtons;
    if (in.m_storedItemCount >= 2 || in.m_searchActive)
        v.m_searchShown = !crampedFlags && roomForButtons;
    else
        v.m_searchShown = in.m_searchPopoverShown && !crampedFlags && roomForButtons;
    v.m_clearShown = H > 50 && in.m_storedItemCount >= 1 && in.m_span > minButtonRoom;
    if (tightAroundDock || sideButtonsCrowded) {
        v.m_clearShown = false;
        v.m_searchShown = false;
    }
    if (v.m_sideButtonsDontFit)
        v.m_searchShown = false;
    if (in.m_vertical && noRoomAroundDock) {
        v.m_addShown = false;
        v.m_searchShown = false;
        v.m_clearShown = false;
    }
    v.m_refreshShown = false;
    v.m_toolbarShown = !crampedFlags;
    if (side)
        v.m_expandShown = in.m_expandedWindowActive ||
                          (in.m_units >= 1 && (in.m_shownIconCount < in.m_units || noRoomAroundDock));
    else
        v.m_expandShown = in.m_expandedWindowActive || in.m_shownIconCount < in.m_units;
    if (crampedFlags) {
        v.m_searchShown = false;
        v.m_modeCycleButtonHidden = true;
    }
    return v;
}

QString expandButtonSymbol(bool vertical, bool expandedWindowActive, bool expandedEarlyCheck,
                           bool shelvesHidden) {
    if (expandedWindowActive && expandedEarlyCheck) {
        if (vertical)
            return QStringLiteral("chevron.up");
        return shelvesHidden ? QStringLiteral("chevron.right") : QStringLiteral("chevron.left");
    }
    return vertical ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

} // namespace kestrup
