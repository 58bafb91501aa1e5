// The shelf menu's "Delete Clipboard History" entry as the menu shows it and
// what choosing it does to the shelf, and the detail text of the add trace.

#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/theme_colours.h"
#include "app/items/thumbnail_cache.h"
#include "platform/menus/menu_model.h"
#include "platform/menus/menu_renderer.h"
#include "platform/thumbnails/thumbnail_generator.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;

class ClipboardHistoryMenuTest : public test::FilesShelfStoreFixture {};

TEST_F(ClipboardHistoryMenuTest, TheEntryClearsThroughTheSettingsStoreThenLetsGoOfTheGoneItems) {
    const QUrl kept = fileURL("Work/kept.txt");
    const QUrl clip = fileURL("Downloads/.Kestrup/Clipboard History/clip 1%.png");
    c().m_storedFiles = {clip, kept};
    QStringList steps;
    c().setRelayoutRecorder([&](const FilesWindowController::RelayoutRequest& request) {
        steps << "relayout " + request.m_source + (request.m_overrideFlag ? "!" : "");
    });
    // The store asks the user and moves the history to the Bin.
    c().m_clearClipboardHistory = [&] {
        steps << "clear";
        QFile::remove(clip.toLocalFile());
    };

    auto model = std::make_shared<menus::MenuModel>();
    model->addEntry(c().makeDeleteClipboardHistoryMenuItem());
    const menus::MenuEntry& entry = *model->entryAt(0);
    EXPECT_EQ(entry.m_title, QStringLiteral("Delete Clipboard History"));
    EXPECT_TRUE(entry.m_keyEquivalent.isEmpty());
    ASSERT_TRUE(entry.m_image);
    EXPECT_EQ(entry.m_image->m_symbolName, QStringLiteral("trash"));
    EXPECT_EQ(entry.m_image->m_accessibilityDescription, QStringLiteral("Delete Clipboard History"));
    EXPECT_EQ(entry.m_image->m_tint, systemColor(SystemColor::orange, effectiveAppearance(nullptr)));

    menus::MenuRenderer renderer(model);
    QAction* action = renderer.actionFor(model->entryAt(0).get());
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Delete Clipboard History"));
    // The symbol is drawn in the orange of the entry's tint.
    const QImage symbol = action->icon().pixmap(32, 32).toImage();
    bool orange = false;
    for (int y = 0; y < symbol.height() && !orange; ++y)
        for (int x = 0; x < symbol.width() && !orange; ++x) {
            const QColor pixel = symbol.pixelColor(x, y);
            orange = pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 190 &&
                     pixel.blue() < 80;
        }
    EXPECT_TRUE(orange);
    renderer.menu()->adjustSize();
    test::saveArtefact(renderer.menu()->grab().toImage(), QStringLiteral("delete-clipboard-history-menu"));
    action->trigger();

    EXPECT_EQ(steps, (QStringList{"clear", "relayout clearClipboardHistoryFromFilesShelfContextMenu!"}));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{kept});

    // A cancelled clear leaves the shelf as it is, but still relays it out.
    steps.clear();
    c().m_clearClipboardHistory = [&] { steps << "cancelled"; };
    c().clearClipboardHistoryFromFilesShelfContextMenu();
    EXPECT_EQ(steps, (QStringList{"cancelled", "relayout clearClipboardHistoryFromFilesShelfContextMenu!"}));
    EXPECT_EQ(c().m_storedFiles, QList<QUrl>{kept});
}

// Answers nothing: the trace only reads the cache's counts.
class IdleGenerator : public thumbnails::Generator {
public:
    void generateBestRepresentation(const std::shared_ptr<thumbnails::Request>&,
                                    thumbnails::Completion) override {}
    void cancelRequest(const std::shared_ptr<thumbnails::Request>&) override {}
};

TEST_F(ClipboardHistoryMenuTest, TheAddTraceNamesSourceFileCountsAndTheThumbnailCache) {
    IdleGenerator generator;
    ThumbnailCache cache(generator);
    c().m_filesShelfThumbnailCache = &cache;
    const QString statistics =
        QStringLiteral("thumbnailURLs:0 thumbnailKeys:0 thumbnailInFlight:0 thumbnailURLVersions:0");
    ASSERT_EQ(cache.debugSummary(), statistics);
    FilesShelfStore::setStoredApps({fileURL("Apps/Tool.desktop")});
    c().m_storedFiles = {fileURL("Work/a.txt"), fileURL("Work/b.txt")};

    EXPECT_EQ(
        c().filesShelfAddTraceDetails("dragOperation", QUrl::fromLocalFile(home() + "/50% off #2 a.pdf")),
        "source:dragOperation file:50% off #2 a.pdf files:2 apps:1 " + statistics);

    // The add writes it once the file is stored, with the counts after it.
    DebugLogCapture log;
    const QUrl added = *c().addFileToShelf(fileURL("Work/c d.txt"), "addFromPath");
    EXPECT_EQ(log.linesContaining("filesShelf.add.stored source:addFromPath file:c d.txt files:3 apps:1 " +
                                  statistics)
                  .size(),
              1);
    EXPECT_EQ(added.fileName(), QStringLiteral("c d.txt"));
}

} // namespace
} // namespace kestrup
