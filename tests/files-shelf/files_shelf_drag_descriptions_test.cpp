// Drag descriptions over QMimeData built by the tests: file URLs, the drag
// signature, operation masks, the trace hash and the trace line, and the
// resolution of drops that carry no zone.

#include "app/files-shelf/files_shelf_drag_descriptions.h"
#include "app/files-shelf/files_shelf_drop_zone_resolution.h"
#include "app/files-shelf/files_window_controller.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <limits>

namespace kestrup {
namespace {

QUrl fileURL(const QString& path) {
    return QUrl::fromLocalFile(path);
}

TEST(DragPasteboardDescriptions, KeepFileURLsInTheirOrderAndDropWebLinks) {
    QMimeData data;
    data.setUrls({fileURL("/b"), QUrl(QStringLiteral("https://example.com/x")), fileURL("/a")});
    EXPECT_EQ(fileURLsFromPasteboard(&data), (QList<QUrl>{fileURL("/b"), fileURL("/a")}));
    QMimeData empty;
    EXPECT_TRUE(fileURLsFromPasteboard(&empty).isEmpty());
    EXPECT_TRUE(fileURLsFromPasteboard(nullptr).isEmpty());
}

TEST(DragPasteboardDescriptions, SignDragsByTheirSortedURLsTextAndTypes) {
    QMimeData files;
    files.setUrls({fileURL("/tmp/b"), fileURL("/tmp/a")});
    EXPECT_EQ(dragPasteboardSignature(&files),
              QStringLiteral("urls:file:///tmp/a|file:///tmp/b||url:file:///tmp/b||types:text/uri-list"));

    QMimeData longText;
    longText.setText(QStringLiteral("  ") + QString(300, QLatin1Char('x')) + QStringLiteral("\n"));
    EXPECT_EQ(dragPasteboardSignature(&longText), QStringLiteral("text:") + QString(256, QLatin1Char('x')) +
                                                      QStringLiteral("||types:text/plain"));

    // Blank text is no text part; its type still tells the drag apart.
    QMimeData blank;
    blank.setText(QStringLiteral(" \n "));
    EXPECT_EQ(dragPasteboardSignature(&blank), QStringLiteral("types:text/plain"));

    QMimeData empty;
    EXPECT_EQ(dragPasteboardSignature(&empty), std::nullopt) << "no signature, not an empty one";
    EXPECT_EQ(dragPasteboardSignature(nullptr), std::nullopt);
}

TEST(DragPasteboardDescriptions, NameTheOperationBitsInTheirOwnOrder) {
    struct Case {
        std::optional<quint64> mask;
        const char* text;
    };
    for (const Case& c : {Case{std::nullopt, "nil"}, Case{0, "none(0)"}, Case{17, "copy+move(17)"},
                          Case{63, "copy+move+link+delete+generic+private(63)"}, Case{64, "unknown(64)"},
                          Case{64 | 2, "link(66)"},
                          Case{std::numeric_limits<quint64>::max(),
                               "copy+move+link+delete+generic+private(18446744073709551615)"}})
        EXPECT_EQ(dragOperationDescription(c.mask), QString::fromLatin1(c.text));

    // Qt's actions meet the mask only at the edge, and keep their meaning.
    EXPECT_EQ(dragOperationMask(Qt::CopyAction | Qt::MoveAction), 17u);
    EXPECT_EQ(dropActionsFromMask(63), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_EQ(dropActionsFromMask(dragoperation::generic), Qt::DropActions());
}

TEST(DragPasteboardDescriptions, HashTextsWithDjb2InSixtyFourBits) {
    // Reference values computed independently (djb2 over the UTF-8 bytes,
    // wrapping at 2^64).
    struct Case {
        std::optional<QString> text;
        const char* hash;
    };
    for (const Case& c :
         {Case{QStringLiteral("a"), "000000000002b606"}, Case{QStringLiteral("hello"), "000000310f923099"},
          Case{QStringLiteral("Grüße ✓"), "bfe347480cb0a6b5"},
          Case{QStringLiteral("file:///home/user/Downloads/report%20final.pdf|file:///x"),
               "2be0d241725cdd3c"},
          Case{QString(), "nil"}, Case{std::nullopt, "nil"}})
        EXPECT_EQ(traceStringHash(c.text), QString::fromLatin1(c.hash));
}

class DragTraceDescription : public test::KestrupTest {};

TEST_F(DragTraceDescription, ListsTheFirstSixFilesWithWhetherTheyExist) {
    QList<QUrl> urls;
    for (int i = 0; i < 8; ++i)
        urls.append(fileURL(home() + QStringLiteral("/f%1").arg(i)));
    writeFile(QStringLiteral("f1"));
    QMimeData data;
    data.setUrls(urls);
    const QString line = dragPasteboardTraceDescription(&data, 42);
    EXPECT_TRUE(line.startsWith(QStringLiteral("change:42 types:text/uri-list urls:") + home() +
                                QStringLiteral("/f0[exists:false] | ") + home() +
                                QStringLiteral("/f1[exists:true] | ")))
        << line.toStdString();
    EXPECT_TRUE(line.contains(
        QStringLiteral("/f5[exists:false] promised:false string:false urlString:true image:false")))
        << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("/f6")));

    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_ARGB32));
    image.setText(QStringLiteral("t"));
    const QString imageLine = dragPasteboardTraceDescription(&image, 1, QList<QUrl>{});
    EXPECT_TRUE(imageLine.contains(
        QStringLiteral(" urls:none promised:false string:true urlString:false image:true")))
        << imageLine.toStdString();
    EXPECT_EQ(dragPasteboardTraceDescription(nullptr, 0),
              QStringLiteral(
                  "change:0 types:nil urls:none promised:false string:false urlString:false image:false"));
}

// --- drops without a zone ----------------------------------------------------------

TEST(DropZoneResolution, FollowsTheBrowserThePendingAndTheRecentHoverInThatOrder) {
    const QRectF browser(100, 100, 200, 300);
    const QRectF tile(500, 20, 60, 60);
    const auto at = [&](QPointF pointer) {
        DropZoneResolutionState s;
        s.m_pointer = pointer;
        s.m_folderBrowserFrame = browser;
        s.m_folderBrowserZoneIndex = 3;
        s.m_lastHoveredIndex = 5;
        s.m_lastHoveredAnchorFrame = tile;
        s.m_lastHoveredAge = 0.5;
        return s;
    };
    struct Case {
        const char* label;
        DropZoneResolutionState state;
        std::optional<qint64> carried;
        std::optional<qint64> resolved;
    };
    DropZoneResolutionState hidden = at({92, 200});
    hidden.m_folderBrowserFrame.reset();
    DropZoneResolutionState stale = at({530, 50});
    stale.m_lastHoveredAge = 1.5;
    DropZoneResolutionState stalePending = stale;
    stalePending.m_pendingHoverIndex = 5;
    stalePending.m_pendingHoverAnchorFrame = tile;
    DropZoneResolutionState gone = at({490, 10});
    gone.m_lastHoveredAnchorFrame.reset();
    gone.m_lastHoveredScreenFrame = tile;
    DropZoneResolutionState nothing = at({490, 10});
    nothing.m_lastHoveredAnchorFrame.reset();
    const QList<Case> cases = {
        {"a carried zone wins wherever the pointer is", at({0, 0}), 2, 2},
        {"8 points beside the browser", at({92, 200}), std::nullopt, 3},
        {"11 points beside the browser falls through", at({89, 200}), std::nullopt, std::nullopt},
        {"a hidden browser is passed over", hidden, std::nullopt, std::nullopt},
        {"12 points beside the last hovered tile", at({489, 50}), std::nullopt, 5},
        {"1.5 seconds after the last hover", stale, std::nullopt, std::nullopt},
        {"unless the tile is still the pending hover", stalePending, std::nullopt, 5},
        {"a tile that left its window: its stored frame", gone, std::nullopt, 5},
        {"no frame at all", nothing, std::nullopt, std::nullopt},
        {"a pointer that is not a number", at({std::numeric_limits<double>::quiet_NaN(), 200}), std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveDropZoneIndex(c.carried, c.state), c.resolved) << c.label;
}

class ControllerDropZoneResolution : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1920, 1080))});
        m_screens.setPrimaryQtGeometry(QRectF(0, 0, 1920, 1080));
        m_screens.install();
    }
    test::FakeSystemScreens m_screens;
};

TEST_F(ControllerDropZoneResolution, ReadsTilesOnTheScreenAndTheHoverAgeOnTheMonotonicClock) {
    dispatch::VirtualClock& clock = virtualClock();
    FilesWindowController controller(std::make_shared<test::RecordingFilesWindowServices>());
    QWidget window;
    window.setGeometry(0, 0, 400, 200);
    auto* tile = new QWidget(&window);
    tile->setGeometry(100, 50, 60, 60); // Qt space: program space y = 1080 - 110 = 970 up to 1030
    QPointF pointer(130, 1080 - 80);
    controller.m_dropPointerLocationProvider = [&] { return pointer; };
    controller.m_lastHoveredDropZoneIndex = 4;
    controller.m_lastHoveredDropZoneAnchorView = tile;
    controller.m_lastHoveredDropZoneTimestamp = clock.uptime();
    controller.m_lastHoveredDropZoneScreenFrame = QRectF(1500, 500, 60, 60);

    EXPECT_EQ(controller.resolvedDropZoneIndex(std::nullopt), 4);
    clock.advance(1.5);
    EXPECT_EQ(controller.resolvedDropZoneIndex(std::nullopt), std::nullopt);

    // Out of its window the tile's recorded frame counts.
    controller.m_lastHoveredDropZoneTimestamp = clock.uptime();
    tile->setParent(nullptr);
    EXPECT_EQ(controller.resolvedDropZoneIndex(std::nullopt), std::nullopt);
    pointer = QPointF(1490, 495);
    EXPECT_EQ(controller.resolvedDropZoneIndex(std::nullopt), 4);
    delete tile;
}

} // namespace
} // namespace kestrup
