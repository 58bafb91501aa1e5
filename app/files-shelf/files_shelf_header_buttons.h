#pragma once

// Which of the Files shelf's header buttons show after a relayout, for the
// room the shelf has, and the symbols they carry. Pure functions; the
// relayout applies the answer (files_window_controller_relayout.cpp).

#include <QString>

#include <optional>

namespace kestrup {

struct HeaderButtonInputs {
    bool m_vertical = false;
    bool m_aroundDock = false;
    // The expanded window (legacy or paging) is active.
    bool m_expandedWindowActive = false;
    double m_height = 0; // H of the layout rectangle
    double m_span = 0;
    int m_capacity = 0;
    int m_units = 0;
    int m_shownIconCount = 0;
    int m_storedItemCount = 0;
    double m_baseHeight = 69;
    double m_scalePercent = 100; // "shelfUtilityButtonScalePercentPref"
    bool m_searchActive = false;
    bool m_searchPopoverShown = false;
};

struct HeaderButtonVisibility {
    // The scale in percent held to 50...150, and what follows from it.
    double m_scale = 100;
    double m_buttonsHeight = 66;
    double m_symbolSize = 8;
    bool m_tooShortForButtons = false;
    bool m_sideButtonsDontFit = false;
    bool m_forceHideAddButton = false;
    bool m_clearShown = false;
    bool m_searchShown = false;
    // None leaves the add button as it is.
    std::optional<bool> m_addShown;
    bool m_refreshShown = false;
    bool m_toolbarShown = true;
    bool m_modeCycleButtonHidden = false;
    bool m_expandShown = false;
};

HeaderButtonVisibility headerButtonVisibility(const HeaderButtonInputs& in);

// The expand button's symbol: the way back while the expanded window is
// active, else the way out.
QString expandButtonSymbol(bool vertical, bool expandedWindowActive, bool expandedEarlyCheck,
                           bool shelvesHidden);

} // namespace kestrup
