#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/paths/paths.h"

#include "tests/support/kestrup_test.h"

#include <QDir>

#include <algorithm>

namespace kestrup {
namespace {

using Entry = IconImageView::FilesFoldersMenuEntry;

class DestinationMenusTest : public test::KestrupTest {
protected:
    void TearDown() override {
        settingValues().folderNavigationExcludedRootPathsPref.set({});
        IconImageView::destinationMenuDirectoryCache().clear();
        KestrupTest::TearDown();
    }
};

TEST_F(DestinationMenusTest, DisplayNamesAreFileNamesAndTheRootIsASlash) {
    settingValues().folderNavigationExcludedRootPathsPref.set({QStringLiteral("/")});
    EXPECT_EQ(IconImageView::menuDisplayName(QUrl::fromLocalFile(QStringLiteral("/"))), QStringLiteral("/"));
    EXPECT_EQ(IconImageView::menuDisplayName(QUrl::fromLocalFile(QStringLiteral("/srv/Shared Work/"))),
              QStringLiteral("Shared Work"));
    settingValues().folderNavigationExcludedRootPathsPref.set({});
    EXPECT_EQ(IconImageView::menuDisplayName(QUrl::fromLocalFile(makePath(QStringLiteral("Projects")))),
              QStringLiteral("Projects"));
}

TEST_F(DestinationMenusTest, TheDownloadsFolderIsFoundByItsStandardPath) {
    const QString downloads = paths::downloads();
    ASSERT_FALSE(downloads.isEmpty());
    QDir().mkpath(downloads);
    const QString parent = QFileInfo(downloads).path();
    const QString name = QFileInfo(downloads).fileName();
    struct Case {
        QString m_path;
        bool m_expected;
    };
    for (const Case& c : {Case{downloads, true}, Case{downloads + QStringLiteral("/"), true},
                          Case{parent + QStringLiteral("/./") + name, true},
                          Case{parent + QStringLiteral("/") + name.toUpper(), false},
                          Case{parent + QStringLiteral("/Documents"), false}}) {
        EXPECT_EQ(IconImageView::isUserDownloadsFolder(QUrl::fromLocalFile(c.m_path)), c.m_expected)
            << c.m_path.toStdString();
    }
}

TEST_F(DestinationMenusTest, MenuIconsAreMadeOncePerPathAtSixteenPoints) {
    const QUrl folder = QUrl::fromLocalFile(makePath(QStringLiteral("Icons/Folder")));
    const QUrl text = QUrl::fromLocalFile(writeFile(QStringLiteral("Icons/notes.txt"), "notes"));
    const QImage first = IconImageView::cachedMenuIcon(folder);
    EXPECT_EQ(first.size(), QSize(16, 16));
    // The same image again, also when the path is written differently.
    EXPECT_EQ(IconImageView::cachedMenuIcon(folder).cacheKey(), first.cacheKey());
    EXPECT_EQ(IconImageView::cachedMenuIcon(QUrl::fromLocalFile(folder.toLocalFile() + QStringLiteral("/")))
                  .cacheKey(),
              first.cacheKey());
    const QImage other = IconImageView::cachedMenuIcon(text);
    EXPECT_EQ(other.size(), QSize(16, 16));
    EXPECT_NE(other.cacheKey(), first.cacheKey());
}

TEST_F(DestinationMenusTest, TheListingCacheLosesThePathsThatSortFirst) {
    auto& cache = IconImageView::destinationMenuDirectoryCache();
    QStringList paths;
    for (int index = 0; index < 129; ++index)
        paths.append(QStringLiteral("/folders/%1").arg(index, 3, 10, QLatin1Char('0')));
    std::reverse(paths.begin(), paths.end()); // the first path was added last
    for (const QString& path : paths)
        cache.insert(path, {});

    IconImageView::trimDestinationMenuDirectoryCache();
    EXPECT_EQ(cache.size(), 128);
    EXPECT_FALSE(cache.contains(QStringLiteral("/folders/000")));
    EXPECT_TRUE(cache.contains(QStringLiteral("/folders/001")));
    EXPECT_TRUE(cache.contains(QStringLiteral("/folders/128")));

    IconImageView::trimDestinationMenuDirectoryCache();
    EXPECT_EQ(cache.size(), 128);
}

TEST_F(DestinationMenusTest, FolderMenusListNavigableFoldersFirstInNaturalOrder) {
    const auto entry = [](const char* name, bool folder) {
        return Entry{QUrl::fromLocalFile(QStringLiteral("/x/") + QString::fromUtf8(name)),
                     QString::fromUtf8(name), folder};
    };
    QList<Entry> entries{entry("B.txt", false),   entry("Folder 10", true),    entry("a.txt", false),
                         entry("Folder 2", true), entry("file 10.txt", false), entry("file 9.txt", false)};
    std::sort(entries.begin(), entries.end(), IconImageView::precedesInFolderMenu);
    QStringList names;
    for (const Entry& e : entries)
        names.append(e.m_displayName);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Folder 2"), QStringLiteral("Folder 10"),
                                  QStringLiteral("a.txt"), QStringLiteral("B.txt"),
                                  QStringLiteral("file 9.txt"), QStringLiteral("file 10.txt")}));
}

} // namespace
} // namespace kestrup
