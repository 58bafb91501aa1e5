#include "app/preferences/archive_extraction_start.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_item_actions.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace kestrup {
namespace {

class RecordingView : public QObject, public ArchiveOperationView {
public:
    struct Report {
        ArchiveExtractionOutcome m_outcome;
        QString m_sourceLabel;
        bool m_flag = false;
    };
    void finishArchiveOperation(const ArchiveExtractionOutcome& outcome, const QString& sourceLabel,
                                bool flag) override {
        m_reports.append({outcome, sourceLabel, flag});
    }
    QList<Report> m_reports;
};

class RecordingDropShelf : public QObject, public UncompressingDropShelf {
public:
    struct Report {
        QList<QUrl> m_urls;
        bool m_failed = false;
        bool operator==(const Report& other) const = default;
    };
    void finishUncompress(const QList<QUrl>& extractedURLs, bool failed) override {
        m_reports.append({extractedURLs, failed});
    }
    QList<Report> m_reports;
};

class ArchiveExtractionStartTest : public test::KestrupTest {
protected:
    QUrl file(const QString& relative) const { return QUrl::fromLocalFile(writeFile(relative)); }

    test::RecordingArchiveBackEnd m_backEnd;
};

TEST_F(ArchiveExtractionStartTest, ArchivesAreKnownByTheirLowerCasedLastExtension) {
    const struct {
        const char* path;
        bool archive;
    } cases[] = {
        {"/a/Photos.ZIP", true}, {"/a/backup.tar.gz", true},     {"/a/x.TBZ2", true},
        {"/a/x.cpio", true},     {"/a/notes.txt", false},        {"/a/zip", false},
        {"/a/.zip", false},      {"/a/archive.zip.part", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(isArchiveFileURL(QUrl::fromLocalFile(QString::fromUtf8(row.path))), row.archive)
            << row.path;
    EXPECT_EQ(archiveFileExtensions().size(), 13);
}

TEST_F(ArchiveExtractionStartTest, OnlyTheArchivesAreOpenedAndTheWatchCoversTheirFolders) {
    writeFile(QStringLiteral("downloads/existing.txt"));
    writeFile(QStringLiteral("downloads/.dotfile"));
    const QUrl text = file(QStringLiteral("downloads/readme.txt"));
    const QUrl zip = file(QStringLiteral("downloads/Photos.ZIP"));
    const QUrl tarball = file(QStringLiteral("other/set.tar.gz"));
    // A path that is not in its standard form is standardised first.
    const QUrl unclean = QUrl::fromLocalFile(home() + QStringLiteral("/other/./set.tar.gz"));
    const QUrl downloads = QUrl::fromLocalFile(home() + QStringLiteral("/downloads"));
    const QUrl other = QUrl::fromLocalFile(home() + QStringLiteral("/other"));
    const QUrl item = QUrl::fromLocalFile(home() + QStringLiteral("/downloads/Photos"));
    m_backEnd.setExtractedItems({item});
    RecordingView view;

    extractArchivesForIconView({text, zip, unclean}, WeakReceiver<ArchiveOperationView>(&view),
                               QStringLiteral("filesShelf"), true);

    EXPECT_EQ(m_backEnd.opens(), (QList<QList<QUrl>>{{zip, tarball}}));
    ASSERT_TRUE(test::waitUntil([&] { return !view.m_reports.isEmpty(); }));
    const auto finishes = m_backEnd.finishes();
    ASSERT_EQ(finishes.size(), 1);
    EXPECT_FALSE(finishes[0].m_openError);
    EXPECT_EQ(finishes[0].m_watch.m_folders, (QSet<QUrl>{downloads, other}));
    EXPECT_EQ(finishes[0].m_watch.m_archives, (QList<QUrl>{zip, tarball}));
    // The contents before the open: visible entries only, the archives among them.
    QHash<QUrl, QSet<QUrl>> snapshot;
    for (const auto& [folder, items] : finishes[0].m_watch.m_snapshot)
        snapshot.insert(folder, items);
    EXPECT_EQ(
        snapshot.value(downloads),
        (QSet<QUrl>{QUrl::fromLocalFile(home() + QStringLiteral("/downloads/existing.txt")), text, zip}));
    EXPECT_EQ(snapshot.value(other), (QSet<QUrl>{tarball}));

    ASSERT_EQ(view.m_reports.size(), 1);
    EXPECT_EQ(view.m_reports[0].m_outcome, (ArchiveExtractionOutcome{{item}, std::nullopt}));
    EXPECT_EQ(view.m_reports[0].m_sourceLabel, QStringLiteral("filesShelf"));
    EXPECT_TRUE(view.m_reports[0].m_flag);
}

TEST_F(ArchiveExtractionStartTest, WithoutArchivesTheViewHearsOfAnEmptyResultAtOnce) {
    RecordingView view;
    extractArchivesForIconView({file(QStringLiteral("a/notes.txt")), file(QStringLiteral("a/photo.jpg"))},
                               WeakReceiver<ArchiveOperationView>(&view), QStringLiteral("screenshots"),
                               false);

    // Told before the call returns, and nothing was opened or watched.
    ASSERT_EQ(view.m_reports.size(), 1);
    EXPECT_EQ(view.m_reports[0].m_outcome, ArchiveExtractionOutcome{});
    EXPECT_EQ(view.m_reports[0].m_sourceLabel, QStringLiteral("screenshots"));
    EXPECT_FALSE(view.m_reports[0].m_flag);
    EXPECT_TRUE(m_backEnd.opens().isEmpty());
    EXPECT_TRUE(m_backEnd.finishes().isEmpty());
}

TEST_F(ArchiveExtractionStartTest, AnOpenErrorReachesTheViewAndTheDropShelfAsAFailure) {
    const DomainError failure{QStringLiteral("Kestrup.ArchiveOperationSupport"), 1,
                              QStringLiteral("Failed to open archive.")};
    m_backEnd.setOpenError(failure);
    m_backEnd.setExtractedItems({file(QStringLiteral("a/never-reported.txt"))});
    const QUrl archive = file(QStringLiteral("a/set.rar"));
    RecordingView view;
    RecordingDropShelf shelf;

    extractArchivesForIconView({archive}, WeakReceiver<ArchiveOperationView>(&view), QStringLiteral("files"),
                               false);
    extractArchivesForDropShelf({archive}, WeakReceiver<UncompressingDropShelf>(&shelf));

    ASSERT_TRUE(test::waitUntil([&] { return !view.m_reports.isEmpty() && !shelf.m_reports.isEmpty(); }));
    EXPECT_EQ(view.m_reports[0].m_outcome, (ArchiveExtractionOutcome{{}, failure}));
    EXPECT_EQ(shelf.m_reports, (QList<RecordingDropShelf::Report>{{{}, true}}));
}

TEST_F(ArchiveExtractionStartTest, TheDropShelfGetsTheExtractedItemsOrAnEmptyResultAtOnce) {
    const QUrl item = file(QStringLiteral("shelf/Photos/1.jpg"));
    m_backEnd.setExtractedItems({item});
    RecordingDropShelf shelf;

    extractArchivesForDropShelf({file(QStringLiteral("shelf/notes.md"))},
                                WeakReceiver<UncompressingDropShelf>(&shelf));
    EXPECT_EQ(shelf.m_reports, (QList<RecordingDropShelf::Report>{{{}, false}}));
    EXPECT_TRUE(m_backEnd.opens().isEmpty());

    extractArchivesForDropShelf({file(QStringLiteral("shelf/Photos.7z"))},
                                WeakReceiver<UncompressingDropShelf>(&shelf));
    ASSERT_TRUE(test::waitUntil([&] { return shelf.m_reports.size() == 2; }));
    EXPECT_EQ(shelf.m_reports[1], (RecordingDropShelf::Report{{item}, false}));
}

TEST_F(ArchiveExtractionStartTest, AViewOrShelfClosedMeanwhileHearsNothing) {
    const QUrl archive = file(QStringLiteral("a/set.zip"));
    auto closedView = std::make_unique<RecordingView>();
    auto closedShelf = std::make_unique<RecordingDropShelf>();
    RecordingView openView;
    RecordingDropShelf openShelf;

    extractArchivesForIconView({archive}, WeakReceiver<ArchiveOperationView>(closedView.get()),
                               QStringLiteral("files"), false);
    extractArchivesForDropShelf({archive}, WeakReceiver<UncompressingDropShelf>(closedShelf.get()));
    extractArchivesForIconView({archive}, WeakReceiver<ArchiveOperationView>(&openView),
                               QStringLiteral("files"), false);
    extractArchivesForDropShelf({archive}, WeakReceiver<UncompressingDropShelf>(&openShelf));
    closedView.reset();
    closedShelf.reset();

    // The completions run in order, so once the open ones are told the closed
    // ones' turn has passed (under the address sanitiser a call into a freed
    // receiver fails the run).
    ASSERT_TRUE(
        test::waitUntil([&] { return !openView.m_reports.isEmpty() && !openShelf.m_reports.isEmpty(); }));
    EXPECT_EQ(m_backEnd.finishes().size(), 4);
}

TEST_F(ArchiveExtractionStartTest, TheZipRoadRunsOffTheMainThreadWithTheStandardisedURL) {
    const QUrl archive = file(QStringLiteral("files/Photos.zip"));
    const QUrl item = QUrl::fromLocalFile(home() + QStringLiteral("/files/Photos"));
    m_backEnd.setZipOutcome({{item}, std::nullopt});
    QObject context;
    std::optional<ArchiveExtractionOutcome> received;
    QObject* receivedContext = nullptr;
    bool completedOnMainThread = false;

    startZipExtraction(
        QUrl::fromLocalFile(home() + QStringLiteral("/files//sub/../Photos.zip")),
        [&](const ArchiveExtractionOutcome& outcome, const QPointer<QObject>& c) {
            received = outcome;
            receivedContext = c.data();
            completedOnMainThread = dispatch::isMainThread();
        },
        &context);

    ASSERT_TRUE(test::waitUntil([&] { return received.has_value(); }));
    const auto extractions = m_backEnd.zipExtractions();
    ASSERT_EQ(extractions.size(), 1);
    EXPECT_EQ(extractions[0].m_archive, archive);
    EXPECT_FALSE(extractions[0].m_onMainThread);
    EXPECT_EQ(*received, (ArchiveExtractionOutcome{{item}, std::nullopt}));
    EXPECT_EQ(receivedContext, &context);
    EXPECT_TRUE(completedOnMainThread);
}

TEST(ArchiveExtractionDefaultTest, WithoutTheItemActionsAnArchiveFailsToOpen) {
    test::TemporaryHome home;
    RecordingView view;
    extractArchivesForIconView({QUrl::fromLocalFile(home.filePath(QStringLiteral("set.zip")))},
                               WeakReceiver<ArchiveOperationView>(&view), QStringLiteral("files"), false);

    ASSERT_TRUE(test::waitUntil([&] { return !view.m_reports.isEmpty(); }));
    const auto& error = view.m_reports[0].m_outcome.m_error;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->m_localizedDescription, QStringLiteral("Failed to open archive."));
    EXPECT_TRUE(view.m_reports[0].m_outcome.m_items.isEmpty());
}

} // namespace
} // namespace kestrup
