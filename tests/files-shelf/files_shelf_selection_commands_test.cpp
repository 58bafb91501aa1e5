// Commands on the selection, on real files under the test's HOME: grouping,
// renaming and ungrouping stacks, sending the selection to a drop shelf (a
// recording fake), and making a folder of it, with the way back when a
// transfer fails part-way.

#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "platform/defaults/defaults.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"
#include "tests/support/fake_prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using Operation = FilesWindowController::FolderTransferRecord::Operation;

class SelectionCommandsTest : public test::FilesShelfStoreFixture {
protected:
    void SetUp() override {
        FilesShelfStoreFixture::SetUp();
        recordRelayoutsAndMessages();
    }
    void TearDown() override {
        settingValues().allowFilesStackCreationPref.resetForTesting();
        FilesShelfStoreFixture::TearDown();
    }
    void select(const QList<QUrl>& urls) {
        for (const QUrl& url : urls) {
            auto* view = new IconImageView(&m_iconHost);
            view->m_associatedFileURL = url;
            c().m_selectedIcons.append(view);
        }
    }
    QStringList storedNames() const {
        QStringList names;
        for (const QUrl& url : std::as_const(m_controller->m_storedFiles))
            names << (c2().isStackFile(url) ? QStringLiteral("<stack>") : url.fileName());
        return names;
    }
    const FilesWindowController& c2() const { return *m_controller; }
    QStringList namesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QUrl makeFolder(const QString& relative) const {
        const QString path = makePath(relative);
        QDir().mkpath(path);
        return QUrl::fromLocalFile(path);
    }
    QUrl stored(const QString& name) { return fileURL("Downloads/.Kestrup/Files/" + name, name.toUtf8()); }

    test::FakePrompter m_prompter;
    QWidget m_iconHost;
};

TEST_F(SelectionCommandsTest, GroupingStacksTheStackableItemsInShelfOrder) {
    const QUrl folder = makeFolder("Work/Folder");
    const QList<QUrl> list = files({"x.txt", "y.txt"});
    c().m_storedFiles = {folder, list[0], list[1]};

    select({folder, list[0]});
    c().groupSelectedFilesIntoStackFromMenu();
    EXPECT_EQ(m_messages.last(), "Select at least two files to group");

    c().m_selectedIcons.clear();
    select({list[1], folder, list[0]});
    c().groupSelectedFilesIntoStackFromMenu();
    EXPECT_EQ(storedNames(), (QStringList{"Folder", "<stack>"}));
    EXPECT_EQ(c().stackMemberURLs(c().m_storedFiles[1]), list);
    EXPECT_EQ(m_messages.last(), "Grouped selected files into stack");
    EXPECT_TRUE(c().m_selectedIcons.isEmpty());
    EXPECT_EQ(m_relayouts.last(), "groupSelectedFilesIntoStackFromMenu");

    // The one-time message is not shown again.
    const QList<QUrl> more = files({"p.txt", "q.txt"});
    c().m_storedFiles += more;
    select(more);
    const qsizetype shown = m_messages.size();
    c().groupSelectedFilesIntoStack();
    EXPECT_EQ(m_messages.size(), shown);

    settingValues().allowFilesStackCreationPref.set(false);
    c().groupSelectedFilesIntoStack();
    EXPECT_EQ(m_messages.last(), "Stack creation is disabled");
}

TEST_F(SelectionCommandsTest, RenamingAndUngroupingWantExactlyOneSelectedStack) {
    const QList<QUrl> list = files({"a.txt", "b.txt", "c.txt"});
    const QUrl stack = *c().createStackFile({list[0], list[1]});
    c().m_storedFiles = {stack, list[2]};

    select({list[2]});
    c().renameSelectedStackFromMenu();
    c().unstackSelectedStackFromMenu();
    EXPECT_EQ(m_prompter.m_beeps, 2);

    select({stack});
    const QString longName = QString(100, QLatin1Char('n'));
    m_prompter.answerAlertWithButton(0, longName);
    c().renameSelectedStack();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts[0];
    EXPECT_EQ(alert.m_messageText, "Rename Stack");
    EXPECT_EQ(alert.m_textField->m_placeholder, "2 files");
    EXPECT_EQ(alert.m_textField->m_text, "2 files");
    EXPECT_EQ(alert.m_textField->m_size, QSizeF(280, 24));
    EXPECT_EQ(c().readStackPayload(stack)->m_displayName, QString(80, QLatin1Char('n')));
    EXPECT_EQ(m_messages.last(), "Stack renamed");
    EXPECT_EQ(m_relayouts.last(), "renameSelectedStackFromMenu");

    // The field starts with the name; Cancel changes nothing.
    m_prompter.answerAlertWithButton(1);
    c().renameSelectedStack();
    EXPECT_EQ(m_prompter.m_alerts[1].m_textField->m_text, QString(80, QLatin1Char('n')));

    c().unstackSelectedStack();
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(m_messages.last(), "Ungrouped stack");
    EXPECT_TRUE(c().m_selectedIcons.isEmpty());
    EXPECT_TRUE(Defaults::standard().boolForKey("hasShownUngroupedStackMessage"));
}

TEST_F(SelectionCommandsTest, SendingToADropShelfTakesTheFilesThatExist) {
    const QList<QUrl> list = files({"a.txt", "b.txt", "c.txt", "d.txt"});
    const QUrl stack = *c().createStackFile({list[0], list[1]});
    c().m_storedFiles = {stack, list[2], list[3]};
    QFile::remove(list[1].toLocalFile()); // a member that vanished
    QFile::remove(list[3].toLocalFile()); // a plain file that vanished
    select({stack, list[2], list[3]});
    EXPECT_EQ(c().selectedFileURLs(), (QList<QUrl>{list[0], list[2], list[3]}));

    c().copySelectedFilesToNewTemporaryShelfFromMenu();
    EXPECT_EQ(m_services->m_dropShelvesCreated, (QList<QList<QUrl>>{{list[0], list[2]}}));
    EXPECT_EQ(m_messages.last(), "Created Temporary Shelf");
    EXPECT_EQ(storedNames(), (QStringList{"<stack>", "c.txt", "d.txt"}));
    EXPECT_TRUE(c().m_selectedIcons.isEmpty());

    select({list[2], list[3]});
    c().moveSelectedFilesToTemporaryShelfFromMenu();
    EXPECT_EQ(m_services->m_dropShelvesCreated.last(), QList<QUrl>{list[2]});
    EXPECT_EQ(storedNames(), QStringList{"<stack>"});
    EXPECT_EQ(m_messages.last(), "Moved to Temporary Shelf");
    EXPECT_TRUE(QFileInfo::exists(list[2].toLocalFile()));

    select({list[3]});
    c().sendSelectionToTemporaryShelf(false);
    EXPECT_EQ(m_prompter.m_beeps, 1);
    EXPECT_EQ(m_services->m_dropShelvesCreated.size(), 2);
}

TEST_F(SelectionCommandsTest, AStackFormsOnlyWithOtherStackableItems) {
    const QList<QUrl> list = files({"a.txt", "b.txt", "A.txt"});
    const QUrl folder = makeFolder("Work/Folder");
    const QUrl app = fileURL("Work/Tool.app");
    const QUrl note = noteURL("n.txt");
    c().m_storedFiles = {list[0], folder, app, note, list[2]};
    struct Case {
        const char* name;
        QUrl target;
        QList<QUrl> dropped;
        bool expected;
    };
    const QList<Case> cases{
        {"file on file", list[0], {list[1]}, true},
        {"file on itself", list[0], {list[0]}, false},
        {"case differs: another file", list[0], {list[2]}, true},
        {"folder alone on a file", list[0], {folder}, false},
        {"onto a folder", folder, {list[1]}, false},
        {"onto an application", app, {list[1]}, false},
        {"onto a note", note, {list[1]}, false},
        {"onto an item not on the shelf", list[1], {list[0]}, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(c().canFormStackWithItem(test.target, test.dropped), test.expected) << test.name;
    settingValues().allowFilesStackCreationPref.set(false);
    EXPECT_FALSE(c().canFormStackWithItem(list[0], {list[1]}));
}

TEST_F(SelectionCommandsTest, ASingleStackBecomesAFolderOfItsMembersThatExist) {
    const QList<QUrl> list = files({"a.txt", "b.txt", "c.txt", "gone.txt"});
    const QUrl other = fileURL("Work/other.txt");
    const QUrl stack = *c().createStackFile(list);
    QFile::remove(list[3].toLocalFile());
    c().m_storedFiles = {other, stack};
    select({stack});

    const std::optional<FilesWindowController::FolderCreationSelectionPlan> plan =
        c().folderCreationSelectionPlan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->m_resolvedItemURLs, list.mid(0, 3));
    EXPECT_TRUE(plan->m_isSingleStackSelection);
    EXPECT_EQ(plan->m_insertionIndex, 1);

    m_prompter.answerSavePanel({home() + "/Out/Stacked"});
    c().createFolderFromSelectionFromMenu();
    ASSERT_EQ(m_prompter.m_savePanels.size(), 1);
    EXPECT_EQ(m_prompter.m_savePanels[0].m_title, "Convert to Folder");
    EXPECT_EQ(m_prompter.m_savePanels[0].m_prompt, "Convert");
    EXPECT_EQ(m_prompter.m_savePanels[0].m_nameFieldLabel, "Folder name:");
    EXPECT_EQ(m_prompter.m_savePanels[0].m_suggestedName, "New Folder");
    EXPECT_EQ(namesIn(home() + "/Out/Stacked"), (QStringList{"a.txt", "b.txt", "c.txt"}));
    // Members kept by reference are copied and stay where they were.
    EXPECT_TRUE(QFileInfo::exists(list[0].toLocalFile()));
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{other, QUrl::fromLocalFile(home() + "/Out/Stacked")}));
    EXPECT_FALSE(QFileInfo::exists(stack.toLocalFile()));
    EXPECT_EQ(m_messages.last(), "Converted stack to folder");
    EXPECT_EQ(m_relayouts.last(), "createFolderFromSelectionFromMenu");

    // A stack with one member left refuses.
    const QUrl small = *c().createStackFile(files({"p.txt", "q.txt"}));
    QFile::remove(home() + "/Work/q.txt");
    c().m_storedFiles.append(small);
    select({small});
    c().createFolderFromSelection();
    EXPECT_EQ(m_messages.last(), "Select at least two files to create a folder");
    EXPECT_EQ(m_prompter.m_savePanels.size(), 1);
}

TEST_F(SelectionCommandsTest, AFolderMovesStoredCopiesInCopiesTheRestAndNeverReplaces) {
    setAreaCount(3);
    const QUrl copy = stored("report.pdf");
    const QUrl first = fileURL("Work/one/same.txt", "one");
    const QUrl second = fileURL("Work/two/same.txt", "two");
    const QUrl keep = fileURL("Work/keep.txt");
    c().m_storedFiles = {keep, second, copy, first};
    c().assignFileToArea(2, second);
    c().assignFileToArea(1, first);
    c().assignFileToArea(0, copy);
    makeFolder("Out/New-Work-Items");
    select({first, copy, second});

    m_prompter.answerSavePanel({home() + "/Out/ New:Work::Items "});
    c().createFolderFromSelection();
    const QString made = home() + "/Out/New-Work-Items Copy";
    EXPECT_EQ(m_prompter.m_savePanels[0].m_title, "Create a New Folder");
    EXPECT_EQ(namesIn(made), (QStringList{"report.pdf", "same Copy.txt", "same.txt"}));
    EXPECT_FALSE(QFileInfo::exists(copy.toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(first.toLocalFile()) && QFileInfo::exists(second.toLocalFile()));
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{keep, QUrl::fromLocalFile(made)}));
    EXPECT_EQ(c().areaIndicesForFile(QUrl::fromLocalFile(made)), (QList<int>{0, 1, 2}));
    EXPECT_EQ(m_messages.last(), "Created a new folder");

    // Names that clean to nothing, and a cancelled dialog.
    select({keep, QUrl::fromLocalFile(made)});
    for (const QString& name : {QStringLiteral("   "), QStringLiteral("/"), QStringLiteral(":")}) {
        m_prompter.answerSavePanel({home() + "/Out/" + name});
        c().createFolderFromSelection();
        EXPECT_EQ(m_messages.last(), "Enter a valid folder name") << name.toStdString();
    }
    m_prompter.answerSavePanel({});
    c().createFolderFromSelection();
    EXPECT_EQ(c().m_storedFiles.size(), 2);

    // A destination below a regular file cannot be made.
    writeFile("Out/plain", "x");
    m_prompter.answerSavePanel({home() + "/Out/plain/Inner"});
    c().createFolderFromSelection();
    EXPECT_EQ(m_messages.last(), "Could not create the folder");
    EXPECT_EQ(c().m_storedFiles.size(), 2);
}

TEST_F(SelectionCommandsTest, AFailedTransferPutsEverythingBackAndKeepsWhatCannotGoBack) {
    DebugLogCapture log;
    QList<QUrl> items;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
        items << stored(QString::fromLatin1(name));
    items[1] = fileURL("Work/2.txt", "2"); // kept by reference: copied
    c().m_storedFiles = items;
    select(items);
    int transfers = 0;
    bool moveBackFails = false;
    c().m_folderTransferOperation = [&](const QString& from, const QString& to, Operation operation) {
        const bool back = from.contains("/Out/");
        if (!back && ++transfers == 3) {
            files::Result failed;
            failed.error = EIO;
            failed.errorText = "item 3 failed";
            return failed;
        }
        if (back && moveBackFails) {
            files::Result failed;
            failed.error = EACCES;
            failed.errorText = "cannot move back";
            return failed;
        }
        return operation == Operation::move ? files::moveItem(from, to) : files::copyItem(from, to);
    };

    m_prompter.answerSavePanel({home() + "/Out/Made"});
    c().createFolderFromSelection();
    EXPECT_EQ(m_messages.last(), "Could not create the folder");
    EXPECT_FALSE(QFileInfo::exists(home() + "/Out/Made"));
    for (const QUrl& item : items)
        EXPECT_TRUE(QFileInfo::exists(item.toLocalFile())) << item.fileName().toStdString();
    EXPECT_EQ(c().m_storedFiles, items);
    EXPECT_EQ(c().m_selectedIcons.size(), 5);
    EXPECT_EQ(log.linesContaining("Error: failed while creating folder from selection: item 3 failed").size(),
              1);

    // When a stored copy cannot go back, it stays in the folder, which stays.
    transfers = 0;
    moveBackFails = true;
    m_prompter.answerSavePanel({home() + "/Out/Made"});
    c().createFolderFromSelection();
    EXPECT_EQ(namesIn(home() + "/Out/Made"), QStringList{"1.txt"});
    EXPECT_EQ(log.linesContaining("Warning: failed to roll back moved item 1.txt: cannot move back").size(),
              1);
    EXPECT_EQ(log.linesContaining("Warning: failed to remove incomplete folder Made").size(), 1);
    EXPECT_EQ(c().m_storedFiles, items);
}

} // namespace
} // namespace kestrup
