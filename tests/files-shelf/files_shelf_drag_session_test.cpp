#include "tests/files-shelf/files_shelf_drop_fixture.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::DebugLogCapture;
using test::FilesShelfDropFixture;

class FilesShelfDragSessionTest : public FilesShelfDropFixture {
protected:
    bool callback(const QMimeData* data, const char* source = "draggingUpdated") {
        return c().beginOrRefreshExternalDragSession(at(data), QString::fromLatin1(source));
    }
    std::optional<int> lifecycleID() const { return m_controller->m_activeExternalFilesShelfDragLifecycleID; }
};

TEST_F(FilesShelfDragSessionTest, NumbersEachDragOnceFromOne) {
    const auto first = fileDrag({fileURL("Work/a.txt")});
    ASSERT_TRUE(callback(first.get(), "draggingEntered"));
    EXPECT_EQ(lifecycleID(), 1);
    EXPECT_TRUE(dragging());
    ASSERT_TRUE(callback(first.get()));
    c().draggingExited(nullptr);
    ASSERT_TRUE(callback(first.get(), "draggingEntered"));
    EXPECT_EQ(lifecycleID(), 1) << "the same drag coming back keeps its number";

    m_pasteboard.beginDrag();
    ASSERT_TRUE(callback(first.get()));
    EXPECT_EQ(lifecycleID(), 2) << "a new change count is a new drag";
    const auto other = fileDrag({fileURL("Work/b.txt")});
    ASSERT_TRUE(callback(other.get()));
    EXPECT_EQ(lifecycleID(), 3) << "so is other content under the same count";

    // Two drags without any signature are one session when their counts agree.
    const auto empty = std::make_unique<QMimeData>();
    const auto alsoEmpty = std::make_unique<QMimeData>();
    ASSERT_TRUE(callback(empty.get()));
    EXPECT_TRUE(c().matchesActiveExternalDragSession(alsoEmpty.get()));
    EXPECT_TRUE(c().isActiveExternalDragSession(nullptr));
    c().endExternalDragSession("test");
    EXPECT_FALSE(c().isActiveExternalDragSession(nullptr));
    EXPECT_EQ(lifecycleID(), std::nullopt);
}

TEST_F(FilesShelfDragSessionTest, AfterReleaseOnlyARecentAcceptedHoverOfTheSameDragPasses) {
    const auto data = fileDrag({fileURL("Work/a.txt")});
    const double ages[] = {0.75, 0.76};
    for (const double age : ages) {
        SCOPED_TRACE(age);
        m_pasteboard.beginDrag();
        filesShelfDragFlags().m_leftMouseState = "dragging";
        m_dropStoreServices->m_buttons = Qt::LeftButton;
        ASSERT_EQ(c().draggingUpdated(at(data.get())), Qt::CopyAction);
        ASSERT_TRUE(c().m_lastExternalFilesShelfAcceptedHoverState.has_value());
        virtualClock().advance(age);
        filesShelfDragFlags().m_leftMouseState = "up";
        m_dropStoreServices->m_buttons = Qt::NoButton;
        EXPECT_EQ(c().isAwaitingAppKitPerform(data.get(), dispatch::uptime()), age <= 0.75);
        EXPECT_EQ(callback(data.get()), age <= 0.75);
    }
    // A drag that was never accepted is stale at once; a drop already
    // performed closes the window too.
    m_pasteboard.beginDrag();
    EXPECT_FALSE(callback(data.get()));
    c().m_activeExternalFilesShelfDidPerformDrop = true;
    EXPECT_FALSE(c().isAwaitingAppKitPerform(data.get(), dispatch::uptime()));
}

TEST_F(FilesShelfDragSessionTest, WritesAtMostOneStaleLinePerHalfSecond) {
    DebugLogCapture log;
    const auto data = fileDrag({fileURL("Work/a.txt")});
    filesShelfDragFlags().m_leftMouseState = "up";
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(callback(data.get()));
        virtualClock().advance(0.2);
    }
    // At 0 and 0.6 s.
    EXPECT_EQ(log.linesContaining("event:ignoreStaleCallback source:").size(), 2);
    EXPECT_EQ(log.linesContaining("FILES_DRAG_LIFECYCLE_DEBUG").size(), 6)
        << "forced lines are never throttled";
}

TEST_F(FilesShelfDragSessionTest, TheLifecycleTraceIsSilentOutsideDebugModeAndForcedLinesPass) {
    const auto data = fileDrag({fileURL("Work/a.txt")});
    {
        test::SyslogCapture quiet;
        c().traceExternalDragLifecycle("draggingUpdated.return", data.get(), nullptr, Qt::CopyAction, true,
                                       "x", true);
        EXPECT_TRUE(quiet.linesContaining("FILES_DRAG_LIFECYCLE_DEBUG").isEmpty());
    }
    DebugLogCapture log;
    for (int i = 0; i < 3; ++i)
        c().traceExternalDragLifecycle("draggingUpdated.return", data.get(), nullptr, Qt::CopyAction, true,
                                       "x", false);
    EXPECT_EQ(log.linesContaining("event:draggingUpdated.return").size(), 1) << "throttled to one per 0.35 s";
    c().traceExternalDragLifecycle("draggingUpdated.return", data.get(), nullptr, Qt::CopyAction, true, "x",
                                   true);
    EXPECT_EQ(log.linesContaining("event:draggingUpdated.return").size(), 2);
    const QString line = log.linesContaining("event:draggingUpdated.return").last();
    EXPECT_TRUE(line.contains("op:copy(1)")) << line.toStdString();
    EXPECT_TRUE(line.contains("urls:a.txt[exists:true]")) << line.toStdString();
    EXPECT_TRUE(line.contains("itemTypes:#0[text/uri-list]")) << line.toStdString();
}

} // namespace
} // namespace kestrup
