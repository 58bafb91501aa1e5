// Taking items off the shelf in bulk, answered by the fake prompter: the
// clear button's remembered target and area choice, clear-all in its three
// forms, the removal of notes and of the selection, the empty-note test, and
// bringing removed items back. Files on disk are never touched.

#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "platform/defaults/defaults.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/recording_workspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace kestrup {
namespace {

using test::DebugLogCapture;

const QString rememberedKey = QStringLiteral("filesShelfClearButtonRememberedTargetPref");
const QString dontAskKey = QStringLiteral("clearAllFilesDontAskAgain");

struct NoSession : AlertSession {
    void stop(int) override {}
};

class ClearingTest : public test::FilesShelfStoreFixture {
protected:
    void SetUp() override {
        FilesShelfStoreFixture::SetUp();
        recordRelayoutsAndMessages();
    }
    IconImageView* select(const QUrl& url, std::optional<int> area = std::nullopt) {
        auto* view = new IconImageView(&m_iconHost);
        view->m_associatedFileURL = url;
        view->m_associatedFilesShelfAreaIndex = area;
        c().m_selectedIcons.append(view);
        return view;
    }
    // Answers every alert with `button` (0 is the first; -1 the last, which
    // is always Cancel) and the checkbox.
    void answerAll(int button, bool checked = false) {
        m_prompter.setAlertHandler([button, checked](const Alert& alert) {
            const int index = button >= 0 ? button : int(alert.m_buttonTitles.size()) - 1;
            return AlertResult{kAlertFirstButtonReturn + index, {}, checked};
        });
    }
    QStringList alertMessages() const {
        QStringList messages;
        for (const Alert& alert : m_prompter.m_alerts)
            messages << alert.m_messageText;
        return messages;
    }
    QStringList storedNames() const {
        QStringList names;
        for (const QUrl& url : std::as_const(m_controller->m_storedFiles))
            names << url.fileName();
        return names;
    }
    // Three areas: a and b in area 0, b also in area 1, c in area 1 only;
    // area 2 is empty. A note sits in area 0.
    void threeAreas() {
        setAreaCount(3);
        m_a = fileURL("Work/a.txt");
        m_b = fileURL("Work/b.txt");
        m_c = fileURL("Work/c.txt");
        m_note = noteURL("n.txt");
        c().m_storedFiles = {m_a, m_b, m_c, m_note};
        c().assignFileToArea(0, m_a);
        c().assignFileToArea(0, m_b);
        c().addFileToArea(1, m_b);
        c().assignFileToArea(1, m_c);
    }

    test::FakePrompter m_prompter;
    QWidget m_iconHost;
    QUrl m_a, m_b, m_c, m_note;
};

TEST_F(ClearingTest, TheRememberedTargetIsUsedOnlyWhenItNamesTheShelfOrANonEmptyArea) {
    struct Case {
        std::optional<QString> stored;
        QString firstAlert; // empty: none
        bool keyKept;
        QStringList remaining;
    };
    const QString ask = QStringLiteral("Clear Files Shelf?");
    const QString clearAll = QStringLiteral("Are you sure you want to remove all files from the Kestrup?");
    const QStringList all{"a.txt", "b.txt", "c.txt", "n.txt"};
    const QList<Case> cases{
        {std::nullopt, ask, false, all},
        {"shelf", clearAll, true, all},
        {"area:1", {}, true, {"a.txt", "b.txt", "n.txt"}},
        {"area:2", ask, false, all}, // empty now
        {"area:7", ask, false, all},
        {"area:", ask, false, all},
        {"area:x", ask, false, all},
        {"area:+1", ask, false, all},
        {"area: 1", ask, false, all},
        {"Shelf", ask, false, all},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored.value_or("<absent>").toStdString());
        threeAreas();
        m_prompter.m_alerts.clear();
        answerAll(-1);
        Defaults& defaults = Defaults::standard();
        defaults.remove(rememberedKey);
        if (test.stored)
            defaults.set(rememberedKey, *test.stored);

        c().routeFilesShelfClearButton();
        EXPECT_EQ(alertMessages().value(0), test.firstAlert);
        EXPECT_EQ(!defaults.object(rememberedKey).isNull(), test.keyKept);
        EXPECT_EQ(storedNames(), test.remaining);
    }
}

TEST_F(ClearingTest, TheAreaChoiceCountsFilesOnlyAndRemembersOnContinue) {
    threeAreas();
    DebugLogCapture log;
    QStringList popUpItems;
    QSize popUpSize;
    int answer = 1; // first Cancel, with the checkbox ticked
    m_prompter.setAlertHandler([&](const Alert& alert) {
        NoSession session;
        std::unique_ptr<QWidget> view(alert.m_accessoryView(session));
        auto* popUp = qobject_cast<QComboBox*>(view.get());
        popUpItems.clear();
        for (int i = 0; i < popUp->count(); ++i)
            popUpItems << popUp->itemText(i) + " = " + popUp->itemData(i).toString();
        popUpSize = popUp->size();
        popUp->setCurrentIndex(2);
        return AlertResult{kAlertFirstButtonReturn + answer, {}, true};
    });

    c().routeFilesShelfClearButton();
    EXPECT_EQ(popUpItems, (QStringList{"All of Shelf = shelf", "Files Area (2 files) = area:0",
                                       "Area 2 Area (2 files) = area:1"}));
    EXPECT_EQ(popUpSize, QSize(330, 28));
    EXPECT_TRUE(Defaults::standard().object(rememberedKey).isNull());
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "b.txt", "c.txt", "n.txt"}));
    EXPECT_TRUE(log.linesContaining("Clear operation canceled").isEmpty());

    // Continue on area 1: b stays in area 0, c leaves the shelf; no further
    // question, and the choice is remembered.
    answer = 0;
    c().routeFilesShelfClearButton();
    EXPECT_EQ(m_prompter.m_alerts.size(), 2);
    EXPECT_EQ(Defaults::standard().stringForKey(rememberedKey), QStringLiteral("area:1"));
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "b.txt", "n.txt"}));
    EXPECT_EQ(c().areaIndicesForFile(m_b), QList<int>{0});
    EXPECT_TRUE(QFileInfo::exists(m_c.toLocalFile()));

    // Area 1 now holds no file: only one area qualifies, so clear-all asks.
    answerAll(-1);
    c().routeFilesShelfClearButton();
    EXPECT_EQ(alertMessages().last(), "Are you sure you want to remove all files from the Kestrup?");
    // Applied directly, an empty remembered area is forgotten with "No files".
    c().performFilesShelfClear({1});
    EXPECT_TRUE(Defaults::standard().object(rememberedKey).isNull());
    EXPECT_EQ(m_messages.last(), "No files");
}

TEST_F(ClearingTest, WithASelectionOnlyTheSelectionLeavesAndNothingIsAsked) {
    threeAreas();
    Defaults::standard().set(rememberedKey, QStringLiteral("shelf"));
    select(m_a, 0);
    select(m_c, 1);
    IconImageView* bare = select(m_b);
    bare->m_associatedFileURL = QUrl(); // no file: skipped
    c().routeFilesShelfClearButton();
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
    EXPECT_EQ(storedNames(), (QStringList{"b.txt", "n.txt"}));
    EXPECT_EQ(c().m_lastDeletedFiles, (QList<QUrl>{m_a, m_c}));
    EXPECT_TRUE(c().m_selectedIcons.isEmpty());
}

TEST_F(ClearingTest, SelectedItemsInTwoAreasLeaveOnlyTheirAreaAndAreNotRecorded) {
    threeAreas();
    c().m_lastDeletedFiles = {m_note};
    select(m_b, 1);
    select(m_c, 1);
    c().removeSelectedFiles();
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "b.txt", "n.txt"}));
    EXPECT_EQ(c().areaIndicesForFile(m_b), QList<int>{0});
    EXPECT_EQ(c().m_lastDeletedFiles, QList<QUrl>{m_c});
}

TEST_F(ClearingTest, ClearAllAsksInOneOfThreeFormsAndRemovesWhatTheButtonSays) {
    struct Case {
        QString name;
        bool files, notes;
        int button;
        QStringList buttons;
        QStringList remaining;
        QString relayout;
    };
    const QList<Case> cases{
        {"files and notes, Remove Files",
         true,
         true,
         0,
         {"Remove Files", "Remove Files & Notes", "Cancel"},
         {"n1.txt", "n2.txt"},
         "clearAllFiles"},
        {"files and notes, both",
         true,
         true,
         1,
         {"Remove Files", "Remove Files & Notes", "Cancel"},
         {},
         "clearAllFiles3"},
        {"files and notes, Cancel",
         true,
         true,
         2,
         {"Remove Files", "Remove Files & Notes", "Cancel"},
         {"a.txt", "n1.txt", "b.txt", "n2.txt"},
         ""},
        {"files only", true, false, 0, {"Remove Files", "Cancel"}, {}, "clearAllFiles"},
        {"notes only", false, true, 0, {"Remove Notes", "Cancel"}, {}, "clearAllFiles2"},
        {"notes only, Cancel", false, true, 1, {"Remove Notes", "Cancel"}, {"n1.txt", "n2.txt"}, ""},
    };
    const QUrl a = fileURL("Work/a.txt"), b = fileURL("Work/b.txt");
    const QUrl n1 = noteURL("n1.txt"), n2 = noteURL("n2.txt");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        DebugLogCapture log;
        QList<QUrl> stored;
        for (const auto& [url, note] : {std::pair{a, false}, {n1, true}, {b, false}, {n2, true}})
            if (note ? test.notes : test.files)
                stored << url;
        c().m_storedFiles = stored;
        c().m_lastDeletedFiles = {a};
        m_prompter.m_alerts.clear();
        m_relayouts.clear();
        answerAll(test.button);

        c().clearAllFiles();
        ASSERT_EQ(m_prompter.m_alerts.size(), 1);
        EXPECT_EQ(m_prompter.m_alerts[0].m_buttonTitles, test.buttons);
        EXPECT_EQ(m_prompter.m_alerts[0].m_checkbox->m_title, "Don't ask me again");
        QStringList remaining = storedNames();
        if (test.button == test.buttons.size() - 1) // Cancel keeps whatever was stored
            EXPECT_EQ(remaining.size(), stored.size());
        else
            EXPECT_EQ(remaining, test.remaining);
        EXPECT_EQ(m_relayouts, test.relayout.isEmpty() ? QStringList{} : QStringList{test.relayout});
        EXPECT_EQ(log.linesContaining("Clear operation canceled by the user.").size(),
                  test.relayout.isEmpty() ? 1 : 0);
        EXPECT_EQ(c().m_lastDeletedFiles, QList<QUrl>{a});
    }
    EXPECT_TRUE(QFileInfo::exists(a.toLocalFile()) && QFileInfo::exists(n1.toLocalFile()));
    // The form texts: files with notes, and notes alone.
    c().m_storedFiles = {a, n1};
    m_prompter.m_alerts.clear();
    c().clearAllFiles();
    EXPECT_EQ(
        m_prompter.m_alerts[0].m_informativeText,
        "This will offload all files from the Kestrup, except for your Quick Notes. The actual files will "
        "remain on your disk.");
}

TEST_F(ClearingTest, DontAskTickedOnCancelMakesTheNextClearTakeEverythingAtOnce) {
    settingValues().generateThumbnailsPref.set(true);
    const QUrl a = fileURL("Work/a.txt");
    const QUrl n = noteURL("n.txt");
    c().m_storedFiles = {a, n};
    answerAll(2, true);
    c().clearAllFiles();
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "n.txt"}));
    EXPECT_TRUE(Defaults::standard().boolForKey(dontAskKey));

    c().m_pendingLastAddedFileBounceURLs = {a};
    c().clearAllFiles();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_EQ(c().m_lastDeletedFiles, (QList<QUrl>{a, n}));
    EXPECT_TRUE(c().m_pendingLastAddedFileBounceURLs.isEmpty());
    EXPECT_EQ(m_services->m_thumbnailsRemoved, (QList<QUrl>{a, n}));
    EXPECT_EQ(m_relayouts.last(), "performClearAllFiles");
    EXPECT_TRUE(m_services->m_calls.contains("checkKestrupHideMode"));
    // An empty shelf says so, without a dialog.
    Defaults::standard().remove(dontAskKey);
    c().clearAllFiles();
    EXPECT_EQ(m_messages.last(), "No files");
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
}

TEST_F(ClearingTest, RemovingAllNotesAsksOnlyWhenThereAreNotes) {
    const QUrl a = fileURL("Work/a.txt"), b = fileURL("Work/b.txt");
    const QUrl n = noteURL("n.txt");
    c().m_storedFiles = {a, b};
    c().removeAllNotes();
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());

    c().m_storedFiles = {a, n, b};
    answerAll(0);
    c().removeAllNotes();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts[0].m_informativeText,
              "This will offload all notes from the Kestrup. The actual notes will remain on your disk.");
    EXPECT_EQ(m_prompter.m_alerts[0].m_buttonTitles, (QStringList{"Remove", "Cancel"}));
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "b.txt"}));
    EXPECT_TRUE(QFileInfo::exists(n.toLocalFile()));
}

TEST_F(ClearingTest, AnEmptyNoteIsOneWithoutAnyCharacter) {
    DebugLogCapture log;
    const QString notes = home() + "/Downloads/.Kestrup/Notes";
    EXPECT_FALSE(c().hasEmptyQuickNote());
    EXPECT_EQ(log.linesContaining("Notes directory does not exist.").size(), 1);

    writeFile("Downloads/.Kestrup/Notes/line.txt", "\n");
    writeFile("Downloads/.Kestrup/Notes/other.md", "");
    EXPECT_FALSE(c().hasEmptyQuickNote());
    writeFile("Downloads/.Kestrup/Notes/empty.txt", "");
    EXPECT_TRUE(c().hasEmptyQuickNote());
    EXPECT_TRUE(QDir(notes).exists());
}

TEST_F(ClearingTest, RestoringUndoesAnUngroupFirstThenBringsTheRemovedItemsBack) {
    const QList<QUrl> list = files({"a.txt", "b.txt", "c.txt"});
    c().m_storedFiles = list;
    const QUrl stack = *c().createStackFile({list[0], list[1]});
    c().m_storedFiles = {stack, list[2]};
    ASSERT_TRUE(c().ungroupStack(stack));
    c().m_lastDeletedFiles = {fileURL("Work/d.txt")};

    c().restoreRemovedFiles();
    EXPECT_EQ(c().m_lastDeletedFiles.size(), 1);
    c().restoreRemovedFiles();
    EXPECT_TRUE(c().m_lastDeletedFiles.isEmpty());
    EXPECT_TRUE(storedNames().contains("d.txt"));
    // Nothing left: nothing happens.
    const QStringList before = storedNames();
    c().restoreRemovedFiles();
    EXPECT_EQ(storedNames(), before);
}

TEST_F(ClearingTest, TheShelfFoldersOpenInTheFileManagerAndTheDialogsAdd) {
    DebugLogCapture log;
    test::RecordingWorkspace workspace;
    workspace.install();
    c().showKestrupFilesDirectory();
    EXPECT_TRUE(workspace.openedURLs().isEmpty());
    EXPECT_EQ(log.linesContaining("Error: 'Files' directory does not exist.").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(storage()));

    QDir().mkpath(storage());
    c().showKestrupFilesDirectory();
    c().showKestrupNotesDirectory();
    EXPECT_EQ(workspace.openedURLs(),
              (QList<QUrl>{QUrl::fromLocalFile(storage()),
                           QUrl::fromLocalFile(home() + "/Downloads/.Kestrup/Notes")}));
    EXPECT_TRUE(QFileInfo(home() + "/Downloads/.Kestrup/Notes").isDir());

    const QUrl hidden = fileURL("Work/.hidden.txt");
    const QUrl plain = fileURL("Work/plain.txt");
    m_prompter.answerOpenPanel({hidden.toLocalFile(), plain.toLocalFile()});
    c().addFromPathFromMenu(QVariant(1));
    ASSERT_EQ(m_prompter.m_openPanels.size(), 1);
    EXPECT_TRUE(m_prompter.m_openPanels[0].m_showsHiddenFiles);
    EXPECT_EQ(m_prompter.m_openPanels[0].m_title, "Add from Path");
    EXPECT_TRUE(m_prompter.m_openPanels[0].m_canChooseDirectories);
    EXPECT_EQ(m_messages,
              (QStringList{"Added \".hidden.txt\" to the shelf.", "Added \"plain.txt\" to the shelf."}));

    m_prompter.answerOpenPanel({});
    c().addFiles();
    EXPECT_FALSE(m_prompter.m_openPanels[1].m_showsHiddenFiles);
    EXPECT_EQ(m_messages.size(), 2);
}

TEST(MenuTargetArea, OnlyIntegersNameAnArea) {
    EXPECT_EQ(FilesWindowController::menuTargetArea(QVariant(2)), 2);
    EXPECT_EQ(FilesWindowController::menuTargetArea(QVariant(qlonglong(0))), 0);
    for (const QVariant& other : {QVariant(), QVariant(QStringLiteral("1")), QVariant(1.0), QVariant(true),
                                  QVariant(qlonglong(1) << 40)})
        EXPECT_EQ(FilesWindowController::menuTargetArea(other), std::nullopt) << other.typeName();
}

} // namespace
} // namespace kestrup
