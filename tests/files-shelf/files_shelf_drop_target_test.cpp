#include "app/files-shelf/files_shelf_drop_target.h"

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/internal_stack_drop_target_symbol_view.h"
#include "app/preferences/setting_values.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

using test::KestrupTest;
using Zone = FilesShelfDropZoneConfig;
using Urls = std::optional<QList<QUrl>>;

// A zone that is complete without any outside state: a utility action.
Zone utilityZone(QStringList allowedTypes = {QStringLiteral("any")}) {
    Zone zone = Zone::newZone();
    zone.m_actionType = Zone::ActionType::utility;
    zone.m_allowedFileTypes = std::move(allowedTypes);
    return zone;
}

FilesShelfAreaMonitorConfig clipboardMonitor(bool on) {
    FilesShelfAreaMonitorConfig config;
    config.m_isClipboardMonitoringEnabled = on;
    return config;
}

// Areas switched on with the given enabled flags, and the zones.
FilesShelfDropTargetSettings settingsWith(QList<bool> flags, QList<Zone> zones = {}) {
    FilesShelfDropTargetSettings settings;
    settings.m_areaEnabledFlags = flags;
    settings.m_activeAreaCount = std::max<int>(1, static_cast<int>(flags.count(true)));
    settings.m_dropZones = std::move(zones);
    settings.m_areaSymbols = {QStringLiteral("doc.on.doc"), QStringLiteral("tray"), QStringLiteral("tray")};
    return settings;
}

QList<int> positions(const QList<FilesShelfDropZoneEntry>& entries) {
    QList<int> result;
    for (const FilesShelfDropZoneEntry& entry : entries)
        result.append(entry.first);
    return result;
}

const QUrl kPdf = QUrl::fromLocalFile(QStringLiteral("/data/report.pdf"));
const QUrl kText = QUrl::fromLocalFile(QStringLiteral("/data/notes.txt"));

TEST(FilesShelfDropTargetIndexTest, NamesEachKindOfTargetInOneSpace) {
    EXPECT_EQ(FilesShelfDropTarget::forArea(0), -10000);
    EXPECT_EQ(FilesShelfDropTarget::forArea(2), -10002);
    EXPECT_EQ(FilesShelfDropTarget::internalFolder, -9000);
    EXPECT_EQ(FilesShelfDropTarget::createDropShelf, -1);
    EXPECT_EQ(FilesShelfDropTarget::defaultTile, std::numeric_limits<qint64>::max());
    EXPECT_TRUE(FilesShelfDropTarget::isDropZone(0));
    EXPECT_TRUE(FilesShelfDropTarget::isDropZone(7));
    EXPECT_FALSE(FilesShelfDropTarget::isDropZone(FilesShelfDropTarget::defaultTile));
    EXPECT_FALSE(FilesShelfDropTarget::isDropZone(FilesShelfDropTarget::createDropShelf));
    EXPECT_EQ(FilesShelfDropTarget::unvalidatedArea(-10001), 1);
    EXPECT_EQ(FilesShelfDropTarget::unvalidatedArea(-9999), std::nullopt);
    EXPECT_EQ(FilesShelfDropTarget::unvalidatedArea(FilesShelfDropTarget::internalFolder), std::nullopt);
    // The lowest index gives a large area number, not an overflow.
    EXPECT_EQ(FilesShelfDropTarget::unvalidatedArea(std::numeric_limits<qint64>::min()),
              std::numeric_limits<qint64>::max() - 9999);
    // The controller's own constants are these.
    EXPECT_EQ(FilesWindowController::defaultShelfDropZoneSignatureIndex, FilesShelfDropTarget::defaultTile);
    EXPECT_EQ(FilesWindowController::internalFolderDropBrowserZoneIndex,
              FilesShelfDropTarget::internalFolder);
}

TEST(FilesShelfDropTargetRulesTest, ShelfZonesAreOnCompleteShownAndNotAddingToTheShelf) {
    Zone addsToShelf = utilityZone();
    addsToShelf.m_actionType = Zone::ActionType::addToShelf; // active and complete
    Zone inactive = utilityZone();
    inactive.m_isActive = false;
    Zone hidden = utilityZone();
    hidden.m_showInShelf = false;
    Zone incomplete = utilityZone();
    incomplete.m_actionType = Zone::ActionType::none;
    const QList<Zone> zones = {
        addsToShelf, inactive, hidden, incomplete, utilityZone({QStringLiteral("pdf")}), utilityZone()};

    ASSERT_TRUE(addsToShelf.isComplete(false));
    const FilesShelfDropTargetRules rules(settingsWith({true, false, false}, zones));
    EXPECT_EQ(positions(rules.filesShelfDropZoneEntries(std::nullopt)), QList<int>({4, 5}));
    EXPECT_EQ(positions(rules.filesShelfDropZoneEntries(QList<QUrl>{kPdf})), QList<int>({4, 5}));
    EXPECT_EQ(positions(rules.filesShelfDropZoneEntries(QList<QUrl>{kText})), QList<int>({5}));
    EXPECT_TRUE(rules.filesShelfDropZoneEntries(QList<QUrl>{}).isEmpty());
    EXPECT_TRUE(rules.hasShelfDropZone());

    FilesShelfDropTargetSettings off = settingsWith({true, false, false}, zones);
    off.m_dropZonesEnabled = false;
    EXPECT_TRUE(FilesShelfDropTargetRules(off).filesShelfDropZoneEntries(std::nullopt).isEmpty());
    EXPECT_FALSE(FilesShelfDropTargetRules(off).hasShelfDropZone());
    EXPECT_FALSE(FilesShelfDropTargetRules(settingsWith({true}, {addsToShelf})).hasShelfDropZone());
}

TEST(FilesShelfDropTargetRulesTest, AreasTakeDropsUnlessTheyMirrorTheClipboard) {
    const struct {
        const char* m_name;
        bool m_areasEnabled;
        QList<bool> m_flags;
        QList<bool> m_clipboard; // per area monitor configuration
        QSet<int> m_excluded;
        QList<int> m_targets;
        QList<bool> m_isTarget; // areas -1, 0, 1, 2, 3
        bool m_multipleAreas;
    } cases[] = {
        {"two areas, the second mirrors the clipboard",
         true,
         {true, true, false},
         {false, true},
         {},
         {0},
         {false, true, false, false, false},
         true},
        {"three areas, one is the drag's source",
         true,
         {true, true, true},
         {},
         {1},
         {0, 2},
         {false, true, true, true, false},
         true},
        {"areas off: only the shelf itself, whatever it monitors",
         false,
         {true, true, true},
         {true},
         {},
         {0},
         {false, true, false, false, false},
         false},
        {"one area that mirrors the clipboard",
         true,
         {true, false, false},
         {true},
         {},
         {},
         {false, false, false, false, false},
         false},
        {"areas without monitor configurations",
         true,
         {false, true, true},
         {},
         {},
         {0, 1},
         {false, true, true, false, false},
         true},
    };
    for (const auto& row : cases) {
        FilesShelfDropTargetSettings settings = settingsWith(row.m_flags);
        settings.m_areasEnabled = row.m_areasEnabled;
        for (bool on : row.m_clipboard)
            settings.m_areaMonitorConfigs.append(clipboardMonitor(on));
        const FilesShelfDropTargetRules rules(settings);
        EXPECT_EQ(rules.filesShelfAreaDropTargetIndices(row.m_excluded), row.m_targets) << row.m_name;
        for (int area = -1; area <= 3; ++area)
            EXPECT_EQ(rules.isFilesShelfAreaDropTarget(area), row.m_isTarget.at(area + 1))
                << row.m_name << " area " << area;
        EXPECT_EQ(rules.hasMultipleFilesShelfAreas(), row.m_multipleAreas) << row.m_name;
        EXPECT_EQ(rules.hasMultipleFilesShelfDropTargets(), row.m_multipleAreas) << row.m_name;
    }
}

TEST(FilesShelfDropTargetRulesTest, TargetIndicesReadAsAreasOnlyBelowTheAreaBase) {
    FilesShelfDropTargetSettings settings = settingsWith({true, true, false});
    const FilesShelfDropTargetRules rules(settings);
    const struct {
        std::optional<qint64> m_index;
        std::optional<int> m_area;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {-10000, 0},
        {-10001, 1},
        {-10002, 1}, // beyond the two active areas: the last one
        {-9999, std::nullopt},
        {FilesShelfDropTarget::internalFolder, std::nullopt},
        {FilesShelfDropTarget::createDropShelf, std::nullopt},
        {0, std::nullopt},
        {FilesShelfDropTarget::defaultTile, std::nullopt},
        {std::numeric_limits<qint64>::min(), 1},
    };
    for (const auto& row : cases)
        EXPECT_EQ(rules.validatedFilesShelfAreaIndex(row.m_index), row.m_area) << row.m_index.value_or(42);

    settings.m_areaMonitorConfigs = {clipboardMonitor(false), clipboardMonitor(true)};
    EXPECT_EQ(FilesShelfDropTargetRules(settings).validatedFilesShelfAreaIndex(-10002), std::nullopt);
}

TEST(FilesShelfDropTargetRulesTest, AreaSymbolsComeFromTheStoredListWithDefaultsForGaps) {
    const struct {
        const char* m_name;
        QStringList m_stored;
        QList<bool> m_flags;
        QStringList m_symbols;
    } cases[] = {
        {"four entries: empty, retired, custom, ignored",
         {"", "tray.and.arrow.down", "star", "bolt"},
         {true, true, true},
         {"doc.on.doc", "tray", "star"}},
        {"a short list, trimmed", {"  star \n"}, {true, true, true}, {"star", "tray", "tray"}},
        {"the enabled areas' symbols first", {"a", "b", "c"}, {true, false, true}, {"a", "c", "tray"}},
        {"no area enabled", {"a", "b", "c"}, {false, false, false}, {"doc.on.doc", "tray", "tray"}},
        {"nothing stored", {}, {true, true, false}, {"doc.on.doc", "tray", "tray"}},
    };
    for (const auto& row : cases) {
        FilesShelfDropTargetSettings settings = settingsWith(row.m_flags);
        settings.m_areaSymbols = row.m_stored;
        EXPECT_EQ(FilesShelfDropTargetRules(settings).filesShelfBuiltInDropTargets(), row.m_symbols)
            << row.m_name;
    }
}

TEST(FilesShelfDropTargetRulesTest, TileCountsAndSizesFollowTheTargets) {
    const QList<Zone> nineZones(9, utilityZone());
    const QList<Zone> twoPdfZones(2, utilityZone({QStringLiteral("pdf")}));
    struct Expected {
        int m_count;
        std::optional<DropTargetGridLayout> m_grid;
        double m_strip;
        double m_compact;
    };
    const struct {
        const char* m_name;
        QList<bool> m_flags;
        QList<Zone> m_zones;
        QList<bool> m_clipboard;
        Urls m_urls;
        Expected m_expected;
    } cases[] = {
        {"nine zones and three areas: eight zones count",
         {true, true, true},
         nineZones,
         {},
         std::nullopt,
         {11, DropTargetGridLayout{11, 2, 6, 483, 139}, 1096, 758}},
        {"one area, files no zone takes",
         {true, false, false},
         twoPdfZones,
         {},
         QList<QUrl>{kText},
         {0, {}, 0, 0}},
        {"one area and two zones: the default tile and the zones",
         {true, false, false},
         twoPdfZones,
         {},
         QList<QUrl>{kPdf},
         {3, DropTargetGridLayout{3, 1, 3, 286, 0}, 286, 262}},
        {"two areas, files no zone takes",
         {true, true, false},
         twoPdfZones,
         {},
         QList<QUrl>{kText},
         {2, DropTargetGridLayout{2, 1, 2, 193, 0}, 193, 177}},
        {"three areas and two zones",
         {true, true, true},
         twoPdfZones,
         {},
         std::nullopt,
         {5, DropTargetGridLayout{5, 2, 3, 246, 139}, 502, 392}},
        {"no area takes drops: the zones alone",
         {true, false, false},
         QList<Zone>(7, utilityZone()),
         {true},
         std::nullopt,
         {7, DropTargetGridLayout{7, 2, 4, 325, 139}, 700, 486}},
    };
    for (const auto& row : cases) {
        FilesShelfDropTargetSettings settings = settingsWith(row.m_flags, row.m_zones);
        for (bool on : row.m_clipboard)
            settings.m_areaMonitorConfigs.append(clipboardMonitor(on));
        const FilesShelfDropTargetRules rules(settings);
        EXPECT_EQ(rules.dropTargetTileCount(row.m_urls), row.m_expected.m_count) << row.m_name;
        EXPECT_EQ(rules.dropTargetGridLayout(row.m_urls), row.m_expected.m_grid) << row.m_name;
        EXPECT_DOUBLE_EQ(rules.dropTargetStripWidth(row.m_urls), row.m_expected.m_strip) << row.m_name;
        EXPECT_DOUBLE_EQ(rules.compactDropTargetStripWidth(row.m_urls), row.m_expected.m_compact)
            << row.m_name;
    }
}

TEST(FilesShelfDropTargetRulesTest, WrappedTilesShareTheRowWithinTheirLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        bool m_wrapped;
        double m_contentWidth;
        int m_columns;
        double m_width;
    } cases[] = {
        {false, 400, 4, 0},      {true, 200, 4, 58}, {true, 300, 4, 65},
        {true, 400, 4, 72},      {true, -50, 4, 58}, {true, nan, 4, 58},
        {true, infinity, 4, 58}, {true, 100, 0, 72}, {true, 100, -3, 72},
    };
    for (const auto& row : cases)
        EXPECT_DOUBLE_EQ(dropZoneWrappedTileWidth(row.m_wrapped, row.m_contentWidth, row.m_columns, 8, 7),
                         row.m_width)
            << row.m_contentWidth << " over " << row.m_columns;
}

TEST(FilesShelfDropTargetRulesTest, OnlyListsOfApplicationsAreApplicationBundles) {
    const QUrl app =
        QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/org.example.Editor.desktop"));
    const QUrl upper = QUrl::fromLocalFile(QStringLiteral("/home/u/Viewer.DESKTOP"));
    EXPECT_FALSE(areApplicationBundles(std::nullopt));
    EXPECT_FALSE(areApplicationBundles(QList<QUrl>{}));
    EXPECT_TRUE(areApplicationBundles(QList<QUrl>{app, upper}));
    EXPECT_FALSE(areApplicationBundles(QList<QUrl>{app, kPdf}));
}

class DropTargetViewsTest : public KestrupTest {
protected:
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
};

TEST_F(DropTargetViewsTest, ATileIsSizedWithinItsRowAtOnce) {
    QWidget row;
    row.resize(300, 80);
    const struct {
        bool m_wrapped;
        bool m_verticalEdge;
        double m_width;
        QSize m_size;
    } cases[] = {
        {true, false, 64, {64, 80}},
        {true, true, std::numeric_limits<double>::quiet_NaN(), {58, 80}},
        {false, true, 64, {300, 20}},
        {false, false, 64, {20, 80}},
    };
    for (const auto& rowCase : cases) {
        QWidget tile(&row);
        tile.resize(20, 20);
        constrainDropZoneTile(tile, row, rowCase.m_wrapped, rowCase.m_verticalEdge, rowCase.m_width);
        EXPECT_EQ(tile.size(), rowCase.m_size) << rowCase.m_wrapped << rowCase.m_verticalEdge;
    }
}

TEST_F(DropTargetViewsTest, TheStackOverlayIsMadeOnceAboveTheIconsAndFitsItsSymbol) {
    QWidget stack;
    stack.resize(60, 60);
    stack.setAutoFillBackground(true);
    stack.setPalette(QPalette(Qt::white));
    auto* icon = new QWidget(&stack);
    icon->setGeometry(0, 0, 60, 60);
    EXPECT_EQ(findInternalStackDropTargetOverlayLayer(&stack), nullptr);
    EXPECT_EQ(findInternalStackDropTargetOverlayLayer(nullptr), nullptr);

    QWidget* overlay = ensureInternalStackDropTargetOverlayLayer(stack, stack);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->objectName(), QStringLiteral("kestrup.filesInternalStackDropTargetOverlayLayer"));
    EXPECT_EQ(ensureInternalStackDropTargetOverlayLayer(stack, stack), overlay);
    EXPECT_EQ(findInternalStackDropTargetOverlayLayer(&stack), overlay);
    EXPECT_EQ(stack.children().last(), overlay); // drawn above the icon
    InternalStackDropTargetSymbolView* symbol = internalStackDropTargetSymbolView(overlay);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->objectName(), QStringLiteral("kestrup.filesInternalStackDropTargetSymbolLayer"));

    // A tall red symbol in a square overlay keeps its shape, centred.
    QImage tall(10, 20, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    symbol->setImage(tall);
    overlay->setGeometry(10, 10, 40, 40);
    stack.show();
    const QImage grab = stack.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("files-shelf-stack-drop-target-overlay"));
    EXPECT_EQ(QColor(grab.pixel(30, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(grab.pixel(30, 11)), QColor(Qt::red));
    EXPECT_NE(QColor(grab.pixel(15, 30)), QColor(Qt::red));
    EXPECT_NE(QColor(grab.pixel(44, 30)), QColor(Qt::red));
}

class AIWorkflowServices : public test::RecordingFilesWindowServices {
public:
    bool isAIWorkflowConfigured() const override { return m_configured; }
    bool m_configured = false;
};

TEST_F(DropTargetViewsTest, TheControllerAsksTheCurrentSettingsAndTheAIWorkflowState) {
    Zone ai = Zone::newZone();
    ai.m_actionType = Zone::ActionType::aiWorkflow;
    ai.m_aiWorkflowPrompt = QStringLiteral("Summarise");
    ai.m_postDropAction = Zone::PostDropAction::keepInShelf;
    SettingValues& values = settingValues();
    values.filesShelfDropZonesPref.set({utilityZone(), ai});
    values.filesShelfDragDropAreasEnabledPref.set(true);
    values.filesShelfDragDropAreaActivesPref.set({true, true, false});

    auto services = std::make_shared<AIWorkflowServices>();
    FilesWindowController controller(services);
    EXPECT_EQ(positions(controller.filesShelfDropZoneEntries()), QList<int>({0}));
    EXPECT_EQ(controller.dropTargetTileCount(), 3);
    services->m_configured = true;
    EXPECT_EQ(positions(controller.filesShelfDropZoneEntries()), QList<int>({0, 1}));
    EXPECT_EQ(controller.validatedFilesShelfAreaIndex(-10002), 1);

    values.filesShelfDropZonesEnabledPref.set(false);
    EXPECT_EQ(controller.dropTargetTileCount(), 2);
}

} // namespace
} // namespace kestrup
