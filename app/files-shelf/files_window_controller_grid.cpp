// What a relayout pass hands its icon grid: the pass's metrics and lists put
// into the grid's own terms, and the areas' pages read back afterwards.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_icon_grid.h"
#include "app/files-shelf/files_shelf_placement.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"

namespace kestrup {

FilesWindowController::IconGridLayoutResult
FilesWindowController::layoutShelfIconGrid(const IconGridLayoutRequest& request) {
    IconGridLayoutResult result;
    QWidget* container = request.m_container.data();
    if (!container)
        return result;
    const FilesShelfIconMetrics& metrics = request.m_metrics;
    const auto visible = [](const QPointer<QWidget>& view) { return view && !view->isHidden(); };

    FilesShelfGridInput in;
    in.m_layoutRect = request.m_rect;
    in.m_thickness = metrics.m_thickness;
    in.m_vertical = request.m_vertical;
    in.m_aroundDock = request.m_aroundDock;
    in.m_expanded = request.m_expanded;
    in.m_span = metrics.m_span;
    in.m_edgeInset = metrics.m_edgeInset;
    in.m_iconSize = metrics.m_iconSize;
    in.m_iconSpacing = metrics.m_iconSpacing;
    in.m_rowSpacing = metrics.m_rowSpacing;
    in.m_labelHeight = metrics.m_labelHeight;
    in.m_labelGap = metrics.m_labelGap;
    in.m_labelSideSpacing = metrics.m_labelSideSpacing;
    in.m_capacity = metrics.m_capacity;
    in.m_notesLength = metrics.m_notesLength;
    in.m_filesLength = metrics.m_filesLength;
    in.m_notesColumns =
        notesColumnCount(request.m_vertical, metrics.m_span, metrics.m_edgeInset, metrics.m_iconSize,
                         metrics.m_columns, metrics.m_iconSpacing, metrics.m_notesLength);
    in.m_visibleNotes = request.m_visibleNotes;
    in.m_hiddenNotes = request.m_notesPage.m_hiddenCount;
    in.m_otherItems = request.m_otherItems;
    in.m_storedItemCount = static_cast<int>(m_storedFiles.size());
    in.m_maxNormalFilesCount = metrics.m_maxNormalFilesCount;
    in.m_labelsWanted = metrics.m_labels;
    in.m_areaCount = filesShelfActiveAreaCount();
    in.m_layoutAreaIndices = request.m_layoutAreaIndices;
    in.m_swipeThroughVisibleItems = request.m_swipe;
    in.m_slideHint = request.m_slideHint;
    in.m_previousIconFrames = request.m_previousIconFrames;
    in.m_isInternalReorder = request.m_isInternalReorder;
    in.m_searchActive = !m_filesShelfSearchQuery.trimmed().isEmpty();
    in.m_dropPresentationActive = request.m_dropPresentationActive;
    in.m_expandedWindow = FilesShelfPlacementSystem::shared().isKestrupExpanded();
    // The paging chrome of the previous pass decides the room kept for it.
    in.m_pagingLineShown = visible(m_filesShelfPagingAffordanceLineView);
    in.m_pagingButtonsShown = visible(m_filesShelfPagingControlsContainerView);
    in.m_pagingDecorationsShown = in.m_pagingLineShown || in.m_pagingButtonsShown;
    in.m_buttonScale = buttonScaleFactor(settingValues().shelfUtilityButtonScalePercentPref.get());
    in.m_baseHeight = kStandardShelfThickness;
    in.m_tooNarrow = metrics.m_tooNarrow;
    in.m_firstLaunchLabelShowing = visible(m_noFilesLabel);

    const FilesShelfGridResult grid = layoutFilesShelfIconGrid(*this, container, in);
    result.m_shownIconCount = static_cast<int>(grid.m_icons.size());
    for (auto it = m_filesAreaPagingPageCounts.cbegin(); it != m_filesAreaPagingPageCounts.cend(); ++it) {
        SectionPage page;
        page.m_pageCount = it.value();
        page.m_pageIndex = m_filesAreaPagingPageIndices.value(it.key(), 0);
        result.m_areaPages.insert(it.key(), page);
    }
    return result;
}

} // namespace kestrup
