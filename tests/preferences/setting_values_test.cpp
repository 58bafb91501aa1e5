#include "app/preferences/setting_values.h"

#include "app/foundation/log.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/setting_value_helpers.h"
#include "platform/defaults/defaults.h"
#include "tests/preferences/preferences_test_support.h"

#include <QRegularExpression>
#include <QVariantList>

#include <atomic>
#include <cmath>
#include <latch>
#include <limits>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

class SettingValuesTest : public test::FreshSettingValuesTest {
protected:
    SettingValues& values() { return settingValues(); }

    // One loader read of `key` after `stored` was stored under it.
    QVariant reloaded(const char* key, const QVariant& stored) {
        SettingValueBase* value = findSettingValue(QString::fromLatin1(key));
        EXPECT_NE(value, nullptr) << key;
        if (!value)
            return {};
        defaults().set(QString::fromLatin1(key), stored);
        value->reload(defaults());
        return value->variant();
    }
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST_F(SettingValuesTest, ReadingRules) {
    const struct {
        const char* key;
        QVariant stored;
        QVariant expected;
    } cases[] = {
        // Numbers and bools stand in for each other; other types count as absent.
        {"enableAutoFadePref", qlonglong(0), false},
        {"enableAutoFadePref", 2.5, true},
        {"maxFilesCount", true, qlonglong(1)},
        {"maxFilesCount", 42.9, qlonglong(42)},
        {"maxFilesCount", -42.9, qlonglong(1)},
        {"shelfFilenameFontSizePref", qlonglong(9), 9.0},
        {"enableAutoFadePref", "no", true},     // absent: keeps the value it holds
        {"showAppIconInDockPref", "yes", true}, // absent: this key resets to its default
        {"maxFilesCount", "50", qlonglong(15)}, // a numeric text is still a text
        {"iconPreviewDelayInSecondsPref", QByteArray("1"), 0.2},
        {"maxFilesCount", QVariantList{qlonglong(5)}, qlonglong(15)},
        // A number under a text key reads as its text.
        {"KestrupTheme", qlonglong(5), "5"},
        {"shelfAnimationSpeedPref", qlonglong(3), "normal"},
        // Numbers that are not finite or do not fit.
        {"shelfFilenameFontSizePref", nan, 7.0},
        {"shelfFilenameFontSizePref", infinity, 14.0},
        {"iconPreviewDelayInSecondsPref", nan, 0.2},
        {"zoomWindowMultiplierPref", -infinity, 8.0},
        {"ShelfDockGlassBlurPercent", infinity, 100.0},
        {"ShelfDockGlassBlurPercent", nan, 100.0},
        {"maxFilesCount", 1e300, qlonglong(100)},
        {"maxFilesCount", -1e300, qlonglong(1)},
        {"filesMonitorSubfolderDepthPref", 1e300, qlonglong(std::numeric_limits<qint64>::max())},
        {"mouseSensitivitySettingPref", qlonglong(1'000'000'000'000'000'000), 100.0},
        // Clamps and snaps.
        {"maxFilesCount", qlonglong(0), qlonglong(1)},
        {"maxFilesCount", qlonglong(500), qlonglong(100)},
        {"maxNotesCount", qlonglong(250), qlonglong(100)},
        {"mouseSensitivitySettingPref", qlonglong(-3), 0.0},
        {"hiddenEdgeRevealMovementTolerancePercentPref", qlonglong(10), 25.0},
        {"kestrupHideModeHotAreaThicknessPref", qlonglong(400), 160.0},
        {"ShelfDockGlassBlurPercent", qlonglong(350), 200.0},
        {"DropShelfDockGlassBlurPercent", qlonglong(-1), 0.0},
        {"shelfChromeTintAlphaPercentPref", qlonglong(1), 5.0},
        {"temporaryDropShelvesCornerRadiusPref", qlonglong(-5), 0.0},
        {"temporaryDropShelvesMonitorSubfolderDepthPref", qlonglong(9), qlonglong(5)},
        {"maxRecentsCount", qlonglong(40), qlonglong(30)},
        {"maxRecentsCount", qlonglong(62), qlonglong(50)},
        {"maxClipboardHistoryFiles", qlonglong(37), qlonglong(25)},
        {"maxClipboardHistoryFiles", qlonglong(38), qlonglong(50)},
        {"maxClipboardHistoryFiles", qlonglong(0), qlonglong(10)},
        {"temporaryDropShelvesScreenshotsAutoDismissSecondsPref", qlonglong(30), qlonglong(0)},
        {"temporaryDropShelvesScreenshotsAutoDismissSecondsPref", qlonglong(60), qlonglong(60)},
        {"autoDeleteScreenshotsIntervalPref", qlonglong(5000), qlonglong(999)},
        // Texts outside their set give the default; comparisons are exact.
        {"ShelfLiquidGlassVariant", "blur", "dockClean"},
        {"ShelfLiquidGlassVariant", "clear", "clear"},
        {"ShelfLiquidGlassDarkVariant", "dockDark", "dockDarkGlass"},
        {"temporaryDropShelvesLiquidGlassVariantPref", "deepGlass", "dockDarkGlass"},
        {"temporaryDropShelvesLiquidGlassVariantPref", "Clear", "dockDarkGlass"},
        {"temporaryDropShelvesLiquidGlassVariantPref", "dockLightGlass", "dockLightGlass"},
        {"shelfFilenameFontWeightPref", "Bold", "regular"},
        {"filesShelfContentModePref", "calendar", "files"},
        {"screenshotsDownloadsShelfContentModePref", "systemToggles", "screenshotsDownloads"},
        {"filesShelfTextDropFormatPref", "pdf", "textClipping"},
        {"filesShelfTextDragOutBehaviorPref", "File", "plainText"},
        {"screenshotsClipboardCaptureScopePref", "ScreenshotsOnly", "history"},
        {"temporaryDropShelvesShakeSensitivityPref", "High", "normal"},
        {"temporaryDropShelvesStylePref", "expanded", "compact"},
        // Lower-cased or trimmed first where the table says so.
        {"temporaryDropShelvesModifierKeyPref", "Option", "option"},
        {"temporaryDropShelvesModifierKeyPref", "hyper", "shift"},
        {"autoDeleteDownloadsUnitPref", "HOURS", "hours"},
        {"autoDeleteDownloadsUnitPref", "weeks", "days"},
        {"screenshotsDownloadsShelfWidthModePref", "Manual", "manual"},
        {"screenshotsShelfMediaProviderPreferencePref", " spotify ", "spotify"},
        {"screenshotsShelfMediaProviderPreferencePref", "Spotify", "automatic"},
        {"aiWorkflowProviderPref", " chatGPTShortcut\n", "chatGPTShortcut"},
        {"filesShelfSwipeGestureModePref", "swipeThroughVisibleItems ", "swipeThroughVisibleItems"},
        // Texts stored as given.
        {"dropAreaActivationTriggerPref", "whenever", "whenever"},
        {"temporaryDropShelvesTuckTargetPref", "nowhere", "nowhere"},
        // Lists.
        {"temporaryDropShelvesGestureExcludedApplicationsPref", QStringList{" Mail ", "", "Mail", "Notes"},
         QStringList{"Mail", "Notes"}},
        {"dragActivationExcludedApplicationsPref", QVariantList{"Mail", qlonglong(1)}, QStringList()},
        {"screenshotsClipboardExcludedApplicationsPref", QStringList(), QStringList()},
        {"screenshotsShelfSecondaryAreaModesPref", QStringList{"downloads", "downloads", "recents", "bogus"},
         QStringList{"downloads", "recents"}},
        {"screenshotsShelfPrimaryAreaModesPref", QStringList{"off"}, QStringList()},
        {"screenshotsShelfToggleItemIDsPref", QStringList{"wifi", "nope", "wifi", "darkMode"},
         QStringList{"wifi", "darkMode"}},
        {"screenshotsAreaTagFilterPref", QVariantList{qlonglong(1), qlonglong(6), qlonglong(6), qlonglong(9)},
         QVariantList{qlonglong(6), qlonglong(1)}},
        {"screenshotsAreaTagFilterPref", qlonglong(4), QVariantList{qlonglong(4)}},
        {"screenshotsAreaTagFilterPref", qlonglong(0), QVariantList()},
        {"filesShelfDragDropAreaActivesPref", QVariantList{false, true, false},
         QVariantList{false, true, false}},
        {"filesShelfDragDropAreaActivesPref", QVariantList{true, "x"}, QVariantList()},
        {"filesShelfDragDropAreaSymbolsPref", QStringList{"star"}, QStringList{"star", "tray", "tray"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.key, c.stored.toString()).toStdString());
        resetSettingValuesForTesting();
        EXPECT_EQ(reloaded(c.key, c.stored), c.expected);
    }
}

TEST_F(SettingValuesTest, AbsentKeysKeepTheValueOrResetIt) {
    SettingValues& v = values();
    // Most keys keep what the value holds, brought into range again.
    v.maxFilesCount.set(42);
    v.maxFilesCount.reload(defaults());
    EXPECT_EQ(v.maxFilesCount.get(), 42);
    v.maxFilesCount.set(400);
    v.maxFilesCount.reload(defaults());
    EXPECT_EQ(v.maxFilesCount.get(), 100);
    v.KestrupTheme.set("opaque");
    v.KestrupTheme.reload(defaults());
    EXPECT_EQ(v.KestrupTheme.get(), "opaque");
    // The keys the tables name go back to their defaults.
    v.showAppIconInDockPref.set(false);
    v.compactShelfListCardsPref.set(true);
    v.reduceMotionForShelvesPref.set(true);
    v.shelfChromeTintColorHexPref.set("#FF0000");
    v.filesShelfHoverExpandModePref.set("paginationExpand");
    v.shelfAnimationSpeedPref.set("fast");
    v.ShelfDockGlassBlurPercent.set(40);
    v.DropShelfDockGlassBlurPercent.set(60);
    // An accepted auto-dismiss time stays while its key is absent.
    v.temporaryDropShelvesScreenshotsAutoDismissSecondsPref.set(60);
    for (SettingValueBase* value : allSettingValues())
        value->reload(defaults());
    EXPECT_EQ(v.temporaryDropShelvesScreenshotsAutoDismissSecondsPref.get(), 60);
    EXPECT_EQ(v.ShelfDockGlassBlurPercent.get(), 100.0);
    EXPECT_EQ(v.DropShelfDockGlassBlurPercent.get(), 100.0);
    EXPECT_TRUE(v.showAppIconInDockPref.get());
    EXPECT_FALSE(v.compactShelfListCardsPref.get());
    EXPECT_FALSE(v.reduceMotionForShelvesPref.get());
    EXPECT_EQ(v.shelfChromeTintColorHexPref.get(), "");
    EXPECT_EQ(v.filesShelfHoverExpandModePref.get(), "normalExpand");
    EXPECT_EQ(v.shelfAnimationSpeedPref.get(), "normal");
}

TEST_F(SettingValuesTest, TheNewerKeyWinsOverTheOlderOne) {
    const struct {
        const char* key;
        QVariantMap stored;
        QVariant expected;
    } cases[] = {
        {"generateThumbnailsPref", {{"generateThumbnails", true}}, true},
        {"generateThumbnailsPref", {{"generateThumbnails", true}, {"generateThumbnailsPref", false}}, false},
        {"filesExpandShelfOnMouseHoverPref", {{"expandShelfOnMouseHoverPref", true}}, true},
        {"screenshotsExpandShelfOnMouseHoverPref",
         {{"expandShelfOnMouseHoverPref", true}, {"screenshotsExpandShelfOnMouseHoverPref", false}},
         false},
        {"filesShelfHoverExpandModePref",
         {{"shelfHoverExpandModePref", " paginationExpand\n"}},
         "paginationExpand"},
        {"filesShelfHoverExpandModePref", {{"shelfHoverExpandModePref", "PaginationExpand"}}, "normalExpand"},
        {"allowFilesStackCreationPref", {{"allowStackCreationPref", false}}, false},
        {"allowScreenshotsDownloadsStackCreationPref", {{"allowStackCreationPref", "false"}}, true},
        {"temporaryDropShelvesCompactCollapsedSizePref",
         {{"temporaryDropShelvesCompactCollapsedWidthPref", qlonglong(200)}},
         125.0},
        {"temporaryDropShelvesCompactCollapsedSizePref",
         {{"temporaryDropShelvesCompactCollapsedSizePref", qlonglong(10)},
          {"temporaryDropShelvesCompactCollapsedWidthPref", qlonglong(80)}},
         45.0},
        {"temporaryDropShelvesCloseWhenEmptyPref",
         {{"temporaryDropShelvesDismissWhenEmptyAfterDragOutPref", false}},
         false},
        {"screenshotsShelfPrimaryCycleSourcesIndividuallyPref",
         {{"screenshotsShelfCycleSourcesIndividuallyPref", true}},
         true},
        // Without a list, the older single-mode key names the one mode.
        {"screenshotsShelfPrimaryAreaModesPref",
         {{"screenshotsShelfPrimaryAreaModePref", " images "}},
         QStringList{"images"}},
        {"screenshotsShelfPrimaryAreaModesPref",
         {{"screenshotsShelfPrimaryAreaModePref", "images"},
          {"screenshotsShelfPrimaryAreaModesPref", QStringList()}},
         QStringList()},
        // The one older key that still overrides its successor.
        {"kestrupNotesExtensionPref",
         {{"kestrupNotesExtensionPref", "md"}, {"kestrupQuickNotesExtension", "txt"}},
         "txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        resetSettingValuesForTesting();
        Defaults::resetForTesting();
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it)
            defaults().set(it.key(), it.value());
        SettingValueBase* value = findSettingValue(QString::fromLatin1(c.key));
        ASSERT_NE(value, nullptr);
        value->reload(defaults());
        EXPECT_EQ(value->variant(), c.expected);
    }
}

TEST_F(SettingValuesTest, PlainValuesWaitForTheLoaderAndLazyValuesReadTheirKeyOnce) {
    defaults().set("maxFilesCount", qlonglong(42));
    defaults().set("mouseSensitivitySettingPref", qlonglong(250));
    defaults().set("temporaryDropShelvesCornerRadiusPref", qlonglong(-5));
    defaults().set("shelfFilenameFontSizePref", qlonglong(20));
    SettingValues& v = values();
    // Plain: the default until the loader runs.
    EXPECT_EQ(v.maxFilesCount.get(), 15);
    // Lazy: the key on first use, as stored or in range as the row says.
    EXPECT_EQ(v.mouseSensitivitySettingPref.get(), 250.0);
    EXPECT_EQ(v.temporaryDropShelvesCornerRadiusPref.get(), 0.0);
    EXPECT_EQ(v.shelfFilenameFontSizePref.get(), 14.0);
    // Once only: later changes of the key reach the value through the loader.
    defaults().set("mouseSensitivitySettingPref", qlonglong(10));
    EXPECT_EQ(v.mouseSensitivitySettingPref.get(), 250.0);
    v.mouseSensitivitySettingPref.reload(defaults());
    EXPECT_EQ(v.mouseSensitivitySettingPref.get(), 10.0);
    // A value set before its first use is not overwritten by a late read.
    defaults().set("hiddenEdgeRevealMovementTolerancePercentPref", qlonglong(150));
    v.hiddenEdgeRevealMovementTolerancePercentPref.set(80);
    EXPECT_EQ(v.hiddenEdgeRevealMovementTolerancePercentPref.get(), 80.0);
}

TEST_F(SettingValuesTest, LazyFirstUseOfListsAndRecords) {
    defaults().set("dragActivationExcludedApplicationsPref", QStringList{" Mail", "", "mail", "Notes"});
    defaults().set("screenshotsShelfPrimaryAreaModePref", "clipboardHistory");
    defaults().set("finderReplacementAppsPref", QByteArray("not json"));
    SettingValues& v = values();
    EXPECT_EQ(v.dragActivationExcludedApplicationsPref.get(), (QStringList{"Mail", "Notes"}));
    EXPECT_EQ(v.screenshotsShelfPrimaryAreaModesPref.get(),
              QList<ScreenshotsShelfAreaMode>{ScreenshotsShelfAreaMode::clipboardHistory});
    EXPECT_EQ(v.screenshotsShelfSecondaryAreaModesPref.get(),
              QList<ScreenshotsShelfAreaMode>{ScreenshotsShelfAreaMode::downloads});
    EXPECT_EQ(v.primaryScreenshotsShelfAreaModeName.get(), "clipboardHistory");
    // Undecodable data reads as an empty list and stays stored as it was.
    EXPECT_TRUE(v.finderReplacementAppsPref.get().isEmpty());
    EXPECT_EQ(defaults().object("finderReplacementAppsPref"), QVariant(QByteArray("not json")));
    EXPECT_EQ(v.systemAppNames.get().size(), 20);
}

TEST_F(SettingValuesTest, ValuesWithoutAKeyFollowTheirSettings) {
    defaults().set("enableKestrupHideModePref", true);
    SettingValues& v = values();
    v.enableKestrupHideModePref.reload(defaults());
    v.reduceMotionForShelvesPref.set(true);
    EXPECT_TRUE(v.hideModeInEffect.get());
    EXPECT_FALSE(v.animationsEnabled.get());
    EXPECT_DOUBLE_EQ(v.shelfChromeTintAlphaFractionValue.get(), 0.6);
    EXPECT_EQ(v.usageTipsURL.get().path(), "/kestrup-usage-tips");
    EXPECT_EQ(v.kestrupUsageTipsURL.get(), v.usageTipsURL.get());
    EXPECT_EQ(v.screenshotsFolderURL.get().toLocalFile(), home() + "/Desktop");
    EXPECT_EQ(v.filesFolderURL.get().toLocalFile(), home() + "/Downloads");
    EXPECT_TRUE(v.screenshotsSmartFolderURL.get().isEmpty());
}

TEST_F(SettingValuesTest, GlassFollowsTheThemeWhileItsKeyIsAbsent) {
    SettingValues& v = values();
    v.KestrupTheme.set("opaque");
    v.ShelfLiquidGlassEnabled.set(true);
    v.ShelfLiquidGlassEnabled.reload(defaults());
    EXPECT_FALSE(v.ShelfLiquidGlassEnabled.get());
    v.KestrupTheme.set("dockInspired");
    v.ShelfLiquidGlassEnabled.reload(defaults());
    EXPECT_EQ(v.ShelfLiquidGlassEnabled.get(), defaultLiquidGlassEnabled(QStringLiteral("dockInspired"), {}));
    defaults().set("ShelfLiquidGlassEnabled", true);
    v.KestrupTheme.set("opaque");
    v.ShelfLiquidGlassEnabled.reload(defaults());
    EXPECT_TRUE(v.ShelfLiquidGlassEnabled.get());
}

TEST_F(SettingValuesTest, AdvancedLoggingDrivesTheDebugMode) {
    SettingValues& v = values();
    EXPECT_FALSE(debugModeEnabled.load());
    defaults().set("debugModeKey", true);
    v.debugModeKey.reload(defaults());
    EXPECT_TRUE(debugModeEnabled.load());
    v.debugModeKey.set(false);
    EXPECT_FALSE(debugModeEnabled.load());
    EXPECT_TRUE(setSettingValueVariant(u"debugModeKey", true));
    EXPECT_TRUE(debugModeEnabled.load());
    resetSettingValuesForTesting();
    EXPECT_FALSE(debugModeEnabled.load());
}

TEST_F(SettingValuesTest, WritingBackKeepsTheStoredTypes) {
    SettingValues& v = values();
    v.maxFilesCount.set(12);
    v.maxFilesCount.writeTo(defaults());
    EXPECT_EQ(defaults().object("maxFilesCount"), QVariant(qlonglong(12)));
    v.iconPreviewDelayInSecondsPref.set(1);
    v.iconPreviewDelayInSecondsPref.writeTo(defaults());
    EXPECT_EQ(defaults().object("iconPreviewDelayInSecondsPref").metaType(), QMetaType::fromType<double>());
    v.filesShelfDragDropAreaActivesPref.set({true, true, false});
    v.filesShelfDragDropAreaActivesPref.writeTo(defaults());
    EXPECT_EQ(defaults().object("filesShelfDragDropAreaActivesPref"),
              QVariant(QVariantList{true, true, false}));
    // An optional text without a value, and an empty list of alternatives,
    // remove their keys.
    defaults().set("defaultScreenName", "Screen");
    v.defaultScreenName.set("");
    v.defaultScreenName.writeTo(defaults());
    EXPECT_FALSE(defaults().object("defaultScreenName").isValid());
    defaults().set("finderReplacementAppsPref", QByteArray("[]"));
    v.finderReplacementAppsPref.set({});
    v.finderReplacementAppsPref.writeTo(defaults());
    EXPECT_FALSE(defaults().object("finderReplacementAppsPref").isValid());
    // Written and read back, a record list is the same list.
    const QList<FinderReplacementAppConfig> apps{
        FinderReplacementAppConfig::newEntry("Files", "/apps/files.desktop")};
    v.finderReplacementAppsPref.set(apps);
    v.finderReplacementAppsPref.writeTo(defaults());
    v.finderReplacementAppsPref.set({});
    v.finderReplacementAppsPref.reload(defaults());
    EXPECT_EQ(v.finderReplacementAppsPref.get(), apps);
}

TEST_F(SettingValuesTest, AccessByKey) {
    EXPECT_FALSE(settingValueVariant(u"noSuchSettingPref").isValid());
    EXPECT_FALSE(setSettingValueVariant(u"noSuchSettingPref", true));
    EXPECT_FALSE(setSettingValueVariant(u"AppTheme", "Dark")); // read where used: no value
    EXPECT_FALSE(setSettingValueVariant(u"maxFilesCount", "12"));
    EXPECT_EQ(settingValues().maxFilesCount.get(), 15);
    EXPECT_TRUE(setSettingValueVariant(u"maxFilesCount", qlonglong(500)));
    EXPECT_EQ(settingValueVariant(u"maxFilesCount"), QVariant(qlonglong(100)));
    EXPECT_TRUE(
        setSettingValueVariant(u"screenshotsShelfSecondaryAreaModesPref", QStringList{"recents", "off"}));
    EXPECT_EQ(settingValueVariant(u"screenshotsShelfSecondaryAreaModesPref"),
              QVariant(QStringList{"recents"}));
    EXPECT_EQ(findSettingValue(u"maxFilesCount")->key(), "maxFilesCount");
    EXPECT_EQ(findSettingValue(u"maxFilesCount"), &settingValues().maxFilesCount);
}

TEST_F(SettingValuesTest, ApplicationListsKeepPathsThatDifferOnlyInLetterCase) {
    const QString lower =
        writeFile(QStringLiteral("apps/viewer.desktop"), "[Desktop Entry]\nType=Application\n");
    const QString upper =
        writeFile(QStringLiteral("apps/Viewer.desktop"), "[Desktop Entry]\nType=Application\n");
    Defaults::standard().set(
        QStringLiteral("screenshotsShelfApplicationsPref"),
        QStringList{lower, QStringLiteral("  ") + upper, lower, QStringLiteral("/no/such.desktop")});
    settingValues().screenshotsShelfApplicationsPref.reload(Defaults::standard());
    EXPECT_EQ(settingValues().screenshotsShelfApplicationsPref.get(), (QStringList{lower, upper}));
}

TEST_F(SettingValuesTest, DefaultExclusionPatternsMatchWhatTheyDescribe) {
    const QStringList patterns = values().screenshotsClipboardExcludedRegexPatternsPref.get();
    ASSERT_EQ(patterns.size(), 2);
    const QRegularExpression otp(patterns[0]);
    const QRegularExpression privateKey(patterns[1]);
    EXPECT_TRUE(otp.match("  otpauth://totp/Example?secret=ABC").hasMatch());
    EXPECT_FALSE(otp.match("see otpauth://totp").hasMatch());
    for (const char* line :
         {"-----BEGIN PRIVATE KEY-----", "-----BEGIN RSA PRIVATE KEY-----", "-----BEGIN EC PRIVATE KEY-----",
          "-----BEGIN OPENSSH PRIVATE KEY-----", "-----BEGIN PGP PRIVATE KEY BLOCK-----"})
        EXPECT_TRUE(privateKey.match(line).hasMatch()) << line;
    EXPECT_FALSE(privateKey.match("-----BEGIN PUBLIC KEY-----").hasMatch());
    EXPECT_FALSE(privateKey.match("-----BEGIN CERTIFICATE-----").hasMatch());
}

// Many threads use a lazy value for the first time at once: it is created
// once, and a value set meanwhile is never replaced by the late first read.
TEST_F(SettingValuesTest, LazyCreationHappensOnceUnderConcurrentFirstUse) {
    std::atomic<int> computations{0};
    DerivedSettingValue<QString> computed([&computations] {
        ++computations;
        return QStringLiteral("made");
    });
    defaults().set("temporaryDropShelvesIdleElementsAlphaPercentPref", qlonglong(35));
    SettingValue<double>& lazy = values().temporaryDropShelvesIdleElementsAlphaPercentPref;

    constexpr int threadCount = 16;
    std::latch start(threadCount);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            if (computed.get() != QLatin1String("made"))
                ++wrong;
            if (lazy.get() != 35.0)
                ++wrong;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(computations.load(), 1);
    EXPECT_EQ(wrong.load(), 0);

    SettingValue<qint64>& racing = values().temporaryDropShelvesMonitorSubfolderDepthPref;
    defaults().set("temporaryDropShelvesMonitorSubfolderDepthPref", qlonglong(2));
    std::latch go(2);
    std::thread reader([&] {
        go.arrive_and_wait();
        racing.get();
    });
    std::thread writer([&] {
        go.arrive_and_wait();
        racing.set(4);
    });
    reader.join();
    writer.join();
    EXPECT_EQ(racing.get(), 4);
}

// A writer replaces text and list values while readers read them: every read
// sees one whole value that was set.
TEST_F(SettingValuesTest, TextAndListValuesAreReadWholeWhileWritten) {
    SettingValue<QString>& text = values().ShelfOpaqueColorHex;
    SettingValue<QStringList>& list = values().screenshotsShelfIgnoreListPref;
    const QString first = QString(200, u'a');
    const QString second = QString(300, u'b');
    const QStringList firstList{first, first};
    const QStringList secondList{second};
    text.set(first);
    list.set(firstList);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const QString seen = text.get();
                if (seen != first && seen != second)
                    ++torn;
                const QStringList seenList = list.get();
                if (seenList != firstList && seenList != secondList)
                    ++torn;
            }
        });
    }
    for (int i = 0; i < 20000; ++i) {
        text.set(i % 2 ? first : second);
        list.set(i % 2 ? firstList : secondList);
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
} // namespace kestrup
