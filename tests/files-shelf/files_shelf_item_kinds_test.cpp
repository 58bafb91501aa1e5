#include "app/files-shelf/files_shelf_item_kinds.h"

#include "app/preferences/setting_values.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// The Files folder below HOME, so notes live in Files/.Kestrup/Notes and
// stacks in Files/.Kestrup/Stacks.
class FilesShelfItemKindsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        settingValues().filesFolderURL.set(filesBase());
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }
    QUrl filesBase() const { return QUrl::fromLocalFile(makePath(QStringLiteral("Files"))); }
    QUrl file(const QString& relative, const QByteArray& contents = "x") const {
        return QUrl::fromLocalFile(writeFile(relative, contents));
    }
};

TEST_F(FilesShelfItemKindsTest, ApplicationsAreDesktopEntriesByNameOrContent) {
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n";
    // No such file exists: the name alone decides, without a file-system read.
    const QUrl byName = QUrl::fromLocalFile(home() + QStringLiteral("/missing/EDITOR.DESKTOP"));
    const QUrl byContent = file(QStringLiteral("Apps/editor-launcher"), entry);
    const QUrl plain = file(QStringLiteral("Docs/readme.txt"), "hello");
    const QUrl missing = QUrl::fromLocalFile(home() + QStringLiteral("/gone.txt"));

    EXPECT_TRUE(isApplicationBundleURL(byName));
    EXPECT_EQ(applicationResourceValue(byName), std::nullopt);
    EXPECT_TRUE(isApplicationBundleURL(byContent));
    EXPECT_FALSE(isApplicationBundleURL(plain));
    EXPECT_FALSE(isApplicationBundleURL(missing));

    const QList<QUrl> all{plain, byName, missing, byContent};
    EXPECT_EQ(nonApplicationURLs(all), QList<QUrl>({plain, missing}));
    EXPECT_EQ(applicationBundleURLs(all), QList<QUrl>({byName, byContent}));
    EXPECT_TRUE(containsApplicationURL({missing, byContent}));
    EXPECT_FALSE(containsApplicationURL({missing, plain}));
    EXPECT_TRUE(nonApplicationURLs({}).isEmpty());
}

TEST_F(FilesShelfItemKindsTest, NotesSplitFromTheOtherItemsInOrder) {
    const QUrl first = file(QStringLiteral("Files/.Kestrup/Notes/First.txt"));
    const QUrl report = file(QStringLiteral("Docs/report.pdf"));
    const QUrl second = file(QStringLiteral("Files/.Kestrup/Notes/Second.txt"));
    const NotePartition partition = partitionNoteURLs({first, report, second});
    EXPECT_EQ(partition.m_otherFiles, QList<QUrl>({report}));
    EXPECT_EQ(partition.m_notes, QList<QUrl>({first, second}));
    EXPECT_EQ(noteFileURLs({report, second, first}), QList<QUrl>({second, first}));
    // Duplicates stay, each in its place.
    EXPECT_EQ(partitionNoteURLs({report, report}).m_otherFiles, QList<QUrl>({report, report}));
}

TEST_F(FilesShelfItemKindsTest, StackFilesLieDirectlyInTheStacksFolder) {
    const QUrl stored = file(QStringLiteral("Files/.Kestrup/Stacks/Trip.kestrupstack"));
    const QUrl upper = file(QStringLiteral("Files/.Kestrup/Stacks/Work.KESTRUPSTACK"));
    const QUrl elsewhere = file(QStringLiteral("Docs/Trip.kestrupstack"));
    const QUrl nested = file(QStringLiteral("Files/.Kestrup/Stacks/Old/Trip.kestrupstack"));
    const QUrl other = file(QStringLiteral("Files/.Kestrup/Stacks/notes.txt"));
    EXPECT_EQ(stackFileURLs({elsewhere, stored, nested, other, upper}, filesBase()),
              QList<QUrl>({stored, upper}));
}

TEST_F(FilesShelfItemKindsTest, ResolvedComparisonFollowsLinksAndKeepsLetterCase) {
    const QString target = writeFile(QStringLiteral("Desktop/x.txt"), "x");
    const QString link = makePath(QStringLiteral("Links/x-link.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    const QUrl targetURL = QUrl::fromLocalFile(target);
    const QUrl linkURL = QUrl::fromLocalFile(link);

    EXPECT_TRUE(containsResolvedFileURL(targetURL, {QUrl::fromLocalFile(home()), linkURL}));
    EXPECT_TRUE(containsResolvedFileURL(linkURL, {targetURL}));
    // Linux names are case-sensitive: another letter case is another file.
    EXPECT_FALSE(containsResolvedFileURL(QUrl::fromLocalFile(home() + QStringLiteral("/desktop/X.TXT")),
                                         {linkURL, targetURL}));
    EXPECT_FALSE(containsResolvedFileURL(targetURL, {}));
}

TEST_F(FilesShelfItemKindsTest, ListRowTextsNameTheFolderTheAgeAndTheSize) {
    const QUrl inHome = file(QStringLiteral("top.txt"), "12345");
    const QUrl nested = file(QStringLiteral("Docs/Work/plan.txt"), "abc");
    const QUrl empty = file(QStringLiteral("Docs/empty.txt"), "");
    const QUrl folder = QUrl::fromLocalFile(makePath(QStringLiteral("Docs/Folder")));
    ASSERT_TRUE(QDir().mkpath(folder.toLocalFile()));
    const QUrl app = file(QStringLiteral("Apps/editor.desktop"), "[Desktop Entry]\nType=Application\n");
    const QUrl missing = QUrl::fromLocalFile(home() + QStringLiteral("/Docs/gone.txt"));
    const QUrl outside = QUrl::fromLocalFile(QStringLiteral("/opt/tool/readme"));

    const QDateTime now = QFileInfo(inHome.toLocalFile()).lastModified().addSecs(300);
    EXPECT_EQ(shelfListRowSubtitle(inHome, now), QStringLiteral("Updated 5 min. ago  ·  ~"));
    EXPECT_TRUE(shelfListRowSubtitle(nested, now).endsWith(QStringLiteral("  ·  ~/Docs/Work")));
    // A file whose date cannot be read shows only its folder.
    EXPECT_EQ(shelfListRowSubtitle(missing, now), QStringLiteral("~/Docs"));
    EXPECT_EQ(shelfListRowSubtitle(outside, now), QStringLiteral("/opt/tool"));

    EXPECT_EQ(shelfListRowDetail(app), QStringLiteral("App"));
    EXPECT_EQ(shelfListRowDetail(folder), std::nullopt);
    EXPECT_EQ(shelfListRowDetail(empty), std::nullopt);
    EXPECT_EQ(shelfListRowDetail(missing), std::nullopt);
    ASSERT_TRUE(shelfListRowDetail(inHome).has_value());
    EXPECT_TRUE(shelfListRowDetail(inHome)->contains(QLatin1Char('5')));
}

TEST(FilesShelfRelativeDateTest, TheLargestWholeUnitIsNamed) {
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const struct {
        qint64 offset;
        const char* text;
    } cases[] = {
        {0, "now"},
        {-45, "45 sec. ago"},
        {-3600 * 2 - 5, "2 hr. ago"},
        {-86400, "1 day ago"},
        {-86400 * 3, "3 days ago"},
        {-86400 * 15, "2 wk. ago"},
        {-86400 * 400, "1 yr. ago"},
        {120, "in 2 min."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(abbreviatedRelativeDateText(now.addSecs(c.offset), now), QString::fromUtf8(c.text))
            << c.offset;
}

} // namespace
} // namespace kestrup
