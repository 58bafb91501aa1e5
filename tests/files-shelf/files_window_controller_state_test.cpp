// The controller's state as either constructor leaves it, its log handle,
// and a start without any screen.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "tests/files-shelf/bottom_dock_system.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_files_window_services.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace kestrup {
namespace {

using Section = FilesWindowController::FilesShelfPagingSection;

using test::BottomDockSystem;

class ControllerState : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        RememberedScreenHint::shared().clear();
        m_screen.m_visibleFrame = QRectF(0, 64, 1920, 1016);
        m_screens.setScreens({m_screen});
        m_screens.install();
    }
    void TearDown() override {
        FilesShelfPlacementSystem::setShared(nullptr);
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    // The fields whose starting values the two constructors must agree on,
    // as text.
    static QStringList startingState(const FilesWindowController& c) {
        const auto section = [](const Section& s) {
            return s.m_kind == Section::Kind::notes ? QStringLiteral("notes")
                                                    : QStringLiteral("area %1").arg(s.m_areaIndex);
        };
        return {
            c.m_lastRenderedFilesShelfContentMode,
            QString::number(c.m_lastButtonConstraintScaleFactor),
            section(c.m_filesShelfPagingActiveSection),
            section(c.m_filesShelfVisibleActiveSection),
            QStringLiteral("pages %1/%2 %3/%4 %5 %6")
                .arg(c.m_notesPagingPageIndex)
                .arg(c.m_notesPagingPageCount)
                .arg(c.m_notesVisiblePageIndex)
                .arg(c.m_notesVisiblePageCount)
                .arg(c.m_filesAreaPagingPageIndices.size() + c.m_filesAreaPagingPageCounts.size() +
                     c.m_filesAreaVisiblePageIndices.size() + c.m_filesAreaVisiblePageCounts.size())
                .arg(c.m_filesShelfPagingControlsDimmed),
            QString::number(c.m_nextExternalFilesShelfDragLifecycleID),
            QString::number(c.m_lastRenderedShelfItemsCountForPreviewSuppression),
            c.m_macDockScreen ? c.m_macDockScreen->m_localizedName : QStringLiteral("no screen"),
            c.m_cloudDownloadFailureQueue ? c.m_cloudDownloadFailureQueue->label() : QString(),
            c.m_logger.subsystem() + QLatin1Char(' ') + c.m_logger.category(),
            QString::number(c.m_filesShelfIconSize),
            QStringLiteral("%1 %2 %3")
                .arg(c.m_storedFiles.size())
                .arg(c.m_lastVisibleDropZoneIndices.size())
                .arg(c.m_activeDropZoneSharingDelegates.size()),
        };
    }

    Screen m_screen = test::FakeSystemScreens::screen(QStringLiteral("screen"), QRectF(0, 0, 1920, 1080));
    test::FakeSystemScreens m_screens;
    std::shared_ptr<test::RecordingFilesWindowServices> m_services =
        std::make_shared<test::RecordingFilesWindowServices>();
};

TEST_F(ControllerState, BothConstructorsStartAlikeFromTheLoadedSettings) {
    const struct {
        QString m_storedMode;
        double m_scalePercent;
        QString m_mode;
        QString m_factor;
    } cases[] = {
        {"systemInfo", 100, "systemInfo", "1"},
        {"bogus", 150, "files", "1.5"},
        {"mediaControls", 50, "mediaControls", "0.5"},
        {"files", 49, "files", "0.5"},
        {"files", std::numeric_limits<double>::quiet_NaN(), "files", "0.5"},
    };
    for (const auto& row : cases) {
        settingValues().filesShelfContentModePref.set(row.m_storedMode);
        settingValues().shelfUtilityButtonScalePercentPref.set(row.m_scalePercent);
        const FilesWindowController plain(m_services);
        auto* window = new QWidget;
        const FilesWindowController withWindow(window, m_services);

        EXPECT_EQ(plain.window(), nullptr);
        EXPECT_EQ(withWindow.window(), window);
        const QStringList state = startingState(plain);
        EXPECT_EQ(startingState(withWindow), state) << row.m_storedMode.toStdString();
        EXPECT_EQ(state.mid(0, 9),
                  (QStringList{row.m_mode, row.m_factor, "area 0", "area 0", "pages 0/1 0/1 0 1", "1", "-1",
                               "screen", "com.wrenfold.kestrup.cloudDownloadFailureQueue.files"}))
            << row.m_storedMode.toStdString() << " " << row.m_scalePercent;
        EXPECT_EQ(state.at(9), "com.wrenfold.Kestrup files");
    }
    // Neither asks anything of the parts around the shelf.
    EXPECT_TRUE(m_services->m_calls.isEmpty());
}

TEST_F(ControllerState, TheShelfsLinesGoToTheSystemLogUnderItsCategory) {
    const FilesWindowController controller(m_services);
    test::DebugLogCapture capture;
    controller.log(QStringLiteral("relayout done"));
    controller.log(QStringLiteral("Error: no folder"));
    EXPECT_EQ(capture.lines(), (QStringList{"com.wrenfold.Kestrup [files] relayout done",
                                            "com.wrenfold.Kestrup [files] Error: no folder"}));
}

TEST_F(ControllerState, WithoutAScreenTheShelfWaitsForOneBeforeItIsPlaced) {
    m_screens.setScreens({});
    BottomDockSystem system;
    FilesShelfPlacementSystem::setShared(&system);
    test::RecordingAnimator animator;
    FilesWindowController controller(m_services);
    EXPECT_FALSE(controller.m_macDockScreen.has_value());

    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(40, 40, 100, 30);
    controller.positionWindowNextToDock(&window, std::nullopt, false, QStringLiteral("test"));
    EXPECT_EQ(window.geometry(), QRect(40, 40, 100, 30));
    EXPECT_FALSE(controller.m_macDockScreen.has_value());

    m_screens.setScreens({m_screen});
    controller.positionWindowNextToDock(&window, std::nullopt, false, QStringLiteral("test"));
    ASSERT_TRUE(controller.m_macDockScreen.has_value());
    EXPECT_EQ(controller.m_macDockScreen->m_localizedName, "screen");
    EXPECT_EQ(window.geometry(), QRect(3, 1011, 554, 64));
}

} // namespace
} // namespace kestrup
