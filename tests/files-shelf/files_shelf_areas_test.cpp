#include "app/preferences/area_monitor_config.h"
#include "tests/files-shelf/files_shelf_selection_fixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using test::FilesShelfSelectionFixture;

class FilesShelfAreasTest : public FilesShelfSelectionFixture {
protected:
    static menus::MenuEntry areaSender(const QVariant& area) {
        menus::MenuEntry sender;
        sender.m_representedObject = area;
        return sender;
    }
    static void setClipboardCapture(const QList<bool>& capturing) {
        QList<FilesShelfAreaMonitorConfig> configs;
        for (const bool on : capturing) {
            FilesShelfAreaMonitorConfig config;
            config.m_isClipboardMonitoringEnabled = on;
            configs.append(config);
        }
        settingValues().filesShelfAreaMonitorConfigsPref.set(configs);
    }
};

// The theme view sits at (10, 20) in the 400 × 100 window and is 60 high;
// frames are in its bottom-left, y-up space, so a window point (x, y) is
// the frame point (x − 10, 80 − y).
TEST_F(FilesShelfAreasTest, AreaHitTestsConvertOnceAndExcludeMaximumEdges) {
    setAreaCount(3);
    c().m_filesShelfAreaFrames = {
        {0, QRectF(0, 0, 100, 60)}, {1, QRectF(50, 0, 100, 60)}, {2, QRectF(200, 0, 100, 60)}};
    const struct {
        QPointF m_windowPoint;
        std::optional<int> m_area;
    } cases[] = {
        {{10, 79}, 0},             // (0, 1): the minimum edges belong to the frame
        {{70, 50}, 0},             // inside 0 and 1: the lower index wins
        {{110, 50}, 1},            // x = 100 is area 0's maximum edge
        {{160, 50}, std::nullopt}, // x = 150 is area 1's maximum edge
        {{210, 80}, 2},            // y = 0, area 2's bottom edge
        {{260, 20}, std::nullopt}, // y = 60, the top edge is the maximum
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.m_windowPoint.x() << "," << tc.m_windowPoint.y());
        EXPECT_EQ(c().areaIndexAtPoint(tc.m_windowPoint), tc.m_area);
        EXPECT_EQ(c().areaIndexAtPointOrZero(tc.m_windowPoint), tc.m_area.value_or(0));
    }

    // Drops: an area that captures the clipboard takes none, even when
    // another would; off every frame, the first area that takes drops.
    setClipboardCapture({true, false, false});
    EXPECT_EQ(c().dropTargetAreaIndexAtPoint({70, 50}), std::nullopt);
    EXPECT_EQ(c().dropTargetAreaIndexAtPoint({210, 50}), 2);
    EXPECT_EQ(c().dropTargetAreaIndexAtPoint({160, 50}), 1);
    setClipboardCapture({false, false, false});
    EXPECT_EQ(c().dropTargetAreaIndexAtPoint({160, 50}), 0);
}

TEST_F(FilesShelfAreasTest, MovingBetweenAreasReplacesOnlyTheSourceArea) {
    DebugLogCapture log;
    setAreaCount(3);
    const QList<QUrl> f = files({"a.txt", "b.txt"});
    const QUrl note = noteURL("n.txt");
    const QUrl outside = fileURL("Work/outside.txt");
    c().m_storedFiles = {f[0], f[1], note};
    const auto placeInZeroAndTwo = [&](const QUrl& url) {
        c().assignFileToArea(0, url);
        c().addFileToArea(2, url);
    };
    placeInZeroAndTwo(f[0]);
    placeInZeroAndTwo(f[1]);

    c().m_activeDragSourceAreaIndicesByURL[f[0].toString(QUrl::FullyEncoded)] = {2};
    EXPECT_TRUE(c().moveFilesToArea({f[0], note, outside}, 1));
    EXPECT_EQ(c().areaIndicesForFile(f[0]), QList<int>({0, 1}));
    EXPECT_EQ(c().areaIndicesForFile(note), QList<int>({0}));
    EXPECT_FALSE(log.linesContaining("Internal drag moved 'a.txt' to area 1. Assignments: [0, 1]").isEmpty());

    EXPECT_TRUE(c().moveFilesToArea({f[1]}, 1));
    EXPECT_EQ(c().areaIndicesForFile(f[1]), QList<int>({1}));
    EXPECT_FALSE(c().moveFilesToArea({f[1], note, outside}, 1));

    setAreaCount(1);
    EXPECT_FALSE(c().moveFilesToArea({f[1]}, 0));
}

TEST_F(FilesShelfAreasTest, TheSummaryNamesTheAreasHoldingItems) {
    setAreaCount(3);
    settingValues().filesShelfDragDropAreaNamesPref.set({"A", "B", "C"});
    EXPECT_EQ(c().nonEmptyFilesShelfAreasSummary(), "A");
    const QList<QUrl> f = files({"a.txt", "c.txt"});
    c().m_storedFiles = {f[0], f[1], noteURL("n.txt")};
    c().assignFileToArea(2, f[1]);
    EXPECT_EQ(c().nonEmptyFilesShelfAreasSummary(), QString::fromUtf8("A \u2022 C"));
}

TEST_F(FilesShelfAreasTest, TheTagFilterMenuQuotesTitlesAndTogglesInCanonicalOrder) {
    const struct {
        int m_areas;
        QString m_title;
        QString m_item;
    } titles[] = {
        {1, "Shelf", "Tag Filter for Shelf"},
        {2, "Shelf", "Tag Filter for \"Shelf\""},
        {2, "My \"x\"", "Tag Filter for \"My \\\"x\\\"\""},
    };
    for (const auto& tc : titles) {
        setAreaCount(tc.m_areas);
        EXPECT_EQ(c().makeAreaTagFilterMenuItem(0, tc.m_title).m_title, tc.m_item);
    }

    setAreaCount(2);
    settingValues().filesShelfAreaTagFiltersPref.set({{}, {4}});
    recordRelayoutsAndMessages();
    const menus::MenuEntry item = c().makeAreaTagFilterMenuItem(1, "B");
    ASSERT_TRUE(item.m_submenu);
    ASSERT_TRUE(item.m_image);
    EXPECT_EQ(item.m_image->m_symbolName, "line.3.horizontal.decrease.circle");
    QStringList entries;
    for (const auto& entry : item.m_submenu->entries()) {
        entries << (entry->m_separator
                        ? QString("-")
                        : entry->m_title + (entry->m_state == menus::MenuEntryState::On ? "*" : ""));
        if (!entry->m_separator) {
            EXPECT_EQ(entry->m_representedObject, QVariant(1));
        }
    }
    EXPECT_EQ(entries,
              QStringList({"No Filter", "-", "Red", "Orange", "Yellow", "Green", "Blue*", "Purple", "Gray"}));

    // Red on [Blue], then Blue again, then "No Filter".
    const auto choose = [&](qsizetype index) {
        const auto entry = c().makeAreaTagFilterMenuItem(1, "B").m_submenu->entryAt(index);
        entry->m_action(*entry);
        return settingValues().filesShelfAreaTagFiltersPref.get().value(1);
    };
    EXPECT_EQ(choose(2), QList<int>({6, 4}));
    EXPECT_EQ(choose(6), QList<int>({6}));
    EXPECT_EQ(choose(0), QList<int>());
    EXPECT_EQ(m_relayouts, QStringList(3, "filesShelfAreaTagFilterMenu!"));

    // A sender whose represented object is no integer does nothing.
    c().toggleFilesShelfAreaTagFilterFromMenu(areaSender("1"), 6);
    EXPECT_EQ(settingValues().filesShelfAreaTagFiltersPref.get().value(1), QList<int>());
}

TEST_F(FilesShelfAreasTest, SendingAnAreaToATemporaryShelfCopiesOrMoves) {
    setAreaCount(2);
    recordRelayoutsAndMessages();
    const QList<QUrl> f = files({"a.txt", "b.txt", "c.txt", "C.TXT"});
    const std::optional<QUrl> stack = c().createStackFile({f[0], f[1]});
    ASSERT_TRUE(stack);
    const QUrl missing = QUrl::fromLocalFile(home() + "/Work/gone.txt");
    c().m_storedFiles = {*stack, f[2], f[3], missing, f[0]};
    c().addFileToArea(1, f[2]);

    // Paths differing only in case are two files here; a stack's member that
    // is also an item is sent once; a missing file not at all.
    const QList<QUrl> expected{f[0], f[1], f[2], f[3]};
    EXPECT_EQ(c().transferURLsOfArea(0), expected);

    c().copyFilesShelfAreaToTemporaryShelf(areaSender(0));
    EXPECT_EQ(m_selection->m_dropShelves, QList<QList<QUrl>>({expected}));
    EXPECT_EQ(m_messages, QStringList({"Copied to Temporary Shelf"}));
    EXPECT_EQ(c().m_storedFiles.size(), 5);

    c().m_lastDeletedFiles = {missing};
    c().sendAreaToTemporaryShelf(0, true);
    EXPECT_EQ(m_selection->m_dropShelves.size(), 2);
    EXPECT_TRUE(m_services->m_calls.contains("removeExpandedWindow(moveFilesShelfAreaToTemporaryShelf)"));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({f[2]}));
    EXPECT_EQ(c().areaIndicesForFile(f[2]), QList<int>({1}));
    EXPECT_EQ(m_messages.last(), "Moved to Temporary Shelf");
    for (const QUrl& url : expected)
        EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));

    // An empty area only beeps.
    c().sendAreaToTemporaryShelf(0, true);
    c().copyFilesShelfAreaToTemporaryShelf(areaSender(0));
    EXPECT_EQ(m_prompter.m_beeps, 2);
    EXPECT_EQ(m_selection->m_dropShelves.size(), 2);
}

TEST_F(FilesShelfAreasTest, RemovingAllItemsOfAnAreaAsksFirstUnlessToldNotTo) {
    setAreaCount(2);
    settingValues().filesShelfDragDropAreaNamesPref.set({"Inbox", "Later"});
    const QList<QUrl> f = files({"a.txt", "b.txt"});
    c().m_storedFiles = {f[0], f[1]};
    c().assignFileToArea(1, f[1]);

    EXPECT_FALSE(c().removeAllItemsFromArea(2, "test", true));
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());

    m_prompter.answerAlertWithButton(1, {}, true);
    c().removeAllFilesFromArea(areaSender(1));
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts.first();
    EXPECT_EQ(alert.m_messageText, "Are you sure you want to remove all items from Later?");
    EXPECT_EQ(alert.m_informativeText,
              "This will only remove the items from this shelf area. The original files are not affected.");
    EXPECT_EQ(alert.m_buttonTitles, QStringList({"Remove", "Cancel"}));
    ASSERT_TRUE(alert.m_checkbox);
    EXPECT_EQ(alert.m_checkbox->m_title, "Don't ask me again");
    EXPECT_EQ(c().m_storedFiles.size(), 2);
    EXPECT_FALSE(Defaults::standard().boolForKey("filesShelfAreaRemovalConfirmationDontAskAgainPref"));

    m_prompter.answerAlertWithButton(0, {}, true);
    EXPECT_TRUE(c().removeAllItemsFromArea(1, "removeAllFilesFromArea", true));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({f[0]}));
    EXPECT_TRUE(Defaults::standard().boolForKey("filesShelfAreaRemovalConfirmationDontAskAgainPref"));
    EXPECT_TRUE(m_services->m_calls.contains("removeExpandedWindow(removeAllFilesFromArea)"));

    EXPECT_TRUE(c().removeAllItemsFromArea(0, "x", true));
    EXPECT_EQ(m_prompter.m_alerts.size(), 2);
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f[0].toLocalFile()));
}

} // namespace
} // namespace kestrup
