#include "app/files-shelf/files_window_services.h"

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_item_kinds.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/shelf_support.h"

#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/input/local_event_monitors.h"
#include "platform/notifications/notification_center.h"
#include "platform/screens/screens.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>

namespace kestrup {

namespace {

QHash<quint64, QMetaObject::Connection>& screenObservers() {
    static QHash<quint64, QMetaObject::Connection> observers;
    return observers;
}

} // namespace

NotificationCenter& FilesWindowServices::notificationCenter() {
    return NotificationCenter::defaultCenter();
}

input::LocalEventMonitors& FilesWindowServices::localEventMonitors() {
    return input::LocalEventMonitors::shared();
}

quint64 FilesWindowServices::observeScreenParameters(std::function<void()> handler) {
    static quint64 lastToken = 0;
    Screens& screens = Screens::shared();
    const quint64 token = ++lastToken;
    screenObservers().insert(token, QObject::connect(&screens, &Screens::screensChanged, &screens,
                                                     [handler = std::move(handler)] { handler(); }));
    return token;
}

void FilesWindowServices::removeScreenParametersObserver(quint64 token) {
    QObject::disconnect(screenObservers().take(token));
}

void FilesWindowServices::startMonitoringDockSize(FilesWindowController& controller) {
    controller.startMonitoringDockSize();
}

void FilesWindowServices::checkKestrupHideMode(FilesWindowController& controller) {
    controller.checkKestrupHideMode();
}

void FilesWindowServices::handleFilesShelfClearButton(FilesWindowController& controller) {
    controller.routeFilesShelfClearButton();
}

void FilesWindowServices::removeAllNotes(FilesWindowController& controller) {
    controller.removeAllNotes();
}

QString FilesWindowServices::effectiveShelfEdge() const {
    const SettingValues& values = settingValues();
    const QString lastKnown =
        Defaults::standard().stringForKey(settingkeys::lastKnownDockPositionPref).value_or(QString());
    return shelfEdgeNameForPosition(values.kestrupShelfEdgeModePref.get(), values.kestrupShelfEdgePref.get(),
                                    dockEdgeFromPreference(lastKnown));
}

void FilesWindowServices::updateNoFilesLabelColor(FilesWindowController& controller) {
    controller.updateNoFilesLabelColor();
}

void FilesWindowServices::removeNonExistentFiles(FilesWindowController& controller, const QString& caller) {
    controller.removeNonExistentFiles(caller);
}

Qt::KeyboardModifiers FilesWindowServices::currentKeyboardModifiers() const {
    return QGuiApplication::queryKeyboardModifiers();
}

QList<QUrl> FilesWindowServices::storedApps(FilesWindowController&) {
    return FilesShelfStore::storedApps();
}

QList<int> FilesWindowServices::areaIndicesForFile(FilesWindowController& controller, const QUrl& url) {
    return controller.areaIndicesForFile(url);
}

void FilesWindowServices::layoutShelfChromeButtons(FilesWindowController& controller, bool vertical,
                                                   const QString& edge) {
    controller.layoutShelfChromeButtons(vertical, edge);
}

void FilesWindowServices::applyOverflowCountIndicator(FilesWindowController& controller, IconImageView* icon,
                                                      int hiddenCount, bool newItemsOnLeft) {
    controller.attachOverflowCountIndicator(icon, hiddenCount, newItemsOnLeft);
}

void FilesWindowServices::showHiddenItemsIndicator(FilesWindowController& controller, QWidget* container,
                                                   const QRectF& frame, int count) {
    controller.addHiddenItemsIndicator(container, frame, count);
}

void FilesWindowServices::highlightRecentShelfIcon(FilesWindowController& controller, IconImageView* icon,
                                                   double decorationSize) {
    controller.addRecentIndicatorIfWanted(icon, decorationSize);
}

void FilesWindowServices::preparePagingIconSlideHint(FilesWindowController& controller, bool vertical,
                                                     const QString& edge) {
    controller.preparePagingIconSlideHint(vertical, edge);
}

void FilesWindowServices::layoutPagingAffordance(FilesWindowController& controller, QWidget* container,
                                                 bool vertical, bool shows, const QString& edge,
                                                 const QRectF& rect) {
    controller.layoutFilesShelfPagingAffordanceLine(container, vertical, shows, edge, rect);
}

void FilesWindowServices::animatePagingIconSlide(FilesWindowController& controller, IconImageView* icon,
                                                 const QString& keyPath, double startOffset) {
    controller.animatePagingIconSlide(icon, keyPath, startOffset);
}

QHash<QUrl, QRectF> FilesWindowServices::currentIconFramesByURL(FilesWindowController& controller) {
    return controller.currentIconFramesByURL();
}

void FilesWindowServices::setFilesShelfContentMode(FilesWindowController&, const QString& mode) {
    PreferencesStore::shared().setFilesShelfContentMode(mode);
}

QList<QList<QUrl>> FilesWindowServices::itemsPerArea(FilesWindowController& controller) {
    const QList<QUrl> items = filterFilesBySearchQuery(
        controller, controller.m_internalReorderPreviewFiles.value_or(controller.m_storedFiles));
    // As in a relayout pass, hiding the files area leaves the areas empty.
    const QList<QUrl> others =
        settingValues().showFilesAreaPref.get() ? partitionNoteURLs(items).m_otherFiles : QList<QUrl>();
    return itemsPerArea(controller, others, filesShelfActiveAreaCount());
}

bool FilesWindowServices::isStackFile(const QUrl& url) const {
    if (m_stackOperations.m_isStackFile)
        return m_stackOperations.m_isStackFile(url);
    return QFileInfo(url.path()).suffix().compare(QLatin1String("kestrupstack"), Qt::CaseInsensitive) == 0;
}

QString FilesWindowServices::stackDisplayName(const QUrl& url) const {
    if (m_stackOperations.m_stackDisplayName)
        return m_stackOperations.m_stackDisplayName(url);
    return QFileInfo(url.path()).completeBaseName();
}

QList<QUrl> FilesWindowServices::stackMemberURLs(const QUrl& stackURL) const {
    if (m_stackOperations.m_stackMemberURLs)
        return m_stackOperations.m_stackMemberURLs(stackURL);
    return {};
}

QList<QList<QUrl>> FilesWindowServices::itemsPerArea(FilesWindowController& controller,
                                                     const QList<QUrl>& items, int areaCount) {
    return controller.filesByArea(items, areaCount);
}

bool FilesWindowServices::readCloudItem(const QUrl& url) {
    return readFirstByte(url);
}

} // namespace kestrup
