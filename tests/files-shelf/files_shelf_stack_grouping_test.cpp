// Grouping shelf items into stacks and back, on real files under the test's
// HOME: where the stack lands and in which area, stacks grouped into stacks,
// files from outside, ungrouping with its undo, taking members out, and
// incoming files that a stack already holds.

#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;

class StackGroupingTest : public test::FilesShelfStoreFixture {
protected:
    void SetUp() override {
        FilesShelfStoreFixture::SetUp();
        recordRelayoutsAndMessages();
    }
    void TearDown() override {
        settingValues().allowFilesStackCreationPref.resetForTesting();
        Defaults::standard().remove(QStringLiteral("hasShownGroupedStackMessage"));
        FilesShelfStoreFixture::TearDown();
    }

    QString stacksFolder() const { return home() + "/Downloads/.Kestrup/Stacks"; }
    QStringList stackFiles() const { return QDir(stacksFolder()).entryList(QDir::Files | QDir::Hidden); }
    // A stack file written through the controller, with an optional name.
    QUrl stackOf(const QList<QUrl>& members, const std::optional<QString>& name = std::nullopt) {
        const std::optional<QUrl> stack = c().createStackFile(members);
        EXPECT_TRUE(stack);
        if (stack && name) {
            EXPECT_TRUE(c().writeStackFile(members, name, *stack));
        }
        return stack.value_or(QUrl());
    }
    // The single stack among the stored files.
    QUrl onlyStack() {
        QList<QUrl> stacks;
        for (const QUrl& url : std::as_const(c().m_storedFiles))
            if (c().isStackFile(url))
                stacks.append(url);
        EXPECT_EQ(stacks.size(), 1);
        return stacks.value(0);
    }
    std::optional<QString> storedName(const QUrl& stack) {
        const std::optional<FileStackPayload> payload = c().readStackPayload(stack);
        return payload ? payload->m_displayName : std::nullopt;
    }
};

TEST_F(StackGroupingTest, GroupsAtTheTargetsPlaceInTheTargetsFirstArea) {
    setAreaCount(2);
    struct Case {
        const char* label;
        int target;
        int other;
        QList<int> expectedOrder; // indices into [A, B, C]; -1 is the stack
    };
    const QList<Case> cases = {
        {"B onto A", 0, 1, {-1, 2}},
        // B's index is taken before A and B leave the list.
        {"A onto B", 1, 0, {2, -1}},
    };
    for (const Case& test : cases) {
        const QList<QUrl> abc = files({"A.txt", "B.txt", "C.txt"});
        c().m_storedFiles = abc;
        c().assignFileToArea(1, abc[test.target]);
        c().assignFileToArea(0, abc[test.other]);
        m_relayouts.clear();

        ASSERT_TRUE(c().groupFilesIntoStack(abc[test.target], {abc[test.other]})) << test.label;
        const QUrl stack = onlyStack();
        QList<QUrl> expected;
        for (int index : test.expectedOrder)
            expected.append(index < 0 ? stack : abc[index]);
        EXPECT_EQ(c().m_storedFiles, expected) << test.label;
        EXPECT_EQ(c().stackMemberURLs(stack), (QList<QUrl>{abc[test.target], abc[test.other]})) << test.label;
        EXPECT_EQ(storedName(stack), std::nullopt) << test.label;
        EXPECT_EQ(c().areaIndicesForFile(stack), QList<int>{1}) << test.label;
        // The members left the shelf, and with it their area entries; their
        // files stay where they were.
        EXPECT_FALSE(c().m_fileShelfAreaAssignments.contains(filesShelfPathKey(abc[test.target])));
        EXPECT_TRUE(QFileInfo::exists(abc[test.target].toLocalFile()));
        EXPECT_EQ(m_relayouts, QStringList{"groupFilesIntoStack!"}) << test.label;
        c().removeStackFile(stack);
    }
}

TEST_F(StackGroupingTest, AFileFromOutsideIsAddedFirstAndGroupedAsTheShelfHoldsIt) {
    const QList<QUrl> xty = files({"X.txt", "T.txt", "Y.txt"});
    const QUrl outside = fileURL("Elsewhere/F 50% #1.txt", "f");

    // Kept in place by a plain drop...
    c().m_storedFiles = xty;
    ASSERT_TRUE(c().groupFilesIntoStack(xty[1], {outside}));
    QUrl stack = onlyStack();
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{xty[0], xty[2], stack}));
    EXPECT_EQ(c().stackMemberURLs(stack), (QList<QUrl>{xty[1], outside}));

    // ...moved into the storage folder while Shift (the move key) is held.
    c().removeStackFile(stack);
    c().m_storedFiles = xty;
    m_services->m_modifiers = Qt::ShiftModifier;
    ASSERT_TRUE(c().groupFilesIntoStack(xty[1], {outside}));
    stack = onlyStack();
    const QUrl stored = QUrl::fromLocalFile(storage() + "/F 50% #1.txt");
    EXPECT_EQ(c().stackMemberURLs(stack), (QList<QUrl>{xty[1], stored}));
    EXPECT_TRUE(QFileInfo::exists(stored.toLocalFile()));
    EXPECT_FALSE(QFileInfo::exists(outside.toLocalFile()));
}

TEST_F(StackGroupingTest, GroupingStacksKeepsTheTargetsFileAndNameAndDeletesTheOthers) {
    const QList<QUrl> f = files({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    const QUrl named = stackOf({f[0], f[1]}, QStringLiteral("Trip"));
    const QUrl other = stackOf({f[3], f[4]});
    c().m_storedFiles = {named, f[2], other};

    ASSERT_TRUE(c().groupFilesIntoStack(named, {f[2], other}));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{named});
    EXPECT_EQ(c().stackMemberURLs(named), f);
    EXPECT_EQ(storedName(named), QStringLiteral("Trip"));
    EXPECT_FALSE(QFileInfo::exists(other.toLocalFile()));
    EXPECT_EQ(stackFiles(), QStringList{named.fileName()});
}

TEST_F(StackGroupingTest, GroupingThatCannotMakeAStackChangesNothing) {
    QDir().mkpath(home() + "/Work/Folder");
    const QList<QUrl> ab = files({"a.txt", "b.txt"});
    const QUrl gone = QUrl::fromLocalFile(home() + "/Work/gone.txt");
    const QUrl alsoGone = QUrl::fromLocalFile(home() + "/Work/also gone.txt");
    struct Case {
        const char* label;
        QUrl target;
        QList<QUrl> others;
        bool allowed;
    };
    const QList<Case> cases = {
        {"stack creation switched off", ab[0], {ab[1]}, false},
        {"a target that is not on the shelf", fileURL("Work/loose.txt"), {ab[0]}, true},
        {"a target with only itself", ab[0], {ab[0]}, true},
        {"a folder from outside", ab[0], {QUrl::fromLocalFile(home() + "/Work/Folder")}, true},
        {"an application from outside", ab[0], {fileURL("Work/Tool.desktop")}, true},
        {"a file from outside that is gone", ab[0], {alsoGone}, true},
        // The shelf still lists it, but there is nothing to group.
        {"a member on the shelf whose file is gone", ab[0], {gone}, true},
        {"a target on the shelf whose file is gone", gone, {ab[0]}, true},
        {"a folder as the target", QUrl::fromLocalFile(home() + "/Work/Folder"), {ab[0]}, true},
    };
    for (const Case& test : cases) {
        const QList<QUrl> before = {ab[0], ab[1], gone, QUrl::fromLocalFile(home() + "/Work/Folder")};
        c().m_storedFiles = before;
        settingValues().allowFilesStackCreationPref.set(test.allowed);
        m_relayouts.clear();
        EXPECT_FALSE(c().groupFilesIntoStack(test.target, test.others)) << test.label;
        EXPECT_EQ(c().m_storedFiles, before) << test.label;
        EXPECT_TRUE(stackFiles().isEmpty()) << test.label;
        EXPECT_TRUE(m_relayouts.isEmpty()) << test.label;
    }
}

TEST_F(StackGroupingTest, AMissingMemberIsLeftOutAndStaysOnTheShelf) {
    DebugLogCapture log;
    const QList<QUrl> abc = files({"a.txt", "b.txt", "c.txt"});
    QFile::remove(abc[1].toLocalFile());
    c().m_storedFiles = abc;
    ASSERT_TRUE(c().groupFilesIntoStack(abc[0], {abc[1], abc[2]}));
    const QUrl stack = onlyStack();
    EXPECT_EQ(c().stackMemberURLs(stack), (QList<QUrl>{abc[0], abc[2]}));
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{stack, abc[1]}));

    // A stack's own member whose file is gone is not carried over either,
    // and a stack left with one real member is no stack.
    const QList<QUrl> more = files({"d.txt", "e.txt", "f.txt"});
    const QUrl named = stackOf({more[0], more[1]}, QStringLiteral("Named"));
    QFile::remove(more[1].toLocalFile());
    c().m_storedFiles = {named, more[2]};
    EXPECT_FALSE(c().groupFilesIntoStack(named, {}));
    EXPECT_EQ(c().stackMemberURLs(named), (QList<QUrl>{more[0], more[1]}));
    ASSERT_TRUE(c().groupFilesIntoStack(named, {more[2]}));
    EXPECT_EQ(c().stackMemberURLs(named), (QList<QUrl>{more[0], more[2]}));
    EXPECT_EQ(log.linesContaining("leaving a missing file out of the stack: " + more[1].toLocalFile()).size(),
              2);
}

TEST_F(StackGroupingTest, AFailedStackWriteKeepsEveryItemOnTheShelf) {
    const QList<QUrl> xt = files({"X.txt", "T.txt"});
    const QUrl outside = fileURL("Elsewhere/F.txt");
    // A file where the stacks folder belongs: no stack file can be made.
    writeFile("Downloads/.Kestrup/Stacks", "in the way");
    c().m_storedFiles = xt;
    EXPECT_FALSE(c().groupFilesIntoStack(xt[1], {outside}));
    // The file from outside was added before the stack failed and stays.
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{outside, xt[0], xt[1]}));
    EXPECT_EQ(m_relayouts, QStringList{"addFile"});
}

TEST_F(StackGroupingTest, UngroupingPutsTheExistingMembersInTheStacksPlaceAndArea) {
    setAreaCount(2);
    struct Case {
        const char* label;
        bool bAlreadyOnShelf;
        bool cDeleted;
        QStringList expected; // names; "S" never remains
    };
    const QList<Case> cases = {
        {"all members return in order", false, false, {"X", "a", "b", "c", "Y"}},
        {"a member already on the shelf keeps its place and area", true, false, {"X", "a", "c", "Y", "b"}},
        {"a deleted member does not come back", false, true, {"X", "a", "b", "Y"}},
    };
    for (const Case& test : cases) {
        DebugLogCapture log;
        const QList<QUrl> members = files({"a", "b", "c"});
        const QList<QUrl> xy = files({"X", "Y"});
        const QUrl stack = stackOf(members);
        c().m_storedFiles = {xy[0], stack, xy[1]};
        c().assignFileToArea(1, stack);
        if (test.bAlreadyOnShelf) {
            c().m_storedFiles.append(members[1]);
            c().assignFileToArea(0, members[1]);
        }
        if (test.cDeleted)
            QFile::remove(members[2].toLocalFile());
        m_relayouts.clear();

        ASSERT_TRUE(c().ungroupStack(stack)) << test.label;
        QStringList names;
        for (const QUrl& url : std::as_const(c().m_storedFiles))
            names << url.fileName();
        EXPECT_EQ(names, test.expected) << test.label;
        EXPECT_EQ(c().areaIndicesForFile(members[0]), QList<int>{1}) << test.label;
        EXPECT_EQ(c().areaIndicesForFile(members[1]), QList<int>{test.bAlreadyOnShelf ? 0 : 1}) << test.label;
        EXPECT_FALSE(c().m_fileShelfAreaAssignments.contains(filesShelfPathKey(stack))) << test.label;
        EXPECT_FALSE(QFileInfo::exists(stack.toLocalFile())) << test.label;
        QList<QUrl> recorded = members;
        if (test.cDeleted)
            recorded.removeLast();
        ASSERT_TRUE(c().m_lastStackUngroupUndoOperation) << test.label;
        EXPECT_EQ(c().m_lastStackUngroupUndoOperation->m_members, recorded) << test.label;
        EXPECT_EQ(c().m_lastStackUngroupUndoOperation->m_preferredInsertionIndex, 1) << test.label;
        EXPECT_EQ(log.linesContaining("stack member no longer exists").size(), test.cDeleted ? 1 : 0)
            << test.label;
        EXPECT_EQ(m_relayouts, QStringList{"ungroupStack"}) << test.label;
    }
}

TEST_F(StackGroupingTest, UngroupingRefusesWhatIsNoStackOnTheShelf) {
    const QList<QUrl> ab = files({"a.txt", "b.txt"});
    const QUrl stack = stackOf(ab);
    c().m_storedFiles = {ab[0]};
    EXPECT_FALSE(c().ungroupStack(stack));
    EXPECT_FALSE(c().ungroupStack(ab[0]));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{ab[0]});
    EXPECT_TRUE(QFileInfo::exists(stack.toLocalFile()));
}

TEST_F(StackGroupingTest, UndoRegroupsWhatIsStillOnTheShelfAtTheFormerPlace) {
    const QList<QUrl> abc = files({"a.txt", "b.txt", "c.txt"});
    const QList<QUrl> xy = files({"X.txt", "Y.txt"});
    const QUrl stack = stackOf(abc, QStringLiteral("Old name"));
    c().m_storedFiles = {xy[0], stack, xy[1]};
    ASSERT_TRUE(c().ungroupStack(stack));
    ASSERT_TRUE(c().removeFile(abc[2], std::nullopt, "None", true));
    m_relayouts.clear();

    ASSERT_TRUE(c().undoLastStackUngroup());
    const QUrl regrouped = onlyStack();
    EXPECT_NE(regrouped, stack);
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{xy[0], regrouped, xy[1]}));
    EXPECT_EQ(c().stackMemberURLs(regrouped), (QList<QUrl>{abc[0], abc[1]}));
    // The old name does not come back with a new stack file.
    EXPECT_EQ(storedName(regrouped), std::nullopt);
    EXPECT_FALSE(c().m_lastStackUngroupUndoOperation);
    EXPECT_EQ(m_relayouts, (QStringList{"groupFilesIntoStack!", "undoLastStackUngroup!"}));
    EXPECT_EQ(m_messages, QStringList{"Grouped selected files into stack"});

    // The message is shown once; with a single member left there is nothing
    // to regroup and the record goes.
    ASSERT_TRUE(c().ungroupStack(regrouped));
    ASSERT_TRUE(c().undoLastStackUngroup());
    EXPECT_EQ(m_messages.size(), 1);
    ASSERT_TRUE(c().ungroupStack(onlyStack()));
    ASSERT_TRUE(c().removeFile(abc[1], std::nullopt, "None", true));
    EXPECT_FALSE(c().undoLastStackUngroup());
    EXPECT_FALSE(c().m_lastStackUngroupUndoOperation);
    EXPECT_FALSE(c().undoLastStackUngroup());
}

TEST_F(StackGroupingTest, UngroupingAStackOfDeletedFilesRecordsNoUndo) {
    const QList<QUrl> ab = files({"a.txt", "b.txt"});
    const QUrl stack = stackOf(ab);
    c().m_storedFiles = {stack};
    c().m_lastStackUngroupUndoOperation = FilesWindowController::StackUngroupUndoOperation{ab, 0};
    for (const QUrl& url : ab)
        QFile::remove(url.toLocalFile());
    EXPECT_TRUE(c().ungroupStack(stack));
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_FALSE(c().m_lastStackUngroupUndoOperation);
    EXPECT_FALSE(c().undoLastStackUngroup());
}

TEST_F(StackGroupingTest, RemovingMembersRewritesOrDissolvesTheStack) {
    struct Case {
        const char* label;
        int memberCount;
        bool returnToShelf;
        QStringList expected; // "S" for the stack
        QStringList stackMembers;
        QString message;
    };
    const QList<Case> cases = {
        {"one of three, back on the shelf",
         3,
         true,
         {"X", "S", "b", "Y"},
         {"a", "c"},
         "Removed \"b\" from stack"},
        {"one of three, off the shelf", 3, false, {"X", "S", "Y"}, {"a", "c"}, "Removed 1 items from shelf"},
        {"one of two, back on the shelf", 2, true, {"X", "a", "b", "Y"}, {}, "Removed \"b\" from stack"},
        {"one of two, off the shelf", 2, false, {"X", "a", "Y"}, {}, "Removed 1 items from shelf"},
    };
    for (const Case& test : cases) {
        const QList<QUrl> members = files(QStringList{"a", "b", "c"}.mid(0, test.memberCount));
        const QList<QUrl> xy = files({"X", "Y"});
        const QUrl stack = stackOf(members, QStringLiteral("Kept"));
        c().m_storedFiles = {xy[0], stack, xy[1]};
        c().m_lastStackUngroupUndoOperation = FilesWindowController::StackUngroupUndoOperation{xy, 0};
        m_messages.clear();
        m_relayouts.clear();

        ASSERT_TRUE(c().removeMembersFromStack({members[1]}, stack, test.returnToShelf)) << test.label;
        QStringList names;
        for (const QUrl& url : std::as_const(c().m_storedFiles))
            names << (url == stack ? QStringLiteral("S") : url.fileName());
        EXPECT_EQ(names, test.expected) << test.label;
        QStringList stackMembers;
        for (const QUrl& url : c().stackMemberURLs(stack))
            stackMembers << url.fileName();
        EXPECT_EQ(stackMembers, test.stackMembers) << test.label;
        if (!test.stackMembers.isEmpty()) {
            EXPECT_EQ(storedName(stack), QStringLiteral("Kept")) << test.label;
        }
        EXPECT_EQ(QFileInfo::exists(stack.toLocalFile()), !test.stackMembers.isEmpty()) << test.label;
        EXPECT_TRUE(QFileInfo::exists(members[1].toLocalFile())) << test.label;
        EXPECT_EQ(m_messages, QStringList{test.message}) << test.label;
        EXPECT_EQ(m_relayouts, QStringList{"removeMembersFromStack!"}) << test.label;
        EXPECT_FALSE(c().m_lastStackUngroupUndoOperation) << test.label;
        c().removeStackFile(stack);
    }

    // Nothing of the stack's: nothing happens.
    const QList<QUrl> ab = files({"a", "b"});
    const QUrl stack = stackOf(ab);
    c().m_storedFiles = {stack};
    EXPECT_FALSE(c().removeMembersFromStack({fileURL("Work/z")}, stack, true));
    EXPECT_FALSE(c().removeMembersFromStack({}, stack, true));
    EXPECT_EQ(c().stackMemberURLs(stack), ab);
}

TEST_F(StackGroupingTest, IncomingFilesThatAStackHoldsAreReportedAsADuplicate) {
    DebugLogCapture log;
    const QList<QUrl> ab = files({"a b.txt", "50%#.txt"});
    const QUrl heldAsGiven = stackOf(ab);
    const QList<QUrl> copies = {fileURL("Downloads/.Kestrup/Files/a b.txt"),
                                fileURL("Downloads/.Kestrup/Files/50%#.txt")};
    const QUrl heldAsCopies = stackOf(copies);
    const QUrl c3 = fileURL("Work/c.txt");

    struct Case {
        const char* label;
        QList<QUrl> stored;
        QList<QUrl> incoming;
        QString caller;
        std::optional<QUrl> found;
    };
    const QList<Case> cases = {
        {"the same files", {heldAsGiven}, ab, "dragOperation", heldAsGiven},
        {"in another order", {heldAsGiven}, {ab[1], ab[0]}, "dragOperation", heldAsGiven},
        {"the copies the clipboard would make", {heldAsCopies}, ab, "clipboard", heldAsCopies},
        {"copies, but kept in place by the folder monitor", {heldAsCopies}, ab, "filesMonitor", std::nullopt},
        {"one file more", {heldAsGiven}, {ab[0], ab[1], c3}, "dragOperation", std::nullopt},
        {"a single file", {heldAsGiven}, {ab[0]}, "dragOperation", std::nullopt},
        {"a stack not on the shelf", {}, ab, "dragOperation", std::nullopt},
    };
    for (const Case& test : cases) {
        c().m_storedFiles = test.stored;
        EXPECT_EQ(c().existingStackMatchingIncomingFiles(test.incoming, test.caller), test.found)
            << test.label;
    }
    c().m_storedFiles = {heldAsGiven};
    EXPECT_EQ(c().existingStackWithMembers({ab[1], ab[0]}), heldAsGiven);
    EXPECT_EQ(c().existingStackWithMembers({}), std::nullopt);

    c().reportDuplicateStack(heldAsGiven, "clipboardMonitor");
    EXPECT_EQ(log.linesContaining("Skipping duplicate stack from clipboardMonitor: " + heldAsGiven.fileName())
                  .size(),
              1);
    EXPECT_EQ(m_messages, QStringList{"Stack already exists"});
}

TEST_F(StackGroupingTest, ExpectedShelfURLFollowsTheAddRule) {
    const QUrl file = fileURL("Work/a b.txt");
    const QUrl stored = QUrl::fromLocalFile(storage() + "/a b.txt");
    const QUrl app = fileURL("Work/Tool.desktop");
    const QUrl storedApp = QUrl::fromLocalFile(storage() + "/Tool.desktop");
    struct Case {
        const char* label;
        QUrl url;
        QString caller;
        bool reference;
        bool moveOnDrag;
        bool appDrawer;
        Qt::KeyboardModifiers keys;
        QUrl expected;
    };
    const QList<Case> cases = {
        {"the folder monitor keeps", file, "filesMonitor", false, false, false, Qt::ControlModifier, file},
        {"the menu keeps", file, "filesAndFoldersMenu", false, false, false, {}, file},
        {"the clipboard monitor keeps references", file, "clipboardMonitor", true, false, false, {}, file},
        {"the clipboard monitor stores otherwise", file, "clipboardMonitor", false, false, false, {}, stored},
        {"no references: stored", file, "addFromPath", false, false, false, {}, stored},
        {"the clipboard always stores", file, "clipboard", true, false, false, {}, stored},
        {"Ctrl (copy) stores", file, "addFromPath", true, false, false, Qt::ControlModifier, stored},
        {"Shift (move) on a drop stores", file, "dragOperation", true, false, false, Qt::ShiftModifier,
         stored},
        {"move on drag stores", file, "dragOperation", true, true, false, {}, stored},
        {"Shift elsewhere keeps", file, "addFromPath", true, false, false, Qt::ShiftModifier, file},
        {"an App Drawer application is never moved", app, "dragOperation", true, true, true, {}, app},
        {"an application without the App Drawer is", app, "dragOperation", true, true, false, {}, storedApp},
        {"a plain drop keeps", file, "dragOperation", true, false, false, {}, file},
    };
    for (const Case& test : cases) {
        settingValues().storeFilesAsReferencePref.set(test.reference);
        settingValues().MoveFilesOnDragInPref.set(test.moveOnDrag);
        settingValues().enableAppDrawerPref.set(test.appDrawer);
        m_services->m_modifiers = test.keys;
        EXPECT_EQ(c().expectedShelfURL(test.url, test.caller), test.expected) << test.label;
    }
}

} // namespace
} // namespace kestrup
