// The fixed orders and prunes of the Files shelf's lists, with equal keys to
// show that every sort keeps the order it was given where the rule is silent.

#include "app/files-shelf/files_shelf_orderings.h"
#include "tests/support/kestrup_test.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using Section = FilesShelfPagingSection;
using Source = FilesShelfDropZoneConfig::AutoTriggerSource;

class FilesShelfOrderings : public test::KestrupTest {};

TEST_F(FilesShelfOrderings, PagingSectionsByPagesThenNotesThenAreaIndex) {
    QList<FilesShelfPagingSectionCount> sections{
        {Section::area(2), 3}, {Section::area(0), 3}, {Section::notes(), 3}, {Section::area(1), 5}};
    sortByPagingSectionPageCount(sections);
    EXPECT_EQ(
        sections,
        (QList<FilesShelfPagingSectionCount>{
            {Section::area(1), 5}, {Section::notes(), 3}, {Section::area(0), 3}, {Section::area(2), 3}}));

    EXPECT_EQ(
        preferredPagingSection({{Section::notes(), 3}, {Section::area(0), 3}, {Section::area(2), 5}}, true),
        Section::area(2));
    EXPECT_EQ(preferredPagingSection({{Section::notes(), 1}, {Section::area(0), 1}}, true), std::nullopt);
    // The item-count fallback takes sections of one item too.
    EXPECT_EQ(preferredPagingSection({{Section::area(1), 1}, {Section::notes(), 1}}, false),
              Section::notes());
    EXPECT_EQ(preferredPagingSection({}, false), std::nullopt);
}

TEST_F(FilesShelfOrderings, NewestFirstPutsUnreadableDatesLastInTheirOrder) {
    const auto dated = [this](const QString& name, qint64 seconds) {
        const QString path = writeFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                                     QFileDevice::FileModificationTime));
        return QUrl::fromLocalFile(path);
    };
    const QUrl old = dated(QStringLiteral("old"), 1000);
    const QUrl fresh = dated(QStringLiteral("fresh"), 5000);
    const QUrl twin = dated(QStringLiteral("twin"), 5000);
    const QUrl missingA = QUrl::fromLocalFile(home() + QStringLiteral("/missing-a"));
    const QUrl missingB = QUrl::fromLocalFile(home() + QStringLiteral("/missing-b"));
    QList<QUrl> urls{missingB, old, fresh, missingA, twin};
    sortByResourceDateNewestFirst(urls, ShelfFileDate::contentModification);
    EXPECT_EQ(urls, (QList<QUrl>{fresh, twin, old, missingB, missingA}));
}

TEST_F(FilesShelfOrderings, LastPathComponentsUnderTheCallersComparison) {
    const auto url = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    QList<QUrl> urls{url("/a/name 10"), url("/b/Name 9"), url("/c/name 9"), url("/d/alpha")};
    sortByLastPathComponent(urls, localizedStandardCompare);
    EXPECT_EQ(urls.first(), url("/d/alpha"));
    EXPECT_EQ(urls.last(), url("/a/name 10"));

    QList<QUrl> locations{url("/x/beta"), url("/y/Alpha"), url("/z/alpha")};
    sortByLastPathComponent(locations, localizedCaseInsensitiveCompare);
    // Equal once case is ignored: the given order stays.
    EXPECT_EQ(locations, (QList<QUrl>{url("/y/Alpha"), url("/z/alpha"), url("/x/beta")}));
}

TEST_F(FilesShelfOrderings, MenuEntriesPutFoldersFirst) {
    using Entry = FilesWindowController::FilesFoldersMenuEntry;
    const Entry folderB{QUrl(), QStringLiteral("b"), true};
    const Entry fileA{QUrl(), QStringLiteral("a"), false};
    const Entry folderA{QUrl(), QStringLiteral("a"), true};
    const Entry folder10{QUrl(), QStringLiteral("a10"), true};
    const Entry folder9{QUrl(), QStringLiteral("a9"), true};
    QList<Entry> entries{folderB, fileA, folder10, folderA, folder9};
    sortFilesFoldersMenuEntries(entries);
    EXPECT_EQ(entries, (QList<Entry>{folderA, folder9, folder10, folderB, fileA}));
}

TEST_F(FilesShelfOrderings, RecentFilesLatestFirst) {
    const QDateTime early = QDateTime::fromSecsSinceEpoch(10, Qt::UTC);
    const QDateTime late = QDateTime::fromSecsSinceEpoch(20, Qt::UTC);
    const QUrl a(QStringLiteral("file:///a")), b(QStringLiteral("file:///b")), c(QStringLiteral("file:///c"));
    QList<DatedURL> files{{a, early}, {b, late}, {c, early}};
    sortRecentFilesByDate(files);
    EXPECT_EQ(files, (QList<DatedURL>{{b, late}, {a, early}, {c, early}}));
}

TEST_F(FilesShelfOrderings, MonitorConfigurationsBySourceNameAndAreaIndex) {
    using Trigger = FilesWindowController::DropZoneAutoTriggerMonitorRuntimeConfig;
    const auto trigger = [](Source source, const char* root) {
        Trigger config;
        config.m_source = source;
        config.m_rootURL = QUrl(QString::fromUtf8(root));
        return config;
    };
    QList<Trigger> triggers{trigger(Source::shelfColorTag, "1"), trigger(Source::newScreenshot, "2"),
                            trigger(Source::newDownload, "3"), trigger(Source::none, "4"),
                            trigger(Source::newDownload, "5")};
    sortAutoTriggerConfigsBySourceName(triggers);
    QStringList roots;
    for (const Trigger& config : triggers)
        roots << config.m_rootURL.toString();
    EXPECT_EQ(roots, (QStringList{"3", "5", "2", "4", "1"}));

    using Area = FilesWindowController::FilesShelfAreaMonitorRuntimeConfig;
    const auto area = [](int index, const char* root) {
        Area config;
        config.m_areaIndex = index;
        config.m_rootURL = QUrl(QString::fromUtf8(root));
        return config;
    };
    QList<Area> areas{area(2, "a"), area(0, "b"), area(2, "c")};
    sortAreaMonitorConfigsByIndex(areas);
    EXPECT_EQ(areas[0].m_areaIndex, 0);
    EXPECT_EQ(areas[1].m_rootURL, QUrl(QStringLiteral("a")));
    EXPECT_EQ(areas[2].m_rootURL, QUrl(QStringLiteral("c")));
}

TEST_F(FilesShelfOrderings, ThePointBelongsToTheLowestAreaThatHoldsIt) {
    const QMap<int, QRectF> frames{{2, QRectF(50, 0, 100, 50)}, {1, QRectF(0, 0, 100, 50)}};
    EXPECT_EQ(filesShelfAreaIndexAtPoint(frames, QPointF(75, 10)), 1);
    EXPECT_EQ(filesShelfAreaIndexAtPoint(frames, QPointF(120, 10)), 2);
    // The maximum sides are outside.
    EXPECT_EQ(filesShelfAreaIndexAtPoint(frames, QPointF(150, 10)), std::nullopt);
    EXPECT_EQ(filesShelfAreaIndexAtPoint(frames, QPointF(10, 50)), std::nullopt);
    EXPECT_EQ(filesShelfAreaIndexAtPoint({}, QPointF()), std::nullopt);

    QList<IndexedAreaFrame> list{{2, QRectF(1, 0, 1, 1)}, {0, QRectF()}, {2, QRectF(2, 0, 1, 1)}};
    sortAreaFramesByIndex(list);
    EXPECT_EQ(list,
              (QList<IndexedAreaFrame>{{0, QRectF()}, {2, QRectF(1, 0, 1, 1)}, {2, QRectF(2, 0, 1, 1)}}));
}

TEST_F(FilesShelfOrderings, DuplicatesFromTheHighestInsertionIndex) {
    const auto item = [](const char* name, int index) {
        return DuplicateSelectionItem{QUrl(QString::fromUtf8(name)), index, {0}};
    };
    QList<DuplicateSelectionItem> items{item("a", 2), item("b", 7), item("c", 4), item("d", 7)};
    sortDuplicateItemsByInsertionIndex(items);
    EXPECT_EQ(items, (QList<DuplicateSelectionItem>{item("b", 7), item("d", 7), item("c", 4), item("a", 2)}));
}

TEST_F(FilesShelfOrderings, PrunesKeepOnlyWhatIsStillThere) {
    const QUrl kept = QUrl::fromLocalFile(QStringLiteral("/shelf/kept file.txt"));
    const QUrl gone = QUrl::fromLocalFile(QStringLiteral("/shelf/gone.txt"));
    QHash<QString, double> dates{
        {urlStringKey(kept), 1}, {urlStringKey(gone), 2}, {QStringLiteral("junk"), 3}};
    pruneAddedDatesToStoredFiles(dates, {kept});
    EXPECT_EQ(dates, (QHash<QString, double>{{QStringLiteral("file:///shelf/kept%20file.txt"), 1}}));
    pruneAddedDatesToStoredFiles(dates, {});
    EXPECT_TRUE(dates.isEmpty());

    QSet<QUrl> animated{kept, gone};
    pruneAnimatedAddedURLsToStoredFiles(animated, {kept});
    EXPECT_EQ(animated, QSet<QUrl>{kept});

    QMap<Source, QSet<QUrl>> snapshots{{Source::newDownload, {kept}}, {Source::newScreenshot, {gone}}};
    pruneAutoTriggerSnapshotsToActiveSources(snapshots, {Source::newScreenshot, Source::shelfColorTag});
    EXPECT_EQ(snapshots.keys(), QList<Source>{Source::newScreenshot});
}

} // namespace
} // namespace kestrup
