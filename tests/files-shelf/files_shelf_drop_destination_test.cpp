#include "tests/files-shelf/files_shelf_drop_fixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using test::FilesShelfDropFixture;

class FilesShelfDropDestinationTest : public FilesShelfDropFixture {};

TEST_F(FilesShelfDropDestinationTest, AnswersEachKindOfDrag) {
    const QUrl document = fileURL("Work/report.txt");
    const QUrl app = fileURL("Work/editor.desktop");
    const QByteArray internalMarker = "[\"file:///x\"]";
    enum Kind { documents, apps, screenshots, internalInside, internalEnlarged, sidebar };
    const struct {
        const char* m_what;
        Kind m_kind;
        Qt::KeyboardModifiers m_keys;
        bool m_moveOnDragIn;
        Qt::DropAction m_answer;
        bool m_zoom;
    } cases[] = {
        {"a document, no keys, settings off", documents, {}, false, Qt::CopyAction, true},
        {"a document with Shift (move)", documents, Qt::ShiftModifier, false, Qt::MoveAction, true},
        {"a document with Ctrl (copy)", documents, Qt::ControlModifier, false, Qt::CopyAction, true},
        {"a document while drags in move", documents, {}, true, Qt::MoveAction, true},
        {"applications with Shift", apps, Qt::ShiftModifier, true, Qt::CopyAction, true},
        {"the Screenshots & Downloads shelf with both markers", screenshots, {}, false, Qt::CopyAction, true},
        {"an internal drag over the shelf", internalInside, {}, false, Qt::MoveAction, false},
        {"an internal drag over the enlarged part", internalEnlarged, {}, false, Qt::IgnoreAction, false},
        {"a sidebar item alone", sidebar, {}, false, Qt::IgnoreAction, false},
    };
    c().m_originalWindowHeight = 60; // the zoom enlarged the shelf from 60 to 100 points
    for (const auto& row : cases) {
        SCOPED_TRACE(row.m_what);
        settingValues().MoveFilesOnDragInPref.set(row.m_moveOnDragIn);
        input::setKeyboardModifiersForTesting(row.m_keys);
        m_drops->m_calls.clear();
        m_pasteboard.beginDrag();
        std::unique_ptr<QMimeData> data;
        double y = 30;
        switch (row.m_kind) {
        case documents:
            data = fileDrag({document});
            break;
        case apps:
            data = fileDrag({app});
            break;
        case screenshots:
            data = fileDrag({document});
            data->setData("com.wrenfold.kestrup.screenshots-downloads-drag-source", "1");
            data->setData("com.wrenfold.kestrup.files.internal-reorder", internalMarker);
            break;
        case internalInside:
        case internalEnlarged:
            data = formatDrag({{"com.wrenfold.kestrup.files.internal-reorder", internalMarker}});
            y = row.m_kind == internalInside ? 30 : 80;
            break;
        case sidebar:
            data = formatDrag({{"com.apple.finder.sidebarItem", "x"}});
            break;
        }
        EXPECT_EQ(c().draggingEntered(at(data.get(), 50, y)), row.m_answer);
        EXPECT_EQ(c().draggingUpdated(at(data.get(), 50, y)), row.m_answer);
        EXPECT_EQ(m_drops->count("applyZoom:draggingEntered"), row.m_zoom ? 1 : 0);
    }
}

TEST_F(FilesShelfDropDestinationTest, TracesWhyADragIsAnsweredAsItIs) {
    DebugLogCapture log;
    c().m_originalWindowHeight = 60;
    const auto internal = formatDrag({{"com.wrenfold.kestrup.files.internal-reorder", "[]"}});
    EXPECT_EQ(c().draggingEntered(at(internal.get(), 50, 80)), Qt::IgnoreAction);
    EXPECT_FALSE(log.linesContaining("reason:internalOutOfBounds").isEmpty());
    const auto sidebar = formatDrag({{"com.apple.finder.sidebarItem", "x"}});
    consoleLogLimiter().reset();
    EXPECT_EQ(c().draggingEntered(at(sidebar.get())), Qt::IgnoreAction);
    EXPECT_FALSE(
        log.linesContaining("event:draggingEntered.reject reason:unsupportedExternalPasteboard").isEmpty());
    EXPECT_EQ(m_drops->count("applyZoom:draggingEntered"), 0) << "a refused drag shows nothing";
}

TEST_F(FilesShelfDropDestinationTest,
       ADragThatOpenedADropShelfAnswersCopyWithoutZoomUnlessTheShelfTakesItOver) {
    settingValues().MoveFilesOnDragInPref.set(true);
    m_drops->m_activatedDropShelf = true;
    const auto data = fileDrag({fileURL("Work/a.txt")});
    EXPECT_EQ(c().draggingEntered(at(data.get())), Qt::CopyAction);
    EXPECT_EQ(m_drops->count("applyZoom:draggingEntered"), 0);
    EXPECT_TRUE(c().m_lastTemporaryDropShelfDragHoverState.has_value());

    // Once the drag is this shelf's session, the shelf answers as usual.
    ASSERT_TRUE(c().beginOrRefreshExternalDragSession(at(data.get()), "test"));
    EXPECT_EQ(c().draggingEntered(at(data.get())), Qt::MoveAction);
    EXPECT_EQ(m_drops->count("applyZoom:draggingEntered"), 1);
}

TEST_F(FilesShelfDropDestinationTest, APromiseOnlyDragShowsTheDropTargetsBeforeAnyFileExists) {
    setAreaCount(2);
    const auto promise = formatDrag({{"XdndDirectSave0", "a.txt"}});
    EXPECT_EQ(c().draggingUpdated(at(promise.get())), Qt::IgnoreAction)
        << "without a receiver, nothing to take";
    m_drops->m_promises = true;
    settingValues().MoveFilesOnDragInPref.set(true);
    EXPECT_EQ(c().draggingUpdated(at(promise.get())), Qt::CopyAction) << "no file URLs: a copy";
    EXPECT_EQ(m_drops->count("showDropZones:promised"), 1);
}

TEST_F(FilesShelfDropDestinationTest, AnAreaReservedForTheClipboardClearsTheAcceptedHover) {
    setAreaCount(2);
    FilesShelfAreaMonitorConfig clipboard;
    clipboard.m_isClipboardMonitoringEnabled = true;
    settingValues().filesShelfAreaMonitorConfigsPref.set({FilesShelfAreaMonitorConfig(), clipboard});
    c().m_filesShelfAreaFrames = {{0, QRectF(0, 0, 200, 100)}, {1, QRectF(200, 0, 200, 100)}};
    const auto data = fileDrag({fileURL("Work/a.txt")});
    ASSERT_EQ(c().draggingUpdated(at(data.get(), 50, 50)), Qt::CopyAction);
    ASSERT_TRUE(c().m_lastExternalFilesShelfAcceptedHoverState.has_value());
    EXPECT_EQ(c().m_lastExternalFilesShelfAcceptedHoverState->m_targetAreaIndex, 0);
    EXPECT_EQ(c().draggingUpdated(at(data.get(), 300, 50)), Qt::CopyAction);
    EXPECT_FALSE(c().m_lastExternalFilesShelfAcceptedHoverState.has_value());
}

TEST_F(FilesShelfDropDestinationTest, LeavingKeepsOrTakesDownThePresentation) {
    QLabel dropIcon;
    c().m_dropIconView = &dropIcon;
    const auto data = fileDrag({fileURL("Work/a.txt")});
    ASSERT_EQ(c().draggingEntered(at(data.get())), Qt::CopyAction);
    EXPECT_EQ(c().m_dropIconSymbolName, QStringLiteral("tray.and.arrow.down.fill"));
    EXPECT_EQ(dropIcon.accessibleDescription(), QStringLiteral("Drop icon"));
    const qint64 filledIcon = dropIcon.pixmap().cacheKey();
    EXPECT_FALSE(dropIcon.pixmap().isNull());

    // Without a sender, held button, live session: the presentation stays.
    m_drops->m_calls.clear();
    c().draggingExited(nullptr);
    EXPECT_EQ(m_drops->count("endDropPresentation"), 0);
    EXPECT_TRUE(dragging());
    EXPECT_EQ(c().m_dropIconSymbolName, QStringLiteral("tray.and.arrow.down"));
    EXPECT_NE(dropIcon.pixmap().cacheKey(), filledIcon);

    // Over the drop targets, even with the button released.
    m_dropStoreServices->m_buttons = Qt::NoButton;
    m_drops->m_overDropTargets = true;
    c().draggingExited(nullptr);
    EXPECT_EQ(m_drops->count("endDropPresentation"), 0);

    // Near the open folder browser (within 8 points of its frame).
    m_drops->m_overDropTargets = false;
    QWidget browser;
    browser.setGeometry(100, 100, 200, 150);
    browser.show();
    c().m_dropZoneFolderBrowserWindow = &browser;
    const QRectF frame = Screens::shared().fromQt(QRectF(browser.frameGeometry()));
    c().m_dropPointerLocationProvider = [frame] { return QPointF(frame.right() + 7, frame.center().y()); };
    c().draggingExited(nullptr);
    EXPECT_EQ(m_drops->count("endDropPresentation"), 0);

    // Released elsewhere: everything goes.
    m_drops->m_calls.clear();
    c().m_dropPointerLocationProvider = [frame] { return QPointF(frame.right() + 20, frame.center().y()); };
    c().draggingExited(nullptr);
    EXPECT_EQ(m_drops->m_calls, (QStringList{"endInternalAreaTargets",
                                             "removeZoom:draggingExitedMouseReleased", "endDropPresentation",
                                             "restoreScreen", "syncGlobalDrag:draggingExitedMouseReleased"}));
    EXPECT_FALSE(dragging());
    c().m_dropZoneFolderBrowserWindow = nullptr;
    c().m_dropIconView = nullptr;
}

TEST_F(FilesShelfDropDestinationTest, QtDragEventsReachTheShelfInItsOwnSpace) {
    c().registerShelfDraggedTypes();
    QWidget* window = c().window();
    ASSERT_NE(window, nullptr);
    const auto data = fileDrag({fileURL("Work/a.txt")});
    QDragEnterEvent enter(QPoint(50, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(c().m_lastExternalFilesShelfAcceptedHoverState.has_value());
    EXPECT_EQ(c().m_lastExternalFilesShelfAcceptedHoverState->m_contentPoint, QPointF(50, 90));

    const auto refused = formatDrag({{"com.apple.finder.sidebarItem", "x"}});
    QDragMoveEvent move(QPoint(50, 10), Qt::CopyAction, refused.get(), Qt::LeftButton, {});
    QApplication::sendEvent(window, &move);
    EXPECT_FALSE(move.isAccepted());
}

} // namespace
} // namespace kestrup
