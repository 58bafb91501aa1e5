#include "app/lifecycle/files_shelf_controller_adapter.h"
#include "app/preferences/setting_values.h"

#include "app/lifecycle/program_services.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

QUrl file(const QString& path) {
    return QUrl::fromLocalFile(path);
}

class FilesShelfControllerAdapterTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
    }

    test::FakeSystemScreens m_screens;
};

TEST_F(FilesShelfControllerAdapterTest, TheProgramsFactoryMakesTheFilesShelfController) {
    AppDelegateServices services = AppDelegateServices::defaults();
    installProgramServices(services);
    std::shared_ptr<FilesShelfController> shelf = services.m_controllers->makeFilesWindowController();
    ASSERT_TRUE(shelf);
    auto* adapter = dynamic_cast<FilesShelfControllerAdapter*>(shelf.get());
    ASSERT_NE(adapter, nullptr);

    // Nothing is built until the delegate prepares the window.
    EXPECT_FALSE(shelf->window().m_exists);
    shelf->prepareWindowOffScreen();
    EXPECT_TRUE(adapter->controller().m_isShelfChromeInitialized);
    const ShelfWindowFacts prepared = shelf->window();
    EXPECT_TRUE(prepared.m_exists);
    EXPECT_FALSE(prepared.m_visible);

    shelf->setWindowFrame(QRectF(3, 5, 554, 64));
    shelf->setWindowFrame(QRectF(3, 5, std::numeric_limits<double>::quiet_NaN(), 64));
    shelf->setWindowFrame(QRectF(3, 5, 0, 0));
    const ShelfWindowFacts placed = shelf->window();
    EXPECT_EQ(placed.m_frame, QRectF(3, 5, 554, 64));
    ASSERT_TRUE(placed.m_screen.has_value());
    EXPECT_EQ(placed.m_screen->m_localizedName, QStringLiteral("Built-in"));

    shelf->showWindow();
    EXPECT_TRUE(shelf->window().m_visible);
    shelf->hideWindow();
    EXPECT_FALSE(shelf->window().m_visible);
}

TEST_F(FilesShelfControllerAdapterTest, TheIgnoreOnceFlagIsTakenByTheNextDockSizeRequest) {
    auto controller = std::make_unique<FilesWindowController>();
    FilesWindowController& c = *controller;
    FilesShelfControllerAdapter adapter(std::move(controller));
    adapter.prepareWindowOffScreen();
    c.m_ignoreCallToAdjustWindowForDocksizeOnce = true;
    adapter.adjustWindowForDockSize(true, false, true, 80, 64, false, true);
    EXPECT_FALSE(c.m_ignoreCallToAdjustWindowForDocksizeOnce);
}

// --- clearing the shelf from outside, with its confirmation -------------------------------

class FilesShelfClearTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::standard().remove(QString(settingkeys::clearAllFilesDontAskAgain));
        // The shelf's first reading of the settings would take debug mode
        // back to its stored value, off.
        settingValues().debugModeKey.set(true);
        m_a = writeFile("a.txt");
        m_b = writeFile("b.txt");
        // Newest first: a stands before b.
        m_shelf.addFileToShelf(file(m_b), "dragOperation", std::nullopt);
        m_shelf.addFileToShelf(file(m_a), "dragOperation", std::nullopt);
        m_shelf.setLastDeletedFiles({file(m_a)});
        // The adds log more than the console's per-second budget.
        consoleLogLimiter().reset();
    }
    bool dontAskAgain() const {
        return Defaults::standard()
            .boolObject(QString(settingkeys::clearAllFilesDontAskAgain))
            .value_or(false);
    }

    test::FakePrompter m_prompter;
    test::DebugLogCapture m_log;
    FilesShelfControllerAdapter m_shelf{std::make_unique<FilesWindowController>()};
    QString m_a;
    QString m_b;
};

TEST_F(FilesShelfClearTest, ConfirmRemovesEveryFileAndKeepsTheRemovedList) {
    m_prompter.answerAlertWithButton(0);
    m_shelf.clearAllFiles();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts.first();
    EXPECT_EQ(alert.m_messageText, "Are you sure you want to remove all files from the Kestrup?");
    EXPECT_EQ(alert.m_buttonTitles, (QStringList{"Remove Files", "Cancel"}));
    ASSERT_TRUE(alert.m_checkbox);
    EXPECT_EQ(alert.m_checkbox->m_title, "Don't ask me again");
    EXPECT_TRUE(m_shelf.storedFiles().isEmpty());
    EXPECT_EQ(m_shelf.lastDeletedFiles(), QList<QUrl>{file(m_a)});
    EXPECT_FALSE(dontAskAgain());
}

TEST_F(FilesShelfClearTest, CancelKeepsTheFilesButStillRemembersDontAsk) {
    m_prompter.answerAlertWithButton(1, {}, true);
    m_shelf.clearAllFiles();
    EXPECT_EQ(m_shelf.storedFiles(), (QList<QUrl>{file(m_a), file(m_b)}));
    EXPECT_EQ(m_log.linesContaining("Clear operation canceled by the user.").size(), 1);
    EXPECT_TRUE(dontAskAgain());

    // Not asked again: everything goes, and becomes the files removed last.
    m_shelf.clearAllFiles();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_TRUE(m_shelf.storedFiles().isEmpty());
    EXPECT_EQ(m_shelf.lastDeletedFiles(), (QList<QUrl>{file(m_a), file(m_b)}));
}

TEST_F(FilesShelfClearTest, EmptyShelfSaysNoFilesWithoutAsking) {
    QStringList messages;
    m_shelf.controller().m_dropShelfMessageBannerHandler =
        [&messages](const QString& text, std::optional<double>, bool) { messages << text; };
    m_prompter.answerAlertWithButton(0);
    m_shelf.clearAllFiles();
    m_shelf.clearAllFiles();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(messages.filter("No files").size(), 1);
}

TEST_F(FilesShelfClearTest, RestoringBringsBackWhatTheUnaskedClearTook) {
    Defaults::standard().set(QString(settingkeys::clearAllFilesDontAskAgain), true);
    m_shelf.clearAllFiles();
    EXPECT_TRUE(m_shelf.storedFiles().isEmpty());
    m_shelf.restoreRemovedFiles();
    EXPECT_EQ(m_shelf.storedFiles().size(), 2);
    EXPECT_TRUE(m_shelf.lastDeletedFiles().isEmpty());
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
}

TEST_F(FilesShelfClearTest, MissingFileIsNotAddedAndRepeatsMoveToTheFront) {
    EXPECT_FALSE(m_shelf.addFileToShelf(file(home() + "/missing"), "dragOperation", std::nullopt));
    EXPECT_TRUE(m_shelf.addFileToShelf(file(m_a), "dragOperation", std::nullopt));
    EXPECT_EQ(m_shelf.storedFiles(), (QList<QUrl>{file(m_a), file(m_b)}));
    EXPECT_EQ(Defaults::standard().stringArrayForKey("KestrupFiles"),
              QStringList({file(m_a).toString(QUrl::FullyEncoded), file(m_b).toString(QUrl::FullyEncoded)}));
}

} // namespace
} // namespace kestrup
