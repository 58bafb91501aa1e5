#pragma once

// Files shelf services for tests: every call the controller makes of the
// parts around it is recorded by name, in order ("applyTheme",
// "decorateDockThemeView(true)", ...). Notifications, local monitors and the
// screen observer go to registries of the fake's own, so a test drives them
// without touching the program's shared ones.

#include "app/files-shelf/files_window_services.h"
#include "platform/input/local_event_monitors.h"
#include "platform/notifications/notification_center.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace kestrup::test {

class RecordingFilesWindowServices : public FilesWindowServices {
public:
    QStringList m_calls;
    int m_launchCount = 2;
    bool m_dockAutoHiding = false;
    bool m_programDelegate = true;
    QString m_effectiveShelfEdge = QStringLiteral("Bottom");
    // The size of the windows `makeShelfWindow` makes.
    QSize m_windowSize{554, 64};
    // What the paging scroll handler answers; the event itself by default.
    std::function<QEvent*(QEvent*)> m_scrollAnswer;
    // What the relayout pass is told by the parts around it.
    bool m_dragZoomActive = false;
    bool m_dropPresentationActive = false;
    bool m_showingInternalAreaDropTargets = false;
    bool m_canLayoutPagingList = false;
    bool m_mouseInsideShelf = false;
    QStringList m_selectedFilePathKeys;
    QList<QUrl> m_storedApps;
    QList<QList<QUrl>> m_itemsPerArea;
    // Runs inside `layoutFilesShelfMediaControls`, so a test can act in the
    // middle of a relayout.
    std::function<void()> m_duringRelayoutStep;
    NotificationCenter m_notifications;
    input::LocalEventMonitors m_monitors;
    QHash<quint64, std::function<void()>> m_screenObservers;

    // The calls recorded since the last `takeCalls`.
    QStringList takeCalls();
    // Runs the screen observers, as a change of the screens would.
    void changeScreens();

    NotificationCenter& notificationCenter() override { return m_notifications; }
    input::LocalEventMonitors& localEventMonitors() override { return m_monitors; }
    quint64 observeScreenParameters(std::function<void()> handler) override;
    void removeScreenParametersObserver(quint64 token) override;
    QWidget* makeShelfWindow() override;

    void loadFromUserDefaults() override { record("loadFromUserDefaults"); }
    int launchCount() const override { return m_launchCount; }
    bool isDockAutoHiding() const override { return m_dockAutoHiding; }
    bool hasProgramDelegate() const override { return m_programDelegate; }
    QString effectiveShelfEdge() const override { return m_effectiveShelfEdge; }

    void installLocalKeyMonitor(FilesWindowController&) override { record("installLocalKeyMonitor"); }
    void startMonitoringGlobalDragEvents(FilesWindowController&) override {
        record("startMonitoringGlobalDragEvents");
    }
    void connectContentModeControllers(FilesWindowController&) override {
        record("connectContentModeControllers");
    }
    void loadFileHistory(FilesWindowController&) override { record("loadFileHistory"); }
    void disableMenuBarPopupsForCustomisationApps(FilesWindowController&) override {
        record("disableMenuBarPopupsForCustomisationApps");
    }
    void applyContentCornerRadius(FilesWindowController&, double radius) override {
        record("applyContentCornerRadius(" + QString::number(radius) + ")");
    }
    void applyTheme(FilesWindowController&) override { record("applyTheme"); }
    void applyThemeWithoutChecks(FilesWindowController&) override { record("applyThemeWithoutChecks"); }
    void applyOpaqueBorder(FilesWindowController&) override { record("applyOpaqueBorder"); }
    void tintShelfHeaderButtons(FilesWindowController&) override { record("tintShelfHeaderButtons"); }
    void decorateDockThemeView(FilesWindowController&, bool refresh) override {
        record(refresh ? "decorateDockThemeView(true)" : "decorateDockThemeView(false)");
    }
    void applyAppearanceChange(FilesWindowController&) override { record("applyAppearanceChange"); }
    void removeNonExistentFiles(FilesWindowController&, const QString& caller) override {
        record("removeNonExistentFiles(" + caller + ")");
    }
    void updateThemeViewCornerRadius(FilesWindowController&) override {
        record("updateThemeViewCornerRadius");
    }
    void updateNoFilesLabelColor(FilesWindowController&) override { record("updateNoFilesLabelColor"); }
    void showPanel(FilesWindowController&) override { record("showPanel"); }
    void toggleFilesShelfSearch(FilesWindowController&) override { record("toggleFilesShelfSearch"); }
    void refreshKestrup(FilesWindowController&) override { record("refreshKestrup"); }
    void openPreferencesWithTabIndex(FilesWindowController&, int tab) override {
        record("openPreferencesWithTabIndex(" + QString::number(tab) + ")");
    }
    void handleFilesShelfClearButton(FilesWindowController&) override {
        record("handleFilesShelfClearButton");
    }
    void applyExpandedWindow(FilesWindowController&) override { record("applyExpandedWindow"); }
    // The drop shelves opened, each with its files.
    QList<QList<QUrl>> m_dropShelvesCreated;
    void createShelfWithFiles(FilesWindowController&, const QList<QUrl>& files, const QPointF&) override {
        record("createShelfWithFiles");
        m_dropShelvesCreated.append(files);
    }
    QWidget* makeFilesShelfContentModeCycleButton(FilesWindowController&) override {
        record("makeFilesShelfContentModeCycleButton");
        return nullptr;
    }
    void updateAddButtonAppearance(FilesWindowController&, double pointSize) override {
        record("updateAddButtonAppearance(" + QString::number(pointSize) + ")");
    }
    void reloadKestrup(FilesWindowController&) override { record("reloadKestrup"); }
    void updateDockGeometryMonitoring() override { record("updateDockGeometryMonitoring"); }
    void resetInactivityTimer(FilesWindowController&) override { record("resetInactivityTimer"); }
    void monitorDirectoryForFiles(FilesWindowController&) override { record("monitorDirectoryForFiles"); }
    void monitorAutoTriggerSourcesForDropZones(FilesWindowController&) override {
        record("monitorAutoTriggerSourcesForDropZones");
    }
    void startClipboardMonitoring(FilesWindowController&) override { record("startClipboardMonitoring"); }
    void checkForNewFiles(FilesWindowController&) override { record("checkForNewFiles"); }
    void checkAppDrawerChange(FilesWindowController&) override { record("checkAppDrawerChange"); }
    void startMonitoringDockSize(FilesWindowController&) override { record("startMonitoringDockSize"); }
    void checkKestrupHideMode(FilesWindowController&) override { record("checkKestrupHideMode"); }
    void startAutoDeleteTimer(FilesWindowController&) override { record("startAutoDeleteTimer"); }
    void enableOrDisableNotesButton(FilesWindowController&) override { record("enableOrDisableNotesButton"); }
    void applyShelfAppearanceOnly(FilesWindowController&) override { record("applyShelfAppearanceOnly"); }
    void handleDockLiquidGlassForceShelfRefresh(FilesWindowController&) override {
        record("handleDockLiquidGlassForceShelfRefresh");
    }
    void contextMenuWillOpen(FilesWindowController&) override { record("contextMenuWillOpen"); }
    void contextMenuDidClose(FilesWindowController&) override { record("contextMenuDidClose"); }
    void contextMenuDidSendAction(FilesWindowController&) override { record("contextMenuDidSendAction"); }
    void showWideDockWarningOnce(FilesWindowController&) override { record("showWideDockWarningOnce"); }
    void showFirstLaunchWelcome(FilesWindowController&) override { record("showFirstLaunchWelcome"); }
    void addTrackingAreaToTheWindow(FilesWindowController&) override { record("addTrackingAreaToTheWindow"); }
    void updateShelfChromeVisibility(FilesWindowController&) override {
        record("updateShelfChromeVisibility");
    }
    void startIntroduction(FilesWindowController&, double first, double second, double third) override {
        record("startIntroduction(" + QString::number(first) + "," + QString::number(second) + "," +
               QString::number(third) + ")");
    }
    void finishIntroduction(FilesWindowController&) override { record("finishIntroduction"); }
    void showHints(FilesWindowController&, const QStringList& hints, bool, bool, double) override {
        record("showHints(" + hints.join('|') + ")");
    }
    void screenParametersChanged(FilesWindowController&) override { record("screenParametersChanged"); }
    void dockThemeViewAppearanceChanged(FilesWindowController&) override {
        record("dockThemeViewAppearanceChanged");
    }
    void dockThemeViewFrameChanged(FilesWindowController&) override { record("dockThemeViewFrameChanged"); }
    void handleLocalLeftMouseDown(FilesWindowController&, QEvent*) override {
        record("handleLocalLeftMouseDown");
    }
    void handleLocalLeftMouseUp(FilesWindowController&, QEvent*) override {
        record("handleLocalLeftMouseUp");
    }
    void handleLocalRightMouse(FilesWindowController&, QEvent*) override { record("handleLocalRightMouse"); }
    QEvent* handleFilesShelfPagingScrollWheel(FilesWindowController&, QEvent* event) override {
        record("handleFilesShelfPagingScrollWheel");
        return m_scrollAnswer ? m_scrollAnswer(event) : event;
    }
    bool isDragZoomActive() const override { return m_dragZoomActive; }
    bool isDropPresentationActive(FilesWindowController&) override { return m_dropPresentationActive; }
    bool isShowingInternalAreaDropTargets(FilesWindowController&) override {
        return m_showingInternalAreaDropTargets;
    }
    void refreshInternalAreaDropTargets(FilesWindowController&) override {
        record("refreshInternalAreaDropTargets");
    }
    void suppressIconPreviewsAfterClick(FilesWindowController&) override {
        record("suppressIconPreviewsAfterClick");
    }
    QStringList selectedFilePathKeys(FilesWindowController&) override { return m_selectedFilePathKeys; }
    void restoreIconSelection(FilesWindowController&, QWidget*, const QStringList& keys) override {
        record("restoreIconSelection(" + keys.join(',') + ")");
    }
    QList<QUrl> storedApps(FilesWindowController&) override { return m_storedApps; }
    void refreshFilesShelfAddedDates(FilesWindowController&) override {
        record("refreshFilesShelfAddedDates");
    }
    void refreshDragZoomPresentation(FilesWindowController&, const QString& source) override {
        record("refreshDragZoomPresentation(" + source + ")");
    }
    void beginSeparatorLayout(FilesWindowController&, bool hide) override {
        record(hide ? "beginSeparatorLayout(true)" : "beginSeparatorLayout(false)");
    }
    void reassertParticipatingSeparators(FilesWindowController&, QWidget*) override {
        record("reassertParticipatingSeparators");
    }
    QList<QUrl> filterFilesBySearchQuery(FilesWindowController&, const QList<QUrl>& urls) override {
        record("filterFilesBySearchQuery");
        return urls;
    }
    void updateAreaMembership(FilesWindowController&) override { record("updateAreaMembership"); }
    QList<QList<QUrl>> itemsPerArea(FilesWindowController&) override { return m_itemsPerArea; }
    void resetFilesShelfPagingDecorationsForEdgeChange(FilesWindowController&) override {
        record("resetFilesShelfPagingDecorationsForEdgeChange");
    }
    void resetFilesShelfExpandedPaging(FilesWindowController&) override {
        record("resetFilesShelfExpandedPaging");
    }
    void resetFilesShelfVisiblePaging(FilesWindowController&) override {
        record("resetFilesShelfVisiblePaging");
    }
    void preparePagingIconSlideHint(FilesWindowController&, bool, const QString&) override {
        record("preparePagingIconSlideHint");
    }
    bool canLayoutPagingList(FilesWindowController&, const QList<QUrl>&, const QList<QUrl>&, bool,
                             const QRectF&) override {
        return m_canLayoutPagingList;
    }
    void layoutPagingList(FilesWindowController&, QWidget*, const QList<QUrl>&, const QList<QUrl>&, bool,
                          const QString&, const QRectF&) override {
        record("layoutPagingList");
    }
    void layoutPagingAffordance(FilesWindowController&, QWidget*, bool, bool shows, const QString&,
                                const QRectF&) override {
        record(shows ? "layoutPagingAffordance(shown)" : "layoutPagingAffordance(hidden)");
    }
    void layoutExpandedPagingButtons(FilesWindowController&, QWidget*, bool, const QRectF&) override {
        record("layoutExpandedPagingButtons");
    }
    void layoutPagingVisibleIndicator(FilesWindowController&, bool, const QRectF&) override {
        record("layoutPagingVisibleIndicator");
    }
    void layoutFilesShelfMediaControls(FilesWindowController&, QWidget*, bool, const QRectF& rect) override;
    void layoutFilesShelfSystemInfo(FilesWindowController&, QWidget*, bool, const QRectF&) override {
        record("layoutFilesShelfSystemInfo");
    }
    void layoutShelfChromeButtons(FilesWindowController&, bool vertical, const QString& edge) override {
        record("layoutShelfChromeButtons(" + QString(vertical ? "vertical," : "horizontal,") + edge + ")");
    }
    bool isMouseInsideShelf(FilesWindowController&) override { return m_mouseInsideShelf; }
    void showShelfChromeButtons(FilesWindowController&) override { record("showShelfChromeButtons"); }
    void updateAppDrawerButton(FilesWindowController&, double pointSize) override {
        record("updateAppDrawerButton(" + QString::number(pointSize) + ")");
    }
    void placeContentModeCycleButton(FilesWindowController&, QWidget*, bool, const QRectF&) override {
        record("placeContentModeCycleButton");
    }
    void updateSearchButtonImage(FilesWindowController&, double symbolSize) override {
        record("updateSearchButtonImage(" + QString::number(symbolSize) + ")");
    }
    void updateAreaInfoPills(FilesWindowController&, QWidget*, bool, const QString&) override {
        record("updateAreaInfoPills");
    }
    void cancelOutstandingOptimisationRequests() override { record("cancelOutstandingOptimisationRequests"); }
    void startPowerPointMonitor(FilesWindowController&) override { record("startPowerPointMonitor"); }
    void makeDummySharingServicePicker() override { record("makeDummySharingServicePicker"); }

    // --- the icon grid's seams ---
    // Stack members by stack URL, each key a stack wherever it lies; the
    // areas' items. Anything else goes to the controller's own answers.
    QHash<QUrl, QList<QUrl>> m_stackMembers;
    std::function<QList<QList<QUrl>>(const QList<QUrl>&, int)> m_itemsPerAreaFor;
    bool isStackFile(const QUrl& url) const override {
        return m_stackMembers.contains(url) || FilesWindowServices::isStackFile(url);
    }
    QList<QUrl> stackMemberURLs(const QUrl& stackURL) const override {
        return m_stackMembers.contains(stackURL) ? m_stackMembers.value(stackURL)
                                                 : FilesWindowServices::stackMemberURLs(stackURL);
    }
    QList<QList<QUrl>> itemsPerArea(FilesWindowController& controller, const QList<QUrl>& items,
                                    int areaCount) override {
        return m_itemsPerAreaFor ? m_itemsPerAreaFor(items, areaCount)
                                 : FilesWindowServices::itemsPerArea(controller, items, areaCount);
    }
    // Recorded as "applyOverflowCountIndicator(<file name>,<count>,<new items on the left>)".
    void applyOverflowCountIndicator(FilesWindowController&, IconImageView* icon, int hiddenCount,
                                     bool newItemsOnLeft) override;
    // Recorded as "showHiddenItemsIndicator(<count>)".
    void showHiddenItemsIndicator(FilesWindowController&, QWidget* container, const QRectF& frame,
                                  int count) override;

private:
    void record(const QString& call) { m_calls.append(call); }
    quint64 m_lastScreenToken = 0;
};

} // namespace kestrup::test
