#include "app/files-shelf/files_shelf_add_rules.h"
#include "app/files-shelf/files_shelf_store.h"

#include "tests/files-shelf/files_shelf_store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using test::FilesShelfStoreFixture;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FilesShelfAddTest : public FilesShelfStoreFixture {};

TEST_F(FilesShelfAddTest, TagSettingsAndKeysDecideKeepCopyOrMove) {
    enum Outcome { kept, copied, moved };
    const struct {
        const char* m_tag;
        bool m_reference;
        bool m_moveOnDragIn;
        bool m_moveOriginal;
        Qt::KeyboardModifiers m_keys;
        const char* m_extension;
        bool m_appDrawer;
        Outcome m_outcome;
        bool m_inAppDrawer;
    } cases[] = {
        {"dragOperation", true, false, false, {}, "txt", false, kept, false},
        {"dragOperation", true, false, false, Qt::ControlModifier, "txt", false, copied, false},
        {"dragOperation", true, false, false, Qt::ShiftModifier, "txt", false, moved, false},
        {"dragOperation", true, true, false, {}, "txt", false, moved, false},
        {"dragOperation", true, false, true, Qt::ControlModifier, "txt", false, moved, false},
        {"dragOperation", true, false, false, Qt::AltModifier, "txt", false, kept, false},
        {"dragOperation", false, false, false, {}, "txt", false, copied, false},
        {"clipboard", true, false, false, {}, "txt", false, copied, false},
        {"clipboardMonitor", true, false, false, Qt::ControlModifier, "txt", false, kept, false},
        {"clipboardMonitor", false, false, false, {}, "txt", false, copied, false},
        {"filesMonitor", false, false, true, Qt::ShiftModifier, "txt", false, kept, false},
        {"filesAndFoldersMenu", false, false, false, Qt::ControlModifier, "txt", false, kept, false},
        {"addFromPath", true, false, false, Qt::ShiftModifier, "txt", false, kept, false},
        {"addFromPath", false, false, true, {}, "txt", false, moved, false},
        {"dragOperation", true, false, false, Qt::ShiftModifier, "desktop", true, kept, true},
        {"dragOperation", false, true, false, Qt::ShiftModifier, "desktop", true, copied, true},
        {"dragOperation", false, false, false, {}, "desktop", false, copied, false},
        {"dragOperation", true, false, false, {}, "DESKTOP", true, kept, false},
    };
    int row = 0;
    for (const auto& entry : cases) {
        ++row;
        SCOPED_TRACE(testing::Message() << "row " << row << " " << entry.m_tag);
        SettingValues& v = settingValues();
        v.storeFilesAsReferencePref.set(entry.m_reference);
        v.MoveFilesOnDragInPref.set(entry.m_moveOnDragIn);
        v.moveOriginalItemToShelfPref.set(entry.m_moveOriginal);
        v.enableAppDrawerPref.set(entry.m_appDrawer);
        m_services->m_modifiers = entry.m_keys;
        const QString name = QStringLiteral("item%1.").arg(row) + entry.m_extension;
        const QUrl source = fileURL("Work/" + name, "row");

        const std::optional<QUrl> result = c().addFileToShelf(source, entry.m_tag);
        ASSERT_TRUE(result.has_value());
        const QString stored = storage() + "/" + name;
        switch (entry.m_outcome) {
        case kept:
            EXPECT_EQ(*result, source);
            EXPECT_FALSE(QFileInfo::exists(stored));
            break;
        case copied:
            EXPECT_EQ(result->toLocalFile(), stored);
            EXPECT_TRUE(QFileInfo::exists(source.toLocalFile()));
            break;
        case moved:
            EXPECT_EQ(result->toLocalFile(), stored);
            EXPECT_FALSE(QFileInfo::exists(source.toLocalFile()));
            break;
        }
        if (entry.m_outcome != kept) {
            EXPECT_EQ(contentsOf(stored), "row");
        }
        EXPECT_EQ(RuntimeValues::shared().storedShelfApps().contains(*result), entry.m_inAppDrawer);
        EXPECT_EQ(c().m_storedFiles.contains(*result), !entry.m_inAppDrawer);
    }
}

TEST_F(FilesShelfAddTest, ItemsThatCannotBePlacedLeaveTheShelfAsItWas) {
    DebugLogCapture log;
    settingValues().storeFilesAsReferencePref.set(false);
    const QUrl kept = fileURL("Work/kept.txt");
    c().m_storedFiles = {kept};
    c().saveStoredFiles();
    ASSERT_TRUE(Defaults::standard().flush());

    EXPECT_FALSE(c().addFileToShelf(QUrl::fromLocalFile(home() + "/Work/missing.txt"), "dragOperation"));
    EXPECT_FALSE(log.linesContaining("Error:").isEmpty());

    // The storage base lies below a regular file.
    writeFile("blocker", "file");
    settingValues().filesFolderURL.set(QUrl::fromLocalFile(home() + "/blocker/sub"));
    EXPECT_FALSE(c().addFileToShelf(kept, "dragOperation"));
    EXPECT_FALSE(log.linesContaining("Error: creating Kestrups directory").isEmpty());

    // A name that is not UTF-8 is refused.
    settingValues().filesFolderURL.set(QUrl::fromLocalFile(home() + "/Downloads"));
    const QByteArray raw = QFile::encodeName(home()) + "/Work/bad\xff.txt";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QUrl bad = QUrl::fromEncoded(
        ("file://" + QFile::encodeName(home()).toPercentEncoding("/") + "/Work/bad%FF.txt"));
    EXPECT_FALSE(hasValidUTF8Path(bad));
    EXPECT_FALSE(c().addFileToShelf(bad, "dragOperation"));
    EXPECT_FALSE(log.linesContaining("not valid UTF-8").isEmpty());

    // The earlier entry of the failed re-add is still there.
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({kept}));
    EXPECT_FALSE(Defaults::standard().hasUnsavedChanges());
}

TEST_F(FilesShelfAddTest, ANameClashInStorageNeverReplacesAFile) {
    settingValues().storeFilesAsReferencePref.set(false);
    const QString existing = writeFile("Downloads/.Kestrup/Files/report.txt", "stored before");
    const QUrl source = fileURL("Work/report.txt", "new");

    const std::optional<QUrl> copy = c().addFileToShelf(source, "dragOperation");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->toLocalFile(), storage() + "/report 2.txt");
    EXPECT_EQ(contentsOf(existing), "stored before");
    EXPECT_EQ(contentsOf(copy->toLocalFile()), "new");

    // The stored file itself, and a link to it, stay as they are.
    const QUrl storedURL = QUrl::fromLocalFile(existing);
    EXPECT_EQ(c().addFileToShelf(storedURL, "dragOperation"), storedURL);
    const QString link = home() + "/Work/link.txt";
    ASSERT_TRUE(QFile::link(existing, link));
    m_services->m_modifiers = Qt::ShiftModifier;
    const std::optional<QUrl> linked = c().addFileToShelf(QUrl::fromLocalFile(link), "dragOperation");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->toLocalFile(), storage() + "/link.txt");
    EXPECT_EQ(QDir(storage()).entryList(QDir::Files | QDir::System).size(), 3);
    EXPECT_EQ(contentsOf(existing), "stored before");
}

TEST_F(FilesShelfAddTest, AwkwardNamesAreCopiedUnderTheirOwnNames) {
    settingValues().storeFilesAsReferencePref.set(false);
    for (const QString& name :
         {QStringLiteral("50% off.txt"), QStringLiteral("#tag.txt"), QStringLiteral("why?.txt"),
          QStringLiteral("two words.txt"), QStringLiteral("line\nfeed.txt")}) {
        const std::optional<QUrl> result = c().addFileToShelf(fileURL("Work/" + name), "dragOperation");
        ASSERT_TRUE(result) << name.toStdString();
        EXPECT_EQ(result->toLocalFile(), storage() + "/" + name);
        EXPECT_EQ(QUrl(result->toString(QUrl::FullyEncoded)), *result);
    }
    EXPECT_EQ(c().m_storedFiles.size(), 5);
}

TEST_F(FilesShelfAddTest, RepeatsMoveToTheFrontAndAreasOnlyExtend) {
    DebugLogCapture log;
    const QUrl a = fileURL("Work/a.txt");
    const QUrl b = fileURL("Work/b.txt");
    c().addFileToShelf(a, "dragOperation");
    c().addFileToShelf(b, "dragOperation");
    EXPECT_EQ(c().addFileToShelf(a, "dragOperation"), a);
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({a, b}));
    EXPECT_EQ(log.linesContaining("File already exists, removing: a.txt").size(), 1);

    setAreaCount(2);
    EXPECT_EQ(c().addFileToShelf(b, "dragOperation", 1), b);
    EXPECT_EQ(c().areaIndicesForFile(b), QList<int>({0, 1}));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>({a, b}));
    EXPECT_EQ(c().addFileToShelf(b, "dragOperation", 1), b);
    EXPECT_EQ(log.linesContaining("Updated area membership for existing file: b.txt -> [0, 1]").size(), 1);
    EXPECT_TRUE(m_services->m_calls.contains("checkKestrupHideMode"));
}

TEST_F(FilesShelfAddTest, OptimiserAndConversionGetTheStoredCopy) {
    SettingValues& v = settingValues();
    v.storeFilesAsReferencePref.set(false);
    v.autoOptimisePref.set(true);
    v.convertWebpPref.set(true);
    const std::optional<QUrl> png = c().addFileToShelf(fileURL("Work/red.png"), "dragOperation");
    const std::optional<QUrl> webp = c().addFileToShelf(fileURL("Work/pic.webp"), "clipboard");
    ASSERT_TRUE(png && webp);
    EXPECT_EQ(m_services->m_optimised, QList<QUrl>({*png, *webp}));
    EXPECT_EQ(m_services->m_converted, QList<QUrl>({*webp}));
    EXPECT_TRUE(isInShelfStorageFolder(*png));
    EXPECT_TRUE(FilesWindowController::isImageOptimiserAvailable.load());
    // The history records the storage copy of a clipboard file.
    EXPECT_EQ(c().m_fileHistory.first(), *webp);

    m_services->m_optimiserAvailable = false;
    c().addFileToShelf(fileURL("Work/b.jpg"), "dragOperation");
    EXPECT_EQ(m_services->m_optimised.size(), 2);
    EXPECT_FALSE(FilesWindowController::isImageOptimiserAvailable.load());
}

TEST_F(FilesShelfAddTest, TheAppDrawerKeepsTheNewestApplicationsUpToTheLimit) {
    QStringList messages;
    c().m_dropShelfMessageBannerHandler = [&messages](const QString& text, std::optional<double>, bool) {
        messages << text;
    };
    settingValues().enableAppDrawerPref.set(true);
    settingValues().maxFilesCount.set(2);
    const QUrl a = fileURL("apps/a.desktop");
    const QUrl b = fileURL("apps/b.desktop");
    const QUrl d = fileURL("apps/d.desktop");
    for (const QUrl& app : {a, b, d})
        c().addFileToShelf(app, "dragOperation");
    EXPECT_EQ(RuntimeValues::shared().storedShelfApps(), QList<QUrl>({d, b}));
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_EQ(messages.filter("2 apps limit reached, retaining the most recent ones").size(), 1);
    EXPECT_EQ(Defaults::standard().object("KestrupApps").toList().size(), 2);
}

TEST_F(FilesShelfAddTest, ACloudFailureIsReportedOncePerPathUntilTheItemReads) {
    DebugLogCapture log;
    QStringList messages;
    c().m_dropShelfMessageBannerHandler = [&messages](const QString& text, std::optional<double>, bool) {
        messages << text;
    };
    const QUrl cloud = fileURL("CloudStorage/Drive/doc.pdf");
    const QUrl local = fileURL("Work/doc.pdf");
    const auto reportsAfter = [&](int reads) {
        EXPECT_TRUE(test::waitUntil([&] { return log.linesContaining("Cloud item read").size() >= reads; }));
        test::processEvents();
        return messages.filter("Couldn't download \"doc.pdf\"").size();
    };
    c().handleCloudPlaceholder(local, true);
    m_services->m_cloudReadSucceeds = false;
    c().handleCloudPlaceholder(cloud, true);
    EXPECT_EQ(reportsAfter(1), 1);
    c().handleCloudPlaceholder(cloud, true);
    EXPECT_EQ(reportsAfter(2), 1);
    m_services->m_cloudReadSucceeds = true;
    c().handleCloudPlaceholder(cloud, true);
    EXPECT_EQ(reportsAfter(3), 1);
    m_services->m_cloudReadSucceeds = false;
    c().handleCloudPlaceholder(cloud, false);
    EXPECT_EQ(reportsAfter(4), 1);
    c().handleCloudPlaceholder(cloud, true);
    EXPECT_EQ(reportsAfter(5), 2);
    EXPECT_EQ(m_services->m_cloudReads.load(), 5);
}

} // namespace
} // namespace kestrup
