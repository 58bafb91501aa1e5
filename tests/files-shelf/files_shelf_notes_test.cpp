// The shelf's notes and file history, new notes in the notes folder, and the
// auto-delete of old items, on real files under the test's HOME.

#include "app/files-shelf/files_shelf_auto_delete.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <utime.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;

constexpr double day = 86400;

class NotesServices : public test::StoreServices {
public:
    QList<QUrl> m_opened;
    QStringList m_trashed;
    QStringList m_refusedTrash;
    void openNoteFile(const QUrl& url) override { m_opened.append(url); }
    void applyWidgetModeChrome(FilesWindowController&) override { m_calls.append("applyWidgetModeChrome"); }
    void removeAllNotes(FilesWindowController&) override { m_calls.append("removeAllNotes"); }
    void refreshAddButtonImageAndTooltip(FilesWindowController&) override {
        m_calls.append("refreshAddButtonImageAndTooltip");
    }
    std::optional<QString> moveItemToTrash(const QString& path) override {
        if (m_refusedTrash.contains(QFileInfo(path).fileName()))
            return QStringLiteral("refused");
        m_trashed.append(QFileInfo(path).fileName());
        QDir target(QFileInfo(path).absolutePath() + "/../trashed");
        target.mkpath(".");
        QFile::rename(path, target.filePath(QFileInfo(path).fileName()));
        return std::nullopt;
    }
};

class NotesTest : public test::FilesShelfStoreFixture {
protected:
    void SetUp() override {
        m_services = m_notes;
        FilesShelfStoreFixture::SetUp();
        recordRelayoutsAndMessages();
        Defaults::standard().remove("LastNoteNumber");
        Defaults::standard().remove("FileHistory");
    }
    void TearDown() override {
        SettingValues& v = settingValues();
        for (SettingValueBase* value : std::initializer_list<SettingValueBase*>{
                 &v.maxNotesCount, &v.kestrupNotesExtensionPref, &v.kestrupQuickNotesPrefix,
                 &v.autoDeleteFilesPref, &v.autoDeleteNotesPref, &v.disableMenuBarPopupsPref,
                 &v.showNotesAreaPref, &v.filesShelfContentModePref})
            value->resetForTesting();
        RuntimeValues::shared().cloudPlaceholderFiles().clear();
        FilesShelfStoreFixture::TearDown();
    }
    QString notesFolder() const { return home() + "/Downloads/.Kestrup/Notes"; }
    QList<QUrl> notes(int count, int from = 1) {
        QList<QUrl> urls;
        for (int i = from; i < from + count; ++i)
            urls.append(noteURL(QStringLiteral("K%1.txt").arg(i)));
        return urls;
    }

    std::shared_ptr<NotesServices> m_notes = std::make_shared<NotesServices>();
};

TEST_F(NotesTest, ANewNoteGoesFirstAndTheOldestLeavesOnlyTheShelfBeyondTheMaximum) {
    const QList<QUrl> others = files({"a.txt", "b.png"});
    struct Case {
        const char* label;
        int before;
        int maximum;
        int after;
        bool trimmed;
    };
    for (const Case& test :
         {Case{"below the maximum", 3, 5, 4, false}, Case{"a sixth of five", 5, 5, 5, true},
          Case{"maximum lowered from ten to five", 10, 5, 10, true}}) {
        m_messages.clear();
        m_relayouts.clear();
        settingValues().maxNotesCount.set(test.maximum);
        // Stored newest first; the newest note gets the highest number.
        QList<QUrl> existing = notes(test.before);
        std::reverse(existing.begin(), existing.end());
        c().m_storedFiles = others + existing;
        const QUrl added = noteURL(QStringLiteral("K%1.txt").arg(test.before + 1));
        c().addNote(added);

        QList<QUrl> expected = QList<QUrl>{added} + existing;
        if (test.trimmed)
            expected.removeLast();
        EXPECT_EQ(c().m_storedFiles, others + expected) << test.label;
        EXPECT_EQ(expected.size(), test.after) << test.label;
        EXPECT_EQ(m_messages.size(), test.trimmed ? 1 : 0) << test.label;
        if (test.trimmed) {
            EXPECT_EQ(m_messages.first(),
                      "Maximum number of notes reached. The oldest note has been removed.");
        }
        EXPECT_TRUE(QFileInfo::exists(existing.last().toLocalFile())) << test.label;
        EXPECT_EQ(m_relayouts, QStringList{"addNote"}) << test.label;
        EXPECT_EQ(Defaults::standard().stringArrayForKey("KestrupFiles")->size(), c().m_storedFiles.size());
    }
}

TEST_F(NotesTest, FileHistoryKeepsAbsoluteURLTextsAndDropsWhatIsNoURL) {
    const QList<QUrl> urls = files({"one two.txt", "100%.txt"});
    c().m_fileHistory = urls;
    c().saveFileHistory();
    EXPECT_EQ(*Defaults::standard().stringArrayForKey("FileHistory"),
              (QStringList{urls[0].toString(QUrl::FullyEncoded), urls[1].toString(QUrl::FullyEncoded)}));
    c().m_fileHistory.clear();
    c().loadFileHistory();
    EXPECT_EQ(c().fileHistory(), urls);

    // Removing what is not there still rewrites the key; removing the last
    // entry removes it.
    Defaults::standard().set("FileHistory",
                             QVariantList{urls[0].toString(), QStringLiteral("not a url"), QString()});
    c().removeFromFileHistory({QUrl::fromLocalFile(home() + "/elsewhere.txt")});
    EXPECT_EQ(Defaults::standard().stringArrayForKey("FileHistory")->join('|').toStdString(),
              urls[0].toString(QUrl::FullyEncoded).toStdString());
    c().removeFromFileHistory({QUrl::fromLocalFile(home() + "/Work/./one two.txt")});
    EXPECT_FALSE(Defaults::standard().object("FileHistory").isValid());

    for (const QVariant& wrong : {QVariant(QStringLiteral("file:///x")), QVariant(QVariantList{1, 2}),
                                  QVariant(QVariantMap{{"a", "file:///x"}})}) {
        Defaults::standard().set("FileHistory", wrong);
        c().m_fileHistory = urls;
        c().loadFileHistory();
        EXPECT_TRUE(c().fileHistory().isEmpty()) << wrong.toString().toStdString();
    }
}

TEST_F(NotesTest, ADownloadedPlaceholderLeavesTheListAndRedrawsTheShelf) {
    DebugLogCapture log;
    const QList<QUrl> urls = files({"cloud.txt", "other.txt"});
    RuntimeValues::shared().cloudPlaceholderFiles() = {urls[0], urls[1], urls[0]};
    c().handleCloudPlaceholderCheckResult(true, urls[0]);
    EXPECT_EQ(RuntimeValues::shared().cloudPlaceholderFiles().size(), 3);
    EXPECT_TRUE(m_relayouts.isEmpty());
    EXPECT_EQ(log.linesContaining("File is still a placeholder: ").size(), 1);

    c().handleCloudPlaceholderCheckResult(false, urls[0]);
    EXPECT_EQ(RuntimeValues::shared().cloudPlaceholderFiles(), (QList<QUrl>{urls[1], urls[0]}));
    EXPECT_EQ(m_relayouts, QStringList{"none"});
    EXPECT_EQ(log.linesContaining("Removed valid file from placeholder list: ").size(), 1);
}

TEST_F(NotesTest, NewNotesTakeTheNextFreeNumberAndNeverReplaceANote) {
    // The first note ever: the folder is made, the note is empty, on the
    // shelf, counted and opened.
    c().createNewNote();
    const QString first = notesFolder() + "/K1.txt";
    ASSERT_TRUE(QFileInfo(first).isFile());
    EXPECT_EQ(QFileInfo(first).size(), 0);
    EXPECT_EQ(Defaults::standard().integerForKey("LastNoteNumber"), 1);
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{QUrl::fromLocalFile(first)});
    EXPECT_EQ(m_notes->m_opened, QList<QUrl>{QUrl::fromLocalFile(first)});

    // A counter behind the folder skips the taken names and leaves them alone.
    Defaults::standard().set("LastNoteNumber", 41);
    c().createNewNote();
    EXPECT_TRUE(QFileInfo::exists(notesFolder() + "/K42.txt"));
    writeFile("Downloads/.Kestrup/Notes/K43.txt", "my words");
    QFile::link(notesFolder() + "/gone", notesFolder() + "/K44.txt");
    c().createNewNote();
    EXPECT_EQ(Defaults::standard().integerForKey("LastNoteNumber"), 45);
    QFile kept(notesFolder() + "/K43.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "my words");
    EXPECT_TRUE(QFileInfo(notesFolder() + "/K44.txt").isSymLink());
    EXPECT_EQ(c().m_storedFiles.first(), QUrl::fromLocalFile(notesFolder() + "/K45.txt"));
    EXPECT_TRUE(m_messages.isEmpty());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(notesFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5);
}

TEST_F(NotesTest, TheNoteContentFollowsTheExtension) {
    settingValues().kestrupQuickNotesPrefix.set("Q");
    for (const char* extension : {"rtf", "md"}) {
        settingValues().kestrupNotesExtensionPref.set(extension);
        c().createNewNote();
    }
    QFile rtf(notesFolder() + "/Q1.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray document = rtf.readAll();
    EXPECT_TRUE(document.startsWith("{\\rtf1")) << document.constData();
    EXPECT_EQ(document.count('{'), document.count('}'));
    EXPECT_TRUE(document.trimmed().endsWith('}'));
    EXPECT_EQ(QFileInfo(notesFolder() + "/Q2.md").size(), 0);
}

TEST_F(NotesTest, ANotesFolderThatCannotBeMadeCostsNoNumber) {
    DebugLogCapture log;
    writeFile("Downloads/.Kestrup", "a file where the folder should be");
    Defaults::standard().set("LastNoteNumber", QStringLiteral("seven"));
    c().createNewNote();
    EXPECT_EQ(m_messages, QStringList{"Unable to create Notes folder."});
    EXPECT_EQ(log.linesContaining("NOTES_CREATION_DEBUG | event:directory.create.failed").size(), 1);
    EXPECT_EQ(Defaults::standard().stringForKey("LastNoteNumber"), QStringLiteral("seven"));
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_TRUE(m_notes->m_opened.isEmpty());
}

class AutoDeleteTest : public NotesTest {
protected:
    // A file (or folder, for a name ending in "/") whose modification time
    // lies `age` seconds before now.
    QString aged(const QString& relative, double age) {
        QString path;
        if (relative.endsWith('/')) {
            path = home() + "/" + relative.chopped(1);
            QDir().mkpath(path + "/inner");
            writeFile(relative + "inner/deep.txt", "x");
        } else {
            path = writeFile(relative, "x");
        }
        const double when = m_now - age;
        struct utimbuf times {
            time_t(when), time_t(when)
        };
        utime(QFile::encodeName(path).constData(), &times);
        return path;
    }
    ExpiredItemsPlan plan() const {
        ExpiredItemsPlan p;
        p.m_filesFolder = storage();
        p.m_notesFolder = notesFolder();
        p.m_notesExtension = "txt";
        p.m_now = m_now;
        return p;
    }
    int run(const ExpiredItemsPlan& p) {
        ExpiredItemsCallbacks callbacks;
        callbacks.m_moveToTrash = [this](const QString& path) { return m_notes->moveItemToTrash(path); };
        callbacks.m_log = [this](const QString& line) { m_log << line; };
        return deleteExpiredItems(p, callbacks);
    }

    double m_now = double(QDateTime::currentSecsSinceEpoch());
    QStringList m_log;
};

TEST_F(AutoDeleteTest, OnlyItemsOlderThanThirtyWholeDaysGoToTheTrash) {
    aged("Downloads/.Kestrup/Files/thirty.txt", 30 * day + 60);
    aged("Downloads/.Kestrup/Files/thirty-one.txt", 31 * day + 60);
    aged("Downloads/.Kestrup/Files/.hidden", 90 * day);
    aged("Downloads/.Kestrup/Files/old folder/", 60 * day);
    const QString justAdded = aged("Downloads/.Kestrup/Files/just added.pdf", 200 * day);
    aged("Downloads/.Kestrup/Notes/K1.txt", 40 * day);
    aged("Downloads/.Kestrup/Notes/letter.doc", 40 * day);
    aged("Downloads/.Kestrup/Notes/K2.txt", 2 * day);

    ExpiredItemsPlan p = plan();
    p.m_addedAtByPath.insert(justAdded, m_now - day);
    EXPECT_EQ(run(p), 3);
    m_notes->m_trashed.sort();
    EXPECT_EQ(m_notes->m_trashed, (QStringList{"K1.txt", "old folder", "thirty-one.txt"}));
    EXPECT_TRUE(m_log.contains("Deleted: thirty-one.txt"));
    for (const char* kept :
         {"Files/thirty.txt", "Files/.hidden", "Files/just added.pdf", "Notes/letter.doc", "Notes/K2.txt"})
        EXPECT_TRUE(QFileInfo::exists(home() + "/Downloads/.Kestrup/" + kept)) << kept;
}

TEST_F(AutoDeleteTest, EachFolderIsVisitedOnlyWhenItsOptionIsOnAndErrorsDoNotStopThePass) {
    aged("Downloads/.Kestrup/Files/old.txt", 40 * day);
    aged("Downloads/.Kestrup/Files/refused.txt", 40 * day);
    aged("Downloads/.Kestrup/Notes/K1.txt", 40 * day);
    m_notes->m_refusedTrash = {"refused.txt"};

    ExpiredItemsPlan notesOnly = plan();
    notesOnly.m_filesFolder.clear();
    EXPECT_EQ(run(notesOnly), 1);
    EXPECT_EQ(m_notes->m_trashed, QStringList{"K1.txt"});

    ExpiredItemsPlan missing = plan();
    missing.m_notesFolder = home() + "/nowhere";
    m_log.clear();
    EXPECT_EQ(run(missing), 1);
    EXPECT_TRUE(m_log.contains("Deleted: old.txt"));
    EXPECT_EQ(m_log.filter("Error: Error processing file ").size(), 1);
    EXPECT_EQ(m_log.filter("Error: Error accessing directory " + home() + "/nowhere").size(), 1);
}

TEST_F(AutoDeleteTest, TheTimerStartsOnceAndThePassReadsTheShelfsAddedDates) {
    DebugLogCapture log;
    settingValues().autoDeleteFilesPref.set(false);
    settingValues().autoDeleteNotesPref.set(true);
    c().startAutoDeleteTimer();
    c().startAutoDeleteTimer();
    EXPECT_TRUE(c().hasAutoDeleteTimer());
    EXPECT_EQ(log.linesContaining("Auto-delete (files/notes) 30-day timer started...").size(), 1);
    settingValues().autoDeleteNotesPref.set(false);
    c().startAutoDeleteTimer();
    EXPECT_FALSE(c().hasAutoDeleteTimer());
    EXPECT_EQ(log.linesContaining("Timer invalidated, none of the auto-delete options are active...").size(),
              1);

    settingValues().autoDeleteFilesPref.set(true);
    const QString recent = aged("Downloads/.Kestrup/Files/recent.txt", 100 * day);
    aged("Downloads/.Kestrup/Files/stale.txt", 100 * day);
    aged("Downloads/.Kestrup/Notes/K1.txt", 100 * day);
    c().m_filesShelfAddedDatesByURLString.insert(QUrl::fromLocalFile(recent).toString(), m_now - 3 * day);
    bool done = false;
    c().deleteExpiredShelfItems([&done] { done = true; });
    ASSERT_TRUE(test::waitUntil([&done] { return done; }));
    EXPECT_EQ(m_notes->m_trashed, QStringList{"stale.txt"});
    EXPECT_EQ(log.linesContaining("Deleted: stale.txt").size(), 1);
}

TEST_F(NotesTest, TheNotesSwitchAndTheMenuBarCheck) {
    // Widget content modes keep their own chrome and the notes.
    settingValues().showNotesAreaPref.set(false);
    settingValues().filesShelfContentModePref.set("mediaControls");
    c().enableOrDisableNotesButton();
    EXPECT_EQ(m_notes->m_calls, QStringList{"applyWidgetModeChrome"});

    settingValues().filesShelfContentModePref.set("files");
    m_notes->m_calls.clear();
    c().enableOrDisableNotesButton();
    EXPECT_EQ(m_notes->m_calls, (QStringList{"removeAllNotes", "refreshAddButtonImageAndTooltip"}));

    // A menu-bar customisation application switches the pop-ups off, once
    // and for good.
    c().disableMenuBarPopupsForCustomisationApps();
    EXPECT_FALSE(settingValues().disableMenuBarPopupsPref.get());
    writeFile(".local/share/applications/Bartender 5.desktop", "[Desktop Entry]\nType=Application\n");
    c().disableMenuBarPopupsForCustomisationApps();
    EXPECT_TRUE(settingValues().disableMenuBarPopupsPref.get());
    EXPECT_EQ(Defaults::standard().boolObject("disableMenuBarPopupsPref"), true);
    QFile::remove(home() + "/.local/share/applications/Bartender 5.desktop");
    c().disableMenuBarPopupsForCustomisationApps();
    EXPECT_TRUE(settingValues().disableMenuBarPopupsPref.get());
}

} // namespace
} // namespace kestrup
