#include "app/settings/storage_listing.h"

#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

namespace kestrup::test {
namespace {

class StorageListingTest : public KestrupTest {
protected:
    // The file names of a listing, sorted (the listing keeps the file
    // system's order).
    static QStringList names(const QList<QUrl>& urls) {
        QStringList list;
        for (const QUrl& url : urls)
            list.append(url.fileName());
        list.sort();
        return list;
    }
};

TEST_F(StorageListingTest, DirectoryContentsLeavesOutDSStoreAndHiddenEntriesUnlessAsked) {
    writeFile("shelf/a.png");
    writeFile("shelf/.DS_Store");
    writeFile("shelf/.dot-file");
    writeFile("shelf/listed.txt");
    writeFile("shelf/.hidden", "listed.txt\n");
    writeFile("shelf/sub/inner.txt");
    QDir().mkpath(home() + "/elsewhere");
    QFile::link(home() + "/elsewhere", home() + "/shelf/link");
    const QUrl folder = QUrl::fromLocalFile(home() + "/shelf/");

    EXPECT_EQ(names(directoryContents(folder, false)), QStringList({"a.png", "link", "sub"}));
    EXPECT_EQ(names(directoryContents(folder, true)),
              QStringList({".dot-file", ".hidden", "a.png", "link", "listed.txt", "sub"}));
    for (const QUrl& url : directoryContents(folder, true))
        EXPECT_EQ(url.toLocalFile(), home() + "/shelf/" + url.fileName())
            << "one level deep, links as they are";
}

TEST_F(StorageListingTest, AFolderThatCannotBeListedGivesNothing) {
    const QString file = writeFile("plain.txt", "x");
    for (const QString& path : {home() + "/missing", file, file + "/below"})
        EXPECT_TRUE(directoryContents(QUrl::fromLocalFile(path), true).isEmpty()) << path.toStdString();
}

TEST_F(StorageListingTest, ExistingDirectoriesKeepsFoldersAndLinksToFolders) {
    QDir().mkpath(home() + "/History");
    const QUrl folder = QUrl::fromLocalFile(home() + "/History");
    const QUrl file = QUrl::fromLocalFile(writeFile("file.txt"));
    const QUrl missing = QUrl::fromLocalFile(home() + "/missing");
    QFile::link(folder.toLocalFile(), home() + "/linked");
    const QUrl linked = QUrl::fromLocalFile(home() + "/linked");

    EXPECT_EQ(existingDirectories({folder, file, missing, linked}), QSet<QUrl>({folder, linked}));
    EXPECT_TRUE(existingDirectories({}).isEmpty());
}

} // namespace
} // namespace kestrup::test
