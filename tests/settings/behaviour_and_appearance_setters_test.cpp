// The setters of the Dock shelves' hover and swipe modes, the chrome tint
// and filename font, the Dock's auto-hide tuning, the full-screen ignore
// list, the shelves' appearance and the behaviour settings.

#include "app/foundation/helpers/screen_hint.h"
#include "app/foundation/notification_names.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_normalizers.h"
#include "platform/dock/dock.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/environment_override.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/fake_screens.h"
#include "tests/support/fake_x11_clients.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

namespace kestrup::test {
namespace {

// Counts the posts of one notification while it lives.
class NotificationCounter {
public:
    explicit NotificationCounter(const QString& name, QStringList* order = nullptr) {
        m_registration = ObserverRegistration(
            NotificationCenter::defaultCenter(),
            NotificationCenter::defaultCenter().addObserver(name, [this, name, order](const Notification&) {
                ++m_count;
                if (order)
                    order->append(name);
            }));
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
    ObserverRegistration m_registration;
};

QString key(QLatin1StringView k) {
    return QString(k);
}

using BehaviourSettersTest = SettingsStoreTest;

// --- hover-expand and swipe modes --------------------------------------------------------

TEST_F(BehaviourSettersTest, SwipingThroughVisibleItemsForcesNormalExpandOnThatShelfOnly) {
    PreferencesStore& store = makeStore();
    store.setFilesShelfHoverExpandMode(QStringLiteral("paginationExpand"));
    store.setScreenshotsShelfHoverExpandMode(QStringLiteral("paginationExpand"));
    PreferencesChangedCounter counter;

    store.setFilesShelfSwipeGestureMode(QStringLiteral(" \nswipeThroughVisibleItems \n"));

    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(defaults().object(key(settingkeys::filesShelfSwipeGestureModePref)),
              "swipeThroughVisibleItems");
    EXPECT_EQ(defaults().object(key(settingkeys::filesShelfHoverExpandModePref)), "normalExpand");
    EXPECT_EQ(values().filesShelfHoverExpandModePref.get(), "normalExpand");
    EXPECT_EQ(store.publishedString(storeproperties::filesShelfHoverExpandModeValue), "normalExpand");
    // The other shelf keeps its own.
    EXPECT_EQ(defaults().object(key(settingkeys::screenshotsShelfHoverExpandModePref)), "paginationExpand");

    // While swiping through the items, paging on hover is refused.
    store.setFilesShelfHoverExpandMode(QStringLiteral("paginationExpand"));
    EXPECT_EQ(defaults().object(key(settingkeys::filesShelfHoverExpandModePref)), "normalExpand");

    // Back to the default swipe: the hover mode stays as it is, and is free again.
    store.setFilesShelfSwipeGestureMode(QStringLiteral("SwipeThroughVisibleItems"));
    EXPECT_EQ(defaults().object(key(settingkeys::filesShelfSwipeGestureModePref)), "currentDefault");
    EXPECT_EQ(defaults().object(key(settingkeys::filesShelfHoverExpandModePref)), "normalExpand");
    store.setFilesShelfHoverExpandMode(QStringLiteral("paginationExpand"));
    EXPECT_EQ(defaults().object(key(settingkeys::filesShelfHoverExpandModePref)), "paginationExpand");
}

TEST_F(BehaviourSettersTest, AnUnknownPaginationLayoutIsTheListAndRepeatsAnnounceAgain) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.setScreenshotsShelfPaginationExpansionLayout(QStringLiteral("gridPages"));
    store.setScreenshotsShelfPaginationExpansionLayout(QStringLiteral("gridPages"));
    EXPECT_EQ(counter.count(), 2);
    store.setScreenshotsShelfPaginationExpansionLayout(QStringLiteral("grid"));
    EXPECT_EQ(defaults().object(key(settingkeys::screenshotsShelfPaginationExpansionLayoutPref)), "listView");
}

// --- hide modes ----------------------------------------------------------------------------

TEST_F(BehaviourSettersTest, HideModesStayExclusive) {
    PreferencesStore& store = makeStore();
    const auto state = [&] {
        return std::make_pair(
            defaults().boolObject(key(settingkeys::enableKestrupHideModePref)).value_or(false),
            defaults().boolObject(key(settingkeys::enableReverseHideModePref)).value_or(false));
    };
    store.setEnableReverseHideMode(true);
    store.setEnableKestrupHideMode(true);
    EXPECT_EQ(state(), std::make_pair(true, false));
    EXPECT_FALSE(store.publishedBool(storeproperties::enableReverseHideModeValue));
    EXPECT_TRUE(values().hideModeInEffect.get());

    store.setEnableReverseHideMode(true);
    EXPECT_EQ(state(), std::make_pair(false, true));
    EXPECT_FALSE(store.publishedBool(storeproperties::enableKestrupHideModeValue));
    EXPECT_FALSE(values().enableKestrupHideModePref.get());
    EXPECT_FALSE(values().hideModeInEffect.get());

    // Switching one off leaves the other alone.
    store.setEnableKestrupHideMode(false);
    EXPECT_EQ(state(), std::make_pair(false, true));
    store.setEnableReverseHideMode(false);
    EXPECT_EQ(state(), std::make_pair(false, false));
}

// --- chrome tint ------------------------------------------------------------------------------

TEST_F(BehaviourSettersTest, TenTintChangesGiveOneAnnouncementAfterTheLast) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    for (int i = 0; i < 10; ++i) {
        store.setShelfChromeTintColorHex(QStringLiteral("#00000%1").arg(i));
        clock.advance(0.005);
    }
    EXPECT_EQ(counter.count(), 0);
    // 0.08 s after the last change, counted from the last call.
    clock.advance(0.08 - 0.005 - 0.001);
    EXPECT_EQ(counter.count(), 0);
    clock.advance(0.002);
    EXPECT_EQ(counter.count(), 1);
    clock.advance(1);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(defaults().object(key(settingkeys::shelfChromeTintColorHexPref)), "#000009");
}

TEST_F(BehaviourSettersTest, TintOperationsThatChangeNothingWriteAndAnnounceNothing) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;

    // Nothing set and the default opacity: resetting is nothing.
    store.resetShelfChromeTint();
    store.resetShelfChromeTintAlpha();
    clock.advance(1);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_FALSE(defaults().object(key(settingkeys::shelfChromeTintColorHexPref)).isValid());

    store.setShelfChromeTintColorHex(QStringLiteral("  #ab12cD "));
    clock.advance(1);
    EXPECT_EQ(defaults().object(key(settingkeys::shelfChromeTintColorHexPref)), "#AB12CD");
    store.setShelfChromeTintColorHex(QStringLiteral(" \n "));
    clock.advance(1);
    EXPECT_EQ(counter.count(), 2);
    // No tint is stored as the empty text, not as a missing key.
    EXPECT_EQ(defaults().object(key(settingkeys::shelfChromeTintColorHexPref)), QString());
    store.setShelfChromeTintColorHex(QString());
    clock.advance(1);
    EXPECT_EQ(counter.count(), 2);
}

TEST_F(BehaviourSettersTest, TintOpacityIsClampedAndNeverStoredAsGiven) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    const struct {
        double given;
        double stored;
    } cases[] = {{200, 100},
                 {0, 5},
                 {std::numeric_limits<double>::quiet_NaN(), 5},
                 {-1, 5},
                 {std::numeric_limits<double>::infinity(), 100},
                 {42.5, 42.5}};
    for (const auto& c : cases) {
        store.setShelfChromeTintAlphaPercent(c.given);
        EXPECT_EQ(defaults().doubleObject(key(settingkeys::shelfChromeTintAlphaPercentPref)), c.stored)
            << c.given;
        EXPECT_EQ(values().shelfChromeTintAlphaFractionValue.get(), c.stored / 100) << c.given;
        EXPECT_DOUBLE_EQ(RuntimeValues::shared().shelfChromeTintAlpha(), c.stored / 100) << c.given;
    }
    clock.advance(1);
    PreferencesChangedCounter counter;
    store.setShelfChromeTintAlphaPercent(42.5);
    clock.advance(1);
    EXPECT_EQ(counter.count(), 0);

    // Resetting puts back no tint and 60 everywhere.
    store.setShelfChromeTintColorHex(QStringLiteral("112233"));
    store.resetShelfChromeTint();
    clock.advance(1);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(defaults().object(key(settingkeys::shelfChromeTintColorHexPref)), QString());
    EXPECT_EQ(defaults().doubleObject(key(settingkeys::shelfChromeTintAlphaPercentPref)), 60.0);
    EXPECT_EQ(store.publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue), 60.0);
}

// --- restarts -----------------------------------------------------------------------------------

TEST_F(BehaviourSettersTest, OnlyTheDelaySwitchAndShowingTheIconRestartAndAfterSaving) {
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    store.setHideMenuBarIcon(true);
    store.setDockAutoHideTimeModifier(0.2);
    store.setDisableDesktopFeatures(true);
    store.setDynamicResizing(false);
    EXPECT_TRUE(m_restarter->m_restarts.isEmpty());

    store.setDisableDockAutoHideDelay(true);
    ASSERT_EQ(m_restarter->m_restarts.size(), 1);
    EXPECT_EQ(m_restarter->m_restarts.last().m_reason, "preferences");
    EXPECT_FALSE(m_restarter->m_restarts.last().m_defaultsHadUnsavedChanges);

    store.setHideMenuBarIcon(false);
    ASSERT_EQ(m_restarter->m_restarts.size(), 2);
    EXPECT_FALSE(m_restarter->m_restarts.last().m_defaultsHadUnsavedChanges);

    // What the new process reads: the file, as another process would.
    Defaults::resetForTesting();
    EXPECT_EQ(defaults().boolObject(key(settingkeys::disableDockAutoHideDelayPref)), true);
    EXPECT_EQ(defaults().boolObject(key(settingkeys::hideMenuBarIconPref)), false);
    EXPECT_EQ(defaults().boolObject(key(settingkeys::disableMenuBarPopupsPref)), false);
}

TEST_F(BehaviourSettersTest, HidingTheMenuBarIconTurnsPopupsOnAndRemovesTheItemWithoutAnnouncing) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.setHideMenuBarIcon(true);
    EXPECT_TRUE(values().disableMenuBarPopupsPref.get());
    EXPECT_TRUE(store.publishedBool(storeproperties::disableMenuBarPopupsValue));
    EXPECT_TRUE(m_log->contains(QStringLiteral("delegate.removeStatusItemIfHidden")));
    store.setHideMenuBarIcon(false);
    EXPECT_FALSE(values().disableMenuBarPopupsPref.get());
    EXPECT_EQ(counter.count(), 0);
}

// --- the Dock's auto-hide tuning ------------------------------------------------------------------

class DockTuningTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        m_systemScreens.install();
        m_systemScreens.setScreens(
            {FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1440, 900), 1)});
        m_clients.install();
        m_dock = std::make_unique<Dock>(m_clients);
        Dock::setSharedForTesting(m_dock.get());
        // Stand-ins for the commands the Dock's and the file manager's
        // settings would need elsewhere: any run leaves a mark.
        const QString bin = makePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        m_marker = QDir(home()).filePath(QStringLiteral("ran"));
        for (const char* name : {"killall", "defaults"}) {
            QFile script(QDir(bin).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$0 $*\" >> '" + m_marker.toUtf8() + "'\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        m_environment.set("PATH", bin + QStringLiteral(":") + qEnvironmentVariable("PATH"));
    }
    void TearDown() override {
        Dock::setSharedForTesting(nullptr);
        m_dock.reset();
        m_clients.uninstall();
        m_systemScreens.uninstall();
        SettingsStoreTest::TearDown();
    }

    static Defaults& dockDomain() { return Defaults::suite(QString::fromLatin1(kDockDomain)); }
    void writeDockDomain(const QVariantMap& values) {
        for (auto it = values.begin(); it != values.end(); ++it)
            dockDomain().set(it.key(), it.value());
        ASSERT_TRUE(dockDomain().flush());
        m_dock->refresh();
    }
    bool anyCommandRan() const { return QFileInfo::exists(m_marker); }

    FakeSystemScreens m_systemScreens;
    FakeX11ClientList m_clients;
    std::unique_ptr<Dock> m_dock;
    EnvironmentOverride m_environment;
    QString m_marker;
};

TEST_F(DockTuningTest, TuningWritesTheSimulatedDomainAndRunsNothing) {
    writeDockDomain({{QStringLiteral("orientation"), QStringLiteral("bottom")}});
    PreferencesStore& store = makeStore();

    store.setDockAutoHideTimeModifier(0.3);
    EXPECT_EQ(dockDomain().doubleObject(QStringLiteral("autohide-time-modifier")), 0.3);
    store.setDisableDockAutoHideDelay(true);
    EXPECT_EQ(dockDomain().doubleObject(QStringLiteral("autohide-delay")), 0.0);
    EXPECT_EQ(dockDomain().doubleObject(QStringLiteral("autohide-time-modifier")), 0.3);
    EXPECT_EQ(m_dock->suiteValue(QStringLiteral("autohide-delay")), 0.0);

    // From 0.5 on the Dock's own speed: its key goes.
    store.setDockAutoHideTimeModifier(1.0);
    EXPECT_FALSE(dockDomain().object(QStringLiteral("autohide-time-modifier")).isValid());
    store.setDockAutoHideTimeModifier(0.2);
    store.setDisableDockAutoHideDelay(false);
    EXPECT_FALSE(dockDomain().object(QStringLiteral("autohide-delay")).isValid());
    EXPECT_FALSE(dockDomain().object(QStringLiteral("autohide-time-modifier")).isValid());
    EXPECT_EQ(dockDomain().object(QStringLiteral("orientation")), "bottom");

    // Turning the delay off again with the default factor leaves no factor.
    store.setDockAutoHideTimeModifier(0.5);
    store.setDisableDockAutoHideDelay(true);
    EXPECT_FALSE(dockDomain().object(QStringLiteral("autohide-time-modifier")).isValid());

    store.setDisableDesktopFeatures(false);
    EXPECT_EQ(Defaults::suite(QStringLiteral("com.apple.finder")).boolObject(QStringLiteral("CreateDesktop")),
              true);
    EXPECT_FALSE(anyCommandRan());
}

TEST_F(DockTuningTest, WithoutTheDockDomainItsWritesAreSkippedAndTheSettingStays) {
    PreferencesStore& store = makeStore();
    store.setDockAutoHideTimeModifier(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(defaults().doubleObject(key(settingkeys::dockAutoHideTimeModifierPref)), 0.5);
    store.setDockAutoHideTimeModifier(0.25);
    store.setDisableDockAutoHideDelay(true);
    EXPECT_FALSE(QFileInfo::exists(dockDomain().filePath()));
    EXPECT_EQ(defaults().doubleObject(key(settingkeys::dockAutoHideTimeModifierPref)), 0.25);
    EXPECT_EQ(defaults().boolObject(key(settingkeys::disableDockAutoHideDelayPref)), true);
    EXPECT_EQ(m_restarter->m_restarts.size(), 1);
    EXPECT_FALSE(anyCommandRan());
}

TEST_F(BehaviourSettersTest, EnhancedResizingUpdatesTheMonitorInEachSettersOrder) {
    PreferencesStore& store = makeStore();
    // The announcement goes to the same log as the delegate's calls.
    NotificationCounter counter(QString::fromLatin1(preferencesChangedNotification), m_log.get());
    m_log->clear();
    store.setDynamicResizing(false);
    store.setIgnoreDockMagnificationForEnhancedResizing(false);
    // Dynamic resizing announces first; ignoring magnification updates the
    // monitor first.
    EXPECT_EQ(*m_log, (QStringList{QStringLiteral("PreferencesChanged"),
                                   QStringLiteral("delegate.updateDockGeometryMonitoring"),
                                   QStringLiteral("delegate.updateDockGeometryMonitoring"),
                                   QStringLiteral("PreferencesChanged")}));
}

// --- appearance -------------------------------------------------------------------------------

TEST_F(BehaviourSettersTest, BlurIsClampedAndAnUnchangedBlurPostsNothing) {
    PreferencesStore& store = makeStore();
    NotificationCounter params{QString(appleDockGlassParamsChangedNotification)};
    const struct {
        double given;
        double stored;
    } cases[] = {{250, 200},
                 {-5, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 100},
                 {37.5, 37.5},
                 {-std::numeric_limits<double>::infinity(), 100}};
    int posts = 0;
    for (const auto& c : cases) {
        store.setShelfDockGlassBlurPercent(c.given);
        store.setDropShelfDockGlassBlurPercent(c.given);
        posts += 2;
        EXPECT_EQ(defaults().doubleObject(key(settingkeys::ShelfDockGlassBlurPercent)), c.stored) << c.given;
        EXPECT_EQ(defaults().doubleObject(key(settingkeys::DropShelfDockGlassBlurPercent)), c.stored)
            << c.given;
        EXPECT_EQ(values().ShelfDockGlassBlurPercent.get(), c.stored) << c.given;
        EXPECT_EQ(params.count(), posts) << c.given;
        // The same value again: nothing.
        store.setShelfDockGlassBlurPercent(c.stored);
        EXPECT_EQ(params.count(), posts) << c.given;
    }
}

TEST_F(BehaviourSettersTest, GlassTintTextsAreStoredAsUpperCaseRGB) {
    PreferencesStore& store = makeStore();
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{" #0a84ff ", "#0A84FF"},  {"0A84FF", "#0A84FF"}, {"", "#000000"},
                 {"xyz", "#000000"},        {"#12", "#000012"},    {"1234567", "#234567"},
                 {"##ab#cd#ef", "#ABCDEF"}, {"abcZZ", "#000ABC"}};
    for (const auto& c : cases) {
        store.setShelfLiquidGlassTintHex(QString::fromUtf8(c.given));
        EXPECT_EQ(defaults().object(key(settingkeys::ShelfLiquidGlassTintHex)), QString::fromUtf8(c.stored))
            << c.given;
    }
}

TEST_F(BehaviourSettersTest, DockGlassVariantsForceARefreshAfterTheAppearanceNotice) {
    PreferencesStore& store = makeStore();
    store.setShelfTheme(QStringLiteral("dockInspired"));
    store.setAppTheme(QStringLiteral("Light"));
    store.setShelfLiquidGlassEnabled(true);
    store.setShelfLiquidGlassLightVariant(QStringLiteral("clear"));
    store.setShelfLiquidGlassDarkVariant(QStringLiteral("clear"));
    processEvents();

    QStringList order;
    NotificationCounter appearance{QString(shelfAppearanceChangedNotification), &order};
    NotificationCounter refresh(QString::fromLatin1(kDockLiquidGlassForceShelfRefresh), &order);

    store.setShelfLiquidGlassLightVariant(QStringLiteral("tinted"));
    processEvents();
    EXPECT_EQ(order, QStringList{QStringLiteral("ShelfAppearanceChanged")});

    order.clear();
    store.setShelfLiquidGlassLightVariant(QStringLiteral("dockLightGlass"));
    EXPECT_EQ(order, QStringList{QStringLiteral("ShelfAppearanceChanged")});
    processEvents();
    EXPECT_EQ(order, (QStringList{QStringLiteral("ShelfAppearanceChanged"),
                                  QStringLiteral("DockLiquidGlassForceShelfRefresh")}));

    // The dark variant is not in effect in light appearance.
    order.clear();
    store.setShelfLiquidGlassDarkVariant(QStringLiteral("dockDarkGlass"));
    processEvents();
    EXPECT_EQ(order, QStringList{QStringLiteral("ShelfAppearanceChanged")});

    // A flip between two plain variants is no Dock glass change.
    store.setShelfLiquidGlassLightVariant(QStringLiteral("clear"));
    store.setShelfLiquidGlassDarkVariant(QStringLiteral("clear"));
    processEvents();
    order.clear();
    store.updateDockInspiredGlassVariant(false, true);
    processEvents();
    EXPECT_TRUE(order.isEmpty());

    // An unknown name becomes the appearance's Dock glass.
    store.setShelfLiquidGlassDarkVariant(QStringLiteral("Clear"));
    EXPECT_EQ(defaults().object(key(settingkeys::ShelfLiquidGlassDarkVariant)), "dockDarkGlass");
}

TEST_F(BehaviourSettersTest, TurningGlassOnResetsTheDockInspiredStyleOnlyInThatTheme) {
    PreferencesStore& store = makeStore();
    store.setShelfTheme(QStringLiteral("opaque"));
    store.setDockInspiredStyle(QStringLiteral("opaque"));
    store.setShelfLiquidGlassEnabled(true);
    EXPECT_EQ(defaults().object(key(settingkeys::DockInspiredStylePref)), "opaque");
    store.setShelfTheme(QStringLiteral("dockInspired"));
    store.setShelfLiquidGlassEnabled(true);
    EXPECT_EQ(defaults().object(key(settingkeys::DockInspiredStylePref)), "default");
    store.setDockInspiredStyle(QStringLiteral("Opaque"));
    EXPECT_EQ(defaults().object(key(settingkeys::DockInspiredStylePref)), "default");

    // With no opacity ever chosen, it follows the default in memory only.
    values().shelfChromeTintAlphaPercentPref.set(30);
    store.setShelfLiquidGlassEnabled(false);
    EXPECT_EQ(values().shelfChromeTintAlphaPercentPref.get(), 60.0);
    EXPECT_EQ(values().shelfChromeTintAlphaFractionValue.get(), 0.6);
    EXPECT_FALSE(defaults().object(key(settingkeys::shelfChromeTintAlphaPercentPref)).isValid());
}

// --- the full-screen ignore list ------------------------------------------------------------------

TEST_F(BehaviourSettersTest, TheIgnoreListTakesCleanedNamesAndKeepsTheBuiltInOnes) {
    PreferencesStore& store = makeStore();
    const QStringList builtIn = values().systemAppNames.defaultValue();
    store.addDetectedFullScreenAppsToIgnoreList({QStringLiteral("<None>"), QStringLiteral("  ")});
    EXPECT_FALSE(defaults().object(key(settingkeys::systemAppNames)).isValid());

    store.addDetectedFullScreenAppsToIgnoreList({QStringLiteral("Video [X]"), QStringLiteral(" Zoom\n")});
    EXPECT_EQ(defaults().stringArrayForKey(key(settingkeys::systemAppNames)),
              (builtIn + QStringList{QStringLiteral("Video"), QStringLiteral("Zoom")}));
    EXPECT_TRUE(
        store.publishedStringList(storeproperties::ignoredSystemApps).contains(QStringLiteral("Video")));

    store.removeAppsFromFullScreenIgnoreList(
        {QStringLiteral("Finder"), QStringLiteral("Dock [X]"), QStringLiteral("Video")});
    EXPECT_EQ(defaults().stringArrayForKey(key(settingkeys::systemAppNames)),
              builtIn + QStringList{QStringLiteral("Zoom")});
    EXPECT_EQ(values().systemAppNames.get(), builtIn + QStringList{QStringLiteral("Zoom")});
}

TEST_F(BehaviourSettersTest, TheFullScreenAlertAddsCleanedNames) {
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    prompter.answerAlertWithButton(1);
    store.showFullScreenAppsAlert({QStringLiteral("Video [X]"), QStringLiteral("<None>")});
    EXPECT_EQ(defaults().stringArrayForKey(key(settingkeys::systemAppNames)),
              values().systemAppNames.defaultValue() + QStringList{QStringLiteral("Video")});
}

// --- behaviour ---------------------------------------------------------------------------------------

TEST_F(BehaviourSettersTest, FollowingTheDockRemembersTheShelfScreenOnlyInAutomaticMode) {
    const SettingsScreen left{QStringLiteral("Left"), QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800), 1};
    const SettingsScreen right{QStringLiteral("Right"), QRectF(1000, 0, 1000, 800),
                               QRectF(1000, 0, 1000, 800), 2};
    m_screens->m_screens = {left, right};
    m_windows->m_screenshots = {ShelfWindowState{true, right, QRectF(1100, 0, 300, 100)}};
    PreferencesStore& store = makeStore();
    RememberedScreenHint& hint = RememberedScreenHint::shared();
    hint.clear();

    store.setFollowDockAutoHideForKestrup(false);
    EXPECT_EQ(hint.m_rememberedScreenName, QStringLiteral("Right"));
    ASSERT_TRUE(hint.m_rememberedScreenExpiry);
    EXPECT_NEAR(*hint.m_rememberedScreenExpiry - dispatch::uptime(), 2.0, 0.5);

    values().kestrupPositionModePref.set(QStringLiteral("Manual"));
    store.setFollowDockAutoHideForKestrup(true);
    EXPECT_FALSE(hint.m_rememberedScreenName);
    EXPECT_FALSE(hint.m_rememberedScreenExpiry);
    EXPECT_EQ(defaults().boolObject(key(settingkeys::followDockAutoHideForKestrupPref)), true);
    hint.clear();
}

TEST_F(BehaviourSettersTest, GuardedClipboardSettersWriteNothingWhenUnchanged) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.setScreenshotsClipboardCaptureScope(QStringLiteral("ImagesOnly"));
    store.setMonitorClipboardForScreenshots(false);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_FALSE(defaults().object(key(settingkeys::screenshotsClipboardCaptureScopePref)).isValid());
    EXPECT_FALSE(defaults().object(key(settingkeys::monitorClipboardForScreenshotsPref)).isValid());
    store.setScreenshotsClipboardCaptureScope(QStringLiteral("imagesOnly"));
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(BehaviourSettersTest, FavouriteFoldersAreExistingFoldersEachOnce) {
    const QString folder = makePath(QStringLiteral("Projects"));
    QDir().mkpath(folder);
    const QString file = writeFile(QStringLiteral("notes.txt"));
    PreferencesStore& store = makeStore();
    store.setFilesShelfFavoriteFolderPaths({QStringLiteral("~/Projects"), folder + QStringLiteral("/"),
                                            QStringLiteral("  ") + folder + QStringLiteral(" "), file,
                                            home() + QStringLiteral("/missing")});
    EXPECT_EQ(defaults().stringArrayForKey(key(settingkeys::filesShelfFavoriteFolderPathsPref)),
              QStringList{folder});
    store.removeFilesShelfFavoriteFolderPath(folder);
    EXPECT_EQ(defaults().stringArrayForKey(key(settingkeys::filesShelfFavoriteFolderPathsPref)),
              QStringList{});
}

TEST_F(BehaviourSettersTest, ExcludedRootsAreRemovedWhateverTheirLetterCase) {
    PreferencesStore& store = makeStore();
    store.addFolderNavigationExcludedRoots({QUrl::fromLocalFile(QStringLiteral("/Volumes/Backup/")),
                                            QUrl::fromLocalFile(QStringLiteral("/srv/data"))});
    EXPECT_EQ(values().folderNavigationExcludedRootPathsPref.get(),
              (QStringList{QStringLiteral("/Volumes/Backup"), QStringLiteral("/srv/data")}));
    store.removeFolderNavigationExcludedRoots({QStringLiteral(" /volumes/BACKUP// ")});
    EXPECT_EQ(defaults().stringArrayForKey(key(settingkeys::folderNavigationExcludedRootPathsPref)),
              QStringList{QStringLiteral("/srv/data")});
}

} // namespace
} // namespace kestrup::test
