#include "tests/files-shelf/files_shelf_drop_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FilesShelfDropFixture;

class FilesShelfDropStoreTest : public FilesShelfDropFixture {
protected:
    void SetUp() override {
        FilesShelfDropFixture::SetUp();
        recordRelayoutsAndMessages();
        settingValues().storeFilesAsReferencePref.set(true);
    }
    void TearDown() override {
        Defaults::standard().remove(QStringLiteral("hasShownGroupedStackMessage"));
        FilesShelfDropFixture::TearDown();
    }
    QList<QUrl> stacks() {
        QList<QUrl> found;
        for (const QUrl& url : std::as_const(c().m_storedFiles))
            if (c().isStackFile(url))
                found.append(url);
        return found;
    }
    QList<QUrl> store(const QList<QUrl>& urls, bool skipStacking = false) {
        return c().storeDroppedFileURLs(urls, 0, "performDragOperation", skipStacking, false);
    }
};

TEST_F(FilesShelfDropStoreTest, StacksSeveralDroppedItemsOnlyWithBothSettingsOn) {
    const struct {
        bool m_allow;
        bool m_auto;
        bool m_skip;
        bool m_stacked;
    } cases[] = {{true, true, false, true},
                 {false, true, false, false},
                 {true, false, false, false},
                 {true, true, true, false}};
    int row = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(row);
        c().m_storedFiles.clear();
        settingValues().allowFilesStackCreationPref.set(entry.m_allow);
        settingValues().enableAutoStackFilesPref.set(entry.m_auto);
        const QList<QUrl> dropped = files({QString("r%1-a.txt").arg(row), QString("r%1-b.txt").arg(row)});
        store(dropped, entry.m_skip);
        ++row;
        if (entry.m_stacked) {
            ASSERT_EQ(stacks().size(), 1);
            EXPECT_EQ(c().m_storedFiles.size(), 1);
            const QList<QUrl> members = c().stackMemberURLs(stacks().first());
            EXPECT_EQ(QSet<QUrl>(members.begin(), members.end()), QSet<QUrl>(dropped.begin(), dropped.end()));
        } else {
            EXPECT_TRUE(stacks().isEmpty());
            EXPECT_EQ(c().m_storedFiles.size(), 2);
        }
    }
}

TEST_F(FilesShelfDropStoreTest, ARepeatedStackStoresNothingAndSaysSo) {
    const QList<QUrl> dropped = files({"a.txt", "b.txt"});
    store(dropped);
    ASSERT_EQ(stacks().size(), 1);
    const QList<QUrl> before = c().m_storedFiles;
    EXPECT_TRUE(store(dropped).isEmpty());
    EXPECT_EQ(c().m_storedFiles, before);
    EXPECT_TRUE(m_messages.contains("Stack already exists"));
}

TEST_F(FilesShelfDropStoreTest, FoldersApplicationsAndRefusedItemsDoNotJoinAStack) {
    const QString folder = home() + "/Work/Folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QUrl app = fileURL("Work/editor.desktop");
    const QList<QUrl> docs = files({"one.txt"});
    // Something else is on the shelf already: the refused item must not
    // drag it into the new stack.
    const QUrl unrelated = files({"unrelated.txt"}).first();
    c().addFileToShelf(unrelated, "dragOperation");
    const QUrl vanished = QUrl::fromLocalFile(home() + "/Work/vanished.txt");
    store({vanished, docs.first(), QUrl::fromLocalFile(folder), app});
    EXPECT_TRUE(stacks().isEmpty()) << "one stackable item stored is no stack";
    EXPECT_TRUE(c().m_storedFiles.contains(unrelated));
    EXPECT_TRUE(c().m_storedFiles.contains(QUrl::fromLocalFile(folder)));
    EXPECT_FALSE(c().m_storedFiles.contains(vanished));
}

TEST_F(FilesShelfDropStoreTest, TheLinkedZoneActsOnTheStoredFilesWhenItsTypesAcceptThem) {
    settingValues().storeFilesAsReferencePref.set(false);
    settingValues().enableAutoStackFilesPref.set(false);
    FilesShelfDropZoneConfig zone;
    zone.m_id = "zone";
    zone.m_actionType = FilesShelfDropZoneConfig::ActionType::addToShelf;
    zone.m_allowedFileTypes = {"txt"};
    settingValues().filesShelfDropZonesPref.set({zone});
    FilesShelfAreaMonitorConfig linked;
    linked.m_linkedDropZoneID = "zone";
    settingValues().filesShelfAreaMonitorConfigsPref.set({linked});

    const QList<QUrl> texts = files({"a.txt"});
    const QList<QUrl> answered = store(texts);
    ASSERT_EQ(answered.size(), 1);
    EXPECT_EQ(answered.first().toLocalFile(), storage() + "/a.txt") << "the shelf's copy, not the source";
    EXPECT_EQ(m_drops->m_zoneActionURLs, answered);
    EXPECT_EQ(m_drops->count("zoneAction:zone"), 1);

    store(files({"b.pdf"}));
    EXPECT_EQ(m_drops->count("zoneAction:zone"), 1) << "a type the zone does not take";
    zone.m_isActive = false;
    settingValues().filesShelfDropZonesPref.set({zone});
    EXPECT_TRUE(store(files({"c.txt"})).isEmpty()) << "an inactive zone is no linked zone";
}

TEST_F(FilesShelfDropStoreTest, LimitsWaitForTheGroupingOfADrop) {
    settingValues().maxFilesCount.set(2);
    const QUrl kept = files({"kept.txt"}).first();
    c().addFileToShelf(kept, "dragOperation");
    store(files({"a.txt", "b.txt", "c.txt"}));
    ASSERT_EQ(stacks().size(), 1) << "three items became one stack";
    EXPECT_EQ(c().m_storedFiles.size(), 2);
    EXPECT_TRUE(c().m_storedFiles.contains(kept)) << "no item was trimmed while the stack was still to come";
    EXPECT_FALSE(c().m_suspendFileLimitEnforcement);
}

TEST_F(FilesShelfDropStoreTest, TheDropShelfFallbackStoresAndClosesTheDrag) {
    const QList<QUrl> dropped = files({"a.txt", "b.txt"});
    revealModuleValues().m_isDragging = true;
    c().m_lastTemporaryDropShelfDragHoverState =
        FilesWindowController::TemporaryDropShelfDragHoverState{7, {}, 0};
    c().commitTemporaryDropShelfFallback(dropped, 0, 7);
    ASSERT_EQ(stacks().size(), 1);
    EXPECT_EQ(c().m_lastTemporaryDropShelfFallbackCommitChangeCount, 7);
    EXPECT_FALSE(c().m_lastTemporaryDropShelfDragHoverState.has_value());
    EXPECT_FALSE(dragging());
    EXPECT_EQ(m_drops->count("endDropPresentation"), 1);
    EXPECT_EQ(m_drops->count("syncGlobalDrag:temporaryDropShelfFallback"), 1);

    // The same two again: nothing stored, the drag still closed.
    m_drops->m_calls.clear();
    revealModuleValues().m_isDragging = true;
    const QList<QUrl> before = c().m_storedFiles;
    c().commitTemporaryDropShelfFallback(dropped, 0, 8);
    EXPECT_EQ(c().m_storedFiles, before);
    EXPECT_TRUE(m_messages.contains("Stack already exists"));
    EXPECT_EQ(c().m_lastTemporaryDropShelfFallbackCommitChangeCount, 8);
    EXPECT_FALSE(dragging());
    EXPECT_TRUE(m_relayouts.contains("temporaryDropShelfFallbackDuplicateStack!"));
}

TEST_F(FilesShelfDropStoreTest, ARefreshWaitsWhileNewItemsBounce) {
    c().m_activeLastAddedFileBounceURLs.insert(QUrl("file:///bouncing"));
    m_relayouts.clear();
    c().storeDroppedFileURLs(files({"a.txt"}), 0, "performDragOperation", true, true);
    EXPECT_FALSE(m_relayouts.contains("performDragOperation!"));
    virtualClock().advance(0.62);
    virtualClock().runDue();
    EXPECT_TRUE(m_relayouts.contains("performDragOperation!"));
}

} // namespace
} // namespace kestrup
