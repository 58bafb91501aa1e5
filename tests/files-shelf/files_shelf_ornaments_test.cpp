#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/dock_separator.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using Participants = FilesWindowController::SeparatorParticipants;

class FilesShelfOrnamentsTest : public test::KestrupTest {
protected:
    std::shared_ptr<test::RecordingFilesWindowServices> m_services =
        std::make_shared<test::RecordingFilesWindowServices>();
    FilesWindowController m_controller{m_services};
    QWidget m_container;
};

TEST_F(FilesShelfOrnamentsTest, SeparatorsAreMadeOnceAndEachCycleRecordsItsOwnParticipants) {
    m_controller.beginSeparatorLayout(false);
    DockSeparatorView* notes = m_controller.placeNotesFilesSeparator(&m_container, false);
    DockSeparatorView* area = m_controller.placeFilesAreaSeparator(&m_container, 1, false);
    EXPECT_EQ(m_controller.placeFilesAreaSeparator(&m_container, 1, true), area);
    EXPECT_TRUE(area->isHorizontal());
    EXPECT_EQ(m_controller.m_separatorView, area);
    EXPECT_EQ(m_controller.m_filesAreaSeparatorViews.size(), 1);
    // Nothing counts until the cycle is closed.
    EXPECT_FALSE(m_controller.m_notesFilesSeparatorParticipatedInLastLayout);

    const Participants first = m_controller.separatorLayoutParticipants();
    EXPECT_EQ(first, (Participants{true, {1}}));
    EXPECT_EQ(m_controller.separatorLayoutParticipants(), first);
    EXPECT_FALSE(m_controller.m_isPreparingFilesShelfSeparatorLayout);

    // The next cycle reuses the views, moves them to its container and
    // places only the area separator.
    QWidget other;
    m_controller.beginSeparatorLayout(false);
    EXPECT_EQ(m_controller.m_separatorView, nullptr);
    EXPECT_EQ(m_controller.placeFilesAreaSeparator(&other, 1, false), area);
    EXPECT_EQ(area->parentWidget(), &other);
    const Participants second = m_controller.separatorLayoutParticipants();
    EXPECT_EQ(second, (Participants{false, {1}}));

    notes->show();
    area->show();
    m_controller.hideNonParticipatingSeparators(second);
    EXPECT_TRUE(notes->isHidden());
    EXPECT_FALSE(area->isHidden());
    EXPECT_EQ(m_controller.placeNotesFilesSeparator(&m_container, false), notes);
}

TEST_F(FilesShelfOrnamentsTest, HideAllForgetsParticipantsAndHidesEverySeparator) {
    m_controller.beginSeparatorLayout(false);
    DockSeparatorView* notes = m_controller.placeNotesFilesSeparator(&m_container, false);
    DockSeparatorView* area = m_controller.placeFilesAreaSeparator(&m_container, 0, false);
    m_controller.separatorLayoutParticipants();

    m_controller.beginSeparatorLayout(true);
    EXPECT_TRUE(notes->isHidden());
    EXPECT_TRUE(area->isHidden());
    EXPECT_EQ(m_controller.separatorLayoutParticipants(), Participants{});

    // Outside a cycle a placement counts at once.
    m_controller.placeFilesAreaSeparator(&m_container, 2, false);
    EXPECT_EQ(m_controller.separatorLayoutParticipants(), (Participants{false, {2}}));
}

TEST_F(FilesShelfOrnamentsTest, ASeparatorPlacedDuringTheDragZoomStartsHiddenYetTakesPart) {
    m_container.show();
    m_services->m_dragZoomActive = true;
    m_controller.beginSeparatorLayout(false);
    DockSeparatorView* notes = m_controller.placeNotesFilesSeparator(&m_container, true);
    EXPECT_TRUE(notes->isHidden());
    EXPECT_TRUE(m_controller.separatorLayoutParticipants().m_notesFilesSeparator);

    m_services->m_dragZoomActive = false;
    m_controller.beginSeparatorLayout(false);
    EXPECT_FALSE(m_controller.placeNotesFilesSeparator(&m_container, true)->isHidden());
}

TEST_F(FilesShelfOrnamentsTest, TheOrnamentTraceWritesTheDetailOnlyWhenThereIsOne) {
    test::DebugLogCapture capture;
    m_controller.logShelfOrnamentEvent(QStringLiteral("eligibility"), QStringLiteral("areaIndex:1"));
    m_controller.logShelfOrnamentEvent(QStringLiteral("refresh"), QString());
    const QStringList lines = capture.linesContaining(QStringLiteral("FILES_SHELF_ORNAMENT_DEBUG"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].trimmed().endsWith(QStringLiteral("| event:eligibility areaIndex:1")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("| event:refresh")) ||
                lines[1].endsWith(QStringLiteral("| event:refresh\n")))
        << lines[1].toStdString();
}

} // namespace
} // namespace kestrup
