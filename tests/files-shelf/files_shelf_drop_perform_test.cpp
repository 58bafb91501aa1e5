#include "platform/paths/paths.h"
#include "tests/files-shelf/files_shelf_drop_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using test::FilesShelfDropFixture;

QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class FilesShelfDropPerformTest : public FilesShelfDropFixture {
protected:
    void SetUp() override {
        FilesShelfDropFixture::SetUp();
        recordRelayoutsAndMessages();
        settingValues().storeFilesAsReferencePref.set(true);
        settingValues().enableAutoStackFilesPref.set(false);
    }
    bool perform(const QMimeData* data, std::optional<qint64> zone = std::nullopt, double x = 50) {
        consoleLogLimiter().reset();
        return c().performDragOperation(at(data, x, 50), zone);
    }
    // The reasons the drops recorded, in order.
    QStringList reasons(const DebugLogCapture& log) const {
        QStringList found;
        for (const QString& line :
             log.linesContaining("FILES_SHELF_DROP_ACCEPT_DEBUG | event:perform.result")) {
            const qsizetype start = line.indexOf(" reason:") + 8;
            found.append(line.mid(start, line.indexOf(' ', start) - start));
        }
        return found;
    }
    // Files on the shelf whose names start with `prefix`.
    QStringList storedNames(const QString& prefix = {}) const {
        QStringList names;
        for (const QUrl& url : m_controller->m_storedFiles)
            if (url.fileName().startsWith(prefix))
                names.append(url.fileName());
        return names;
    }
};

TEST_F(FilesShelfDropPerformTest, EveryRoadEndsInOneCleanupWithItsReason) {
    const QString google = "https://www.google.com/imgres?imgurl=";
    const struct {
        const char* m_what;
        QList<std::pair<QString, QByteArray>> m_formats;
        bool m_answer;
        const char* m_reason;
        const char* m_call;
    } cases[] = {
        {"PNG data", {{"image/png", pngBytes()}}, true, "pasteboardImageData", nullptr},
        {"a link to a PDF",
         {{"text/x-moz-url", "https://example.org/paper.pdf\nPaper"}},
         true,
         "url.directFile",
         "download"},
        {"a link to an image",
         {{"text/uri-list", "https://example.org/cat.webp\r\n"}},
         true,
         "url.directImage",
         "download"},
        {"a link to a page", {{"text/x-moz-url", "https://example.org/about"}}, true, "url.webloc", "webloc"},
        {"a search result's image",
         {{"text/x-moz-url", (google + "https%3A%2F%2Fcdn.example.org%2Fa.jpg").toUtf8()}},
         true,
         "url.googleImage",
         "download"},
        {"a search result pointing at a remote shell",
         {{"text/x-moz-url", (google + "vscode-remote%3A%2F%2Fssh-remote%2Bhost%2Fetc%2Fpasswd").toUtf8()}},
         false,
         "url.googleImage",
         nullptr},
        {"a sentence", {{"text/plain;charset=utf-8", "buy milk and bread"}}, true, "plainText", "textClip"},
        {"a bare domain", {{"text/plain;charset=utf-8", "example.org"}}, true, "plainText", "textClip"},
        {"a typed web link to a file",
         {{"text/plain;charset=utf-8", "https://example.org/a.zip"}},
         true,
         "plainText.url",
         "download"},
        {"a typed web link to a page",
         {{"text/plain;charset=utf-8", "https://example.org/"}},
         true,
         "plainText.url",
         "webloc"},
        {"an 8 MiB link",
         {{"text/x-moz-url", "https://example.org/" + QByteArray(8 << 20, 'a')}},
         true,
         "url.webloc",
         "webloc"},
        {"nothing readable",
         {{"application/x-private", "z"}},
         false,
         "fallthrough.noRecognizedPayload",
         nullptr},
        {"a sidebar item alone",
         {{"com.apple.finder.sidebarItem", "x"}},
         false,
         "fallthrough.noRecognizedPayload",
         nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.m_what);
        DebugLogCapture log;
        m_drops->m_calls.clear();
        const auto data = formatDrag(row.m_formats);
        EXPECT_EQ(perform(data.get()), row.m_answer);
        EXPECT_EQ(reasons(log), QStringList{row.m_reason});
        EXPECT_EQ(m_drops->count("removeZoom:performDragOperation"), 1);
        EXPECT_EQ(m_drops->count("endDropPresentation"), 1);
        EXPECT_EQ(m_drops->count("syncGlobalDrag:performDragOperation"), 1);
        const QStringList work = m_drops->m_calls.filter(QRegularExpression("^(download|webloc|textClip)$"));
        EXPECT_EQ(work, row.m_call ? QStringList{row.m_call} : QStringList());
    }
    EXPECT_TRUE(c().m_activeExternalFilesShelfDidPerformDrop);
}

TEST_F(FilesShelfDropPerformTest, ImagesKeepANameOfTheirOwnAndGoThroughTheAdd) {
    // A whole image (as a drop from another program offers PNG data).
    QMimeData unnamed;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    unnamed.setImageData(image);
    DebugLogCapture log;
    ASSERT_TRUE(perform(&unnamed));
    EXPECT_EQ(reasons(log), QStringList{"pasteboardImage"});
    auto named = formatDrag({{"image/png", pngBytes()}});
    named->setUrls({QUrl("https://example.org/photos/cat.jpeg")});
    ASSERT_TRUE(perform(named.get()));
    const QStringList names = storedNames();
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.at(0), "cat.jpeg");
    EXPECT_TRUE(QRegularExpression("^web_img_\\d+\\.\\d+\\.png$").match(names.at(1)).hasMatch())
        << names.at(1).toStdString();
    // The shelf refers to the files where they are: in its own storage.
    for (const QUrl& url : std::as_const(c().m_storedFiles))
        EXPECT_EQ(QFileInfo(url.toLocalFile()).path(), storage());

    // When the add takes a copy, the written file is a temporary one.
    settingValues().storeFilesAsReferencePref.set(false);
    const auto again = formatDrag({{"image/png", pngBytes()}});
    ASSERT_TRUE(perform(again.get()));
    EXPECT_EQ(c().m_storedFiles.size(), 3);
    EXPECT_EQ(QFileInfo(c().m_storedFiles.first().toLocalFile()).path(), storage());
    EXPECT_TRUE(QDir(paths::privateTemporary()).entryList(QDir::Files).isEmpty()) << "nothing left behind";
}

TEST_F(FilesShelfDropPerformTest, DroppedFilesLandInTheZonesArea) {
    setAreaCount(2);
    const struct {
        int m_areas;
        std::optional<qint64> m_zone;
        int m_area;
    } cases[] = {{2, -10001, 1}, {1, -10001, 0}, {2, std::numeric_limits<qint64>::max(), 0}, {2, -10000, 0}};
    int row = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(row);
        setAreaCount(entry.m_areas);
        const QUrl file = fileURL(QString("Work/r%1.txt").arg(row++));
        const auto data = fileDrag({file});
        ASSERT_TRUE(perform(data.get(), entry.m_zone));
        EXPECT_EQ(c().areaIndicesForFile(file), QList<int>{entry.m_area});
    }
}

TEST_F(FilesShelfDropPerformTest, ZonesTakeDropsOnlyWhenActiveCompleteAndMatching) {
    FilesShelfDropZoneConfig inactive;
    inactive.m_id = "inactive";
    inactive.m_isActive = false;
    inactive.m_actionType = FilesShelfDropZoneConfig::ActionType::utility;
    FilesShelfDropZoneConfig incomplete;
    incomplete.m_id = "incomplete";
    FilesShelfDropZoneConfig pdfOnly;
    pdfOnly.m_id = "pdf";
    pdfOnly.m_actionType = FilesShelfDropZoneConfig::ActionType::utility;
    pdfOnly.m_allowedFileTypes = {"pdf"};
    settingValues().filesShelfDropZonesPref.set({inactive, incomplete, pdfOnly});

    DebugLogCapture log;
    const QStringList names{"a.txt", "b.txt", "c.txt", "d.txt"};
    const qint64 zones[] = {0, 1, 2, 7};
    for (int i = 0; i < 4; ++i) {
        const auto data = fileDrag({fileURL("Work/" + names.at(i))});
        EXPECT_TRUE(perform(data.get(), zones[i]));
    }
    EXPECT_EQ(storedNames().size(), 4) << "each stored like a drop on the shelf";
    EXPECT_TRUE(m_drops->m_calls.filter("zoneAction").isEmpty());
    EXPECT_EQ(
        log.linesContaining(
               "Dropped files do not match file-type filter for zone 3. Falling back to default shelf drop.")
            .size(),
        1);

    const auto pdf = fileDrag({fileURL("Work/paper.pdf")});
    m_drops->m_calls.clear();
    EXPECT_TRUE(perform(pdf.get(), 2));
    EXPECT_EQ(m_drops->m_calls.filter("zoneAction"), QStringList{"zoneAction:pdf"});
    EXPECT_EQ(reasons(log).last(), "dropZone.handled");
    EXPECT_EQ(m_drops->count("endDropPresentation"), 1);
}

TEST_F(FilesShelfDropPerformTest, ARecentHoverNearAZoneStillTakesADropWithoutAnIndex) {
    FilesShelfDropZoneConfig zone;
    zone.m_id = "zone";
    zone.m_actionType = FilesShelfDropZoneConfig::ActionType::utility;
    settingValues().filesShelfDropZonesPref.set({zone});
    c().m_lastHoveredDropZoneIndex = 0;
    c().m_lastHoveredDropZoneScreenFrame = QRectF(100, 100, 50, 50);
    c().m_dropPointerLocationProvider = [] { return QPointF(161, 120); }; // 11 points right of it
    for (const double age : {0.9, 1.1}) {
        SCOPED_TRACE(age);
        m_drops->m_calls.clear();
        c().m_lastHoveredDropZoneTimestamp = dispatch::uptime();
        virtualClock().advance(age);
        const auto data = fileDrag({fileURL(QString("Work/%1.txt").arg(age))});
        EXPECT_TRUE(perform(data.get()));
        EXPECT_EQ(m_drops->count("zoneAction:zone"), age < 1 ? 1 : 0);
    }
}

TEST_F(FilesShelfDropPerformTest, AnAreaThatCapturesTheClipboardRefusesTheDrop) {
    setAreaCount(2);
    FilesShelfAreaMonitorConfig clipboard;
    clipboard.m_isClipboardMonitoringEnabled = true;
    settingValues().filesShelfAreaMonitorConfigsPref.set({FilesShelfAreaMonitorConfig(), clipboard});
    c().m_filesShelfAreaFrames = {{0, QRectF(0, 0, 200, 100)}, {1, QRectF(200, 0, 200, 100)}};
    DebugLogCapture log;
    const auto data = fileDrag({fileURL("Work/a.txt")});
    EXPECT_FALSE(perform(data.get(), std::nullopt, 300));
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    EXPECT_EQ(reasons(log), QStringList{"reservedClipboardMonitorArea"});
}

TEST_F(FilesShelfDropPerformTest, NearTheCursorTheFilesArriveJustAfterTheAnswer) {
    filesShelfWindowFlags().m_isFilesWindowNextToCursor = true;
    const QUrl file = fileURL("Work/a.txt");
    const auto data = fileDrag({file});
    EXPECT_TRUE(perform(data.get()));
    EXPECT_TRUE(c().m_storedFiles.isEmpty()) << "answered before the files are handed over";
    EXPECT_EQ(m_drops->m_calls.filter(QRegularExpression("^(hide|show):")),
              QStringList{"hide:nearCursorAreaDropAccepted"});
    virtualClock().advance(0.01);
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{file});
    EXPECT_EQ(m_drops->m_calls.filter(QRegularExpression("^(hide|show):")),
              (QStringList{"hide:nearCursorAreaDropAccepted", "show:nearCursorAreaDropCompleted"}));
    EXPECT_EQ(m_drops->count("endDropPresentation"), 1);
}

TEST_F(FilesShelfDropPerformTest, TheShelfsOwnItemsMoveAndOtherShelvesDragsAreExternal) {
    const QUrl shelfItem = fileURL("Work/item.txt");
    m_drops->m_internalURLs = QList<QUrl>{shelfItem};
    filesShelfDragFlags().m_isShelfOriginDrag = true;
    const auto internal = formatDrag({{"com.wrenfold.kestrup.files.internal-reorder", "x"}});
    EXPECT_TRUE(perform(internal.get()));
    EXPECT_EQ(m_drops->count("commitInternalReorder"), 1);
    EXPECT_FALSE(filesShelfDragFlags().m_isShelfOriginDrag);
    EXPECT_EQ(m_drops->count("endDropPresentation"), 1);

    auto screenshots = fileDrag({fileURL("Work/shot.png")});
    screenshots->setData("com.wrenfold.kestrup.screenshots-downloads-drag-source", "1");
    screenshots->setData("com.wrenfold.kestrup.files.internal-reorder", "x");
    EXPECT_TRUE(perform(screenshots.get()));
    EXPECT_EQ(m_drops->count("commitInternalReorder"), 1);
    EXPECT_EQ(storedNames(), QStringList{"shot.png"});
}

TEST_F(FilesShelfDropPerformTest, MaterialisedFilesArriveThroughTheAddLater) {
    m_drops->m_materializes = true;
    const auto data = formatDrag({{"XdndDirectSave0", "a.txt"}});
    EXPECT_TRUE(perform(data.get()));
    ASSERT_TRUE(m_drops->m_materializeCompletion);
    EXPECT_TRUE(c().m_storedFiles.isEmpty());
    const QUrl file = fileURL("Work/a.txt");
    m_drops->m_materializeCompletion({file});
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{file});
}

} // namespace
} // namespace kestrup
