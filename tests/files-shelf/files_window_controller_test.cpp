#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

using test::KestrupTest;
using test::RecordingFilesWindowServices;
using Section = FilesWindowController::FilesShelfPagingSection;

class FilesWindowControllerTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080)),
             test::FakeSystemScreens::screen(QStringLiteral("Side"), QRectF(1920, 0, 1280, 1024))});
        m_screens.install();
        resetFilesWindowLaunchCompleteForTesting();
    }

    std::unique_ptr<FilesWindowController> makeController() {
        return std::make_unique<FilesWindowController>(m_services);
    }

    test::FakeSystemScreens m_screens;
    std::shared_ptr<RecordingFilesWindowServices> m_services =
        std::make_shared<RecordingFilesWindowServices>();
};

TEST_F(FilesWindowControllerTest, CreationBuildsNothingAndStartsFromTheStatedValues) {
    auto controller = makeController();
    const FilesWindowController& c = *controller;

    EXPECT_EQ(c.window(), nullptr);
    EXPECT_FALSE(c.m_isShelfChromeInitialized);
    EXPECT_TRUE(c.m_dockThemeView.isNull());
    EXPECT_TRUE(c.m_noFilesLabel.isNull());
    EXPECT_FALSE(c.m_localScrollWheelMonitorInFiles.has_value());
    EXPECT_FALSE(c.m_dockObserver.has_value());
    EXPECT_TRUE(m_services->m_calls.isEmpty());
    EXPECT_EQ(m_services->m_monitors.count(), 0);
    EXPECT_FALSE(c.m_inactivityTimer.isValid());

    EXPECT_EQ(c.m_nextExternalFilesShelfDragLifecycleID, 1);
    EXPECT_EQ(c.m_lastRenderedShelfItemsCountForPreviewSuppression, -1);
    EXPECT_TRUE(c.m_filesShelfPagingControlsDimmed);
    EXPECT_EQ(c.m_filesShelfPagingActiveSection, Section::area(0));
    EXPECT_EQ(c.m_filesShelfVisibleActiveSection, Section::area(0));
    EXPECT_EQ(c.m_notesPagingPageIndex, 0);
    EXPECT_EQ(c.m_notesPagingPageCount, 1);
    EXPECT_EQ(c.m_notesVisiblePageCount, 1);
    EXPECT_TRUE(c.m_filesAreaPagingPageIndices.isEmpty());
    EXPECT_EQ(c.m_filesShelfIconSize, 64);
    EXPECT_EQ(c.m_dropshareVersionNum, 5);
    EXPECT_EQ(c.m_kestrupPositionRect, QRectF());
    EXPECT_EQ(-(FilesWindowController::shelfAreaDropZoneIndexBase + 0), -10000);
    EXPECT_EQ(-(FilesWindowController::shelfAreaDropZoneIndexBase + 2), -10002);
    EXPECT_EQ(FilesWindowController::internalFolderDropBrowserZoneIndex, -9000);
    EXPECT_EQ(FilesWindowController::defaultShelfDropZoneSignatureIndex, std::numeric_limits<qint64>::max());
    EXPECT_EQ(QString::fromLatin1(FilesWindowController::shownHintsKey), QStringLiteral("ShownHints9"));
    ASSERT_TRUE(c.m_macDockScreen.has_value());
    EXPECT_EQ(c.m_macDockScreen->m_localizedName, QStringLiteral("Built-in"));
    ASSERT_TRUE(c.m_cloudDownloadFailureQueue);
    EXPECT_EQ(c.m_cloudDownloadFailureQueue->label(),
              QStringLiteral("com.wrenfold.kestrup.cloudDownloadFailureQueue.files"));
}

TEST_F(FilesWindowControllerTest, NoScreenLeavesTheDockScreenAbsent) {
    m_screens.setScreens({});
    EXPECT_FALSE(makeController()->m_macDockScreen.has_value());
}

TEST_F(FilesWindowControllerTest, ContentModeAndButtonScaleComeFromTheLoadedSettings) {
    const struct {
        QString m_stored;
        QString m_mode;
    } modes[] = {{"files", "files"},         {"systemInfo", "systemInfo"}, {"mediaControls", "mediaControls"},
                 {"MediaControls", "files"}, {"gridPages", "files"},       {"", "files"}};
    for (const auto& row : modes) {
        settingValues().filesShelfContentModePref.set(row.m_stored);
        EXPECT_EQ(makeController()->m_lastRenderedFilesShelfContentMode, row.m_mode)
            << row.m_stored.toStdString();
    }

    const struct {
        double m_percent;
        double m_factor;
    } scales[] = {{100, 1.0},
                  {150, 1.5},
                  {200, 1.5},
                  {50, 0.5},
                  {49, 0.5},
                  {40, 0.5},
                  {std::numeric_limits<double>::quiet_NaN(), 0.5}};
    for (const auto& row : scales)
        EXPECT_DOUBLE_EQ(FilesWindowController::buttonScaleFactor(row.m_percent), row.m_factor)
            << row.m_percent;
    settingValues().shelfUtilityButtonScalePercentPref.set(150);
    EXPECT_DOUBLE_EQ(makeController()->m_lastButtonConstraintScaleFactor, 1.5);
    // The values are process-wide: later tests expect the defaults.
    settingValues().shelfUtilityButtonScalePercentPref.set(100);
    settingValues().filesShelfContentModePref.set(QStringLiteral("files"));
}

TEST(FilesWindowControllerTypesTest, PagingSectionsCompareByCaseAndIndex) {
    EXPECT_EQ(Section::area(1), Section::area(1));
    EXPECT_NE(Section::area(1), Section::area(2));
    EXPECT_NE(Section::area(0), Section::notes());
    EXPECT_EQ(Section::notes(), Section::notes());
}

TEST(FilesWindowControllerTypesTest, ThemePreferenceComesOnlyFromItsThreeTexts) {
    using Theme = FilesWindowController::ThemePreference;
    EXPECT_EQ(FilesWindowController::themePreferenceFromStoredText("transparent"), Theme::transparent);
    EXPECT_EQ(FilesWindowController::themePreferenceFromStoredText("dockInspired"), Theme::dockInspired);
    EXPECT_EQ(FilesWindowController::themePreferenceFromStoredText("opaque"), Theme::opaque);
    EXPECT_EQ(FilesWindowController::themePreferenceFromStoredText("Opaque"), std::nullopt);
    EXPECT_EQ(FilesWindowController::themePreferenceFromStoredText(""), std::nullopt);
}

TEST(FilesWindowControllerTypesTest, ASharingDelegateReportsOneOutcome) {
    using Delegate = FilesWindowController::DropZoneSharingDelegate;
    const struct {
        const char* m_name;
        std::function<void(Delegate&)> m_reports;
        QStringList m_outcome;
    } cases[] = {
        {"closed without a choice", [](Delegate& d) { d.pickerDidClose(false); }, {"finished"}},
        {"chosen, then shared",
         [](Delegate& d) { d.pickerDidClose(true), d.serviceDidShare(); },
         {"shared", "finished"}},
        {"closed, then a late success",
         [](Delegate& d) {
             d.pickerDidClose(false);
             d.serviceDidShare();
         },
         {"finished"}},
        {"failure, then success",
         [](Delegate& d) {
             d.serviceDidFail(QStringLiteral("no account"));
             d.serviceDidShare();
             d.pickerDidClose(false);
         },
         {"failed:no account", "finished"}},
    };
    for (const auto& c : cases) {
        QStringList outcome;
        Delegate delegate(
            [&] { outcome << "shared"; },
            [&](const std::optional<QString>& error) { outcome << "failed:" + error.value_or(""); },
            [&] { outcome << "finished"; });
        c.m_reports(delegate);
        EXPECT_EQ(outcome, c.m_outcome) << c.m_name;
        EXPECT_TRUE(delegate.m_didFinish) << c.m_name;
    }
}

TEST(FilesWindowControllerTypesTest, MonitorConfigurationsDifferByPatternOrder) {
    FilesWindowController::FilesShelfAreaMonitorRuntimeConfig a;
    a.m_excludedFilePatterns = {"*.tmp", "*.part"};
    FilesWindowController::FilesShelfAreaMonitorRuntimeConfig b = a;
    EXPECT_EQ(a, b);
    b.m_excludedFilePatterns = {"*.part", "*.tmp"};
    EXPECT_NE(a, b);
}

TEST_F(FilesWindowControllerTest, RelayoutRequestsReachTheRecorderInOrderEvenWhileBatched) {
    auto controller = makeController();
    QWidget container;
    QStringList seen;
    controller->setRelayoutRecorder([&](const FilesWindowController::RelayoutRequest& request) {
        seen << request.m_source + (request.m_containerView ? "@view" : "") +
                    (request.m_overrideFlag ? "!" : "");
    });
    controller->updateIconSizes(nullptr, "removeNonExistentFiles", true);
    controller->m_autoHideRevealIconUpdateBatch.open();
    controller->updateIconSizes(&container, "executeDropZoneAction", false);
    EXPECT_EQ(seen, QStringList({"removeNonExistentFiles!", "executeDropZoneAction@view"}));
    // The batch remembers the request it absorbed.
    EXPECT_TRUE(controller->m_autoHideRevealIconUpdateBatch.m_needsUpdate);
    EXPECT_TRUE(controller->m_autoHideRevealIconUpdateBatch.close());
}

TEST_F(FilesWindowControllerTest, LoadStoredFilesKeepsURLsInOrder) {
    Defaults::standard().set("KestrupFiles", QVariantList{"file:///home/a/b.txt", "not a url",
                                                          "file:///home/a/c%20d.pdf", QString()});
    auto controller = makeController();
    controller->loadStoredFiles();
    EXPECT_EQ(controller->m_storedFiles,
              QList<QUrl>({QUrl("file:///home/a/b.txt"), QUrl("file:///home/a/c%20d.pdf")}));

    // A value of another shape leaves the list as it was.
    Defaults::standard().set("KestrupFiles", QVariant(QStringLiteral("file:///home/a/b.txt")));
    controller->loadStoredFiles();
    EXPECT_EQ(controller->m_storedFiles.size(), 2);
}

TEST_F(FilesWindowControllerTest, MessagesGoToTheDropShelfWhileItHandsWorkOver) {
    auto controller = makeController();
    QStringList banners;
    controller->m_dropShelfMessageBannerHandler = [&](const QString& text, std::optional<double> duration,
                                                      bool isError) {
        banners << text + "|" + (duration ? QString::number(*duration) : "none") + "|" +
                       (isError ? "error" : "");
    };
    controller->showTemporaryMessage("Copied", 1.25, false);
    controller->showTemporaryMessage("Working…", std::nullopt, true);
    EXPECT_EQ(banners, QStringList({"Copied|1.25|", "Working…|none|error"}));
}

TEST_F(FilesWindowControllerTest, FramesThatAreNotFiniteOrEmptyNeverReachTheWindow) {
    auto controller = makeController();
    controller->windowDidLoad();
    ASSERT_TRUE(controller->setShelfWindowFrame(QRectF(3, 5, 554, 64)));
    const QRect applied = controller->window()->geometry();
    const QRectF model = controller->shelfWindowFrame();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QRectF refused[] = {QRectF(nan, 5, 554, 64), QRectF(3, inf, 554, 64), QRectF(3, 5, nan, 64),
                              QRectF(3, 5, 554, -inf), QRectF(3, 5, 0, 64),     QRectF(3, 5, 554, 0),
                              QRectF(3, 5, -10, 64)};
    for (const QRectF& frame : refused) {
        EXPECT_FALSE(controller->setShelfWindowFrame(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_EQ(controller->window()->geometry(), applied);
        EXPECT_EQ(controller->shelfWindowFrame(), model);
    }
    EXPECT_EQ(controller->shelfWindowFrame(), QRectF(3, 5, 554, 64));
}

// --- set-up ---------------------------------------------------------------------------

TEST_F(FilesWindowControllerTest, SetUpRunsItsStepsInOrderOnce) {
    // Without a screen the placement keeps the window where it is, so only
    // the set-up's own steps are recorded.
    m_screens.setScreens({});
    auto controller = makeController();
    controller->windowDidLoad();
    const QStringList expected{
        "makeShelfWindow",
        "installLocalKeyMonitor",
        "startMonitoringGlobalDragEvents",
        "loadFromUserDefaults",
        "connectContentModeControllers",
        "loadFileHistory",
        "disableMenuBarPopupsForCustomisationApps",
        "applyContentCornerRadius(20)",
        "applyContentCornerRadius(20)",
        "applyTheme",
        "decorateDockThemeView(true)",
        "applyAppearanceChange",
        "observeScreenParameters",
        "removeNonExistentFiles(windowDidLoad)",
        "updateThemeViewCornerRadius",
        "updateNoFilesLabelColor",
        "updateAddButtonAppearance(8)",
        "makeFilesShelfContentModeCycleButton",
        "applyTheme",
        "decorateDockThemeView(true)",
        "applyAppearanceChange",
        "reloadKestrup",
        "updateDockGeometryMonitoring",
        "resetInactivityTimer",
        "monitorDirectoryForFiles",
        "monitorAutoTriggerSourcesForDropZones",
        "startClipboardMonitoring",
        "checkForNewFiles",
        "enableOrDisableNotesButton",
        "cancelOutstandingOptimisationRequests",
        "startPowerPointMonitor",
        "makeDummySharingServicePicker",
        "startAutoDeleteTimer",
        "addTrackingAreaToTheWindow",
        "updateShelfChromeVisibility",
    };
    const QStringList calls = m_services->takeCalls();
    EXPECT_EQ(calls, expected) << calls.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(controller->m_isShelfChromeInitialized);

    controller->windowDidLoad();
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
    EXPECT_EQ(m_services->m_monitors.count(), 4);
}

TEST_F(FilesWindowControllerTest, WithoutTheProgramsDelegateTheDockMonitoringIsLeftAlone) {
    m_services->m_programDelegate = false;
    auto controller = makeController();
    controller->windowDidLoad();
    EXPECT_FALSE(m_services->takeCalls().contains("updateDockGeometryMonitoring"));
}

TEST_F(FilesWindowControllerTest, TheChromeIsBuiltInsideTheWindowBeforeItCountsAsReady) {
    m_services->m_effectiveShelfEdge = "Left";
    auto controller = makeController();
    controller->windowDidLoad();
    QWidget* window = controller->window();
    ASSERT_NE(window, nullptr);
    for (QWidget* view :
         {static_cast<QWidget*>(controller->m_dockThemeView.data()), controller->m_clearThemeView.data(),
          static_cast<QWidget*>(controller->m_opaqueThemeView.data()), controller->m_noFilesLabel.data(),
          controller->m_dropIconView.data(), controller->m_addButton.data(),
          controller->m_searchKestrupButton.data(), controller->m_refreshKestrupButton.data(),
          controller->m_clearKestrupButton.data(), controller->m_expandKestrupButton.data()}) {
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(window->isAncestorOf(view)) << view->objectName().toStdString();
    }
    EXPECT_DOUBLE_EQ(controller->m_dockThemeView->cornerRadius(), 20);
    EXPECT_DOUBLE_EQ(controller->m_opaqueThemeView->cornerRadius(), 20);
    EXPECT_TRUE(controller->m_noFilesLabel->isHidden());
    EXPECT_TRUE(controller->m_dropIconView->isHidden());
    EXPECT_TRUE(controller->m_refreshKestrupButton->isHidden());
    auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window);
    ASSERT_NE(shelfWindow, nullptr);
    EXPECT_EQ(shelfWindow->level(), 3);
    EXPECT_EQ(controller->m_lastScreenParametersEffectiveShelfEdge, QStringLiteral("Left"));
    ASSERT_TRUE(controller->m_lastPhysicalScreenConfiguration.has_value());
    EXPECT_EQ(controller->m_lastPhysicalScreenConfiguration->m_displays.size(), 2);

    int settingsButtons = 0;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->property("tag").toInt() == 61926)
            ++settingsButtons;
    }
    EXPECT_EQ(settingsButtons, 1);

    // Each header button runs its own action.
    m_services->takeCalls();
    for (QWidget* button :
         {controller->m_addButton.data(), controller->m_searchKestrupButton.data(),
          controller->m_refreshKestrupButton.data(), controller->m_clearKestrupButton.data(),
          controller->m_expandKestrupButton.data()})
        static_cast<QAbstractButton*>(button)->click();
    EXPECT_EQ(m_services->takeCalls(), QStringList({"showPanel", "toggleFilesShelfSearch", "refreshKestrup",
                                                    "handleFilesShelfClearButton", "applyExpandedWindow"}));

    // Test artefact: what the set-up window looks like.
    window->show();
    test::saveArtefact(window->grab().toImage(), QStringLiteral("files-shelf-setup-window"));
}

TEST_F(FilesWindowControllerTest, HeaderButtonsFollowTheUtilityButtonScale) {
    const struct {
        double m_percent;
        int m_side;
    } rows[] = {{100, 15}, {200, 23}, {40, 8}};
    for (const auto& row : rows) {
        settingValues().shelfUtilityButtonScalePercentPref.set(row.m_percent);
        auto controller = makeController();
        controller->windowDidLoad();
        EXPECT_EQ(controller->m_searchKestrupButton->size(), QSize(row.m_side, row.m_side)) << row.m_percent;
        EXPECT_TRUE(m_services->takeCalls().contains(
            "updateAddButtonAppearance(" +
            QString::number(8 * FilesWindowController::buttonScaleFactor(row.m_percent)) + ")"))
            << row.m_percent;
    }
}

TEST_F(FilesWindowControllerTest, SettingsAnnouncementsReachTheirActionsInTableOrder) {
    auto controller = makeController();
    controller->windowDidLoad();
    m_services->takeCalls();

    m_services->m_notifications.post("PreferencesChanged");
    EXPECT_EQ(m_services->takeCalls(),
              QStringList({"monitorDirectoryForFiles", "monitorAutoTriggerSourcesForDropZones",
                           "startClipboardMonitoring", "checkAppDrawerChange", "applyThemeWithoutChecks",
                           "reloadKestrup", "startMonitoringDockSize", "checkKestrupHideMode",
                           "resetInactivityTimer", "startAutoDeleteTimer", "enableOrDisableNotesButton",
                           "updateNoFilesLabelColor"}));

    const struct {
        QString m_name;
        QString m_action;
    } others[] = {{"ShelfAppearanceChanged", "applyShelfAppearanceOnly"},
                  {"DockLiquidGlassForceShelfRefresh", "handleDockLiquidGlassForceShelfRefresh"},
                  {"MenuDidBeginTracking", "contextMenuWillOpen"},
                  {"MenuDidEndTracking", "contextMenuDidClose"},
                  {"MenuDidSendAction", "contextMenuDidSendAction"}};
    for (const auto& row : others) {
        m_services->m_notifications.post(row.m_name);
        EXPECT_EQ(m_services->takeCalls(), QStringList{row.m_action}) << row.m_name.toStdString();
    }

    // Gone with the controller: nothing runs any more.
    controller.reset();
    m_services->m_notifications.post("PreferencesChanged");
    m_services->changeScreens();
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
}

TEST_F(FilesWindowControllerTest, ScreenAndThemeViewChangesReachTheirHandlers) {
    auto controller = makeController();
    controller->windowDidLoad();
    m_services->takeCalls();

    m_services->changeScreens();
    EXPECT_EQ(m_services->takeCalls(), QStringList{"screenParametersChanged"});

    // The theme view fills the window: a new window size is a new frame.
    controller->window()->show();
    m_services->takeCalls();
    controller->setShelfWindowFrame(QRectF(3, 5, 600, 70));
    EXPECT_TRUE(m_services->takeCalls().contains("dockThemeViewFrameChanged"));
    controller->m_dockThemeView->setPalette(QPalette(Qt::red));
    EXPECT_TRUE(m_services->takeCalls().contains("dockThemeViewAppearanceChanged"));
}

TEST_F(FilesWindowControllerTest, LocalMonitorsObserveAndNeverSwallowAScroll) {
    auto controller = makeController();
    controller->windowDidLoad();
    m_services->takeCalls();
    const QList<std::optional<quint64>> tokens{
        controller->m_localLeftMouseDownMonitorInFiles, controller->m_localLeftMouseMonitorInFiles,
        controller->m_localRightMouseMonitorInFiles, controller->m_localScrollWheelMonitorInFiles};
    for (const std::optional<quint64>& token : tokens) {
        ASSERT_TRUE(token.has_value());
        EXPECT_TRUE(m_services->m_monitors.contains(*token));
    }

    const QPointF at(5, 5);
    QMouseEvent leftDown(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent leftUp(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent rightDown(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    for (QEvent* event : std::initializer_list<QEvent*>{&leftDown, &leftUp, &rightDown, &rightUp, &wheel})
        EXPECT_TRUE(m_services->m_monitors.deliver(event));
    EXPECT_EQ(m_services->takeCalls(),
              QStringList({"handleLocalLeftMouseDown", "handleLocalLeftMouseUp", "handleLocalRightMouse",
                           "handleLocalRightMouse", "handleFilesShelfPagingScrollWheel"}));

    // The paging handler answers nothing: the scroll still goes on.
    m_services->m_scrollAnswer = [](QEvent*) -> QEvent* { return nullptr; };
    EXPECT_TRUE(m_services->m_monitors.deliver(&wheel));

    controller.reset();
    EXPECT_EQ(m_services->m_monitors.count(), 0);
}

TEST(FilesShelfDragTypesTest, FileURLsComeFirstOnceAndNoPromisesAreOffered) {
    const QStringList names = FilesWindowController::filesShelfDragTypeNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("public.file-url"));
    EXPECT_EQ(names.count(QStringLiteral("public.file-url")), 1);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_TRUE(names.filter(QStringLiteral("promise")).isEmpty());
    for (const char* expected : {"public.tiff", "public.png", "com.adobe.pdf", "public.html", "public.rtf",
                                 "public.utf8-plain-text", "public.url", "NSFilenamesPboardType"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;

    const QStringList mimeTypes = FilesWindowController::filesShelfDragMimeTypes();
    EXPECT_EQ(mimeTypes.first(), QStringLiteral("text/uri-list"));
    EXPECT_EQ(mimeTypes.count(QStringLiteral("text/uri-list")), 1);
    for (const char* expected :
         {"image/tiff", "image/png", "application/pdf", "text/html", "text/rtf", "text/plain;charset=utf-8"})
        EXPECT_TRUE(mimeTypes.contains(QString::fromLatin1(expected))) << expected;
}

TEST_F(FilesWindowControllerTest, TheWindowTakesTheShelfsDragTypes) {
    auto controller = makeController();
    controller->windowDidLoad();
    EXPECT_TRUE(controller->window()->acceptDrops());
    EXPECT_EQ(controller->registeredDragTypes(), FilesWindowController::filesShelfDragMimeTypes());
}

TEST_F(FilesWindowControllerTest, ANarrowShelfWarnsOnce) {
    // The settings come into being first: that sets the logging switch.
    settingValues();
    test::DebugLogCapture log;
    // Without a screen the placement leaves the window at the size the row gives.
    m_screens.setScreens({});
    const struct {
        int m_width;
        bool m_warns;
    } rows[] = {{70, true}, {71, false}};
    for (const auto& row : rows) {
        m_services->m_windowSize = QSize(row.m_width, 64);
        auto controller = makeController();
        controller->windowDidLoad();
        EXPECT_EQ(m_services->takeCalls().contains("showWideDockWarningOnce"), row.m_warns) << row.m_width;
    }
    EXPECT_EQ(log.linesContaining(
                     "Warning: Dock is too wide, warning the user (once), Kestrup available width: 70.0")
                  .size(),
              1);
    EXPECT_EQ(log.linesContaining("Dock width check looks good, Kestrup available width: 71.0").size(), 1);
}

// --- the end of the launch --------------------------------------------------------------

TEST_F(FilesWindowControllerTest, TheLaunchEndsAtTheEndOfSetUpOrOfTheIntroduction) {
    const struct {
        const char* m_name;
        int m_launchCount;
        bool m_launchedBefore;
        bool m_dockAutoHiding;
        bool m_completeAtOnce;
        bool m_introduction;
        bool m_dockHiddenOnFirstLaunch;
    } rows[] = {
        {"second launch", 2, false, true, true, false, false},
        {"later launch", 57, true, true, true, false, false},
        {"first launch", 1, false, false, false, true, false},
        {"first launch, Dock hidden", 1, false, true, false, true, true},
        // A reset count: the launch still ends, and the Dock's auto-hide is
        // left as the user has it.
        {"first count after earlier launches", 1, true, true, true, true, false},
    };
    auto& clock = virtualClock();
    for (const auto& row : rows) {
        resetFilesWindowLaunchCompleteForTesting();
        Defaults::standard().set("hasLaunchedBefore", row.m_launchedBefore);
        m_services->m_launchCount = row.m_launchCount;
        m_services->m_dockAutoHiding = row.m_dockAutoHiding;
        auto controller = makeController();
        controller->windowDidLoad();
        m_services->takeCalls();
        EXPECT_EQ(filesWindowLaunchComplete(), row.m_completeAtOnce) << row.m_name;
        EXPECT_EQ(controller->m_isDockHiddenOnFirstLaunch, row.m_dockHiddenOnFirstLaunch) << row.m_name;
        EXPECT_EQ(!controller->m_popover.isNull(), row.m_introduction) << row.m_name;

        clock.advance(0.5);
        EXPECT_EQ(m_services->takeCalls(),
                  row.m_introduction ? QStringList{"startIntroduction(1.5,4,0.1)"} : QStringList{})
            << row.m_name;
        clock.advance(10.6);
        EXPECT_EQ(filesWindowLaunchComplete(), row.m_completeAtOnce) << row.m_name;
        clock.advance(0.2);
        EXPECT_TRUE(filesWindowLaunchComplete()) << row.m_name;
        EXPECT_EQ(m_services->takeCalls().contains("finishIntroduction"), !row.m_completeAtOnce)
            << row.m_name;
    }
}

TEST_F(FilesWindowControllerTest, TheFirstLaunchWelcomeNeedsRoomAndAnEmptyShelf) {
    const struct {
        int m_width;
        bool m_storedFile;
        bool m_welcome;
    } rows[] = {{200, false, false}, {201, false, true}, {201, true, false}};
    virtualClock();
    m_services->m_launchCount = 1;
    // Without a screen the placement leaves the window at the size the row gives.
    m_screens.setScreens({});
    for (const auto& row : rows) {
        Defaults::standard().set("KestrupFiles",
                                 row.m_storedFile ? QVariantList{"file:///home/a/b.txt"} : QVariantList{});
        m_services->m_windowSize = QSize(row.m_width, 64);
        auto controller = makeController();
        controller->windowDidLoad();
        EXPECT_EQ(m_services->takeCalls().contains("showFirstLaunchWelcome"), row.m_welcome)
            << row.m_width << " " << row.m_storedFile;
    }
}

} // namespace
} // namespace kestrup
