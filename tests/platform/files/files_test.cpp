#include "platform/files/files.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kestrup::files {
namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

dev_t deviceOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

class FilesTest : public test::KestrupTest {
protected:
    QString folder(const QString& relative) const {
        const QString path = home() + QLatin1Char('/') + relative;
        QDir().mkpath(path);
        return path;
    }
    static void symlink(const QString& target, const QString& link) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    }
};

// --- comparing paths ----------------------------------------------------------

TEST_F(FilesTest, SamePathComparesCleanedAbsolutePathsExactly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/home/u/a.txt", "/home/u/a.txt", true},
        {"/home/u/a.txt", "/home/u/A.txt", false}, // case matters
        {"/home/u/dir/", "/home/u/dir", true},
        {"/home/u/./dir", "/home/u/dir", true},
        {"/home/u//dir", "/home/u/dir", true},
        {"/home/u/x/../dir", "/home/u/dir", true},
        {"/home/u/dir", "/home/u/dir2", false},
        {"/home/u/dir ", "/home/u/dir", false}, // white space is part of a name
        {"/", "//", true},
        {"", "", false},
        {"", "/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(samePath(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
        EXPECT_EQ(samePath(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.same);
    }
    // Relative paths start from the current folder.
    EXPECT_TRUE(samePath(QStringLiteral("some/file"), QDir::currentPath() + QStringLiteral("/some/file")));
}

TEST_F(FilesTest, SamePathFollowsSymbolicLinksOnlyWhenAsked) {
    const QString real = folder(QStringLiteral("real"));
    const QString link = home() + QStringLiteral("/link");
    symlink(real, link);
    EXPECT_FALSE(samePath(link, real));
    EXPECT_TRUE(samePath(link, real, Symlinks::resolve));
    // The part that does not exist yet is kept as written.
    EXPECT_TRUE(
        samePath(link + QStringLiteral("/new/file"), real + QStringLiteral("/new/file"), Symlinks::resolve));
    EXPECT_FALSE(
        samePath(link + QStringLiteral("/new/File"), real + QStringLiteral("/new/file"), Symlinks::resolve));
}

TEST_F(FilesTest, IsWithinMatchesWholeComponents) {
    const struct {
        const char* path;
        const char* folder;
        bool within;
    } cases[] = {
        {"/a/b/c", "/a/b", true}, {"/a/b", "/a/b/", true},  {"/a/bc", "/a/b", false},
        {"/a", "/a/b", false},    {"/anything", "/", true}, {"/a/b/../c", "/a/b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(isWithin(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.within);
    }
}

// --- moves and copies never replace -------------------------------------------

TEST_F(FilesTest, MoveAndCopyOntoAnExistingItemFailAndLeaveBothIntact) {
    const QString source = writeFile(QStringLiteral("src/report.pdf"), "new");
    const QString sourceFolder = folder(QStringLiteral("src/folder"));
    writeFile(QStringLiteral("src/folder/inner.txt"), "inner");
    const QString existingFile = writeFile(QStringLiteral("dst/report.pdf"), "old");
    // An empty folder: rename(2) would silently replace it with a folder.
    const QString existingFolder = folder(QStringLiteral("dst/folder"));
    const QString dangling = home() + QStringLiteral("/dst/dangling");
    symlink(home() + QStringLiteral("/nowhere"), dangling);

    const struct {
        const char* name;
        QString from;
        QString to;
    } cases[] = {
        {"file onto file", source, existingFile},
        {"folder onto empty folder", sourceFolder, existingFolder},
        {"file onto dangling link", source, dangling},
        {"file onto folder", source, existingFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Result& r :
             {moveItem(c.from, c.to), copyItem(c.from, c.to), detail::moveByCopying(c.from, c.to)}) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, EEXIST);
            EXPECT_TRUE(r.errorText.contains(c.to)) << r.errorText.toStdString();
        }
    }
    EXPECT_EQ(readAll(source), "new");
    EXPECT_EQ(readAll(existingFile), "old");
    EXPECT_EQ(entries(sourceFolder), QStringList{QStringLiteral("inner.txt")});
    EXPECT_TRUE(entries(existingFolder).isEmpty());
    EXPECT_TRUE(isLink(dangling));
}

TEST_F(FilesTest, MoveRenamesWithinAFileSystem) {
    const QString source = writeFile(QStringLiteral("a/file.txt"), "data");
    const QString target = folder(QStringLiteral("b")) + QStringLiteral("/moved.txt");
    const Result r = moveItem(source, target);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.path, target);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readAll(target), "data");
}

TEST_F(FilesTest, MoveByCopyingCarriesTheWholeTreeAndRemovesTheOriginal) {
    const QString source = folder(QStringLiteral("src/tree"));
    const QString file = writeFile(QStringLiteral("src/tree/sub/deep.txt"), "deep");
    writeFile(QStringLiteral("src/tree/.hidden"), "h");
    symlink(QStringLiteral("sub/deep.txt"), source + QStringLiteral("/relative-link"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    const bool haveXattr = ::setxattr(QFile::encodeName(file).constData(), "user.xdg.tags", "Red", 3, 0) == 0;

    const QString target = folder(QStringLiteral("dst")) + QStringLiteral("/tree");
    const Result r = detail::moveByCopying(source, target);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();

    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(entries(target), (QStringList{QStringLiteral(".hidden"), QStringLiteral("relative-link"),
                                            QStringLiteral("sub")}));
    const QString copied = target + QStringLiteral("/sub/deep.txt");
    EXPECT_EQ(readAll(copied), "deep");
    EXPECT_TRUE(isLink(target + QStringLiteral("/relative-link")));
    EXPECT_EQ(readAll(target + QStringLiteral("/relative-link")), "deep");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copied).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    if (haveXattr) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(QFile::encodeName(copied).constData(), "user.xdg.tags", value, sizeof value), 3);
        EXPECT_STREQ(value, "Red");
    }
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesThenDeletes) {
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || deviceOf(shm) == deviceOf(home()))
        GTEST_SKIP() << "no second file system at /dev/shm";
    QTemporaryDir other(shm + QStringLiteral("/kestrup-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());

    const QString source = writeFile(QStringLiteral("here/doc.txt"), "across");
    const QString there = other.path() + QStringLiteral("/doc.txt");
    const Result out = moveItem(source, there);
    ASSERT_TRUE(out.ok) << out.errorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readAll(there), "across");

    // And back, onto a name that is taken: refused, nothing lost on either side.
    writeFile(QStringLiteral("here/doc.txt"), "local");
    const Result back = moveItem(there, source);
    EXPECT_EQ(back.error, EEXIST);
    EXPECT_EQ(readAll(there), "across");
    EXPECT_EQ(readAll(source), "local");
}

TEST_F(FilesTest, AFolderNeverGoesIntoItself) {
    const QString source = folder(QStringLiteral("album"));
    writeFile(QStringLiteral("album/photo.jpg"), "jpg");
    const QString inside = folder(QStringLiteral("album/sub"));
    const QString alias = home() + QStringLiteral("/alias");
    symlink(source, alias);

    for (const QString& target : {source + QStringLiteral("/album"), inside + QStringLiteral("/album"),
                                  alias + QStringLiteral("/album"), source}) {
        SCOPED_TRACE(target.toStdString());
        for (const Result& r :
             {moveItem(source, target), copyItem(source, target), detail::moveByCopying(source, target),
              replaceItem(source, target, Transfer::copy)}) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, EINVAL);
        }
    }
    EXPECT_EQ(entries(source), (QStringList{QStringLiteral("photo.jpg"), QStringLiteral("sub")}));
    EXPECT_TRUE(entries(inside).isEmpty());
    const Result r = copyToFolder(source, inside);
    EXPECT_EQ(r.error, EINVAL);
    EXPECT_TRUE(entries(inside).isEmpty());
}

TEST_F(FilesTest, AFailedCopyRemovesWhatItMade) {
    const QString source = folder(QStringLiteral("src"));
    writeFile(QStringLiteral("src/a.txt"), "a");
    writeFile(QStringLiteral("src/b/c.txt"), "c");
    // A named pipe cannot be copied; it is listed last, after real content.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + QStringLiteral("/z-pipe")).constData(), 0600), 0);
    const QString target = folder(QStringLiteral("dst")) + QStringLiteral("/src");

    const Result copy = copyItem(source, target);
    EXPECT_FALSE(copy.ok);
    EXPECT_TRUE(copy.errorText.contains(QStringLiteral("z-pipe"))) << copy.errorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    const Result move = detail::moveByCopying(source, target);
    EXPECT_FALSE(move.ok);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(entries(source),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b"), QStringLiteral("z-pipe")}));
}

TEST_F(FilesTest, ADestinationThatCannotExistGivesAClearError) {
    const QString source = writeFile(QStringLiteral("doc.txt"), "doc");
    const QString blocker = writeFile(QStringLiteral("plain-file"), "x");
    const QString target = blocker + QStringLiteral("/doc.txt");
    for (const Result& r :
         {moveItem(source, target), copyItem(source, target), detail::moveByCopying(source, target),
          createFile(blocker, QStringLiteral("n.txt"), "n"), replaceItem(source, target, Transfer::move)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, ENOTDIR);
        EXPECT_TRUE(r.errorText.contains(blocker)) << r.errorText.toStdString();
        EXPECT_TRUE(r.errorText.contains(QStringLiteral("Not a directory"))) << r.errorText.toStdString();
    }
    EXPECT_EQ(readAll(source), "doc");

    const Result missing = moveItem(home() + QStringLiteral("/absent"), home() + QStringLiteral("/x"));
    EXPECT_EQ(missing.error, ENOENT);
}

// --- free names -----------------------------------------------------------------

TEST_F(FilesTest, CandidateNamesFollowThePattern) {
    const NamePattern numbered;
    const NamePattern copy = NamePattern::copyPattern();
    const NamePattern parenthesised{QStringLiteral("%1 (%2)"), QString(), 1};
    const struct {
        const char* name;
        ItemKind kind;
        const NamePattern& pattern;
        QStringList expected; // candidates 0, 1, 2
    } cases[] = {
        {"report.pdf", ItemKind::file, numbered, {"report.pdf", "report 2.pdf", "report 3.pdf"}},
        {"README", ItemKind::file, numbered, {"README", "README 2", "README 3"}},
        {".bashrc", ItemKind::file, numbered, {".bashrc", ".bashrc 2", ".bashrc 3"}},
        {".config.json", ItemKind::file, numbered, {".config.json", ".config 2.json", ".config 3.json"}},
        {"a.tar.gz", ItemKind::file, numbered, {"a.tar.gz", "a.tar 2.gz", "a.tar 3.gz"}},
        {"ends with dot.",
         ItemKind::file,
         numbered,
         {"ends with dot.", "ends with dot. 2", "ends with dot. 3"}},
        {"Project v1.2", ItemKind::folder, numbered, {"Project v1.2", "Project v1.2 2", "Project v1.2 3"}},
        {"report.pdf", ItemKind::file, copy, {"report.pdf", "report Copy.pdf", "report Copy 2.pdf"}},
        {"Photos", ItemKind::folder, copy, {"Photos", "Photos Copy", "Photos Copy 2"}},
        {"report.pdf", ItemKind::file, parenthesised, {"report.pdf", "report (1).pdf", "report (2).pdf"}},
        // A stem that looks like a placeholder stays as it is.
        {"50%2 off.txt", ItemKind::file, numbered, {"50%2 off.txt", "50%2 off 2.txt", "50%2 off 3.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (int i = 0; i < 3; ++i)
            got.append(candidateName(QString::fromUtf8(c.name), i, c.pattern, c.kind));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(FilesTest, FreeNameSkipsEveryTakenNameIncludingDanglingLinks) {
    const QString dir = folder(QStringLiteral("shelf"));
    EXPECT_EQ(freeName(dir, QStringLiteral("report.pdf")), QStringLiteral("report.pdf"));
    writeFile(QStringLiteral("shelf/report.pdf"));
    EXPECT_EQ(freeName(dir, QStringLiteral("report.pdf")), QStringLiteral("report 2.pdf"));
    symlink(QStringLiteral("missing"), dir + QStringLiteral("/report 2.pdf"));
    folder(QStringLiteral("shelf/report 3.pdf"));
    EXPECT_EQ(freeName(dir, QStringLiteral("report.pdf")), QStringLiteral("report 4.pdf"));
    EXPECT_EQ(freeName(dir, QStringLiteral("report.pdf"), NamePattern::copyPattern()),
              QStringLiteral("report Copy.pdf"));
}

TEST_F(FilesTest, TransfersIntoAFolderTakeAFreeName) {
    const QString shelf = folder(QStringLiteral("shelf"));
    writeFile(QStringLiteral("shelf/report.pdf"), "old");
    const QString a = writeFile(QStringLiteral("in/report.pdf"), "a");
    const QString b = writeFile(QStringLiteral("in2/report.pdf"), "b");

    const Result copied = copyToFolder(a, shelf);
    ASSERT_TRUE(copied.ok) << copied.errorText.toStdString();
    EXPECT_EQ(copied.path, shelf + QStringLiteral("/report 2.pdf"));
    EXPECT_EQ(readAll(a), "a");

    const Result moved = moveToFolder(b, shelf, NamePattern::copyPattern());
    ASSERT_TRUE(moved.ok) << moved.errorText.toStdString();
    EXPECT_EQ(moved.path, shelf + QStringLiteral("/report Copy.pdf"));
    EXPECT_FALSE(QFileInfo::exists(b));

    const Result renamed = copyToFolder(a, shelf, {}, QStringLiteral("other.pdf"));
    EXPECT_EQ(renamed.path, shelf + QStringLiteral("/other.pdf"));

    // Moving an item into the folder it is already in leaves it alone.
    const Result stay = moveToFolder(shelf + QStringLiteral("/report.pdf"), shelf);
    EXPECT_TRUE(stay.ok);
    EXPECT_EQ(stay.path, shelf + QStringLiteral("/report.pdf"));
    EXPECT_EQ(entries(shelf), (QStringList{QStringLiteral("other.pdf"), QStringLiteral("report 2.pdf"),
                                           QStringLiteral("report Copy.pdf"), QStringLiteral("report.pdf")}));
    EXPECT_EQ(readAll(shelf + QStringLiteral("/report.pdf")), "old");

    // A name that would leave the folder is refused.
    EXPECT_EQ(copyToFolder(a, shelf, {}, QStringLiteral("../escape.pdf")).error, EINVAL);
    EXPECT_EQ(createFile(shelf, QStringLiteral(".."), "x").error, EINVAL);
}

TEST_F(FilesTest, CreateMakesNewItemsExclusivelyUnderFreeNames) {
    const QString dir = folder(QStringLiteral("out"));
    const Result first = createFile(dir, QStringLiteral("note.txt"), "one");
    const Result second = createFile(dir, QStringLiteral("note.txt"), "two");
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.path, dir + QStringLiteral("/note.txt"));
    EXPECT_EQ(second.path, dir + QStringLiteral("/note 2.txt"));
    EXPECT_EQ(readAll(first.path), "one");
    EXPECT_EQ(readAll(second.path), "two");

    const Result folderResult = createFolder(dir, QStringLiteral("note.txt"));
    ASSERT_TRUE(folderResult.ok);
    EXPECT_EQ(folderResult.path, dir + QStringLiteral("/note.txt 2"));
    EXPECT_TRUE(QFileInfo(folderResult.path).isDir());
}

// --- replacing ---------------------------------------------------------------------

TEST_F(FilesTest, ReplaceSwapsInTheSourceAndLeavesNoTemporaryBehind) {
    const QString dst = folder(QStringLiteral("dst"));
    const QString target = writeFile(QStringLiteral("dst/item"), "old file");
    const QString fileSource = writeFile(QStringLiteral("src/item"), "new file");

    Result r = replaceItem(fileSource, target, Transfer::copy);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(readAll(target), "new file");
    EXPECT_EQ(readAll(fileSource), "new file");

    // A folder takes the place of a file, and a file the place of a folder.
    const QString folderSource = folder(QStringLiteral("src/folder"));
    writeFile(QStringLiteral("src/folder/inside.txt"), "inside");
    r = replaceItem(folderSource, target, Transfer::move);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(readAll(target + QStringLiteral("/inside.txt")), "inside");
    EXPECT_FALSE(QFileInfo::exists(folderSource));

    r = replaceItem(fileSource, target, Transfer::move);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(readAll(target), "new file");
    EXPECT_FALSE(QFileInfo::exists(fileSource));

    // Nothing to replace: the item is simply placed.
    const QString fresh = writeFile(QStringLiteral("src/fresh"), "fresh");
    r = replaceItem(fresh, dst + QStringLiteral("/fresh"), Transfer::copy);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(entries(dst), (QStringList{QStringLiteral("fresh"), QStringLiteral("item")}));
}

TEST_F(FilesTest, AFailedReplaceLeavesTheTargetAndTheSource) {
    const QString target = writeFile(QStringLiteral("dst/item"), "keep me");
    const QString source = folder(QStringLiteral("src/broken"));
    writeFile(QStringLiteral("src/broken/a.txt"), "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + QStringLiteral("/pipe")).constData(), 0600), 0);

    const Result r = replaceItem(source, target, Transfer::copy);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readAll(target), "keep me");
    EXPECT_EQ(entries(home() + QStringLiteral("/dst")), QStringList{QStringLiteral("item")});
    EXPECT_EQ(entries(source), (QStringList{QStringLiteral("a.txt"), QStringLiteral("pipe")}));

    const Result same = replaceItem(target, home() + QStringLiteral("/dst/./item"), Transfer::copy);
    EXPECT_EQ(same.error, EINVAL);
    EXPECT_EQ(readAll(target), "keep me");
}

} // namespace
} // namespace kestrup::files
