// The Files shelf's one relayout pass, `updateIconSizes`, and the arithmetic
// and paging state around it. Every change that can alter what the shelf
// shows ends here; a request that changes nothing the shelf draws returns
// after a few comparisons, which is what keeps frequent requests cheap.
//
// The icon grid itself (notes, separators, areas and their icons) is drawn
// through `m_iconGridLayout`; the areas, paging, search and chrome it relies
// on are asked of the services.

#include "app/files-shelf/files_window_controller.h"

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_header_buttons.h"
#include "app/files-shelf/files_shelf_item_kinds.h"
#include "app/files-shelf/files_shelf_placement.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/foundation/localized.h"
#include "app/foundation/string_format.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/preferences/setting_values.h"
#include "platform/screens/screens.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>
#include <QCursor>
#include <QLayout>
#include <QSet>

#include <cmath>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

constexpr int kSettingsButtonTag = 61926;

QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

QRectF boundsOf(const QWidget* view) {
    return view ? QRectF(QPointF(0, 0), QSizeF(view->size())) : QRectF();
}

// Lays out what a view's layout holds now, as a pending layout pass would.
void layoutSubtreeIfNeeded(QWidget* view) {
    if (!view)
        return;
    if (QLayout* layout = view->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// Whether two item lists hold the same items, order and repeats aside. The
// snapshot is usually a copy of the list, which compares without hashing.
bool sameItemSet(const QList<QUrl>& a, const QList<QUrl>& b) {
    if (a == b)
        return true;
    return QSet<QUrl>(a.begin(), a.end()) == QSet<QUrl>(b.begin(), b.end());
}

bool isKeptThemeChild(const QWidget* child) {
    return qobject_cast<const QAbstractButton*>(child) || qobject_cast<const DockSeparatorView*>(child) ||
           dynamic_cast<const GlassViewLayer*>(child);
}

void setHidden(QWidget* view, bool hidden) {
    if (view)
        view->setHidden(hidden);
}

QWidget* settingsButton(QWidget* content) {
    if (!content)
        return nullptr;
    for (QAbstractButton* button : content->findChildren<QAbstractButton*>()) {
        if (button->property("tag").toInt() == kSettingsButtonTag)
            return button;
    }
    return nullptr;
}

void setButtonSymbol(QWidget* view, const QString& symbol, const QString& description, double size) {
    auto* button = qobject_cast<QAbstractButton*>(view);
    if (!button)
        return;
    button->setIcon(symbols::symbolIcon(symbol, shelfChromeTintColor()));
    button->setIconSize(QSize(qRound(size), qRound(size)));
    button->setProperty("symbolName", symbol);
    button->setProperty("symbolDescription", description);
}

} // namespace

// What one pass carries from step to step.
struct FilesWindowController::RelayoutPass {
    QPointer<QWidget> m_container;
    QString m_source;
    bool m_overrideFlag = false;
    QRectF m_rect;
    QString m_edge;
    bool m_vertical = false;
    bool m_aroundDock = false;
    double m_buttonScale = 1;
    QString m_contentMode;
    QStringList m_selectionKeys;
    QList<QUrl> m_storedApps;
    QList<QUrl> m_notes;
    QList<QUrl> m_otherItems;
    bool m_labelsWanted = true;
    QHash<QUrl, QRectF> m_previousIconFrames;
    std::optional<PagingIconSlide> m_slideHint;
};

void FilesWindowController::updateIconSizes(QWidget* containerView, const QString& source,
                                            bool overrideFlag) {
    if (m_relayoutRecorder)
        m_relayoutRecorder(RelayoutRequest{containerView, source, overrideFlag});
    RelayoutPass pass;
    pass.m_container = containerView;
    pass.m_source = source;
    pass.m_overrideFlag = overrideFlag;
    runRelayoutPass(pass);
}

void FilesWindowController::runRelayoutPass(RelayoutPass& pass) {
    FilesWindowServices& s = services();
    SettingValues& values = settingValues();
    const QString& source = pass.m_source;

    // A relayout asked for while a reveal batches them runs once when it ends.
    if (deferIfBatching(m_autoHideRevealIconUpdateBatch))
        return;
    if (s.isShowingInternalAreaDropTargets(*this)) {
        s.refreshInternalAreaDropTargets(*this);
        return;
    }
    if (!m_isShelfChromeInitialized) {
        log(u"Update icons skipped: shelf chrome is not ready yet (source: "_s + source + u")"_s);
        return;
    }
    if (!m_dockThemeView || !m_opaqueThemeView || !m_clearThemeView) {
        log(u"Update icons skipped: theme views are not ready yet (source: "_s + source + u")"_s);
        return;
    }

    // Removing items must not pop a preview up under the pointer.
    pass.m_storedApps = s.storedApps(*this);
    const int itemCount = static_cast<int>(m_storedFiles.size() + pass.m_storedApps.size());
    if (m_lastRenderedShelfItemsCountForPreviewSuppression >= 0 &&
        itemCount < m_lastRenderedShelfItemsCountForPreviewSuppression)
        s.suppressIconPreviewsAfterClick(*this);
    m_lastRenderedShelfItemsCountForPreviewSuppression = itemCount;
    pass.m_selectionKeys = s.selectedFilePathKeys(*this);

    if (!pass.m_container)
        pass.m_container = activeThemeView();
    QWidget* container = pass.m_container.data();
    if (!container) {
        log(u"Update icons skipped: no container view (source: "_s + source + u")"_s);
        return;
    }

    // The layout rectangle, with fallbacks for a container not laid out yet.
    QRectF rect = boundsOf(container);
    if (rect.isEmpty()) {
        layoutSubtreeIfNeeded(contentView());
        layoutSubtreeIfNeeded(container);
        rect = boundsOf(container);
    }
    if (rect.isEmpty()) {
        layoutSubtreeIfNeeded(contentView());
        const QRectF contentBounds = boundsOf(contentView());
        const QRectF frame = shelfWindowFrame();
        if (!contentBounds.isEmpty()) {
            log(u"Update icons: using contentView bounds fallback (view was zero) – source: "_s + source);
            rect = contentBounds;
        } else if (!frame.isEmpty()) {
            log(u"Update icons: using window frame fallback (view was zero) – source: "_s + source);
            rect = QRectF(0, 0, frame.width(), frame.height());
        }
    }

    // Nothing that the shelf draws changed: a reorder alone is no change.
    pass.m_contentMode = normalizedFilesShelfContentMode();
    const QList<QList<int>> tagFilters = values.filesShelfAreaTagFiltersPref.get();
    const bool itemsChanged = !sameItemSet(m_storedFiles, m_storedFilesPostIconUpdates);
    if (!pass.m_overrideFlag && !FilesShelfPlacementSystem::shared().isKestrupExpanded() && !itemsChanged &&
        sameItemSet(pass.m_storedApps, m_storedAppsPostIconUpdates) &&
        pass.m_contentMode == m_lastRenderedFilesShelfContentMode &&
        rect.size() == m_lastShelfLayoutBoundsSize && !m_didTheDockSizeChange &&
        tagFilters == m_lastRenderedFilesShelfAreaTagFilters &&
        m_filesShelfSearchQuery == m_lastRenderedFilesShelfSearchQuery) {
        log(u"Update icons requested, but no action required based on the conditions, so skipping it..."_s);
        return;
    }

    s.refreshFilesShelfAddedDates(*this);
    // A diagnostic number only: it stays within 20...100 once past 100.
    if (++m_updateIconSizeCounter >= 101)
        m_updateIconSizeCounter = 20;
    log(u">>> Update icon sizes (files): source: "_s + source + u" overrideFlag: "_s +
        boolText(pass.m_overrideFlag) + u" - updateIconSizeCounter: "_s +
        QString::number(m_updateIconSizeCounter) + u" - icon counts changed: "_s + boolText(itemsChanged) +
        u" - didTheDockSizeChange: "_s + boolText(m_didTheDockSizeChange));
    m_lastRenderedFilesShelfAreaTagFilters = tagFilters;
    m_lastRenderedFilesShelfContentMode = pass.m_contentMode;

    if (s.isDragZoomActive()) {
        s.refreshDragZoomPresentation(*this, source);
        return;
    }
    if (m_isInternalAreaDropTargetPresentationActive && !source.startsWith("internalReorderPreview"_L1))
        return;

    // Throw away what the last pass drew.
    m_didTheDockSizeChange = false;
    pass.m_previousIconFrames = s.currentIconFramesByURL(*this);
    s.beginSeparatorLayout(*this, false);
    for (QWidget* themeView : {m_clearThemeView.data(), static_cast<QWidget*>(m_dockThemeView.data()),
                               static_cast<QWidget*>(m_opaqueThemeView.data())})
        clearShelfContentSubviews(themeView);
    m_lastRenderedFilesShelfSearchQuery = m_filesShelfSearchQuery;

    // The items to show.
    const QList<QUrl> items =
        s.filterFilesBySearchQuery(*this, m_internalReorderPreviewFiles.value_or(m_storedFiles));
    NotePartition partition = partitionNoteURLs(items);
    if (!values.showFilesAreaPref.get())
        partition.m_otherFiles.clear();
    pass.m_notes = partition.m_notes;
    pass.m_otherItems = partition.m_otherFiles;
    s.updateAreaMembership(*this);
    const bool hasApps = containsApplicationURL(pass.m_otherItems);
    pass.m_labelsWanted = !(values.showLabelFilesShelfPref.get() && pass.m_notes.isEmpty() && !hasApps &&
                            !pass.m_otherItems.isEmpty());

    // The edge, and the paging decorations built for another one.
    pass.m_edge = relayoutShelfEdge();
    pass.m_vertical = pass.m_edge != "Bottom"_L1;
    if (m_lastFilesShelfPagingDecorationsEdge && *m_lastFilesShelfPagingDecorationsEdge != pass.m_edge)
        s.resetFilesShelfPagingDecorationsForEdgeChange(*this);
    m_lastFilesShelfPagingDecorationsEdge = pass.m_edge;

    pass.m_rect = rect;
    pass.m_buttonScale = buttonScaleFactor(values.shelfUtilityButtonScalePercentPref.get());
    if (rebuildHeaderButtonConstraintsIfStale(pass, false)) {
        layoutSubtreeIfNeeded(contentView());
        layoutSubtreeIfNeeded(container);
        if (!boundsOf(container).isEmpty())
            pass.m_rect = boundsOf(container);
    }

    // The window's own size wins over a container that lags behind it.
    const QRectF frame = shelfWindowFrame();
    if (!frame.isEmpty() && (std::abs(pass.m_rect.width() - frame.width()) > 1 ||
                             std::abs(pass.m_rect.height() - frame.height()) > 1))
        pass.m_rect = QRectF(0, 0, frame.width(), frame.height());

    // The widget content modes draw no icons.
    if (pass.m_contentMode == "mediaControls"_L1 || pass.m_contentMode == "systemInfo"_L1) {
        s.beginSeparatorLayout(*this, true);
        setHidden(m_filesShelfPagingAffordanceButton, true);
        setHidden(m_filesShelfPagingAffordanceLineView, true);
        setHidden(m_filesShelfPagingControlsContainerView, true);
        if (pass.m_contentMode == "mediaControls"_L1)
            s.layoutFilesShelfMediaControls(*this, container, pass.m_vertical, pass.m_rect);
        else
            s.layoutFilesShelfSystemInfo(*this, container, pass.m_vertical, pass.m_rect);
        return;
    }
    setHidden(m_filesShelfMediaControlsView, true);
    setHidden(m_filesShelfSystemInfoView, true);

    s.preparePagingIconSlideHint(*this, pass.m_vertical, pass.m_edge);
    pass.m_slideHint = std::exchange(m_pendingFilesShelfPagingIconSlideHint, std::nullopt);

    if (m_isFilesShelfPagingExpanded && isFilesShelfPagingListLayout() &&
        s.canLayoutPagingList(*this, pass.m_otherItems, pass.m_notes, pass.m_vertical, pass.m_rect)) {
        setHidden(m_noFilesLabel, true);
        setHidden(m_dropIconView, true);
        s.layoutPagingList(*this, container, pass.m_otherItems, pass.m_notes, pass.m_vertical, pass.m_edge,
                           pass.m_rect);
        m_lastShelfLayoutBoundsSize = pass.m_rect.size();
        m_storedFilesPostIconUpdates = m_storedFiles;
        m_storedAppsPostIconUpdates = pass.m_storedApps;
        return;
    }

    // The empty-shelf label and whether the shelf shares its edge with the Dock.
    const bool onTargetScreen = isFilesShelfOnTargetScreen();
    const DockPosition dock = FilesShelfPlacementSystem::shared().dockPosition();
    pass.m_aroundDock = pass.m_vertical && onTargetScreen &&
                        ((pass.m_edge == "Left"_L1 && dock == DockPosition::left) ||
                         (pass.m_edge == "Right"_L1 && dock == DockPosition::right));
    if (m_storedFiles.isEmpty()) {
        const bool welcome = m_shouldShowFirstLaunchWelcomeLabel &&
                             !m_hasCompletedFirstLaunchWelcomeAnimation && !hasLaunchedBefore();
        setHidden(m_noFilesLabel, pass.m_vertical || !welcome);
    } else {
        setHidden(m_noFilesLabel, true);
        setHidden(m_dropIconView, true);
    }

    layoutIconGridAndFinish(pass);
}

bool FilesWindowController::rebuildHeaderButtonConstraintsIfStale(RelayoutPass& pass,
                                                                  bool compareContentSize) {
    QWidget* content = contentView();
    const QSizeF contentSize = content ? QSizeF(content->size()) : pass.m_rect.size();
    const bool upToDate = m_lastButtonConstraintsVerticalMode &&
                          *m_lastButtonConstraintsVerticalMode == pass.m_vertical &&
                          m_lastButtonConstraintShelfEdge == pass.m_edge &&
                          std::abs(m_lastButtonConstraintScaleFactor - pass.m_buttonScale) <= 0.001 &&
                          (!compareContentSize || m_lastButtonConstraintContentSize == contentSize);
    if (upToDate)
        return false;
    if (!m_addButton || !m_searchKestrupButton || !m_refreshKestrupButton || !m_clearKestrupButton ||
        !m_expandKestrupButton)
        return false;
    m_lastButtonConstraintsVerticalMode = pass.m_vertical;
    m_lastButtonConstraintShelfEdge = pass.m_edge;
    m_lastButtonConstraintContentSize = contentSize;
    m_lastButtonConstraintScaleFactor = pass.m_buttonScale;
    services().layoutShelfChromeButtons(*this, pass.m_vertical, pass.m_edge);
    services().addTrackingAreaToTheWindow(*this);
    const QPointer<FilesWindowController> weakSelf(this);
    dispatch::runSoon([weakSelf] {
        if (weakSelf)
            weakSelf->refreshShelfChromeAfterConstraintChange();
    });
    return true;
}

void FilesWindowController::layoutIconGridAndFinish(RelayoutPass& pass) {
    FilesWindowServices& s = services();
    SettingValues& values = settingValues();
    QWidget* container = pass.m_container.data();
    const bool expanded = m_isFilesShelfPagingExpanded;
    const bool swipe = values.filesShelfSwipeGestureModePref.get() == "swipeThroughVisibleItems"_L1;

    // Metrics, capacity and the notes' page.
    const FilesShelfMetricsInput input =
        filesShelfMetricsInput(pass.m_rect, pass.m_vertical, pass.m_aroundDock, pass.m_labelsWanted,
                               pass.m_notes, pass.m_otherItems);
    const FilesShelfIconMetrics metrics = computeFilesShelfIconMetrics(input);
    m_filesShelfIconSize = metrics.m_iconSize;
    m_filesShelfAreaFrames.clear();
    m_maxNormalNotesCount = metrics.m_maxNormalNotesCount;
    m_maxNormalFilesCount = metrics.m_maxNormalFilesCount;
    if (!expanded)
        s.resetFilesShelfExpandedPaging(*this);
    if (!swipe)
        s.resetFilesShelfVisiblePaging(*this);
    const SectionPage notesPage = sectionPage(static_cast<int>(pass.m_notes.size()), m_maxNormalNotesCount,
                                              notesCurrentPageIndex(expanded, swipe), expanded || swipe);
    m_notesPagingPageCount = notesPage.m_pageCount;
    m_notesVisiblePageCount = notesPage.m_pageCount;
    m_notesPagingPageIndex = notesPage.m_pageIndex;
    m_notesVisiblePageIndex = notesPage.m_pageIndex;

    // The grid: notes, separators, areas and their icons.
    IconGridLayoutRequest request;
    request.m_container = container;
    request.m_rect = pass.m_rect;
    request.m_source = pass.m_source;
    request.m_edge = pass.m_edge;
    request.m_vertical = pass.m_vertical;
    request.m_aroundDock = pass.m_aroundDock;
    request.m_expanded = expanded;
    request.m_swipe = swipe;
    request.m_isInternalReorder =
        pass.m_source.startsWith("internalReorder"_L1) && pass.m_source != "internalReorderPreviewReset"_L1;
    request.m_dropPresentationActive = s.isDropPresentationActive(*this);
    request.m_metrics = metrics;
    request.m_units = input.m_units;
    request.m_notes = pass.m_notes;
    request.m_otherItems = pass.m_otherItems;
    request.m_notesPage = notesPage;
    request.m_visibleNotes = pass.m_notes.mid(notesPage.m_start, notesPage.m_visibleCount);
    request.m_layoutAreaIndices = layoutAreaIndices(input.m_areaCount, expanded,
                                                    request.m_dropPresentationActive, s.itemsPerArea(*this));
    request.m_previousIconFrames = pass.m_previousIconFrames;
    request.m_slideHint = pass.m_slideHint;
    const IconGridLayoutResult grid =
        m_iconGridLayout ? m_iconGridLayout(request) : layoutShelfIconGrid(request);
    QMap<int, int> pageCounts;
    QMap<int, int> pageIndices;
    for (auto it = grid.m_areaPages.cbegin(); it != grid.m_areaPages.cend(); ++it) {
        pageCounts.insert(it.key(), it.value().m_pageCount);
        pageIndices.insert(it.key(), it.value().m_pageIndex);
    }
    m_filesAreaPagingPageCounts = pageCounts;
    m_filesAreaVisiblePageCounts = pageCounts;
    m_filesAreaPagingPageIndices = pageIndices;
    m_filesAreaVisiblePageIndices = pageIndices;

    // The paging affordance.
    const bool hasItems = !pass.m_notes.isEmpty() || !pass.m_otherItems.isEmpty();
    bool hasMultiplePages = m_notesPagingPageCount >= 2;
    for (int count : std::as_const(pageCounts))
        hasMultiplePages = hasMultiplePages || count > 1;
    const bool listExpansionItems = hasItems && isFilesShelfPagingListLayout();
    const bool shouldShow = hasItems && (listExpansionItems || expanded || hasMultiplePages);
    log(u"FILES_PAGING_CHROME_DEBUG | event:updateIconSizes.affordanceDecision source:"_s + pass.m_source +
        u" vertical:"_s + boolText(pass.m_vertical) + u" aroundDock:"_s + boolText(pass.m_aroundDock) +
        u" hasItems:"_s + boolText(hasItems) + u" hasMultiplePages:"_s + boolText(hasMultiplePages) +
        u" listExpansionItems:"_s + boolText(listExpansionItems) + u" supports:true shouldShow:"_s +
        boolText(shouldShow) + u" layoutBounds:"_s + standardRectDescription(pass.m_rect) +
        u" viewBounds:"_s + standardRectDescription(boundsOf(container)));
    QWidget* content = contentView();
    if (content) {
        s.layoutPagingAffordance(*this, container, pass.m_vertical, shouldShow, pass.m_edge, pass.m_rect);
        s.layoutExpandedPagingButtons(*this, content, pass.m_vertical, pass.m_rect);
        s.layoutPagingVisibleIndicator(*this, pass.m_vertical, pass.m_rect);
    }
    log(u"availableHeight: "_s + QString::number(pass.m_rect.height()) + u" availableWidth: "_s +
        QString::number(metrics.m_span));

    // Which header buttons the room left allows.
    HeaderButtonInputs buttonInputs;
    buttonInputs.m_vertical = pass.m_vertical;
    buttonInputs.m_aroundDock = pass.m_aroundDock;
    buttonInputs.m_expandedWindowActive = FilesShelfPlacementSystem::shared().isKestrupExpanded();
    buttonInputs.m_height = pass.m_rect.height();
    buttonInputs.m_span = metrics.m_span;
    buttonInputs.m_capacity = metrics.m_capacity;
    buttonInputs.m_units = input.m_units;
    buttonInputs.m_shownIconCount = grid.m_shownIconCount;
    buttonInputs.m_storedItemCount = static_cast<int>(m_storedFiles.size());
    buttonInputs.m_baseHeight = input.m_baseHeight;
    buttonInputs.m_scalePercent = values.shelfUtilityButtonScalePercentPref.get();
    buttonInputs.m_searchActive = !m_filesShelfSearchQuery.trimmed().isEmpty();
    buttonInputs.m_searchPopoverShown = m_filesShelfSearchPopover && m_filesShelfSearchPopover->isVisible();
    const HeaderButtonVisibility buttons = headerButtonVisibility(buttonInputs);
    m_forceHideAddButtonForTightFileShelfHeight = buttons.m_forceHideAddButton;
    QWidget* toolbarButton = settingsButton(content);
    setHidden(m_clearKestrupButton, !buttons.m_clearShown);
    setHidden(m_searchKestrupButton, !buttons.m_searchShown);
    if (buttons.m_addShown)
        setHidden(m_addButton, !*buttons.m_addShown);
    setHidden(m_refreshKestrupButton, !buttons.m_refreshShown);
    setHidden(toolbarButton, !buttons.m_toolbarShown);
    setHidden(m_expandKestrupButton, !buttons.m_expandShown);

    // The constraints again, now with the window's size of this moment.
    if (rebuildHeaderButtonConstraintsIfStale(pass, true) && pass.m_vertical && content) {
        for (QWidget* button :
             {m_refreshKestrupButton.data(), m_searchKestrupButton.data(), m_clearKestrupButton.data(),
              m_expandKestrupButton.data(), toolbarButton, m_filesShelfContentModeCycleButton.data()}) {
            if (button && button->parentWidget() == content)
                button->raise();
        }
    }

    // Toolbar and mode buttons.
    const double pointSize = values.shelfUtilityButtonScalePercentPref.get() < 50 ? 4 : buttons.m_symbolSize;
    updateAddButtonAppearance(pointSize);
    s.updateAppDrawerButton(*this, pointSize);
    s.placeContentModeCycleButton(*this, container, pass.m_vertical, pass.m_rect);
    if (buttons.m_modeCycleButtonHidden) {
        setHidden(m_searchKestrupButton, true);
        setHidden(m_filesShelfContentModeCycleButton, true);
        setHidden(toolbarButton, true);
    }

    // What this pass drew, for the next request's no-op check.
    m_lastShelfLayoutBoundsSize = pass.m_rect.size();
    m_storedFilesPostIconUpdates = m_storedFiles;
    m_storedAppsPostIconUpdates = pass.m_storedApps;
    s.enableOrDisableNotesButton(*this);

    // Symbols.
    setButtonSymbol(m_refreshKestrupButton, u"arrow.2.circlepath"_s, localized(u"Refresh"_s),
                    buttons.m_symbolSize);
    s.updateSearchButtonImage(*this, buttons.m_symbolSize);
    setButtonSymbol(m_clearKestrupButton, u"bin.xmark.fill"_s, localized(u"Remove All"_s),
                    buttons.m_symbolSize);
    setButtonSymbol(m_expandKestrupButton,
                    expandButtonSymbol(pass.m_vertical, buttonInputs.m_expandedWindowActive,
                                       m_isKestrupFilesShelfExpandedEarlyCheck,
                                       FilesShelfPlacementSystem::shared().isKestrupHidden()),
                    localized(u"Expand"_s), buttons.m_symbolSize);
    if (pass.m_vertical) {
        const QRectF windowFrame = shelfWindowFrame();
        log(u"SHELF_SIZE_DEBUG files -- frameW: "_s + QString::number(window() ? windowFrame.width() : -1.0) +
            u", contentW: "_s + QString::number(pass.m_rect.width()) + u", availW: "_s +
            QString::number(metrics.m_span) + u", icon: "_s + QString::number(metrics.m_iconSize) +
            u", edgePad: "_s + QString::number(metrics.m_edgeInset) + u", aroundDock: "_s +
            boolText(pass.m_aroundDock) + u", otherFrameW: -1, otherIcon: -1"_s);
    }

    // Finish: pills, separators, selection.
    s.updateAreaInfoPills(*this, container, pass.m_vertical, pass.m_edge);
    s.reassertParticipatingSeparators(*this, container);
    s.restoreIconSelection(*this, container, pass.m_selectionKeys);
}

// ---------------------------------------------------------------- helpers

QWidget* FilesWindowController::activeThemeView() const {
    if (m_clearThemeView && !m_clearThemeView->isHidden())
        return m_clearThemeView.data();
    if (m_opaqueThemeView && !m_opaqueThemeView->isHidden())
        return m_opaqueThemeView.data();
    return m_dockThemeView.data();
}

void FilesWindowController::clearShelfContentSubviews(QWidget* themeView) {
    if (!themeView)
        return;
    for (QWidget* child : themeView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (isKeptThemeChild(child))
            continue;
        // Hidden, its tracking areas report nothing more; the view itself
        // goes at the next turn of the event loop, as it may be the one whose
        // handler started this pass.
        if (!m_removedShelfContentHolder)
            m_removedShelfContentHolder = std::make_unique<QWidget>();
        child->hide();
        child->setParent(m_removedShelfContentHolder.get());
        child->deleteLater();
    }
}

bool FilesWindowController::isFilesShelfOnTargetScreen() const {
    if (storedFilesShelfPositionMode() != "Manual"_L1)
        return true;
    QWidget* shelfWindow = window();
    if (!shelfWindow)
        return false;
    const std::optional<Screen> screen = FilesShelfPlacementSystem::shared().windowScreen(*shelfWindow);
    const std::optional<Screen> target = targetScreenForShelf();
    return screen && target && screen->m_localizedName == target->m_localizedName;
}

void FilesWindowController::refreshShelfChromeAfterConstraintChange() {
    if (services().isMouseInsideShelf(*this))
        services().showShelfChromeButtons(*this);
    else
        services().updateShelfChromeVisibility(*this);
}

QString FilesWindowController::relayoutShelfEdge() const {
    return m_services->effectiveShelfEdge();
}

// ---------------------------------------------------------------- paging

bool FilesWindowController::isMouseInsideContentView() const {
    QWidget* content = contentView();
    if (!window() || !content)
        return false;
    return content->rect().contains(content->mapFromGlobal(QCursor::pos()));
}

void FilesWindowController::setPagingPageIndex(int pageIndex, const FilesShelfPagingSection& section) {
    m_filesShelfPagingBoundaryCloseArm.reset();
    if (section.m_kind == FilesShelfPagingSection::Kind::notes)
        m_notesPagingPageIndex = pageIndex;
    else
        m_filesAreaPagingPageIndices.insert(section.m_areaIndex, pageIndex);
}

void FilesWindowController::setPagingPageCount(int pageCount, const FilesShelfPagingSection& section) {
    const int count = std::max(1, pageCount);
    if (section.m_kind == FilesShelfPagingSection::Kind::notes)
        m_notesPagingPageCount = count;
    else
        m_filesAreaPagingPageCounts.insert(section.m_areaIndex, count);
}

int FilesWindowController::pagingSectionItemCount(const FilesShelfPagingSection& section) {
    const SettingValues& values = settingValues();
    const NotePartition partition = partitionNoteURLs(m_internalReorderPreviewFiles.value_or(m_storedFiles));
    if (section.m_kind == FilesShelfPagingSection::Kind::notes)
        return values.showNotesAreaPref.get() ? static_cast<int>(partition.m_notes.size()) : 0;
    if (!values.filesShelfDragDropAreasEnabledPref.get())
        return 0;
    int count = 0;
    for (const QUrl& url : partition.m_otherFiles) {
        if (services().areaIndicesForFile(*this, url).contains(section.m_areaIndex))
            ++count;
    }
    return count;
}

bool FilesWindowController::isPagingSectionPageable(const FilesShelfPagingSection& section) {
    const int stored = section.m_kind == FilesShelfPagingSection::Kind::notes
                           ? m_notesPagingPageCount
                           : m_filesAreaPagingPageCounts.value(section.m_areaIndex, 0);
    if (stored > 1)
        return true;
    if (settingValues().filesShelfPaginationExpansionLayoutPref.get().trimmed() == "gridPages"_L1)
        return false;
    return pagingSectionItemCount(section) > 0;
}

// ---------------------------------------------------------------- metrics

double FilesWindowController::adjustedShelfThickness(bool vertical, double height) const {
    return kestrup::adjustedShelfThickness(vertical, height, settingValues().filesShelfHeightModePref.get(),
                                           kStandardShelfThickness);
}

int FilesWindowController::notesCurrentPageIndex(bool expanded, bool swipe) const {
    if (expanded)
        return m_notesPagingPageIndex;
    return swipe ? m_notesVisiblePageIndex : 0;
}

int FilesWindowController::notesPageStart(bool expanded, int pageIndex, int perPage, bool swipe) const {
    if (expanded)
        return pageIndex * perPage;
    return swipe ? m_notesVisiblePageIndex * perPage : 0;
}

int FilesWindowController::areaCurrentPageIndex(bool expanded, int area, bool swipe) const {
    if (expanded)
        return m_filesAreaPagingPageIndices.value(area, 0);
    return swipe ? m_filesAreaVisiblePageIndices.value(area, 0) : 0;
}

SectionPage FilesWindowController::areaSectionPage(int area, int itemCount, int areaCapacity, bool expanded,
                                                   bool swipe) const {
    return sectionPage(itemCount, areaCapacity, areaCurrentPageIndex(expanded, area, swipe),
                       expanded || swipe);
}

FilesShelfMetricsInput FilesWindowController::filesShelfMetricsInput(const QRectF& rect, bool vertical,
                                                                     bool aroundDock, bool labelsWanted,
                                                                     const QList<QUrl>& notes,
                                                                     const QList<QUrl>& otherItems) {
    const SettingValues& values = settingValues();
    FilesShelfMetricsInput in;
    in.m_rect = rect;
    in.m_vertical = vertical;
    in.m_aroundDock = aroundDock;
    in.m_expanded = m_isFilesShelfPagingExpanded;
    in.m_labelsWanted = labelsWanted;
    in.m_showLabels = values.showLabelFilesShelfPref.get();
    in.m_fontSize = values.shelfFilenameFontSizePref.get();
    in.m_spacingPercent = vertical ? values.filesShelfVerticalIconSpacingPercentPref.get()
                                   : values.filesShelfBottomIconSpacingPercentPref.get();
    in.m_iconSizeSlider = values.iconSizeSliderGlobalValuePref.get();
    in.m_heightMode = values.filesShelfHeightModePref.get();
    in.m_baseHeight = kStandardShelfThickness;
    in.m_buttonScale = buttonScaleFactor(values.shelfUtilityButtonScalePercentPref.get());
    in.m_lockedIconSize = m_filesShelfPagingLockedIconSize;
    in.m_notesCount = static_cast<int>(notes.size());
    in.m_otherItemsCount = static_cast<int>(otherItems.size());
    in.m_areaCount = filesShelfActiveAreaCount();
    int assignedSlots = 0;
    if (in.m_areaCount >= 2) {
        for (const QUrl& url : otherItems)
            assignedSlots += static_cast<int>(services().areaIndicesForFile(*this, url).size());
    }
    in.m_units = layoutUnitCount(in.m_notesCount, in.m_otherItemsCount, in.m_areaCount, assignedSlots);
    return in;
}

} // namespace kestrup
