#include "app/files-shelf/files_shelf_store.h"

#include "tests/files-shelf/files_shelf_store_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace kestrup {
namespace {

using test::FilesShelfStoreFixture;

QVariantList stored(const char* key) {
    return Defaults::standard().object(QString::fromLatin1(key)).toList();
}

struct StoreCase {
    const char* m_name;
    std::function<void(FilesShelfStoreFixture&, FilesWindowController&)> m_run;
};

class FilesShelfStoreCases : public FilesShelfStoreFixture,
                             public ::testing::WithParamInterface<StoreCase> {};

TEST_P(FilesShelfStoreCases, Holds) {
    GetParam().m_run(*this, c());
}

const StoreCase storeCases[] = {
    {"LegacyURLKeyMovesToThePathKey",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         FilesShelfStoreFixture::setAreaCount(3);
         const QUrl a = f.fileURL("Work/a b.txt");
         c.m_storedFiles = {a};
         c.m_fileShelfAreaAssignments.insert(a.toString(QUrl::FullyEncoded), {2});
         EXPECT_EQ(c.areaIndicesForFile(a), QList<int>({2}));
         EXPECT_EQ(c.m_fileShelfAreaAssignments.keys(), QStringList({a.toLocalFile()}));
     }},
    {"PathNumberAndURLListJoinOnLoad",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         FilesShelfStoreFixture::setAreaCount(3);
         const QUrl a = f.fileURL("Work/a.txt");
         Defaults::standard().set("KestrupFiles", QVariantList{a.toString(QUrl::FullyEncoded)});
         Defaults::standard().set("KestrupFileAreaAssignments",
                                  QVariantMap{{a.toLocalFile(), qint64(2)},
                                              {a.toString(QUrl::FullyEncoded), QVariantList{qint64(1)}}});
         c.loadStoredFiles();
         EXPECT_EQ(c.m_fileShelfAreaAssignments, (QHash<QString, QList<int>>{{a.toLocalFile(), {1, 2}}}));
     }},
    {"FewerAreasMoveItemsIntoTheLastOne",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         FilesShelfStoreFixture::setAreaCount(3);
         const QUrl a = f.fileURL("Work/a.txt");
         c.m_storedFiles = {a};
         c.assignFileToArea(1, a);
         c.addFileToArea(2, a);
         EXPECT_EQ(c.areaIndicesForFile(a), QList<int>({1, 2}));
         FilesShelfStoreFixture::setAreaCount(2);
         c.saveStoredFiles();
         EXPECT_EQ(c.m_fileShelfAreaAssignments.value(a.toLocalFile()), QList<int>({1}));
         FilesShelfStoreFixture::setAreaCount(1);
         c.loadStoredFiles();
         EXPECT_EQ(c.m_fileShelfAreaAssignments.value(a.toLocalFile()), QList<int>({0}));
     }},
    {"DatesBootstrapStampsFromTheSecondLook",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         auto& fixture = f;
         const QUrl old = fixture.fileURL("Work/old.txt");
         const QUrl later = fixture.fileURL("Work/later.txt");
         Defaults::standard().set("KestrupFiles", QVariantList{old.toString(QUrl::FullyEncoded)});
         c.loadStoredFiles();
         c.syncFilesShelfAddedDates();
         EXPECT_TRUE(c.m_filesShelfAddedDatesByURLString.isEmpty());
         c.m_storedFiles.prepend(later);
         c.syncFilesShelfAddedDates();
         EXPECT_TRUE(c.m_filesShelfAddedDatesByURLString.contains(later.toString(QUrl::FullyEncoded)));
         // Seconds since 1970, not since 2001.
         const double stamp = c.m_filesShelfAddedDatesByURLString.value(later.toString(QUrl::FullyEncoded));
         EXPECT_NEAR(stamp, double(QDateTime::currentSecsSinceEpoch()), 5.0);
         EXPECT_TRUE(Defaults::standard()
                         .object("KestrupFilesShelfAddedDates")
                         .toMap()
                         .contains(later.toString(QUrl::FullyEncoded)));
     }},
    {"ANonNumericDateEmptiesTheDates",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         const QUrl a = f.fileURL("Work/a.txt");
         const QString text = a.toString(QUrl::FullyEncoded);
         Defaults::standard().set("KestrupFiles", QVariantList{text});
         Defaults::standard().set("KestrupFilesShelfAddedDates", QVariantMap{{text, 5.0}, {"x", "soon"}});
         c.loadStoredFiles();
         EXPECT_TRUE(c.m_filesShelfAddedDatesByURLString.isEmpty());
     }},
    {"ARepeatedURLIsRemovedOnce",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         const QUrl a = f.fileURL("Work/a.txt");
         const QUrl b = f.fileURL("Work/b.txt");
         c.m_storedFiles = {a, b, a};
         c.removeStoredFileWithFileURL(a);
         EXPECT_EQ(c.m_storedFiles, QList<QUrl>({b, a}));
     }},
    {"AreaMembershipEdges",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         FilesShelfStoreFixture::setAreaCount(2);
         auto& fixture = f;
         const QUrl a = fixture.fileURL("Work/a.txt");
         const QUrl note = fixture.noteURL("n.txt");
         c.m_storedFiles = {a, note};
         c.addFileToArea(1, a);
         EXPECT_EQ(c.areaIndicesForFile(a), QList<int>({0, 1}));
         EXPECT_EQ(c.removeFileFromArea(5, a), QList<int>({0}));
         EXPECT_EQ(c.removeFileFromArea(0, a), QList<int>());
         EXPECT_FALSE(c.m_fileShelfAreaAssignments.contains(a.toLocalFile()));
         EXPECT_EQ(c.removeFileFromArea(0, note), QList<int>({0}));
         c.assignFileToArea(1, note);
         EXPECT_TRUE(c.m_fileShelfAreaAssignments.isEmpty());
     }},
    {"NotesAreNeverNew",
     [](FilesShelfStoreFixture& f, FilesWindowController& c) {
         auto& fixture = f;
         const QUrl a = fixture.fileURL("Work/a.txt");
         const QUrl note = fixture.noteURL("n.txt");
         c.m_storedFiles = {note, a};
         c.reconcileExistingIconURLs();
         EXPECT_EQ(c.m_lastAddedFiles, QList<QUrl>({a}));
         c.m_storedFiles = {note};
         c.reconcileExistingIconURLs();
         EXPECT_EQ(c.m_lastAddedFiles, QList<QUrl>({a})); // nothing new: kept
         EXPECT_TRUE(c.m_existingIconsURLs.isEmpty());
     }},
};

INSTANTIATE_TEST_SUITE_P(ItemStore, FilesShelfStoreCases, ::testing::ValuesIn(storeCases),
                         [](const ::testing::TestParamInfo<StoreCase>& param) {
                             return std::string(param.param.m_name);
                         });

class FilesShelfStoreTest : public FilesShelfStoreFixture {};

TEST_F(FilesShelfStoreTest, SaveWritesEncodedURLsAndLoadReadsThemBack) {
    const QList<QUrl> urls = {fileURL("Work/100% done.txt"), fileURL("Work/#1 note?.md"),
                              fileURL("Work/line\nfeed.txt")};
    c().m_storedFiles = urls;
    RuntimeValues::shared().setStoredShelfApps({fileURL("apps/editor.desktop")});
    c().saveStoredFiles();

    const QVariantList files = stored("KestrupFiles");
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.at(0).toString(), urls.at(0).toString(QUrl::FullyEncoded));
    EXPECT_TRUE(files.at(0).toString().contains("100%25%20done"));
    EXPECT_TRUE(files.at(1).toString().contains("%231%20note%3F"));
    EXPECT_EQ(stored("KestrupApps").size(), 1);
    // Every key is written, empty ones as empty values.
    EXPECT_TRUE(Defaults::standard().object("KestrupFilesShelfAddedDates").isValid());

    auto other = std::make_unique<FilesWindowController>(m_services);
    RuntimeValues::shared().setStoredShelfApps({});
    other->loadStoredFiles();
    EXPECT_EQ(other->m_storedFiles, urls);
    EXPECT_EQ(RuntimeValues::shared().storedShelfApps().size(), 1);
    for (const QUrl& url : other->m_storedFiles)
        EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << url.toLocalFile().toStdString();
}

TEST_F(FilesShelfStoreTest, AWronglyShapedListIsSetAsideAndNotWrittenUntilItChanges) {
    test::DebugLogCapture log;
    const QUrl a = fileURL("Work/a.txt");
    const QVariantList damaged{a.toString(QUrl::FullyEncoded), qint64(7)};
    Defaults::standard().set("KestrupFiles", damaged);
    Defaults::standard().set("KestrupFileAreaAssignments", QStringLiteral("not a dictionary"));
    c().loadStoredFiles();

    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    const QDir recovered(home() + "/Downloads/.Kestrup/Recovered");
    const QStringList kept = recovered.entryList({"KestrupFiles-*.plist"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QRegularExpression("^KestrupFiles-\\d{8}-\\d{6}\\.plist$").match(kept.first()).hasMatch());
    EXPECT_EQ(QFileInfo(recovered.filePath(kept.first())).permissions() & 0x0077, 0);
    EXPECT_EQ(recovered.entryList({"KestrupFileAreaAssignments-*"}, QDir::Files).size(), 1);
    EXPECT_FALSE(log.linesContaining("Error: the stored \"KestrupFiles\"").isEmpty());

    c().saveStoredFiles();
    EXPECT_EQ(Defaults::standard().object("KestrupFiles").toList(), damaged);
    EXPECT_EQ(Defaults::standard().object("KestrupFileAreaAssignments").toString(), "not a dictionary");

    c().m_storedFiles = {a};
    c().saveStoredFiles();
    EXPECT_EQ(stored("KestrupFiles"), QVariantList{a.toString(QUrl::FullyEncoded)});
}

TEST_F(FilesShelfStoreTest, StoredAssignmentsAreNormalisedByValueKind) {
    setAreaCount(3);
    const QString path = writeFile("Work/a.txt");
    const QString link = home() + "/Work/link.txt";
    ASSERT_TRUE(QFile::link(path, link));
    const QHash<QString, QList<int>> result = normalizedStoredAreaAssignments({
        {QUrl::fromLocalFile(link).toString(), QVariantList{qint64(2), 1.9}},
        {path, 0.0},
        {"Work/relative", qint64(9)},
        {"/x/bad", QVariantList{qint64(1), "two"}},
        {"/x/text", "1"},
        {"/x/empty", QVariantList{}},
    });
    EXPECT_EQ(result,
              (QHash<QString, QList<int>>{{path, {0, 1, 2}}, {"Work/relative", {2}}, {"/x/empty", {0}}}));
}

TEST_F(FilesShelfStoreTest, StorageFolderTestComparesWholeComponentsExactly) {
    const struct {
        QString m_path;
        bool m_inside;
    } cases[] = {
        {storage(), true},
        {storage() + "/a.txt", true},
        {storage() + "/sub/../b.txt", true},
        {storage() + "-old/a.txt", false},
        {storage() + "2/a.txt", false},
        {home() + "/Downloads/.Kestrup/files/a.txt", false},
        {home() + "/Downloads/.Kestrup/Stacks/s.kestrupstack", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(isInShelfStorageFolder(QUrl::fromLocalFile(entry.m_path)), entry.m_inside)
            << entry.m_path.toStdString();
}

} // namespace
} // namespace kestrup
