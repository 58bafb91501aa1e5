#include "app/preferences/folder_path_helpers.h"

#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"
#include "tests/preferences/preferences_test_support.h"

#include <QDir>

#include <limits>

namespace kestrup {
namespace {

class FolderPathHelpers : public test::FreshDefaultsTest {};

TEST_F(FolderPathHelpers, CanonicalDirectoryPaths) {
    const struct {
        QString input;
        std::optional<QString> expected;
    } cases[] = {
        {" ~/Downloads/// \n", home() + "/Downloads"},
        {"~", home()},
        {"/", "/"},
        {"///", "/"},
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"/Users/a/../b", "/Users/b"},
        {"/Users/./a//b/", "/Users/a/b"},
        {"/Data/Mixed Case", "/Data/Mixed Case"},
        {"~other/x", QDir::currentPath() + "/~other/x"}, // only the user's own tilde is expanded
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizedDirectoryPath(c.input), c.expected) << c.input.toStdString();
}

TEST_F(FolderPathHelpers, PathSetsKeepTheFirstSpellingOfEachFolder) {
    EXPECT_EQ(normalizedDirectoryPathSet(
                  {"~/Music/", "", home() + "/Music", "/srv//data", "/srv/Data", "/srv/data/"}),
              QStringList({home() + "/Music", "/srv/data", "/srv/Data"}));
}

TEST_F(FolderPathHelpers, ExcludedRootsCoverThemselvesAndTheirContents) {
    const QStringList roots = {"/Volumes/Backup/", "~/Library", "  "};
    const struct {
        QString path;
        bool excluded;
    } cases[] = {
        {"/Volumes/Backup/x", true},
        {"/Volumes/Backup", true},
        {"/Volumes/Backup/a/b/c", true},
        {"/Volumes/Backups", false},
        {"/volumes/backup/x", false}, // letter cases differ on Linux
        {home() + "/Library", true},
        {home() + "/Library/../Documents", false},
        {"/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isFolderNavigationExcludedPath(QUrl::fromLocalFile(c.path), roots), c.excluded)
            << c.path.toStdString();
    EXPECT_FALSE(isFolderNavigationExcludedPath(QUrl::fromLocalFile("/Volumes/Backup"), {}));
    EXPECT_TRUE(isFolderNavigationExcludedPath(QUrl::fromLocalFile("/anything/at/all"), {"/"}));
    EXPECT_TRUE(isFolderNavigationExcludedPath(QUrl::fromLocalFile("/"), {"///"}));
}

TEST_F(FolderPathHelpers, StandardDirectoryURLs) {
    EXPECT_EQ(standardDirectoryURL("Downloads"), QUrl::fromLocalFile(paths::downloads()));
    EXPECT_EQ(standardDirectoryURL("Desktop"), QUrl::fromLocalFile(paths::desktop()));
    EXPECT_EQ(standardDirectoryURL("Documents"), QUrl::fromLocalFile(paths::documents()));
    EXPECT_EQ(standardDirectoryURL(" \n"), QUrl::fromLocalFile(paths::downloads()));
    EXPECT_EQ(standardDirectoryURL("downloads"), QUrl::fromLocalFile(QDir::currentPath() + "/downloads"));
    EXPECT_EQ(standardDirectoryURL(" /srv/a/../b/ "), QUrl::fromLocalFile("/srv/a/../b/"));
    EXPECT_EQ(standardDirectoryURL("~/x"), QUrl::fromLocalFile(QDir::currentPath() + "/~/x"));
}

TEST_F(FolderPathHelpers, StringListSettingFallsBackWhenNotAStringArray) {
    Defaults& defaults = Defaults::standard();
    const QString key = QStringLiteral("folderNavigationExcludedRootPathsPref");
    const QStringList fallback = {" x ", "X", "y"};
    EXPECT_EQ(normalizedStringListSetting(defaults, key, fallback), QStringList({"x", "y"}));
    defaults.set(key, QVariantList{QStringLiteral("a"), qint64(2)});
    EXPECT_EQ(normalizedStringListSetting(defaults, key, fallback), QStringList({"x", "y"}));
    defaults.set(key, QStringLiteral("a"));
    EXPECT_EQ(normalizedStringListSetting(defaults, key, fallback), QStringList({"x", "y"}));
    defaults.set(key, QStringList{"b ", "", "a", "B"});
    EXPECT_EQ(normalizedStringListSetting(defaults, key, fallback), QStringList({"b", "a"}));
}

TEST(FolderPathCounts, ClipboardHistoryLimitSnapsToTheNearestChoice) {
    const struct {
        qint64 requested;
        int expected;
    } cases[] = {{0, 10},
                 {-5, 10},
                 {17, 10},
                 {18, 25},
                 {37, 25},
                 {38, 50},
                 {74, 50},
                 {75, 100},
                 {1000, 100},
                 {1000000001, 100},
                 {std::numeric_limits<qint64>::min(), 10}};
    for (const auto& c : cases)
        EXPECT_EQ(nearestClipboardHistoryLimit(c.requested), c.expected) << c.requested;
}

TEST(FolderPathCounts, DragDropAreaCount) {
    const struct {
        qint64 requested;
        int expected;
    } cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {1000000001, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(clampedDragDropAreaCount(c.requested), c.expected) << c.requested;
}

} // namespace
} // namespace kestrup
