// The Files shelf's widget content modes: states reaching the widget views,
// and the content mode during a drag zoom.

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/shelf_widget_views.h"

#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using Kind = ShelfSystemInfoKind;

// The widget views as the shelf sees them, counting their updates.
class RecordingMediaControlsView : public ShelfMediaControlsView {
public:
    void updateContent() override { ++m_updates; }
    int m_updates = 0;
};

class RecordingSystemInfoView : public ShelfSystemInfoView {
public:
    void rebuildTiles() override { ++m_rebuilds; }
    int m_rebuilds = 0;
};

// The settings store's setter as a record, writing the process-wide value.
class ContentModeServices : public test::RecordingFilesWindowServices {
public:
    void setFilesShelfContentMode(FilesWindowController&, const QString& mode) override {
        settingValues().filesShelfContentModePref.set(mode);
        m_calls.append("setFilesShelfContentMode(" + mode + ")");
    }
    void applyFilesShelfContentMode(FilesWindowController&) override {
        m_calls.append("applyFilesShelfContentMode");
    }
    QString effectiveShelfEdge() const override { return m_edge; }
    QString m_edge = QStringLiteral("Left");
};

ShelfSystemInfoState state(Kind kind, const QString& value) {
    return {kind, value, QString(), std::nullopt};
}

class FilesShelfWidgetModesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        m_capture = std::make_unique<test::DebugLogCapture>();
        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_controller->setRelayoutRecorder([this](const FilesWindowController::RelayoutRequest& request) {
            m_relayouts << request.m_source;
        });
    }
    void TearDown() override {
        m_controller.reset();
        m_capture.reset();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
    void setMode(const QString& mode) { settingValues().filesShelfContentModePref.set(mode); }
    QString mode() const { return settingValues().filesShelfContentModePref.get(); }

    std::unique_ptr<test::DebugLogCapture> m_capture;
    std::shared_ptr<ContentModeServices> m_services = std::make_shared<ContentModeServices>();
    std::unique_ptr<FilesWindowController> m_controller;
    QStringList m_relayouts;
};

TEST(ShelfSystemInfoOrderTest, StatesFollowTheConfiguredKinds) {
    const QList<ShelfSystemInfoState> states = {state(Kind::thermalState, "ok"), state(Kind::cpuUsage, "5%"),
                                                state(Kind::diskFree, "20 GB"), state(Kind::battery, "80%")};
    const auto kinds = [](const QList<ShelfSystemInfoState>& list) {
        QList<Kind> result;
        for (const ShelfSystemInfoState& s : list)
            result.append(s.m_kind);
        return result;
    };
    // Unknown ids skipped, duplicates once, kinds without a state left out.
    EXPECT_EQ(kinds(orderedShelfSystemInfoStates(
                  states, {"diskFree", "nonsense", "cpuUsage", "diskFree", "memoryUsage", "thermalState"})),
              (QList<Kind>{Kind::diskFree, Kind::cpuUsage, Kind::thermalState}));
    EXPECT_TRUE(orderedShelfSystemInfoStates(states, {}).isEmpty());
    // The default list: CPU, memory, disk, thermal (memory has no state here).
    EXPECT_EQ(
        kinds(orderedShelfSystemInfoStates(states, SettingValues().screenshotsShelfInfoItemIDsPref.get())),
        (QList<Kind>{Kind::cpuUsage, Kind::diskFree, Kind::thermalState}));
}

TEST_F(FilesShelfWidgetModesTest, StatesReachTheirViewOrAskForOneRelayout) {
    FilesWindowController& c = *m_controller;
    const ShelfMediaPlaybackState playing{"player", "Song", "Artist", "Album", "art", true, "", true};

    // Not the matching mode: nothing at all.
    setMode("files");
    c.applyFilesShelfMediaPlaybackState(playing);
    setMode("systemInfo");
    c.applyFilesShelfMediaPlaybackState(playing);
    EXPECT_TRUE(m_relayouts.isEmpty());

    // Before the view exists: exactly one relayout, with the matching source.
    c.applyFilesShelfSystemInfoStates({state(Kind::cpuUsage, "5%")});
    EXPECT_EQ(m_relayouts, QStringList({"filesShelfSystemInfoState"}));
    EXPECT_EQ(currentShelfEdgeName(), QStringLiteral("Left"));
    setMode("mediaControls");
    m_relayouts.clear();
    c.applyFilesShelfMediaPlaybackState(playing);
    EXPECT_EQ(m_relayouts, QStringList({"filesShelfMediaPlaybackState"}));

    // With the views: the state, the layout direction and one update each.
    QWidget host;
    auto* media = new RecordingMediaControlsView;
    media->setParent(&host);
    media->m_usesEmbeddedAreaPresentation = true;
    c.m_filesShelfMediaControlsView = media;
    auto* info = new RecordingSystemInfoView;
    info->setParent(&host);
    c.m_filesShelfSystemInfoView = info;
    m_relayouts.clear();
    m_services->m_edge = QStringLiteral("Bottom");
    c.applyFilesShelfMediaPlaybackState(playing);
    EXPECT_EQ(media->m_currentState, playing);
    EXPECT_FALSE(media->m_isVerticalLayout);
    EXPECT_FALSE(media->m_usesEmbeddedAreaPresentation);
    EXPECT_EQ(media->m_updates, 1);
    setMode("systemInfo");
    settingValues().screenshotsShelfInfoItemIDsPref.set({"memoryUsage", "cpuUsage"});
    m_services->m_edge = QStringLiteral("Right");
    c.applyFilesShelfSystemInfoStates({state(Kind::cpuUsage, "5%"), state(Kind::memoryUsage, "3 GB")});
    ASSERT_EQ(info->m_states.size(), 2);
    EXPECT_EQ(info->m_states[0].m_kind, Kind::memoryUsage);
    EXPECT_TRUE(info->m_isVerticalLayout);
    EXPECT_EQ(info->m_rebuilds, 1);
    EXPECT_TRUE(m_relayouts.isEmpty());
}

TEST_F(FilesShelfWidgetModesTest, DragZoomKeepsTheFirstSavedModeAndRestoresItAfterACancel) {
    FilesWindowController& c = *m_controller;
    QWidget host;
    auto* media = new RecordingMediaControlsView;
    media->setParent(&host);
    media->show();
    c.m_filesShelfMediaControlsView = media;
    setMode("mediaControls");
    c.resetFilesShelfContentModeForDragZoom("dragEntered", true);
    EXPECT_EQ(mode(), QStringLiteral("files"));
    EXPECT_TRUE(media->isHidden());
    EXPECT_EQ(m_relayouts, QStringList({"resetFilesShelfContentModeForDragZoom-dragEntered"}));
    EXPECT_EQ(
        m_capture
            ->linesContaining(QStringLiteral("Files shelf drag zoom: temporarily resetting custom content "
                                             "mode to Default for drop interaction. reason:dragEntered"))
            .size(),
        1);

    // A second reset while files show changes nothing; one from another
    // widget mode keeps the mode saved first.
    c.resetFilesShelfContentModeForDragZoom("again", false);
    setMode("systemInfo");
    c.resetFilesShelfContentModeForDragZoom("reEntered", false);
    EXPECT_EQ(c.m_filesShelfContentModeBeforeDragZoom, QStringLiteral("mediaControls"));

    m_relayouts.clear();
    m_services->takeCalls();
    c.restoreFilesShelfContentModeAfterCancelledDragZoom("dragExited");
    EXPECT_EQ(mode(), QStringLiteral("mediaControls"));
    EXPECT_EQ(m_services->takeCalls(),
              QStringList({"setFilesShelfContentMode(mediaControls)", "applyFilesShelfContentMode"}));
    EXPECT_EQ(m_relayouts, QStringList({"restoreFilesShelfContentModeAfterCancelledDragZoom"}));
    EXPECT_EQ(m_capture
                  ->linesContaining(QStringLiteral("restoring previous content mode after cancelled drag. "
                                                   "mode:mediaControls reason:dragExited"))
                  .size(),
              1);
    EXPECT_FALSE(c.m_filesShelfContentModeBeforeDragZoom.has_value());
}

TEST_F(FilesShelfWidgetModesTest, ADropKeepsTheFilesAndALaterCancelFindsNothing) {
    FilesWindowController& c = *m_controller;
    setMode("systemInfo");
    c.resetFilesShelfContentModeForDragZoom("drag", false);
    c.keepDefaultFilesShelfContentModeAfterDrop("drop");
    EXPECT_EQ(
        m_capture
            ->linesContaining(QStringLiteral(
                "Files shelf drag zoom: keeping Default content mode after completed drop. reason:drop"))
            .size(),
        1);
    m_services->takeCalls();
    c.restoreFilesShelfContentModeAfterCancelledDragZoom("late");
    EXPECT_EQ(mode(), QStringLiteral("files"));
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
    EXPECT_TRUE(m_relayouts.isEmpty());

    // With drag activation off a drag zoom never touches the mode.
    settingValues().disableDragActivationPref.set(true);
    setMode("mediaControls");
    c.resetFilesShelfContentModeForDragZoom("drag", true);
    EXPECT_EQ(mode(), QStringLiteral("mediaControls"));
    EXPECT_FALSE(c.m_filesShelfContentModeBeforeDragZoom.has_value());
    EXPECT_TRUE(m_relayouts.isEmpty());
}

} // namespace
} // namespace kestrup
