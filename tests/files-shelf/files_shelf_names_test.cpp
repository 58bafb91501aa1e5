// Folder display names with their bounded cache, section titles and the
// facts read from real files below the test's home.

#include "app/files-shelf/files_shelf_names.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class FilesShelfNames : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        clearFolderDisplayNameCache();
    }
    void TearDown() override {
        clearFolderDisplayNameCache();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
};

TEST_F(FilesShelfNames, FolderNamesAreFileNamesAndTheRootIsNeverBlank) {
    const QString folder = makePath(QStringLiteral("Projects/Q1 Plans"));
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(folder)), QStringLiteral("Q1 Plans"));
    // "." and ".." are resolved before the name is taken.
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(folder + QStringLiteral("/../Q1 Plans/."))),
              QStringLiteral("Q1 Plans"));
    // A missing item is still named by its path.
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(home() + QStringLiteral("/gone/report.pdf"))),
              QStringLiteral("report.pdf"));
    // The root has no file name: its volume's name, else its path.
    EXPECT_FALSE(folderDisplayName(QUrl::fromLocalFile(QStringLiteral("/"))).trimmed().isEmpty());
    // A blank file name is shown as it is.
    const QString blank = makePath(QStringLiteral("  "));
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(blank)), QStringLiteral("  "));
    EXPECT_EQ(folderDisplayName(QUrl()), QString());
}

TEST_F(FilesShelfNames, ExcludedRootsAreNamedByTheirLastComponentOnly) {
    const QString root = makePath(QStringLiteral("Excluded"));
    settingValues().folderNavigationExcludedRootPathsPref.set({root});
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(root + QStringLiteral("/Inner"))),
              QStringLiteral("Inner"));
    // Exact comparison: another letter case is another folder, looked at as usual.
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(home() + QStringLiteral("/excluded/Inner"))),
              QStringLiteral("Inner"));
}

TEST_F(FilesShelfNames, NamesAreCachedByStandardisedPath) {
    const QString folder = makePath(QStringLiteral("Before"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(folder)), QStringLiteral("Before"));
    ASSERT_TRUE(QDir(home()).rename(QStringLiteral("Before"), QStringLiteral("After")));
    // The cached name stays until the cache lets it go.
    EXPECT_EQ(folderDisplayName(QUrl::fromLocalFile(folder + QStringLiteral("/."))),
              QStringLiteral("Before"));
    EXPECT_EQ(folderDisplayNameCachedPaths(), QStringList{folder});
}

TEST_F(FilesShelfNames, TheCacheDropsThePathsThatSortFirst) {
    // Named in descending order, so the oldest entries sort last.
    for (int i = folderDisplayNameCacheLimit; i >= 0; --i)
        folderDisplayName(QUrl::fromLocalFile(QStringLiteral("/names/%1").arg(i, 4, 10, QLatin1Char('0'))));
    const QStringList paths = folderDisplayNameCachedPaths();
    ASSERT_EQ(paths.size(), folderDisplayNameCacheLimit);
    EXPECT_EQ(paths.first(), QStringLiteral("/names/0001"));
    EXPECT_FALSE(paths.contains(QStringLiteral("/names/0000")));
    EXPECT_TRUE(paths.contains(QStringLiteral("/names/0512")));
    pruneFolderDisplayNameCache();
    EXPECT_EQ(folderDisplayNameCachedPaths().size(), folderDisplayNameCacheLimit);
}

struct TitleCase {
    const char* name;
    QString title;
    QString expected;
};

class SectionTitle : public FilesShelfNames, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(SectionTitle, IsTrimmedAndTranslatedWhereKnown) {
    EXPECT_EQ(localizedShelfSectionTitle(GetParam().title), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FilesShelfNames, SectionTitle,
    ::testing::Values(TitleCase{"area with blanks", QStringLiteral("  Area 3 \n"), QStringLiteral("Area 3")},
                      TitleCase{"area with tab", QStringLiteral("Area\t\t12"), QStringLiteral("Area 12")},
                      TitleCase{"leading zeros", QStringLiteral("Area 007"), QStringLiteral("Area 7")},
                      TitleCase{"largest number", QStringLiteral("Area 9223372036854775807"),
                                QStringLiteral("Area 9223372036854775807")},
                      TitleCase{"number too large", QStringLiteral("Area 99999999999999999999"),
                                QStringLiteral("Area 99999999999999999999")},
                      TitleCase{"line break inside", QStringLiteral("Area\n3"), QStringLiteral("Area\n3")},
                      TitleCase{"word", QStringLiteral(" Area three "), QStringLiteral("Area three")},
                      TitleCase{"lower case", QStringLiteral("area 3"), QStringLiteral("area 3")},
                      TitleCase{"no number", QStringLiteral("Area "), QStringLiteral("Area")},
                      TitleCase{"negative", QStringLiteral("Area -3"), QStringLiteral("Area -3")},
                      TitleCase{"files", QStringLiteral(" Files "), QStringLiteral("Files")},
                      TitleCase{"other", QStringLiteral("Invoices"), QStringLiteral("Invoices")}),
    test::namedByLabel);

TEST_F(FilesShelfNames, AreaMenuTitlesFallBackToFiles) {
    settingValues().filesShelfDragDropAreaActivesPref.set({true, true, false});
    settingValues().filesShelfDragDropAreaNamesPref.set(
        {QStringLiteral("Inbox"), QStringLiteral(" Area   05 ")});
    EXPECT_EQ(filesShelfAreaMenuTitle(0), QStringLiteral("Inbox"));
    EXPECT_EQ(filesShelfAreaMenuTitle(1), QStringLiteral("Area 5"));
    // The titles are padded to three areas.
    EXPECT_EQ(filesShelfAreaMenuTitle(2), QStringLiteral("Area 3"));
    for (const std::optional<int> index :
         {std::optional<int>(), std::optional<int>(-1), std::optional<int>(3)})
        EXPECT_EQ(filesShelfAreaMenuTitle(index), QStringLiteral("Files"));
}

TEST_F(FilesShelfNames, SingleDistinctFileCountsStandardisedPaths) {
    const QUrl plain = QUrl::fromLocalFile(QStringLiteral("/tmp/a/x.txt"));
    EXPECT_FALSE(isSingleDistinctFile({}));
    EXPECT_TRUE(isSingleDistinctFile({plain, QUrl::fromLocalFile(QStringLiteral("/tmp/a/./b/../x.txt"))}));
    EXPECT_FALSE(isSingleDistinctFile({plain, QUrl::fromLocalFile(QStringLiteral("/tmp/a/X.txt"))}));
}

TEST_F(FilesShelfNames, FileFactsComeFromTheFileSystem) {
    const QString empty = writeFile(QStringLiteral("facts/empty.txt"));
    const QString full = writeFile(QStringLiteral("facts/full.txt"), QByteArray(10000, 'x'));
    const QString dotted = writeFile(QStringLiteral("facts/.dotted"));
    const QString listed = writeFile(QStringLiteral("facts/listed.txt"));
    writeFile(QStringLiteral("facts/.hidden"), "listed.txt\n");

    const std::optional<ShelfFileFacts> emptyFacts = shelfFileFacts(QUrl::fromLocalFile(empty));
    ASSERT_TRUE(emptyFacts);
    EXPECT_FALSE(emptyFacts->m_isDirectory);
    EXPECT_FALSE(emptyFacts->m_isHidden);
    EXPECT_EQ(emptyFacts->m_allocatedSize, 0);
    EXPECT_EQ(emptyFacts->m_fileSize, 0);
    EXPECT_EQ(emptyFacts->m_creationDate.isValid(), true);
    EXPECT_EQ(emptyFacts->m_contentModificationDate, QFileInfo(empty).lastModified().toUTC());

    const std::optional<ShelfFileFacts> fullFacts = shelfFileFacts(QUrl::fromLocalFile(full));
    ASSERT_TRUE(fullFacts);
    EXPECT_EQ(fullFacts->m_fileSize, 10000);
    EXPECT_GE(fullFacts->m_allocatedSize, 10000);
    EXPECT_EQ(fullFacts->m_allocatedSize % 512, 0);
    EXPECT_EQ(fullFacts->m_volumeIdentifier, emptyFacts->m_volumeIdentifier);

    EXPECT_TRUE(shelfFileFacts(QUrl::fromLocalFile(dotted))->m_isHidden);
    EXPECT_TRUE(shelfFileFacts(QUrl::fromLocalFile(listed))->m_isHidden);
    EXPECT_TRUE(shelfFileFacts(QUrl::fromLocalFile(home() + QStringLiteral("/facts")))->m_isDirectory);
    EXPECT_FALSE(shelfFileFacts(QUrl::fromLocalFile(home() + QStringLiteral("/facts/missing"))));
    // A path below a regular file cannot be read, even by root.
    EXPECT_FALSE(
        shelfFileDate(QUrl::fromLocalFile(full + QStringLiteral("/below")), ShelfFileDate::creation));
}

TEST_F(FilesShelfNames, CreationDatesNeverFollowLaterChanges) {
    const QString path = writeFile(QStringLiteral("dated.txt"), "one");
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    const QUrl url = QUrl::fromLocalFile(path);
    EXPECT_EQ(shelfFileDate(url, ShelfFileDate::contentModification), past);
    // The birth time where the file system keeps one, else the modification time.
    const QDateTime created = *shelfFileDate(url, ShelfFileDate::creation);
    EXPECT_TRUE(created == past || created > past);
    EXPECT_EQ(shelfFileFacts(url)->m_creationDate, created);
}

} // namespace
} // namespace kestrup
