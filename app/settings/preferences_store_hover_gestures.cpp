#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"

namespace kestrup {

namespace {

const QString kSwipeThroughVisibleItems = QStringLiteral("swipeThroughVisibleItems");
const QString kCurrentDefault = QStringLiteral("currentDefault");
const QString kNormalExpand = QStringLiteral("normalExpand");
const QString kPaginationExpand = QStringLiteral("paginationExpand");
const QString kGridPages = QStringLiteral("gridPages");
const QString kListView = QStringLiteral("listView");

// The three modes of one Dock shelf; the two shelves never touch each other's.
struct ShelfModes {
    QLatin1StringView swipeProperty;
    SettingValue<QString>& swipe;
    QLatin1StringView hoverProperty;
    SettingValue<QString>& hover;
    QLatin1StringView layoutProperty;
    SettingValue<QString>& layout;
};

ShelfModes filesShelfModes() {
    SettingValues& v = settingValues();
    return {
        storeproperties::filesShelfSwipeGestureModeValue,          v.filesShelfSwipeGestureModePref,
        storeproperties::filesShelfHoverExpandModeValue,           v.filesShelfHoverExpandModePref,
        storeproperties::filesShelfPaginationExpansionLayoutValue, v.filesShelfPaginationExpansionLayoutPref};
}

ShelfModes screenshotsShelfModes() {
    SettingValues& v = settingValues();
    return {storeproperties::screenshotsShelfSwipeGestureModeValue,
            v.screenshotsShelfSwipeGestureModePref,
            storeproperties::screenshotsShelfHoverExpandModeValue,
            v.screenshotsShelfHoverExpandModePref,
            storeproperties::screenshotsShelfPaginationExpansionLayoutValue,
            v.screenshotsShelfPaginationExpansionLayoutPref};
}

// Letter case counts; only the ends are trimmed.
void setSwipeGestureMode(PreferencesStore& store, const ShelfModes& shelf, const QString& text) {
    const QString mode =
        text.trimmed() == kSwipeThroughVisibleItems ? kSwipeThroughVisibleItems : kCurrentDefault;
    writeSetting(store, shelf.swipeProperty, shelf.swipe, mode);
    // Swiping through the visible items and paging on hover would fight over
    // the same gesture.
    if (mode == kSwipeThroughVisibleItems)
        writeSetting(store, shelf.hoverProperty, shelf.hover, kNormalExpand);
    store.postPreferencesChanged();
}

void setHoverExpandMode(PreferencesStore& store, const ShelfModes& shelf, const QString& text) {
    QString mode = text.trimmed() == kPaginationExpand ? kPaginationExpand : kNormalExpand;
    if (shelf.swipe.get().trimmed() == kSwipeThroughVisibleItems)
        mode = kNormalExpand;
    writeSetting(store, shelf.hoverProperty, shelf.hover, mode);
    store.postPreferencesChanged();
}

void setPaginationExpansionLayout(PreferencesStore& store, const ShelfModes& shelf, const QString& text) {
    const QString layout = text.trimmed() == kGridPages ? kGridPages : kListView;
    writeSetting(store, shelf.layoutProperty, shelf.layout, layout);
    store.postPreferencesChanged();
}

} // namespace

void PreferencesStore::setFilesShelfSwipeGestureMode(const QString& mode) {
    setSwipeGestureMode(*this, filesShelfModes(), mode);
}

void PreferencesStore::setScreenshotsShelfSwipeGestureMode(const QString& mode) {
    setSwipeGestureMode(*this, screenshotsShelfModes(), mode);
}

void PreferencesStore::setFilesShelfHoverExpandMode(const QString& mode) {
    setHoverExpandMode(*this, filesShelfModes(), mode);
}

void PreferencesStore::setScreenshotsShelfHoverExpandMode(const QString& mode) {
    setHoverExpandMode(*this, screenshotsShelfModes(), mode);
}

void PreferencesStore::setFilesShelfPaginationExpansionLayout(const QString& layout) {
    setPaginationExpansionLayout(*this, filesShelfModes(), layout);
}

void PreferencesStore::setScreenshotsShelfPaginationExpansionLayout(const QString& layout) {
    setPaginationExpansionLayout(*this, screenshotsShelfModes(), layout);
}

} // namespace kestrup
