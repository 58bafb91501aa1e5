#include "app/foundation/helpers/note_files.h"

#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// The Files folder below HOME, so the notes live in Files/.Kestrup/Notes.
class NoteFilesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        settingValues().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
        m_workspace.install();
    }
    void TearDown() override {
        m_workspace.uninstall();
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }

    QUrl note(const QString& name) const {
        return QUrl::fromLocalFile(writeFile(QStringLiteral("Files/.Kestrup/Notes/") + name, "note"));
    }
    static void store(const char* key, const QVariant& value) {
        Defaults::standard().set(QString::fromUtf8(key), value);
    }

    test::RecordingWorkspace m_workspace;
};

TEST_F(NoteFilesTest, ANoteHasTheNotesExtensionExactlyAndLiesDirectlyInTheNotesFolder) {
    const struct {
        const char* label;
        QUrl file;
        bool isNote;
    } cases[] = {
        {"a text file in the notes folder", note("Note.txt"), true},
        {"the extension in another case", note("Note.TXT"), false},
        {"another extension", note("Note.md"), false},
        {"in a subfolder of the notes folder", note("Old/Note.txt"), false},
        {"in the Files folder", QUrl::fromLocalFile(writeFile("Files/Note.txt")), false},
        {"a path standardised into the folder",
         QUrl::fromLocalFile(home() + "/Files/.Kestrup/Notes/Old/../Note.txt"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNoteFile(c.file), c.isNote) << c.label;

    store("kestrupNotesExtensionPref", QStringLiteral("md"));
    EXPECT_TRUE(isNoteFile(note("Note.md"))) << "the stored extension wins over the value";
    EXPECT_FALSE(isNoteFile(note("Note.txt")));
}

TEST_F(NoteFilesTest, TheNotesApplicationIsTheStoredPathWhenSomethingIsThere) {
    const QString editor = writeFile("apps/editor.desktop", "[Desktop Entry]\n");
    EXPECT_FALSE(customNotesAppURL().has_value()) << "none chosen";

    settingValues().kestrupNotesAppPathPref.set(editor);
    EXPECT_EQ(customNotesAppURL(), QUrl::fromLocalFile(editor)) << "nothing stored: the value";

    store("kestrupNotesAppPathPref", QString());
    EXPECT_FALSE(customNotesAppURL().has_value()) << "a stored empty path wins over the value";

    store("kestrupNotesAppPathPref", QString(" \n" + editor + "\t"));
    EXPECT_EQ(customNotesAppURL(), QUrl::fromLocalFile(editor)) << "trimmed";

    store("kestrupNotesAppPathPref", QString(home() + "/apps/gone.desktop"));
    EXPECT_FALSE(customNotesAppURL().has_value()) << "a missing application";
}

TEST_F(NoteFilesTest, NotesOpenWithTheChosenApplicationElseTheDefaultOne) {
    const QUrl first = note("First.txt");
    const QUrl gone = note("Gone.txt");
    QFile::remove(gone.toLocalFile());

    openNoteFile(gone);
    openNoteFile(first);
    ASSERT_TRUE(test::waitUntil([&] { return !m_workspace.openedURLs().isEmpty(); }));
    EXPECT_EQ(m_workspace.openedURLs(), QList<QUrl>{first}) << "a deleted note opens nothing";

    const QString editor = writeFile("apps/editor.desktop", "[Desktop Entry]\n");
    store("kestrupNotesAppPathPref", editor);
    openNoteFile(first);
    ASSERT_TRUE(test::waitUntil([&] { return !m_workspace.openWithRequests().isEmpty(); }));
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_urls, QList<QUrl>{first});
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_applicationURL, QUrl::fromLocalFile(editor));
}

} // namespace
} // namespace kestrup
