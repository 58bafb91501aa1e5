// Duplicating shelf items on real files under the test's HOME: the copy's
// name and place on disk and on the shelf, its areas, which selections give
// records, and that a copy never replaces a file already there.

#include "app/files-shelf/files_shelf_orderings.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using Item = FilesWindowController::DuplicateSelectionItem;

class DuplicateTest : public test::FilesShelfStoreFixture {
protected:
    void SetUp() override {
        FilesShelfStoreFixture::SetUp();
        recordRelayoutsAndMessages();
    }

    QUrl work(const QString& name) const { return QUrl::fromLocalFile(home() + "/Work/" + name); }
    static QByteArray contents(const QUrl& url) {
        QFile file(url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList storedNames() const {
        QStringList names;
        for (const QUrl& url : std::as_const(m_controller->m_storedFiles))
            names << url.fileName();
        return names;
    }
    // An icon view showing `url`, in `area` when given.
    IconImageView* icon(const QUrl& url, std::optional<int> area = std::nullopt) {
        auto* view = new IconImageView(&m_iconHost);
        view->m_associatedFileURL = url;
        view->m_associatedFilesShelfAreaIndex = area;
        return view;
    }

    QWidget m_iconHost;
};

TEST_F(DuplicateTest, ACopyLandsBesideItsSourceOnDiskAndOnTheShelf) {
    const QList<QUrl> list = files({"A", "B", "report.pdf", "D", "E"});
    c().m_storedFiles = list;
    c().m_lastStackUngroupUndoOperation = FilesWindowController::StackUngroupUndoOperation{list, 0};

    c().duplicateShelfItems(c().duplicateSelectionItemsForURLs({list[2]}, {}));
    const QUrl first = work("report Copy.pdf");
    EXPECT_EQ(contents(first), "report.pdf");
    EXPECT_EQ(storedNames(), (QStringList{"A", "B", "report.pdf", "report Copy.pdf", "D", "E"}));
    EXPECT_EQ(m_messages, QStringList{"Duplicated"});
    EXPECT_EQ(m_relayouts, QStringList{"duplicateShelfItems!"});
    EXPECT_FALSE(c().m_lastStackUngroupUndoOperation);
    EXPECT_TRUE(c().m_pendingLastAddedFileBounceURLs.contains(first));
    EXPECT_TRUE(c().m_animatedLastAddedFileURLs.contains(first));
    EXPECT_EQ(m_services->takeCalls().filter(QRegularExpression("suppressIconPreviews|checkKestrupHideMode")),
              (QStringList{"suppressIconPreviewsAfterClick", "checkKestrupHideMode"}));

    // The next copy takes the next free name and goes right after the source.
    c().duplicateShelfItems(c().duplicateSelectionItemsForURLs({list[2]}, {}));
    EXPECT_EQ(contents(work("report Copy 2.pdf")), "report.pdf");
    EXPECT_EQ(storedNames(),
              (QStringList{"A", "B", "report.pdf", "report Copy 2.pdf", "report Copy.pdf", "D", "E"}));
}

TEST_F(DuplicateTest, NamesFoldersAndOddCharactersAreCopiedWhole) {
    const QUrl readme = fileURL("Work/README", "read me");
    const QUrl odd = fileURL("Work/50% off #1 .tar.gz", "odd");
    const QUrl folder = QUrl::fromLocalFile(makePath("Work/Photos.v2"));
    writeFile("Work/Photos.v2/inner/one.jpg", "jpg");
    c().m_storedFiles = {readme, odd, folder};

    c().duplicateShelfItems(c().duplicateSelectionItemsForURLs({readme, odd, folder}, {}));
    EXPECT_EQ(storedNames(), (QStringList{"README", "README Copy", "50% off #1 .tar.gz",
                                          "50% off #1 .tar Copy.gz", "Photos.v2", "Photos Copy.v2"}));
    EXPECT_EQ(contents(work("50% off #1 .tar Copy.gz")), "odd");
    EXPECT_EQ(contents(work("Photos Copy.v2/inner/one.jpg")), "jpg");
    EXPECT_EQ(m_messages, QStringList{"Duplicated 3 items"});
}

TEST_F(DuplicateTest, SeveralItemsAreInsertedWithoutShiftingEachOther) {
    const QList<QUrl> list = files({"A", "B", "C", "D", "E"});
    c().m_storedFiles = list;
    c().duplicateShelfItems(c().duplicateSelectionItemsForURLs({list[1], list[3]}, {}));
    EXPECT_EQ(storedNames(), (QStringList{"A", "B", "B Copy", "C", "D", "D Copy", "E"}));
    EXPECT_EQ(m_messages, QStringList{"Duplicated 2 items"});
}

TEST_F(DuplicateTest, ACopyNeverReplacesAnythingAlreadyThere) {
    const QUrl source = fileURL("Work/a.txt", "source");
    const QUrl taken = fileURL("Work/a Copy.txt", "keep me");
    // A dangling link holds its name too.
    ASSERT_TRUE(QFile::link(home() + "/nowhere", home() + "/Work/a Copy 2.txt"));
    c().m_storedFiles = {source};

    EXPECT_EQ(FilesWindowController::duplicateDestinationURL(source), work("a Copy 3.txt"));
    c().duplicateShelfItems(c().duplicateSelectionItemsForURLs({source}, {}));
    EXPECT_EQ(contents(taken), "keep me");
    EXPECT_TRUE(QFileInfo(home() + "/Work/a Copy 2.txt").isSymLink());
    EXPECT_EQ(contents(work("a Copy 3.txt")), "source");
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "a Copy 3.txt"}));
}

TEST_F(DuplicateTest, RecordsComeFromShelfFilesOnceEachInTheAreaTheyAreShownIn) {
    setAreaCount(3);
    const QList<QUrl> list = files({"a.txt", "b.txt"});
    const QUrl note = noteURL("n.txt");
    const QUrl stack = *c().createStackFile(list);
    const QUrl gone = work("gone.txt");
    c().m_storedFiles = {list[0], list[1], note, stack, gone};
    c().assignFileToArea(0, list[0]);
    c().addFileToArea(1, list[0]);

    // Icons: a in area 1 and again in area 0, a note, a stack, a file that is
    // gone, one not on the shelf and one that shows nothing.
    const QList<IconImageView*> icons = {icon(list[0], 1), icon(list[0], 0), icon(note),
                                         icon(stack),      icon(gone),       icon(fileURL("Work/loose.txt")),
                                         icon(QUrl()),     icon(list[1])};
    EXPECT_EQ(c().duplicateSelectionItems(icons), (QList<Item>{{list[0], 0, {1}}, {list[1], 1, {0}}}));

    const QString key = filesShelfPathKey(list[0]);
    EXPECT_EQ(c().duplicateSelectionItemsForURLs({list[0]}, {}), (QList<Item>{{list[0], 0, {0, 1}}}));
    EXPECT_EQ(c().duplicateSelectionItemsForURLs({list[0]}, {{key, {2}}}), (QList<Item>{{list[0], 0, {2}}}));
    // An override past the active areas is held to the last one.
    setAreaCount(2);
    EXPECT_EQ(c().duplicateSelectionItemsForURLs({list[0]}, {{key, {2}}}), (QList<Item>{{list[0], 0, {1}}}));

    // The copy belongs to every area of its record.
    setAreaCount(3);
    c().duplicateShelfItems(c().duplicateSelectionItemsForURLs({list[0]}, {}));
    EXPECT_EQ(c().areaIndicesForFile(work("a Copy.txt")), (QList<int>{0, 1}));
}

TEST_F(DuplicateTest, NothingToDuplicateOrNothingDuplicatedOnlyTellsTheUser) {
    DebugLogCapture log;
    const QUrl a = fileURL("Work/a.txt");
    const QUrl note = noteURL("n.txt");
    c().m_storedFiles = {a, note};
    c().m_lastStackUngroupUndoOperation = FilesWindowController::StackUngroupUndoOperation{{a}, 0};

    c().duplicateShelfItems(c().duplicateSelectionItems({icon(note)}));
    EXPECT_EQ(m_messages, QStringList{"Select at least one item to duplicate"});

    // A record whose source vanished before the copy.
    m_messages.clear();
    const QList<Item> items = c().duplicateSelectionItemsForURLs({a}, {});
    ASSERT_EQ(items.size(), 1);
    QFile::remove(a.toLocalFile());
    c().duplicateShelfItems(items);
    EXPECT_EQ(m_messages, QStringList{"Could not duplicate the selected items"});
    EXPECT_EQ(
        log.linesContaining("Duplicate skipped because source item no longer exists: " + a.toLocalFile())
            .size(),
        1);
    EXPECT_EQ(c().m_storedFiles, (QList<QUrl>{a, note}));
    EXPECT_TRUE(c().m_lastStackUngroupUndoOperation);
    EXPECT_TRUE(m_relayouts.isEmpty());
}

TEST_F(DuplicateTest, TheMenuDuplicatesTheSelectedIconsAndClearsTheSelection) {
    const QList<QUrl> list = files({"a.txt", "b.txt", "c.txt"});
    c().m_storedFiles = list;
    c().m_selectedIcons = {icon(list[2]), icon(list[0])};
    c().duplicateSelectedFilesFromMenu();
    EXPECT_EQ(storedNames(), (QStringList{"a.txt", "a Copy.txt", "b.txt", "c.txt", "c Copy.txt"}));
    EXPECT_TRUE(c().m_selectedIcons.isEmpty());
    EXPECT_EQ(m_messages, QStringList{"Duplicated 2 items"});
}

} // namespace
} // namespace kestrup
