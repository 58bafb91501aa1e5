#include "app/preferences/setting_value_helpers.h"

#include "app/preferences/gui/shelf_theme.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "tests/preferences/preferences_test_support.h"

#include <QDateTime>
#include <QDir>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(SettingValueHelpers, AnimationDurationFollowsTheSpeed) {
    const struct {
        double duration;
        QString speed;
        double expected;
    } cases[] = {
        {0.2, "relaxed", 0.27},       {0.2, "normal", 0.2}, {0.2, "snappy", 0.144},
        {0.2, "fast", 0.104},         {0.2, "Fast", 0.2},   {0.2, "", 0.2},
        {0.05, "fast", 0.04},         {-1, "normal", 0.04}, {nan, "relaxed", 0.04},
        {infinity, "fast", infinity},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scaledAnimationDuration(c.duration, c.speed), c.expected) << c.speed.toStdString();
}

TEST(SettingValueHelpers, StringNormalisersKeepOnlyTheirExactValues) {
    EXPECT_EQ(normalizedAnimationSpeed(std::nullopt), "normal");
    EXPECT_EQ(normalizedAnimationSpeed(QString("snappy")), "snappy");
    EXPECT_EQ(normalizedAnimationSpeed(QString(" snappy")), "normal");
    EXPECT_EQ(normalizedFilenameFontWeight("bold"), "bold");
    EXPECT_EQ(normalizedFilenameFontWeight("Bold"), "regular");
    EXPECT_EQ(normalizedTextDropFormat(QString("md")), "md");
    EXPECT_EQ(normalizedTextDropFormat(QString("MD")), "textClipping");
    EXPECT_EQ(normalizedTextDropFormat(std::nullopt), "textClipping");
    EXPECT_EQ(normalizedTextDragOutBehavior(QString("file")), "file");
    EXPECT_EQ(normalizedTextDragOutBehavior(QString("files")), "plainText");
    EXPECT_EQ(shelfFilenameFontWeight("semibold"), QFont::DemiBold);
    EXPECT_EQ(shelfFilenameFontWeight("bold"), QFont::Bold);
    EXPECT_EQ(shelfFilenameFontWeight("Bold"), QFont::Normal);
}

TEST(SettingValueHelpers, StringListsDropBlanksAndCaseInsensitiveRepeats) {
    EXPECT_EQ(normalizedStringList({" a ", "A", "", "b", "a", "\n\t"}), QStringList({"a", "b"}));
    EXPECT_EQ(normalizedStringList({"B", "b", "a"}), QStringList({"B", "a"}));
}

TEST(SettingValueHelpers, AreaModeLists) {
    using Mode = ScreenshotsShelfAreaMode;
    const struct {
        const char* name;
        std::optional<QStringList> stored;
        std::optional<QString> legacy;
        QList<Mode> expected;
    } cases[] = {
        {"only off", QStringList{"off"}, std::nullopt, {}},
        {"repeats",
         QStringList{"folderMonitoring", "off", "folderMonitoring"},
         std::nullopt,
         {Mode::folderMonitoring}},
        {"nothing stored", std::nullopt, std::nullopt, {Mode::screenshots}},
        {"legacy off", std::nullopt, QString("off"), {}},
        {"legacy trimmed", std::nullopt, QString(" calendar\n"), {Mode::calendar}},
        {"legacy unknown", std::nullopt, QString("Calendar"), {Mode::screenshots}},
        {"list wins over legacy", QStringList{}, QString("calendar"), {}},
        {"trimmed and unknown",
         QStringList{" recents ", "", "Recents", "images"},
         std::nullopt,
         {Mode::recents, Mode::images}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseScreenshotsShelfAreaModes(c.stored, c.legacy, Mode::screenshots), c.expected)
            << c.name;
    EXPECT_EQ(areaModeRawValues({Mode::downloads, Mode::smartFolder}),
              QStringList({"downloads", "smartFolder"}));
}

TEST(SettingValueHelpers, ClampsGiveTheLowerBoundForNaN) {
    const struct {
        double (*clamp)(double);
        double lower;
        double upper;
    } clamps[] = {
        {clampedDropShelfCompactCollapsedSize, 45, 125},
        {clampedDropShelfCompactExpandedSize, 50, 200},
        {clampedShelfFilenameFontSize, 7, 14},
        {clampedShelfUtilityButtonScalePercent, 50, 150},
        {clampedShelfFilenameAlphaPercent, 5, 100},
        {clampedFilesShelfIconSpacingPercent, 50, 260},
        {clampedShelfEmptyStateAlphaMultiplierPercent, 0, 100},
        {clampedHiddenModeDetectThreshold, 1, 64},
        {clampedHideModeHotAreaThickness, 2, 160},
        {clampedReverseHideEdgeContactThickness, 1, 32},
    };
    for (const auto& c : clamps) {
        EXPECT_EQ(c.clamp(nan), c.lower);
        EXPECT_EQ(c.clamp(-infinity), c.lower);
        EXPECT_EQ(c.clamp(infinity), c.upper);
        EXPECT_EQ(c.clamp(1e9 + 1), c.upper);
        EXPECT_EQ(c.clamp(c.lower - 0.5), c.lower);
        EXPECT_EQ(c.clamp(c.upper), c.upper);
        const double inside = (c.lower + c.upper) / 2;
        EXPECT_EQ(c.clamp(inside), inside);
    }
    EXPECT_EQ(clampedDropShelfCompactCollapsedSize(300), 125);
    EXPECT_EQ(clampedDropShelfCompactCollapsedSize(10), 45);
    EXPECT_EQ(clampedShelfEmptyStateAlphaMultiplierPercent(-5), 0);
    EXPECT_EQ(clampedShelfEmptyStateAlphaMultiplierPercent(250), 100);
}

TEST(SettingValueHelpers, IconSpacingAdjustment) {
    const struct {
        double percent;
        double expected;
    } cases[] = {{50, -11}, {100, 0}, {260, 56}, {80, -4.4}, {120, 7}, {300, 56}, {10, -11}, {nan, -11}};
    for (const auto& c : cases)
        EXPECT_NEAR(iconSpacingAdjustment(c.percent), c.expected, 1e-9) << c.percent;
}

class GlassBlurPercent : public test::FreshDefaultsTest {};

TEST_F(GlassBlurPercent, ReadsANumberAndLimitsIt) {
    Defaults& defaults = Defaults::standard();
    const QString key = QStringLiteral("ShelfDockGlassBlurPercent");
    const struct {
        QVariant stored;
        double expected;
    } cases[] = {
        {QVariant(), 100},
        {QVariant(250.0), 200},
        {QVariant(-5.0), 0},
        {QVariant(qint64(42)), 42},
        {QVariant(true), 1},
        {QVariant(QStringLiteral("50")), 100},
        {QVariant(QVariantList{50.0}), 100},
        {QVariant(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), 100},
        {QVariant(nan), 100},
        {QVariant(infinity), 100},
        {QVariant(-infinity), 100},
        {QVariant(1e9 + 1), 200},
    };
    for (const auto& c : cases) {
        defaults.set(key, c.stored);
        EXPECT_EQ(glassBlurPercentSetting(defaults, key), c.expected) << c.stored.toString().toStdString();
    }
}

TEST(SettingValueHelpers, GlassAndDropShelfValues) {
    for (ShelfLiquidGlassVariant variant : allCases<ShelfLiquidGlassVariant>()) {
        const bool excluded =
            variant == ShelfLiquidGlassVariant::deep || variant == ShelfLiquidGlassVariant::appleDock;
        EXPECT_EQ(isDropShelfGlassVariant(variant), !excluded) << rawValue(variant).toStdString();
    }
    EXPECT_EQ(defaultShelfChromeTintAlphaPercent(), 60);
    EXPECT_DOUBLE_EQ(shelfChromeTintAlphaFraction(40), 0.4);
    EXPECT_EQ(defaultDropShelfStyle(), "compact");
    for (qint64 seconds : {0, 15, 60, 120, 240})
        EXPECT_EQ(validatedAutoDismissSeconds(seconds), seconds);
    for (qint64 seconds : {qint64(30), qint64(-15), qint64(1), qint64(240) + (qint64(1) << 32)})
        EXPECT_FALSE(validatedAutoDismissSeconds(seconds)) << seconds;
}

TEST(SettingValueHelpers, LiquidGlassDefaultsFollowTheThemeAndTheGlassView) {
    using capabilities::Capability;
    capabilities::setOverride(Capability::glassView, true);
    EXPECT_TRUE(defaultLiquidGlassEnabled(QString("dockInspired"), QString("opaque")));
    EXPECT_FALSE(defaultLiquidGlassEnabled(QString("opaque"), QString("dockInspired")));
    EXPECT_TRUE(defaultLiquidGlassEnabled(std::nullopt, QString("dockInspired"), "opaque"));
    EXPECT_FALSE(defaultLiquidGlassEnabled(std::nullopt, QString("DockInspired")));
    EXPECT_TRUE(defaultLiquidGlassEnabled(std::nullopt, std::nullopt));
    EXPECT_FALSE(defaultLiquidGlassEnabled(std::nullopt, std::nullopt, "transparent"));
    capabilities::setOverride(Capability::glassView, false);
    EXPECT_FALSE(defaultLiquidGlassEnabled(QString("dockInspired"), std::nullopt));
    capabilities::clearOverrides();
}

TEST(SettingValueHelpers, AIWorkflowReadiness) {
    const struct {
        QString provider;
        bool installed;
        QString shortcut;
        QString key;
        bool expected;
    } cases[] = {
        {"chatGPTShortcut", false, "askChatGPT", "key", false},
        {"chatGPTShortcut", true, "askChatGPT", "", true},
        {" chatGPTShortcut\n", true, " \n", "key", false},
        {"gemini", true, "askChatGPT", " \t", false},
        {"gemini", false, "", " key ", true},
        {"somethingElse", true, "askChatGPT", "key", true},
        {"ChatGPTShortcut", true, "askChatGPT", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAIWorkflowConfigured(c.provider, c.installed, c.shortcut, c.key), c.expected)
            << c.provider.toStdString();
}

TEST(SettingValueHelpers, IndexedRawValues) {
    EXPECT_EQ(dockInspiredStyleFromRawValue("default"), 0);
    EXPECT_EQ(dockInspiredStyleFromRawValue("opaque"), 2);
    EXPECT_FALSE(dockInspiredStyleFromRawValue("Opaque"));
    EXPECT_EQ(screenshotsClipboardCaptureScopeFromRawValue("imagesOnly"), 2);
    EXPECT_FALSE(screenshotsClipboardCaptureScopeFromRawValue(" history"));
}

TEST(SettingValueHelpers, GestureDetailsFollowTheStoredMode) {
    const QList<ShelfGestureDetail> visible = gestureDetails(false, " swipeThroughVisibleItems\n", "Bottom");
    ASSERT_EQ(visible.size(), 4);
    EXPECT_EQ(visible[0].actionText, "Browse previous visible items");
    EXPECT_EQ(filesShelfGestureDetails("SwipeThroughVisibleItems", "Bottom")[0].actionText,
              "Close expanded shelf");
    EXPECT_EQ(screenshotsShelfGestureDetails("", "Left")[0],
              (ShelfGestureDetail{"Swipe Up", "Expand shelf"}));
}

TEST(SettingValueHelpers, ScreenDescriptionsUseWholeNumbers) {
    EXPECT_EQ(screenFrameTexts({QRectF(0, 0, 1440, 900), QRectF(-1920.7, 12.5, 1920, 1080.9)}),
              QStringList({QString::fromUtf8("0: (0,0) 1440\u00D7900"),
                           QString::fromUtf8("1: (-1920,12) 1920\u00D71080")}));
}

class FolderSnapshot : public test::KestrupTest {};

TEST_F(FolderSnapshot, ListsVisibleDirectEntries) {
    writeFile("box/a.txt");
    writeFile("box/.hidden");
    writeFile("box/sub/deep.txt");
    const QString box = makePath("box");
    const QUrl missing = QUrl::fromLocalFile(home() + "/missing");
    const auto snapshot = snapshotFolderContents({QUrl::fromLocalFile(box), missing});
    ASSERT_EQ(snapshot.size(), 2);
    for (const auto& [folder, items] : snapshot) {
        if (folder == missing) {
            EXPECT_TRUE(items.isEmpty());
        } else {
            EXPECT_EQ(items,
                      QSet<QUrl>({QUrl::fromLocalFile(box + "/a.txt"), QUrl::fromLocalFile(box + "/sub")}));
        }
    }
    EXPECT_TRUE(snapshotFolderContents({}).isEmpty());
}

class StoredRecordLists : public test::FreshDefaultsTest {
protected:
    static QByteArray monitor(const QByteArray& depth, const QByteArray& id = "m") {
        return R"({"id":")" + id +
               R"(","folderPath":"/srv/in","enabled":true,"includeSubfolders":false,)"
               R"("subfolderDepth":)" +
               depth + R"(,"excludedFilePatterns":["*.tmp"],"excludedSubfolderPatterns":[]})";
    }
    QList<int> storedDepths(const QByteArray& json) {
        Defaults& defaults = Defaults::standard();
        defaults.set(key, json);
        QList<int> depths;
        for (const auto& config : loadDropShelfFolderMonitorConfigs(defaults))
            depths.append(config.m_subfolderDepth);
        return depths;
    }
    const QString key = QStringLiteral("temporaryDropShelvesFolderMonitorConfigsPref");
};

TEST_F(StoredRecordLists, FolderMonitorDepthsAreLimited) {
    EXPECT_EQ(storedDepths("[" + monitor("0") + "," + monitor("9") + "," + monitor("3") + "," +
                           monitor("-7") + "," + monitor("1000000001") + "]"),
              QList<int>({1, 5, 3, 1, 5}));
    EXPECT_EQ(storedDepths("[]"), QList<int>());
}

TEST_F(StoredRecordLists, OneBadFolderMonitorEmptiesTheWholeList) {
    const QByteArray good = monitor("2");
    const struct {
        const char* name;
        QByteArray json;
    } cases[] = {
        {"depth as text", "[" + good + "," + monitor("\"2\"") + "]"},
        {"fractional depth", "[" + good + "," + monitor("2.5") + "]"},
        {"NaN", "[" + good + "," + monitor("NaN") + "]"},
        {"infinity", "[" + good + "," + monitor("Infinity") + "]"},
        {"depth beyond an integer", "[" + good + "," + monitor("1e300") + "]"},
        {"missing depth", R"([{"id":"m","folderPath":"/x","enabled":true,"includeSubfolders":false,)"
                          R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])"},
        {"not an array", good},
        {"not JSON", "[{"},
        {"an element that is no object", "[" + good + ",3]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedDepths(c.json), QList<int>()) << c.name;

    // Data of another type under the key is no list either.
    Defaults& defaults = Defaults::standard();
    defaults.set(key, QString::fromUtf8("[" + good + "]"));
    EXPECT_TRUE(loadDropShelfFolderMonitorConfigs(defaults).isEmpty());
}

TEST_F(StoredRecordLists, DuplicateMembersTakeTheLastValue) {
    QByteArray twice = monitor("2");
    twice.insert(twice.size() - 1, R"(,"subfolderDepth":4)");
    EXPECT_EQ(storedDepths("[" + twice + "]"), QList<int>({4}));
}

TEST_F(StoredRecordLists, FinderReplacementsNeedANameAndAPath) {
    Defaults& defaults = Defaults::standard();
    const QString appsKey = QStringLiteral("finderReplacementAppsPref");
    defaults.set(appsKey, QByteArray(R"([
        {"id":"1","name":"Files","appPath":"/usr/share/applications/files.desktop","revealModeRawValue":"openFile"},
        {"id":"2","name":" \n ","appPath":"/a.desktop","revealModeRawValue":"openFile"},
        {"id":"3","name":"NoPath","appPath":"","revealModeRawValue":"openFile"},
        {"id":"4","name":"Spaced","appPath":" ","bundleIdentifier":"spaced.desktop","revealModeRawValue":"x"}
    ])"));
    const QList<FinderReplacementAppConfig> apps = loadFinderReplacementApps(defaults);
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0].m_id, "1");
    EXPECT_FALSE(apps[0].m_bundleIdentifier);
    EXPECT_EQ(apps[1].m_id, "4"); // the path is not trimmed
    EXPECT_EQ(apps[1].m_bundleIdentifier, QStringLiteral("spaced.desktop"));

    defaults.set(appsKey, QByteArray(R"([{"id":"1","name":"Files","appPath":"/f.desktop"}])"));
    EXPECT_TRUE(loadFinderReplacementApps(defaults).isEmpty());
    defaults.remove(appsKey);
    EXPECT_TRUE(loadFinderReplacementApps(defaults).isEmpty());
}

TEST(SettingValueHelpers, ProfileValueLines) {
    QMap<QString, SettingsProfileValue> values;
    values.insert("b", SettingsProfileValue::boolean(true));
    values.insert("a", SettingsProfileValue::integer(-4));
    EXPECT_EQ(settingsProfileValueLines(values),
              QStringList({"a=" + values["a"].comparisonText(), "b=" + values["b"].comparisonText()}));
    EXPECT_TRUE(settingsProfileValueLines({}).isEmpty());
}

} // namespace
} // namespace kestrup
