// The shelf edge, the shelf theme, the app theme and the "always prefer dark
// mode" switch: the three copies of each setting written in order, one
// announcement, and the glass defaults that follow the theme.

#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "platform/capabilities/capabilities.h"
#include "platform/dispatch/dispatch.h"
#include "tests/settings/settings_test_support.h"

namespace kestrup::test {
namespace {

class ThemeTest : public SettingsStoreTest {
protected:
    void TearDown() override {
        capabilities::clearOverrides();
        SettingsStoreTest::TearDown();
    }

    static QString storedText(QLatin1StringView key) { return defaults().object(QString(key)).toString(); }

    // Records, each time one of `names` is published, what the process-wide
    // value and the key hold at that moment, and at the announcement what all
    // three hold.
    struct WriteOrder {
        QStringList m_events;
    };
    void recordWrites(PreferencesStore& store, WriteOrder& order, const QString& property,
                      const std::function<QString()>& valueAndKey) {
        QObject::connect(&store, &PreferencesStore::publishedValueChanged,
                         [&order, property, valueAndKey](const QString& name, const QVariant& value) {
                             if (name == property)
                                 order.m_events.append(QStringLiteral("published ") + value.toString() +
                                                       QStringLiteral(" while ") + valueAndKey());
                         });
        m_announcement =
            ObserverRegistration(NotificationCenter::defaultCenter(),
                                 NotificationCenter::defaultCenter().addObserver(
                                     QString::fromLatin1(preferencesChangedNotification),
                                     [&order, &store, property, valueAndKey](const Notification&) {
                                         order.m_events.append(QStringLiteral("announced ") +
                                                               store.publishedValue(property).toString() +
                                                               QStringLiteral(" with ") + valueAndKey());
                                     }));
    }

    ObserverRegistration m_announcement;
};

TEST_F(ThemeTest, TheEdgeIsPublishedBeforeItsValueAndKeyAndAnnouncedOnce) {
    PreferencesStore& store = makeStore();
    WriteOrder order;
    recordWrites(store, order, storeproperties::kestrupShelfEdgeModeValue, [] {
        return values().kestrupShelfEdgeModePref.get() + QLatin1Char('/') +
               storedText(settingkeys::kestrupShelfEdgeModePref);
    });
    store.setShelfEdge(QStringLiteral("Left"));
    // The loader wrote the mode it found.
    EXPECT_EQ(order.m_events.join(QLatin1Char('|')).toStdString(),
              "published Manual while Automatic/Automatic|announced Manual with Manual/Manual");
}

TEST_F(ThemeTest, ChoosingLeftThenAutomaticKeepsTheManualEdgeStored) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.setShelfEdge(QStringLiteral("Left"));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(store.publishedString(storeproperties::kestrupShelfEdgeValue), QStringLiteral("Left"));
    EXPECT_EQ(currentShelfEdgeName(), QStringLiteral("Left"));

    store.setShelfEdge(QStringLiteral("Automatic"));
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(store.publishedString(storeproperties::kestrupShelfEdgeValue), QStringLiteral("Automatic"));
    EXPECT_EQ(store.publishedString(storeproperties::kestrupShelfEdgeModeValue), QStringLiteral("Automatic"));
    EXPECT_EQ(values().kestrupShelfEdgeModePref.get(), QStringLiteral("Automatic"));
    EXPECT_EQ(storedText(settingkeys::kestrupShelfEdgeModePref), QStringLiteral("Automatic"));
    EXPECT_EQ(values().kestrupShelfEdgePref.get(), QStringLiteral("Left"));
    EXPECT_EQ(storedText(settingkeys::kestrupShelfEdgePref), QStringLiteral("Left"));
    // The Dock stands at the bottom as far as the tests know.
    EXPECT_EQ(currentShelfEdgeName(), QStringLiteral("Bottom"));
}

TEST_F(ThemeTest, AnEdgeChangeReloadsTheSizesOfTheNewSide) {
    defaults().set(QStringLiteral("filesShelfDockGapVerticalPref"), qint64(12));
    m_screens->m_screens = {
        SettingsScreen{QStringLiteral("Main"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040), 1}};
    m_screens->m_mainIndex = 0;
    PreferencesStore& store = makeStore();
    store.setShelfEdge(QStringLiteral("Right"));
    EXPECT_EQ(values().filesShelfDockGapPref.get(), 12);
    EXPECT_EQ(store.publishedInt(storeproperties::filesShelfDockGapValue), 12);
}

TEST_F(ThemeTest, TheShelfThemeIsPublishedBeforeItsValueAndKey) {
    PreferencesStore& store = makeStore();
    WriteOrder order;
    recordWrites(store, order, storeproperties::kestrupThemeValue, [] {
        return values().KestrupTheme.get() + QLatin1Char('/') + storedText(settingkeys::KestrupTheme);
    });
    store.setShelfTheme(QStringLiteral("opaque"));
    EXPECT_EQ(order.m_events.join(QLatin1Char('|')).toStdString(),
              "published opaque while dockInspired/|announced opaque with opaque/opaque");
}

TEST_F(ThemeTest, TheShelfThemeRepairsAnUnknownAppTheme) {
    defaults().set(QStringLiteral("AppTheme"), QStringLiteral("Sepia"));
    PreferencesStore& store = makeStore();
    store.setShelfTheme(QStringLiteral("opaque"));
    EXPECT_EQ(storedText(settingkeys::AppTheme), QStringLiteral("Dark"));
    EXPECT_EQ(store.publishedString(storeproperties::appThemeValue), QStringLiteral("Dark"));
    EXPECT_EQ(storedText(settingkeys::KestrupTheme), QStringLiteral("opaque"));

    // A known app theme is kept, unless dark mode is always preferred.
    store.setAppTheme(QStringLiteral("Light"));
    store.setShelfTheme(QStringLiteral("transparent"));
    EXPECT_EQ(storedText(settingkeys::AppTheme), QStringLiteral("Light"));
    store.applyAppTheme(true);
    store.setAppTheme(QStringLiteral("Light"));
    store.setShelfTheme(QStringLiteral("dockInspired"));
    EXPECT_EQ(storedText(settingkeys::AppTheme), QStringLiteral("Dark"));
}

struct GlassDefaultsCase {
    const char* name;
    bool glassViewAvailable;
    bool glassKeyStored;
    bool tintKeyStored;
    const char* theme;
    bool expectedGlass;
    double expectedTint;
};

class ThemeGlassDefaultsTest : public ThemeTest, public ::testing::WithParamInterface<GlassDefaultsCase> {};

TEST_P(ThemeGlassDefaultsTest, FollowTheThemeOnlyWhileTheGlassSwitchWasNeverSet) {
    const GlassDefaultsCase& c = GetParam();
    capabilities::setOverride(capabilities::Capability::glassView, c.glassViewAvailable);
    if (c.glassKeyStored)
        defaults().set(QStringLiteral("ShelfLiquidGlassEnabled"), false);
    if (c.tintKeyStored)
        defaults().set(QStringLiteral("shelfChromeTintAlphaPercentPref"), 40.0);
    PreferencesStore& store = makeStore();
    // The running program shows 40 percent, whatever is stored.
    store.setPublishedValue(storeproperties::shelfChromeTintAlphaPercentValue, 40.0);
    values().shelfChromeTintAlphaPercentPref.set(40);
    values().shelfChromeTintAlphaFractionValue.set(0.4);
    RuntimeValues::shared().setShelfChromeTintAlpha(0.4);

    store.setShelfTheme(QString::fromLatin1(c.theme));

    EXPECT_EQ(store.publishedBool(storeproperties::shelfLiquidGlassEnabledValue), c.expectedGlass);
    EXPECT_EQ(values().ShelfLiquidGlassEnabled.get(), c.expectedGlass);
    EXPECT_DOUBLE_EQ(store.publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue),
                     c.expectedTint);
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaPercentPref.get(), c.expectedTint);
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaFractionValue.get(), c.expectedTint / 100);
    EXPECT_DOUBLE_EQ(RuntimeValues::shared().shelfChromeTintAlpha(), c.expectedTint / 100);
    // Neither key is written here.
    EXPECT_EQ(defaults().object(QStringLiteral("ShelfLiquidGlassEnabled")).isValid(), c.glassKeyStored);
    EXPECT_EQ(defaults().object(QStringLiteral("shelfChromeTintAlphaPercentPref")).isValid(),
              c.tintKeyStored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeGlassDefaultsTest,
    ::testing::Values(
        GlassDefaultsCase{"dock inspired with glass view", true, false, false, "dockInspired", true, 60},
        GlassDefaultsCase{"dock inspired without glass view", false, false, false, "dockInspired", false, 60},
        GlassDefaultsCase{"opaque with glass view", true, false, false, "opaque", false, 60},
        GlassDefaultsCase{"tint stored", true, false, true, "dockInspired", true, 40},
        // The stored switch is off, and it and the tint stay as they are.
        GlassDefaultsCase{"glass switch stored", true, true, false, "dockInspired", false, 40}),
    namedByLabel);

TEST_F(ThemeTest, AlwaysPreferDarkModeOffKeepsDarkOnlyForTheTransparentTheme) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.setShelfTheme(QStringLiteral("transparent"));
    store.applyAppTheme(true);
    EXPECT_EQ(storedText(settingkeys::AppTheme), QStringLiteral("Dark"));
    EXPECT_TRUE(defaults().object(QStringLiteral("alwaysPreferDarkModePref")).toBool());
    EXPECT_TRUE(values().alwaysPreferDarkModePref.get());
    store.applyAppTheme(false);
    EXPECT_EQ(storedText(settingkeys::AppTheme), QStringLiteral("Dark"));
    EXPECT_EQ(store.publishedString(storeproperties::appThemeValue), QStringLiteral("Dark"));
    EXPECT_EQ(defaults().object(QStringLiteral("alwaysPreferDarkModePref")), QVariant(false));

    store.setShelfTheme(QStringLiteral("opaque"));
    store.applyAppTheme(true);
    store.applyAppTheme(false);
    EXPECT_EQ(storedText(settingkeys::AppTheme), QStringLiteral("System"));
    EXPECT_EQ(store.publishedString(storeproperties::appThemeValue), QStringLiteral("System"));
    EXPECT_EQ(counter.count(), 6); // one per operation
}

TEST_F(ThemeTest, InsideABatchTheAnnouncementWaitsForTheBatchEnd) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.performPreferencesChangeBatch(false, [&] {
        store.setAppTheme(QStringLiteral("Dark"));
        store.setShelfTheme(QStringLiteral("opaque"));
        EXPECT_EQ(counter.count(), 0);
    });
    EXPECT_EQ(counter.count(), 1);
}

struct GlassRefreshCase {
    const char* name;
    const char* theme;
    bool glass;
    const char* from;
    const char* to;
    bool expectedRefresh;
};

class ThemeGlassRefreshTest : public ThemeTest, public ::testing::WithParamInterface<GlassRefreshCase> {};

TEST_P(ThemeGlassRefreshTest, FollowsAFlipOfTheAppearanceAfterTheAnnouncement) {
    const GlassRefreshCase& c = GetParam();
    defaults().set(QStringLiteral("KestrupTheme"), QString::fromLatin1(c.theme));
    defaults().set(QStringLiteral("ShelfLiquidGlassEnabled"), c.glass);
    defaults().set(QStringLiteral("AppTheme"), QString::fromLatin1(c.from));
    PreferencesStore& store = makeStore();
    QStringList events;
    PreferencesChangedCounter counter;
    ObserverRegistration refresh(
        NotificationCenter::defaultCenter(),
        NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(kDockLiquidGlassForceShelfRefresh), [&](const Notification&) {
                events.append(QStringLiteral("refresh after %1").arg(counter.count()));
            }));
    store.setAppTheme(QString::fromLatin1(c.to));
    EXPECT_TRUE(events.isEmpty()); // not before the main queue's next turn
    processEvents();
    EXPECT_EQ(events, c.expectedRefresh ? QStringList{QStringLiteral("refresh after 1")} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeGlassRefreshTest,
    ::testing::Values(GlassRefreshCase{"light to dark", "dockInspired", true, "Light", "Dark", true},
                      GlassRefreshCase{"dark to light", "dockInspired", true, "Dark", "Light", true},
                      GlassRefreshCase{"dark to dark", "dockInspired", true, "Dark", "Dark", false},
                      GlassRefreshCase{"glass off", "dockInspired", false, "Light", "Dark", false},
                      GlassRefreshCase{"opaque theme", "opaque", true, "Light", "Dark", false}),
    namedByLabel);

} // namespace
} // namespace kestrup::test
