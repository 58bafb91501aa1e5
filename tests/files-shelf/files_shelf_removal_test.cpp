#include "app/files-shelf/files_shelf_store.h"

#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/recording_workspace.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using test::FilesShelfStoreFixture;

class FilesShelfRemovalTest : public FilesShelfStoreFixture {
protected:
    void recordRelayouts() {
        c().setRelayoutRecorder([this](const FilesWindowController::RelayoutRequest& request) {
            m_relayouts << request.m_source + (request.m_overrideFlag ? "!" : "");
        });
    }
    QStringList m_relayouts;
    test::FakePrompter m_prompter;
};

TEST_F(FilesShelfRemovalTest, AreaOnlyRemovalAndItsGuardsOnTheMonotonicClock) {
    DebugLogCapture log;
    dispatch::VirtualClock& clock = virtualClock();
    setAreaCount(2);
    recordRelayouts();
    const QUrl a = fileURL("Work/a.txt");
    c().m_storedFiles = {a};
    c().assignFileToArea(0, a);
    c().addFileToArea(1, a);

    EXPECT_FALSE(c().removeFile(a, 1, "None", true));
    EXPECT_EQ(c().areaIndicesForFile(a), QList<int>({0}));
    EXPECT_TRUE(c().m_lastDeletedFiles.isEmpty());
    EXPECT_FALSE(
        log.linesContaining("Removed 'a.txt' from files shelf area 1. Remaining areas: [0]").isEmpty());

    clock.advance(0.1);
    EXPECT_FALSE(c().removeFile(a, std::nullopt, "None", true));
    EXPECT_EQ(log.linesContaining("Ignoring likely duplicate full-removal request").size(), 1);
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({a}));

    EXPECT_FALSE(c().removeFile(a, 1, "None", true));
    EXPECT_FALSE(log.linesContaining("requested area: 1, current assignments: [0]").isEmpty());

    clock.advance(0.3);
    EXPECT_TRUE(c().removeFile(a, std::nullopt, "None", true));
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_EQ(c().m_lastDeletedFiles, QList<QUrl>({a}));
    EXPECT_EQ(m_relayouts, QStringList({"removeFileAreaOnly!", "removeFile"}));
    EXPECT_EQ(m_services->m_calls.count("checkKestrupHideMode"), 2);
    // The file itself stays.
    EXPECT_TRUE(QFileInfo::exists(a.toLocalFile()));
}

TEST_F(FilesShelfRemovalTest, GlobalRemovalsNotesAndOneAreaAreAlwaysFull) {
    setAreaCount(2);
    const QUrl a = fileURL("Work/a.txt");
    const QUrl note = noteURL("n.txt");
    c().m_storedFiles = {a, note};
    c().addFileToArea(1, a);
    EXPECT_TRUE(c().removeFile(note, 1, "None", true));
    EXPECT_TRUE(c().removeFile(a, 1, "SystemGlobalRemoval", true));
    EXPECT_TRUE(c().m_storedFiles.isEmpty());

    setAreaCount(1);
    c().m_storedFiles = {a};
    EXPECT_TRUE(c().removeFile(a, 2, "ShelfManager", true));
}

TEST_F(FilesShelfRemovalTest, TheConfirmationCanCancelAndRemembersDontAsk) {
    const QUrl a = fileURL("Work/a.txt");
    const QUrl b = fileURL("Work/b.txt");
    c().m_storedFiles = {a, b};
    c().m_lastDeletedFiles = {b};

    m_prompter.answerAlertWithButton(1);
    EXPECT_FALSE(c().removeFile(a, std::nullopt, "None", false));
    EXPECT_EQ(c().m_storedFiles.size(), 2);
    EXPECT_EQ(c().m_lastDeletedFiles, QList<QUrl>({b}));
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, "Remove 'a.txt' from shelf?");
    EXPECT_EQ(m_prompter.m_alerts.first().m_buttonTitles, QStringList({"OK", "Cancel"}));

    m_prompter.answerAlertWithButton(0, {}, true);
    EXPECT_TRUE(c().removeFile(a, std::nullopt, "None", false));
    EXPECT_TRUE(Defaults::standard().boolForKey("removeFileDontAskAgain"));
    EXPECT_TRUE(c().removeFile(b, std::nullopt, "None", false));
    EXPECT_EQ(m_prompter.m_alerts.size(), 2);
}

TEST_F(FilesShelfRemovalTest, StoredCopiesAreDeletedOnlyFromTheirLastArea) {
    settingValues().deleteCopiesAfterRemovalPref.set(true);
    const QUrl copy = fileURL("Downloads/.Kestrup/Files/a.txt");
    const QUrl sibling = fileURL("Downloads/.Kestrup/Files-old/a.txt");
    const QUrl outside = fileURL("Work/a.txt");
    c().m_storedFiles = {copy, sibling, outside};
    EXPECT_TRUE(c().shouldDeleteStoredCopyOnRemoval(copy, std::nullopt));
    EXPECT_FALSE(c().shouldDeleteStoredCopyOnRemoval(sibling, std::nullopt));
    EXPECT_FALSE(c().shouldDeleteStoredCopyOnRemoval(outside, std::nullopt));

    setAreaCount(2);
    c().addFileToArea(1, copy);
    EXPECT_FALSE(c().shouldDeleteStoredCopyOnRemoval(copy, 1));
    c().removeFileFromArea(0, copy);
    EXPECT_TRUE(c().shouldDeleteStoredCopyOnRemoval(copy, 1));
    EXPECT_FALSE(c().shouldDeleteStoredCopyOnRemoval(copy, 0));

    settingValues().deleteCopiesAfterRemovalPref.set(false);
    EXPECT_FALSE(c().shouldDeleteStoredCopyOnRemoval(copy, 1));
}

TEST_F(FilesShelfRemovalTest, DroppedItemsGoToTheTrashOnceAndFailuresAreCounted) {
    DebugLogCapture log;
    QStringList messages;
    c().m_dropShelfMessageBannerHandler = [&messages](const QString& text, std::optional<double>, bool) {
        messages << text;
    };
    test::RecordingWorkspace workspace;
    workspace.install();
    const QUrl a = fileURL("Work/a.txt");
    const QUrl b = fileURL("Work/b.txt");
    const QUrl failing = fileURL("Work/c.txt");
    const QUrl note = noteURL("n.txt");
    c().m_storedFiles = {a, b, failing, note};
    workspace.failRecycle(failing);

    EXPECT_EQ(c().moveDroppedFilesToBin({a, a, note, b, failing, QUrl::fromLocalFile(home() + "/gone")}), 2);
    EXPECT_EQ(workspace.recycledURLs().size(), 3);
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({failing, note}));
    EXPECT_EQ(messages.filter("Post-drop moved 2 file(s) to Bin. Failed: 1.").size(), 1);
    EXPECT_EQ(log.linesContaining("dragToBin.failed file:c.txt").size(), 1);
}

TEST_F(FilesShelfRemovalTest, LimitsTrimTheOldestAndSpareNotes) {
    DebugLogCapture log;
    QStringList messages;
    c().m_dropShelfMessageBannerHandler = [&messages](const QString& text, std::optional<double>, bool) {
        messages << text;
    };
    settingValues().maxFilesCount.set(15);
    QList<QUrl> items;
    for (int i = 0; i < 17; ++i)
        items << fileURL(QStringLiteral("Work/%1.txt").arg(i));
    const QList<QUrl> notes = {noteURL("n1.txt"), noteURL("n2.txt")};
    const QString stackPath = writeFile("Downloads/.Kestrup/Stacks/s.kestrupstack", "{}");
    items[15] = QUrl::fromLocalFile(stackPath);
    c().m_storedFiles = items + notes;

    c().enforceFilesShelfLimits(QList<int>{1});
    EXPECT_EQ(c().m_storedFiles, items.mid(0, 15) + notes);
    EXPECT_EQ(log.linesContaining("Files shelf limit removed item: global").size(), 2);
    EXPECT_EQ(messages.filter("15 files limit reached, retaining the most recent ones").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(stackPath));
    EXPECT_TRUE(QFileInfo::exists(items[16].toLocalFile()));
    EXPECT_EQ(Defaults::standard().object("KestrupFiles").toList().size(), 17);

    settingValues().maxFilesCount.set(20);
    c().enforceFilesShelfLimits(std::nullopt);
    EXPECT_EQ(c().m_storedFiles.size(), 17);
}

TEST_F(FilesShelfRemovalTest, PerAreaLimitsFirstTakeTheAreaOnly) {
    DebugLogCapture log;
    setAreaCount(2);
    settingValues().maxFilesCount.set(15);
    QList<QUrl> items;
    for (int i = 0; i < 16; ++i)
        items << fileURL(QStringLiteral("Work/%1.txt").arg(i));
    c().m_storedFiles = items;
    c().addFileToArea(1, items.last());

    c().enforceFilesShelfLimits(QList<int>{0});
    EXPECT_EQ(c().m_storedFiles, items);
    EXPECT_EQ(c().areaIndicesForFile(items.last()), QList<int>({1}));
    EXPECT_EQ(log.linesContaining("area limit trimmed area membership: area=0 remainingAreas=[1]").size(), 1);
}

TEST_F(FilesShelfRemovalTest, TheSweepDropsMissingItemsAndApplications) {
    settingValues().generateThumbnailsPref.set(true);
    const QUrl a = fileURL("Work/a.txt");
    const QUrl gone = QUrl::fromLocalFile(home() + "/Work/gone.txt");
    const QUrl app = fileURL("apps/a.desktop");
    const QUrl goneApp = QUrl::fromLocalFile(home() + "/apps/gone.desktop");
    c().m_storedFiles = {gone, a, gone};
    RuntimeValues::shared().setStoredShelfApps({goneApp, app});
    c().removeNonExistentFiles("test");
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({a}));
    EXPECT_EQ(RuntimeValues::shared().storedShelfApps(), QList<QUrl>({app}));
    EXPECT_EQ(m_services->m_thumbnailsRemoved, QList<QUrl>({gone, gone, goneApp}));
}

} // namespace
} // namespace kestrup
