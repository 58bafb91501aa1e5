// Every setter of the hover and swipe modes, the chrome tint and filename
// font, the Dock tuning, the full-screen ignore list, the shelves'
// appearance and the behaviour settings, walked once with a value that is
// not the default: the key, the published property and the announcement.

#include "app/foundation/notification_names.h"
#include "platform/dock/dock.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_prompter.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace kestrup::test {
namespace {

// How a setter tells the rest of the program.
enum class Announced {
    preferencesChanged, // "PreferencesChanged" at once
    afterTintDebounce,  // "PreferencesChanged" 0.08 s later
    shelfAppearance,    // "ShelfAppearanceChanged"
    dockGlassParams,    // "AppleDockGlassParamsChanged"
    nothing,
};

struct SetterCase {
    const char* name;
    std::function<void(PreferencesStore&, const QString& home)> call;
    QLatin1StringView key;
    // What the key and the property hold afterwards; the property defaults
    // to the stored value. A function of HOME for paths.
    std::function<QVariant(const QString& home)> stored;
    QLatin1StringView property;
    std::function<QVariant(const QString& home)> published;
    Announced announced;
};

std::function<QVariant(const QString&)> is(QVariant value) {
    return [value](const QString&) { return value; };
}

QStringList strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

#define STORE [](PreferencesStore & s, [[maybe_unused]] const QString& home)

const QList<SetterCase>& cases() {
    namespace k = settingkeys;
    namespace p = storeproperties;
    using A = Announced;
    static const QList<SetterCase> table = {
        // hover-expand and swipe modes
        {"FilesSwipe", STORE{s.setFilesShelfSwipeGestureMode(QStringLiteral("swipeThroughVisibleItems"));
}
, k::filesShelfSwipeGestureModePref,
    is(QStringLiteral("swipeThroughVisibleItems")), p::filesShelfSwipeGestureModeValue,
    {}, A::preferencesChanged
} // namespace
, {"ScreenshotsSwipe",
   STORE{s.setScreenshotsShelfSwipeGestureMode(QStringLiteral("swipeThroughVisibleItems"));
} // namespace kestrup::test
, k::screenshotsShelfSwipeGestureModePref,
    is(QStringLiteral("swipeThroughVisibleItems")), p::screenshotsShelfSwipeGestureModeValue,
    {}, A::preferencesChanged
}
, {"FilesHover", STORE{s.setFilesShelfHoverExpandMode(QStringLiteral("paginationExpand"));
}
, k::filesShelfHoverExpandModePref, is(QStringLiteral("paginationExpand")), p::filesShelfHoverExpandModeValue,
    {}, A::preferencesChanged
}
, {"ScreenshotsHover", STORE{s.setScreenshotsShelfHoverExpandMode(QStringLiteral("paginationExpand"));
}
, k::screenshotsShelfHoverExpandModePref,
    is(QStringLiteral("paginationExpand")), p::screenshotsShelfHoverExpandModeValue, {}, A::preferencesChanged
}
, {"FilesLayout", STORE{s.setFilesShelfPaginationExpansionLayout(QStringLiteral("gridPages"));
}
, k::filesShelfPaginationExpansionLayoutPref,
    is(QStringLiteral("gridPages")), p::filesShelfPaginationExpansionLayoutValue, {}, A::preferencesChanged
}
, {"ScreenshotsLayout", STORE{s.setScreenshotsShelfPaginationExpansionLayout(QStringLiteral("gridPages"));
}
, k::screenshotsShelfPaginationExpansionLayoutPref,
    is(QStringLiteral("gridPages")), p::screenshotsShelfPaginationExpansionLayoutValue,
    {}, A::preferencesChanged
}
,
    // chrome tint and filename font
    {"FontWeight", STORE{s.setShelfFilenameFontWeight(QStringLiteral("semibold"));
}
, k::shelfFilenameFontWeightPref, is(QStringLiteral("semibold")), p::shelfFilenameFontWeightValue,
    {}, A::preferencesChanged
}
, {"TintColor", STORE{s.setShelfChromeTintColorHex(QStringLiteral("ff8000"));
}
, k::shelfChromeTintColorHexPref, is(QStringLiteral("#FF8000")), p::shelfChromeTintColorHexValue,
    {}, A::afterTintDebounce
}
, {"TintAlpha", STORE{s.setShelfChromeTintAlphaPercent(35);
}
, k::shelfChromeTintAlphaPercentPref, is(35.0), p::shelfChromeTintAlphaPercentValue, {}, A::afterTintDebounce
}
, {"TintReset", STORE{s.setShelfChromeTintColorHex(QStringLiteral("#112233"));
s.resetShelfChromeTint();
}
, k::shelfChromeTintColorHexPref, is(QString()), p::shelfChromeTintColorHexValue, {}, A::afterTintDebounce
}
, {"TintAlphaReset", STORE{s.setShelfChromeTintAlphaPercent(20);
s.resetShelfChromeTintAlpha();
}
, k::shelfChromeTintAlphaPercentPref, is(60.0), p::shelfChromeTintAlphaPercentValue, {}, A::afterTintDebounce
}
,
    // the Dock's tuning: the delay switch restarts instead of announcing
    {"DockDelay", STORE{s.setDisableDockAutoHideDelay(true);
}
, k::disableDockAutoHideDelayPref, is(true), p::disableDockAutoHideDelayValue, {}, A::nothing
}
, {"DockTimeModifier", STORE{s.setDockAutoHideTimeModifier(0.25);
}
, k::dockAutoHideTimeModifierPref, is(0.25), p::dockAutoHideTimeModifierValue, {}, A::nothing
}
, {"DynamicResizing", STORE{s.setDynamicResizing(false);
}
, k::dynamicResizingPref, is(false), p::dynamicResizingValue, {}, A::preferencesChanged
}
, {"IgnoreMagnification", STORE{s.setIgnoreDockMagnificationForEnhancedResizing(false);
}
, k::ignoreDockMagnificationForEnhancedResizingPref,
    is(false), p::ignoreDockMagnificationForEnhancedResizingValue, {}, A::preferencesChanged
}
,
    // the full-screen ignore list
    {"IgnoreListAdd", STORE{s.addDetectedFullScreenAppsToIgnoreList({QStringLiteral("Aardvark [X]")});
}
, k::systemAppNames,
    [](const QString&) {
        return QVariant(settingValues().systemAppNames.defaultValue() +
                        QStringList{QStringLiteral("Aardvark")});
    },
    p::ignoredSystemApps,
    [](const QString&) {
        QStringList l =
            settingValues().systemAppNames.defaultValue() + QStringList{QStringLiteral("Aardvark")};
        l.sort();
        return QVariant(l);
    },
    A::nothing
}
, {"IgnoreListRemove", STORE{s.addDetectedFullScreenAppsToIgnoreList({QStringLiteral("Aardvark")});
s.removeAppsFromFullScreenIgnoreList({QStringLiteral("Aardvark")});
}
, k::systemAppNames, [](const QString&) { return QVariant(settingValues().systemAppNames.defaultValue()); },
    p::ignoredSystemApps,
    [](const QString&) {
        QStringList l = settingValues().systemAppNames.defaultValue();
        l.sort();
        return QVariant(l);
    },
    A::nothing
}
, {"IgnoreListAlert", STORE{FakePrompter prompter;
prompter.answerAlertWithButton(1);
s.showFullScreenAppsAlert({QStringLiteral("Aardvark")});
}
, k::systemAppNames,
    [](const QString&) {
        return QVariant(settingValues().systemAppNames.defaultValue() +
                        QStringList{QStringLiteral("Aardvark")});
    },
    p::ignoredSystemApps,
    [](const QString&) {
        QStringList l =
            settingValues().systemAppNames.defaultValue() + QStringList{QStringLiteral("Aardvark")};
        l.sort();
        return QVariant(l);
    },
    A::nothing
}
,
    // appearance
    {"DockInspiredStyle", STORE{s.setDockInspiredStyle(QStringLiteral("semiTranslucent"));
}
, k::DockInspiredStylePref, is(QStringLiteral("semiTranslucent")), p::dockInspiredStyleValue,
    {}, A::preferencesChanged
}
, {"GlassEnabled", STORE{s.setShelfLiquidGlassEnabled(!settingValues().ShelfLiquidGlassEnabled.get());
}
, k::ShelfLiquidGlassEnabled,
    [](const QString&) { return QVariant(!settingValues().ShelfLiquidGlassEnabled.defaultValue()); },
    p::shelfLiquidGlassEnabledValue, {}, A::shelfAppearance
}
, {"GlassLightVariant", STORE{s.setShelfLiquidGlassLightVariant(QStringLiteral("tinted"));
}
, k::ShelfLiquidGlassLightVariant, is(QStringLiteral("tinted")), p::shelfLiquidGlassLightVariantValue,
    {}, A::shelfAppearance
}
, {"GlassDarkVariant", STORE{s.setShelfLiquidGlassDarkVariant(QStringLiteral("deepGlass"));
}
, k::ShelfLiquidGlassDarkVariant, is(QStringLiteral("deepGlass")), p::shelfLiquidGlassDarkVariantValue,
    {}, A::shelfAppearance
}
, {"ShelfBlur", STORE{s.setShelfDockGlassBlurPercent(150);
}
, k::ShelfDockGlassBlurPercent, is(150.0), p::shelfDockGlassBlurPercentValue, {}, A::dockGlassParams
}
, {"DropShelfBlur", STORE{s.setDropShelfDockGlassBlurPercent(150);
}
, k::DropShelfDockGlassBlurPercent, is(150.0), p::dropShelfDockGlassBlurPercentValue, {}, A::dockGlassParams
}
, {"GlassTint", STORE{s.setShelfLiquidGlassTintHex(QStringLiteral("#abcdef"));
}
, k::ShelfLiquidGlassTintHex, is(QStringLiteral("#ABCDEF")), p::shelfLiquidGlassTintHexValue,
    {}, A::shelfAppearance
}
, {"OpaqueColor", STORE{s.setShelfOpaqueColorHex(QStringLiteral("#abc"));
}
, k::ShelfOpaqueColorHex, is(QStringLiteral("#abc")), p::shelfOpaqueColorHexValue, {}, A::preferencesChanged
}
, {"OpaqueBorderColor", STORE{s.setShelfOpaqueBorderColorHex(QStringLiteral("red"));
}
, k::ShelfOpaqueBorderColorHex, is(QStringLiteral("red")), p::shelfOpaqueBorderColorHexValue,
    {}, A::preferencesChanged
}
,
    // behaviour
    {"HideMode", STORE{s.setEnableKestrupHideMode(true);
}
, k::enableKestrupHideModePref, is(true), p::enableKestrupHideModeValue, {}, A::preferencesChanged
}
, {"ReverseHideMode", STORE{s.setEnableReverseHideMode(true);
}
, k::enableReverseHideModePref, is(true), p::enableReverseHideModeValue, {}, A::preferencesChanged
}
, {"FollowDockAutoHide", STORE{s.setFollowDockAutoHideForKestrup(false);
}
, k::followDockAutoHideForKestrupPref, is(false), p::followDockAutoHideForKestrupValue,
    {}, A::preferencesChanged
}
, {"ExpandOnHover", STORE{s.setExpandShelfOnMouseHover(true);
}
, k::screenshotsExpandShelfOnMouseHoverPref, is(true), p::filesExpandShelfOnMouseHoverValue,
    {}, A::preferencesChanged
}
, {"AppIconInDock", STORE{s.setShowAppIconInDock(false);
}
, k::showAppIconInDockPref, is(false), p::showAppIconInDockValue, {}, A::preferencesChanged
}
, {"UpdateAutomatically", STORE{s.setUpdateAutomatically(false);
}
, k::updateAutomticallyPref, is(false), p::updateAutomaticallyValue, {}, A::preferencesChanged
}
, {"HideMenuBarIcon", STORE{s.setHideMenuBarIcon(true);
}
, k::hideMenuBarIconPref, is(true), p::hideMenuBarIconValue, {}, A::nothing
}
, {"DisableDesktop", STORE{FakePrompter prompter;
s.setDisableDesktopFeatures(true);
}
, k::disableDesktopFeaturesPref, is(true), p::disableDesktopFeaturesValue, {}, A::preferencesChanged
}
, {"MonitorClipboard", STORE{s.setMonitorClipboardForScreenshots(true);
}
, k::monitorClipboardForScreenshotsPref, is(true), p::monitorClipboardForScreenshotsValue,
    {}, A::preferencesChanged
}
, {"CaptureScope", STORE{s.setScreenshotsClipboardCaptureScope(QStringLiteral("screenshotsOnly"));
}
, k::screenshotsClipboardCaptureScopePref,
    is(QStringLiteral("screenshotsOnly")), p::screenshotsClipboardCaptureScopeValue, {}, A::preferencesChanged
}
, {"ExcludedApplications",
   STORE{s.setScreenshotsClipboardExcludedApplicationsText(QStringLiteral("Mail, mail;Notes"));
}
, k::screenshotsClipboardExcludedApplicationsPref,
    is(strings({"Mail", "Notes"})), p::screenshotsClipboardExcludedApplicationsTextValue,
    is(QStringLiteral("Mail\nNotes")), A::preferencesChanged
}
, {"ExcludedPasteboardTypes",
   STORE{s.setScreenshotsClipboardExcludedPasteboardTypesText(QStringLiteral(" text/plain \n\n"));
}
, k::screenshotsClipboardExcludedPasteboardTypesPref,
    is(strings({"text/plain"})), p::screenshotsClipboardExcludedPasteboardTypesTextValue,
    is(QStringLiteral("text/plain")), A::preferencesChanged
}
, {"ExcludedPatterns", STORE{s.setScreenshotsClipboardExcludedRegexPatternsText(QStringLiteral("^a\n^b"));
}
, k::screenshotsClipboardExcludedRegexPatternsPref,
    is(strings({"^a", "^b"})), p::screenshotsClipboardExcludedRegexPatternsTextValue,
    is(QStringLiteral("^a\n^b")), A::preferencesChanged
}
, {"FavouriteFolders",
   STORE{s.setFilesShelfFavoriteFolderPaths({home + QStringLiteral("/A"), home + QStringLiteral("/B")});
}
, k::filesShelfFavoriteFolderPathsPref,
    [](const QString& home) {
        return QVariant(QStringList{home + QStringLiteral("/A"), home + QStringLiteral("/B")});
    },
    p::filesShelfFavoriteFolderPathsValue, {}, A::preferencesChanged
}
, {"FavouriteFolderRemoved",
   STORE{s.setFilesShelfFavoriteFolderPaths({home + QStringLiteral("/A"), home + QStringLiteral("/B")});
s.removeFilesShelfFavoriteFolderPath(home + QStringLiteral("/A"));
}
, k::filesShelfFavoriteFolderPathsPref,
    [](const QString& home) { return QVariant(QStringList{home + QStringLiteral("/B")}); },
    p::filesShelfFavoriteFolderPathsValue, {}, A::preferencesChanged
}
, {"ExcludedRoots",
   STORE{s.setFolderNavigationExcludedRootPaths({QStringLiteral("/srv/a/"), QStringLiteral("/srv/a")});
}
, k::folderNavigationExcludedRootPathsPref,
    is(strings({"/srv/a"})), p::folderNavigationExcludedRootPathsValue, {}, A::preferencesChanged
}
, {"ExcludedRootsAdded",
   STORE{s.addFolderNavigationExcludedRoots({QUrl::fromLocalFile(QStringLiteral("/srv/b"))});
}
, k::folderNavigationExcludedRootPathsPref,
    is(strings({"/srv/b"})), p::folderNavigationExcludedRootPathsValue, {}, A::preferencesChanged
}
, {"ExcludedRootsRemoved",
   STORE{s.setFolderNavigationExcludedRootPaths({QStringLiteral("/srv/a"), QStringLiteral("/srv/b")});
s.removeFolderNavigationExcludedRoots({QStringLiteral("/SRV/A")});
}
, k::folderNavigationExcludedRootPathsPref,
    is(strings({"/srv/b"})), p::folderNavigationExcludedRootPathsValue, {}, A::preferencesChanged
}
,
}
;
return table;
}

#undef STORE

class BehaviourSettersTableTest : public SettingsStoreTest,
                                  public ::testing::WithParamInterface<SetterCase> {};

TEST_P(BehaviourSettersTableTest, WritesKeyAndPropertyAndAnnounces) {
    const SetterCase& c = GetParam();
    dispatch::VirtualClock& clock = virtualClock();
    QDir(home()).mkpath(QStringLiteral("A"));
    QDir(home()).mkpath(QStringLiteral("B"));
    PreferencesStore& store = makeStore();
    // Runs of a case that call two operations announce twice; only the
    // count of the last one matters, so the first is let out first.
    PreferencesChangedCounter changed;
    int appearance = 0;
    int glassParams = 0;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    ObserverRegistration a(center, center.addObserver(QString(shelfAppearanceChangedNotification),
                                                      [&](const Notification&) { ++appearance; }));
    ObserverRegistration g(center, center.addObserver(QString(appleDockGlassParamsChangedNotification),
                                                      [&](const Notification&) { ++glassParams; }));

    c.call(store, home());
    const int changedAtOnce = changed.count();
    clock.advance(1);

    // Lists come back from the user defaults as lists of texts.
    const auto same = [](const QVariant& actual, const QVariant& expected) {
        if (expected.typeId() == QMetaType::QStringList)
            return actual.canConvert<QStringList>() && actual.toStringList() == expected.toStringList();
        return actual == expected;
    };
    const QVariant stored = c.stored(home());
    const QVariant published = c.published ? c.published(home()) : stored;
    EXPECT_TRUE(same(Defaults::standard().object(QString(c.key)), stored))
        << Defaults::standard().object(QString(c.key)).toString().toStdString();
    EXPECT_TRUE(same(store.publishedValue(QString(c.property)), published));
    switch (c.announced) {
    case Announced::preferencesChanged:
        EXPECT_GE(changedAtOnce, 1);
        EXPECT_EQ(changed.count(), changedAtOnce);
        break;
    case Announced::afterTintDebounce:
        EXPECT_EQ(changedAtOnce, 0);
        EXPECT_EQ(changed.count(), 1);
        break;
    case Announced::shelfAppearance:
        EXPECT_GE(appearance, 1);
        EXPECT_EQ(changed.count(), 0);
        break;
    case Announced::dockGlassParams:
        EXPECT_EQ(glassParams, 1);
        EXPECT_EQ(changed.count(), 0);
        break;
    case Announced::nothing:
        EXPECT_EQ(changed.count() + appearance + glassParams, 0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySetter, BehaviourSettersTableTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SetterCase>& setter) {
                             return std::string(setter.param.name);
                         });

} // namespace
} // namespace kestrup::test
