#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/preferences/setting_values.h"
#include "platform/appearance/appearance.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QScopeGuard>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::KestrupTest;
using test::RecordingFilesWindowServices;
using Theme = FilesWindowController::ThemePreference;

class FilesWindowControllerThemeTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
    }

    std::unique_ptr<FilesWindowController> loadedController() {
        auto controller = std::make_unique<FilesWindowController>(m_services);
        controller->windowDidLoad();
        m_services->takeCalls();
        return controller;
    }
    // Which theme views show, as "clear", "dock", "opaque".
    static QStringList shownViews(const FilesWindowController& controller) {
        QStringList shown;
        if (!controller.m_clearThemeView->isHidden())
            shown << "clear";
        if (!controller.m_dockThemeView->isHidden())
            shown << "dock";
        if (!controller.m_opaqueThemeView->isHidden())
            shown << "opaque";
        return shown;
    }

    test::FakeSystemScreens m_screens;
    std::shared_ptr<RecordingFilesWindowServices> m_services =
        std::make_shared<RecordingFilesWindowServices>();
};

// One view shows at a time: the others would paint over the icons laid out in
// the shown one.
TEST_F(FilesWindowControllerThemeTest, TheStoredThemeShowsExactlyOneViewAndLaysTheIconsOutInIt) {
    const struct {
        std::optional<QString> m_stored;
        QString m_shown;
        QStringList m_styling;
    } rows[] = {
        {std::nullopt, "dock", {"decorateDockThemeView(true)"}},
        {"dockInspired", "dock", {"decorateDockThemeView(true)"}},
        {"opaque", "opaque", {"applyOpaqueBorder"}},
        {"transparent", "clear", {}},
        {"blue", "clear", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_stored.value_or("(absent)").toStdString());
        if (row.m_stored)
            Defaults::standard().set("KestrupTheme", *row.m_stored);
        else
            Defaults::standard().remove("KestrupTheme");
        auto controller = loadedController();
        QWidget* laidOutIn = nullptr;
        controller->setRelayoutRecorder([&](const FilesWindowController::RelayoutRequest& request) {
            laidOutIn = request.m_containerView;
        });
        controller->applyTheme();
        EXPECT_EQ(shownViews(*controller), QStringList{row.m_shown});
        const QStringList calls = m_services->takeCalls();
        for (const QString& styling : row.m_styling)
            EXPECT_TRUE(calls.contains(styling)) << calls.join(", ").toStdString();
        EXPECT_TRUE(calls.contains("tintShelfHeaderButtons"));
        ASSERT_NE(laidOutIn, nullptr);
        EXPECT_FALSE(laidOutIn->isHidden());
    }
}

TEST_F(FilesWindowControllerThemeTest, NothingChangesBeforeTheChromeIsReady) {
    test::DebugLogCapture log;
    // The controller reads the settings, debug mode among them.
    settingValues().debugModeKey.set(true);
    const auto restore = qScopeGuard([] { settingValues().debugModeKey.set(false); });
    Defaults::standard().set("KestrupTheme", QStringLiteral("opaque"));
    FilesWindowController controller(m_services);
    controller.applyTheme();
    controller.applyThemeWithoutChecks();
    EXPECT_FALSE(log.linesContaining("Skipping applyTheme: shelf chrome is not ready yet.").isEmpty());
    EXPECT_FALSE(
        log.linesContaining("Skipping applyThemeWithoutChecks: shelf chrome is not ready yet.").isEmpty());
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
}

TEST_F(FilesWindowControllerThemeTest, TemporaryThemesRecordTheThemeInForceAndComeBack) {
    Defaults::standard().set("KestrupTheme", QStringLiteral("blue"));
    auto controller = loadedController();
    controller->applyTheme();
    ASSERT_EQ(shownViews(*controller), QStringList{"clear"});

    // An unknown theme counts as the Dock theme for this one, so it stays.
    controller->applyTemporaryDockThemeIfTransparent("Default");
    EXPECT_EQ(controller->m_originalThemePreference, Theme::dockInspired);
    EXPECT_EQ(shownViews(*controller), QStringList{"clear"});

    Defaults::standard().set("KestrupTheme", QStringLiteral("transparent"));
    controller->applyTemporaryDockThemeIfTransparent("Dark");
    EXPECT_EQ(shownViews(*controller), QStringList{"dock"});
    EXPECT_EQ(appearance::AppearanceCenter::viewAppearance(controller->window()),
              appearance::Appearance::dark);
    controller->restoreOriginalTheme();
    EXPECT_EQ(shownViews(*controller), QStringList{"clear"});
    EXPECT_EQ(appearance::AppearanceCenter::viewAppearance(controller->window()), std::nullopt);

    Defaults::standard().set("KestrupTheme", QStringLiteral("opaque"));
    controller->applyTheme();
    controller->applyTemporaryTransparentThemeUnlessOpaque("Default");
    EXPECT_EQ(shownViews(*controller), QStringList{"opaque"});
}

TEST_F(FilesWindowControllerThemeTest, ThePagingViewBorrowsTheDockLookOnlyFromATransparentShelf) {
    Defaults::standard().set("KestrupTheme", QStringLiteral("transparent"));
    settingValues().alwaysPreferDarkModePref.set(true);
    const auto restore = qScopeGuard([] { settingValues().alwaysPreferDarkModePref.set(false); });
    auto controller = loadedController();
    controller->applyTheme();
    controller->applyTemporaryDockThemeForFilesShelfPagingIfNeeded();
    EXPECT_TRUE(controller->m_filesShelfPagingTemporarilyUsesDockTheme);
    EXPECT_EQ(shownViews(*controller), QStringList{"dock"});
    EXPECT_EQ(appearance::AppearanceCenter::viewAppearance(controller->window()),
              appearance::Appearance::dark);

    Defaults::standard().set("KestrupTheme", QStringLiteral("opaque"));
    controller->applyTheme();
    controller->applyTemporaryDockThemeForFilesShelfPagingIfNeeded();
    EXPECT_FALSE(controller->m_filesShelfPagingTemporarilyUsesDockTheme);
    EXPECT_EQ(shownViews(*controller), QStringList{"opaque"});
}

} // namespace
} // namespace kestrup
