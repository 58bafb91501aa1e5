#include "app/preferences/setting_normalizers.h"

#include "app/foundation/localized.h"
#include "app/foundation/string_tables.h"
#include "app/preferences/appearance_provider.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/notifications/notification_center.h"
#include "platform/paths/paths.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

namespace kestrup {
namespace {

TEST(DragDropAreas, ActiveFlags) {
    const struct {
        QList<bool> flags;
        qint64 areaCount;
        QList<bool> expected;
    } cases[] = {
        {{}, 2, {true, true, false}},
        {{}, 0, {true, false, false}},
        {{}, 9, {true, true, true}},
        {{false, false, false}, 3, {true, false, false}},
        {{false, true, false, true, true}, 1, {true, true, false}},
        {{false}, 3, {true, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizedDragDropAreaActiveFlags(c.flags, c.areaCount), c.expected);
}

TEST(DragDropAreas, NamesAndSymbols) {
    EXPECT_EQ(normalizedDragDropAreaNames({}), QStringList({"Files", "Area 2", "Area 3"}));
    EXPECT_EQ(normalizedDragDropAreaNames({" Inbox ", "", "  ", "Extra"}),
              QStringList({"Inbox", "Area 2", "Area 3"}));
    EXPECT_EQ(normalizedDragDropAreaSymbols({"tray.and.arrow.down"}),
              QStringList({"doc.on.doc", "tray", "tray"}));
    EXPECT_EQ(normalizedDragDropAreaSymbols({" star ", "", "tray.and.arrow.down"}),
              QStringList({"star", "tray", "tray"}));
}

TEST(DragDropAreas, SymbolUpgradeOnlyWhileEverySymbolIsALegacyOne) {
    const struct {
        QStringList symbols;
        std::optional<QStringList> expected;
    } cases[] = {
        {{"tray", "tray", "tray"}, QStringList{"doc.on.doc", "tray", "tray"}},
        {{"doc.on.doc", "doc.on.doc", "tray"}, QStringList{"doc.on.doc", "tray", "tray"}},
        {{"doc.on.doc", "tray", "tray"}, std::nullopt},
        {{"tray", "star", "tray"}, std::nullopt},
        {{}, std::nullopt}, // padded with the current defaults already
        {{"", "tray.and.arrow.down"}, QStringList{"doc.on.doc", "tray", "tray"}},
        {{" tray "}, QStringList{"doc.on.doc", "tray", "tray"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upgradedDragDropAreaSymbols(c.symbols), c.expected) << c.symbols.join('|').toStdString();
}

TEST(DragDropAreas, TagFiltersAndMonitors) {
    EXPECT_EQ(normalizedDragDropAreaTagFilters({{1, 6, 6, 9, 0}}), (QList<QList<int>>{{6, 1}, {}, {}}));
    EXPECT_FALSE(anyActiveAreaMonitorEnabled({false, true, false}, {true, false, false}));
    EXPECT_TRUE(anyActiveAreaMonitorEnabled({false, true, false}, {}));
    EXPECT_TRUE(anyActiveAreaMonitorEnabled({true}, {false, false}));
    EXPECT_FALSE(anyActiveAreaMonitorEnabled({false, false, false, true}, {true, true, true, true}));
}

TEST(TagColours, FiltersAndDescriptions) {
    EXPECT_EQ(normalizedTagColorFilter(QList<int>{1, 6, 6, 9, 0}), QList<int>({6, 1}));
    EXPECT_EQ(normalizedTagColorFilter(QList<int>{1, 2, 3, 4, 5, 6, 7}), finderTagOrder());
    // A stored 64-bit number that only matches in its low bits is not a colour.
    EXPECT_EQ(normalizedTagColorFilter(QList<qint64>{(qint64(1) << 32) + 6, -1, 2}), QList<int>({2}));
    EXPECT_EQ(tagColorFilterDescription({1, 6, 6, 9, 0}), "Red, Gray");
    EXPECT_EQ(tagColorFilterDescriptions({{}, {0, 8}, {7, 3}}),
              QStringList({"No Filter", "No Filter", "Orange, Purple"}));
}

TEST(ListText, SplitsTrimsAndDropsRepeats) {
    EXPECT_EQ(parseSettingsListText("a,b;A\n\nc "), QStringList({"a", "b", "c"}));
    EXPECT_EQ(parseSettingsListText(",;\n"), QStringList());
    EXPECT_EQ(parseSettingsListText(" com.Example.App ; com.example.app,x y"),
              QStringList({"com.Example.App", "x y"}));
}

TEST(RecentsCount, SnapsToAllowedCounts) {
    const struct {
        qint64 count;
        int expected;
    } cases[] = {{4, 3},
                 {40, 30},
                 {8, 10},
                 {63, 75},
                 {0, 1},
                 {-3, 1},
                 {500, 100},
                 {25, 25},
                 {2, 1},
                 {1000000001, 100},
                 {std::numeric_limits<qint64>::min(), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(snappedRecentsCount(c.count), c.expected) << c.count;
}

TEST(LegacyAreaModes, DeriveFromOlderSettings) {
    using Mode = ScreenshotsShelfAreaMode;
    EXPECT_EQ(legacyScreenshotsAreaMode({.showScreenshotsArea = false, .filterByScreenshots = true}),
              Mode::off);
    EXPECT_EQ(legacyScreenshotsAreaMode({.monitorClipboardForScreenshots = true,
                                         .clipboardCaptureScope = "history",
                                         .filterByScreenshots = true}),
              Mode::clipboardHistory);
    EXPECT_EQ(legacyScreenshotsAreaMode({.monitorClipboardForScreenshots = true,
                                         .clipboardCaptureScope = "History",
                                         .filterByScreenshots = true}),
              Mode::screenshots);
    EXPECT_EQ(legacyScreenshotsAreaMode({.filterByScreenshots = false, .filterByImages = true}),
              Mode::images);
    EXPECT_EQ(legacyScreenshotsAreaMode({.filterByScreenshots = false, .filterByImages = false}),
              Mode::folderMonitoring);

    EXPECT_EQ(legacyDownloadsAreaMode({.showDownloadsArea = false, .showRecents = true}), Mode::off);
    EXPECT_EQ(legacyDownloadsAreaMode({.showRecents = true}), Mode::recents);
    EXPECT_EQ(legacyDownloadsAreaMode({}), Mode::downloads);
    EXPECT_EQ(legacyDownloadsAreaMode({.storedDownloadsDirectory = QString("Downloads")}), Mode::downloads);
    EXPECT_EQ(legacyDownloadsAreaMode({.storedDownloadsDirectory = QString("Desktop")}),
              Mode::folderMonitoring);
}

TEST(LegacyAreaModes, UntouchedSettingsDescribeAFreshInstallation) {
    using Mode = ScreenshotsShelfAreaMode;
    // Every member left at its setting's default: the first area shows
    // screenshots, the second the Downloads folder, and turning the clipboard
    // watch on alone selects the history (the capture scope defaults to it).
    const struct {
        const char* name;
        LegacyScreenshotsAreaSettings settings;
        Mode expected;
    } cases[] = {
        {"defaults", {}, Mode::screenshots},
        {"clipboard watched", {.monitorClipboardForScreenshots = true}, Mode::clipboardHistory},
        {"screenshots filter off", {.filterByScreenshots = false}, Mode::images},
    };
    for (const auto& c : cases)
        EXPECT_EQ(legacyScreenshotsAreaMode(c.settings), c.expected) << c.name;
    EXPECT_EQ(legacyDownloadsAreaMode({}), Mode::downloads);
}

class StubAppearance : public AppearanceProvider {
public:
    bool dark = false;
    bool effectiveAppearanceIsDark() const override { return dark; }
};

TEST(Appearance, ThemeNamesAndTheEffectiveAppearance) {
    StubAppearance appearance;
    AppearanceProvider::setInstance(&appearance);
    EXPECT_TRUE(isDarkAppearance("Dark"));
    EXPECT_FALSE(isDarkAppearance("dark"));
    appearance.dark = true;
    EXPECT_TRUE(isDarkAppearance("dark")); // follows the application, not the word
    EXPECT_FALSE(isDarkAppearance("Light"));
    EXPECT_TRUE(isDarkAppearance("System"));
    AppearanceProvider::setInstance(nullptr);
    EXPECT_FALSE(isDarkAppearance("System"));
}

TEST(Appearance, StoredGlassVariant) {
    using Variant = ShelfLiquidGlassVariant;
    EXPECT_EQ(storedShelfGlassVariant(true, QString("private11"), "dockDarkGlass"), Variant::clearPlus);
    EXPECT_EQ(storedShelfGlassVariant(true, QString("clearPlus"), "private11"), Variant::dockDark);
    EXPECT_EQ(storedShelfGlassVariant(false, QString("nothing"), "clear"), Variant::dockLight);
    EXPECT_EQ(storedShelfGlassVariant(false, std::nullopt, "clear"), Variant::clear);
}

TEST(Appearance, ForcedGlassRefreshIsAnnounced) {
    int posts = 0;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    ObserverRegistration registration(
        center, center.addObserver("DockLiquidGlassForceShelfRefresh", [&](const Notification& n) {
            EXPECT_EQ(n.object, nullptr);
            ++posts;
        }));
    postForcedShelfGlassRefresh();
    EXPECT_EQ(posts, 1);
}

TEST(SwipeGestures, RowsPerSideAndShelf) {
    using Rows = QList<ShelfGestureDetail>;
    EXPECT_EQ(defaultSwipeGestureDetails(false, "Bottom"),
              (Rows{{"Swipe Left", "Close expanded shelf"},
                    {"Swipe Right", "Expand shelf"},
                    {"Swipe Up", "Open paging, then browse next page"},
                    {"Swipe Down", "Browse previous page, then close paging"}}));
    EXPECT_EQ(defaultSwipeGestureDetails(true, "Right"),
              (Rows{{"Swipe Up", "Expand shelf"},
                    {"Swipe Down", "Close expanded shelf"},
                    {"Swipe Left", "Open paging, then browse next page"},
                    {"Swipe Right", "Browse previous page, then close paging"}}));
    EXPECT_EQ(visibleItemsSwipeGestureDetails(true, "Left"),
              (Rows{{"Swipe Up", "Browse next visible items"},
                    {"Swipe Down", "Browse previous visible items"},
                    {"Swipe Right", "Open paging, then browse next page"},
                    {"Swipe Left", "Browse previous page, then close paging"}}));
    EXPECT_TRUE(defaultSwipeGestureDetails(false, "Top").isEmpty());
    EXPECT_TRUE(visibleItemsSwipeGestureDetails(false, "bottom").isEmpty());
}

class FolderNormalisers : public test::KestrupTest {};

TEST_F(FolderNormalisers, FavouriteFoldersMustExistAndOccurOnce) {
    const QString music = makePath("Music");
    QDir().mkpath(music);
    const QString file = writeFile("notes.txt");
    EXPECT_EQ(normalizedFavoriteFolderPaths({"~/Music", music + "/", file, home() + "/Missing", " ",
                                             music + "/./", " " + home() + "/Downloads\n"}),
              QStringList({music, home() + "/Downloads"}));
}

TEST_F(FolderNormalisers, ApplicationPathsAreDesktopEntries) {
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %U\n";
    const QString viewer = writeFile("apps/viewer.desktop", entry);
    const QString upper = writeFile("apps/Other.DESKTOP", "not even an entry");
    const QString unnamed = writeFile("apps/launcher", entry);
    const QString plain = writeFile("apps/readme.txt", "hello");
    const QString twin = writeFile("apps/Viewer.desktop", entry); // another file on Linux
    const QString folder = makePath("apps/folder.desktop");
    QDir().mkpath(folder);
    EXPECT_EQ(normalizedApplicationPaths({viewer, " " + viewer + " ", home() + "/apps/../apps/viewer.desktop",
                                          upper, unnamed, plain, home() + "/apps/gone.desktop", "", twin,
                                          "~/apps/viewer.desktop", folder}),
              QStringList({viewer, upper, unnamed, twin}));
}

TEST_F(FolderNormalisers, DropShelfFoldersNameTheUserFolders) {
    EXPECT_EQ(dropShelfScreenshotsFolderPath(std::nullopt), paths::desktop());
    EXPECT_EQ(dropShelfScreenshotsFolderPath(QString("Documents")), paths::documents());
    EXPECT_EQ(dropShelfDownloadsFolderPath(std::nullopt), paths::downloads());
    EXPECT_EQ(dropShelfDownloadsFolderPath(std::nullopt, "Desktop"), paths::desktop());
    EXPECT_EQ(dropShelfDownloadsFolderPath(QString("Pictures")), "Pictures");
    EXPECT_EQ(dropShelfScreenshotsFolderPath(QString("/srv/shots/")), "/srv/shots/");
    EXPECT_EQ(dropShelfScreenshotsFolderPath(QString("desktop")), "desktop");
}

TEST(BaseLocalisation, IsTheKeyItself) {
    EXPECT_EQ(baseLocalizedString("Liquid Glass Frost"), "Liquid Glass Frost");
}

class BaseLocalisationTables : public test::KestrupTest {
protected:
    void TearDown() override {
        setStringTableRootsForTesting({});
        Defaults::resetForTesting();
        test::KestrupTest::TearDown();
    }
    void writeTable(const QString& localization, const QByteArray& json) {
        writeFile("strings/" + localization + "/Localizable.json", json);
    }
};

TEST_F(BaseLocalisationTables, BaseTableWinsWhateverTheUserReads) {
    Defaults::resetForTesting();
    writeTable("Base", R"({"Area %d": "Zone %d", "Files": "Files"})");
    writeTable("de", R"({"Area %d": "Bereich %d", "Files": "Dateien", "Red": "Rot"})");
    setStringTableRootsForTesting({makePath("strings/")});
    Defaults::standard().set(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("de")});
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Area %d", "Zone %d"}, // the base entry, not the user's language
        {"Files", "Files"},
        {"Red", "Red"}, // missing from the base table: the key itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(baseLocalizedString(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.key;
    EXPECT_EQ(localized(QStringLiteral("Red")), "Rot");
}

} // namespace
} // namespace kestrup
