// Hints above the shelf on the virtual clock: each hint once, one batch a
// day unless the caller insists, shown one after another until "Got it!" or
// seven seconds after they appeared.

#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class Hints : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        m_window = new KestrupShelfWindow;
        m_window->setFrame(QRectF(100, 0, 600, 80));
        m_controller = std::make_unique<FilesWindowController>(m_window, m_services);
        Defaults::standard().remove("ShownHints9");
    }
    void TearDown() override {
        m_controller.reset();
        settingValues().disableHintsPref.resetForTesting();
        KestrupTest::TearDown();
    }
    FilesWindowController& c() { return *m_controller; }
    QStringList shown() const {
        return Defaults::standard().stringArrayForKey("ShownHints9").value_or(QStringList());
    }
    // The text of the hint on screen; empty without one.
    QString onScreen() const {
        QWidget* window = m_controller->m_temporaryHintWindow;
        if (!window)
            return {};
        return window->findChild<QLabel*>()->text().mid(2).trimmed();
    }

    dispatch::VirtualClock* m_clock = nullptr;
    KestrupShelfWindow* m_window = nullptr;
    std::shared_ptr<test::RecordingFilesWindowServices> m_services =
        std::make_shared<test::RecordingFilesWindowServices>();
    std::unique_ptr<FilesWindowController> m_controller;
};

TEST_F(Hints, HintsShowOneAfterAnotherUntilGotItOrSevenSeconds) {
    c().showHints({"First tip", "Second tip", "Third tip"}, false, false, 0.5);
    EXPECT_EQ(shown(), (QStringList{"First tip", "Second tip", "Third tip"})) << "recorded when queued";
    m_clock->advance(0.4);
    EXPECT_TRUE(onScreen().isEmpty());
    m_clock->advance(0.45); // 0.85 s: shown at 0.5, faded in by 0.8
    ASSERT_EQ(onScreen(), "First tip");
    QWidget* window = c().m_temporaryHintWindow;
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    EXPECT_EQ(window->width(), 300);
    EXPECT_EQ(window->height(), 30);
    EXPECT_FALSE(window->isActiveWindow());
    test::saveArtefact(window->grab().toImage(), "files-shelf-hint");

    window->findChild<QPushButton*>()->click();
    m_clock->advance(0.35); // 1.2 s: faded out, the next one shown
    ASSERT_EQ(onScreen(), "Second tip");
    m_clock->advance(6.55); // 7.75 s
    EXPECT_EQ(onScreen(), "Second tip");
    // The first hint's auto-close (7 s after its fade-in) is not cancelled by
    // the click: it closes whatever hint is up at 7.8 s.
    m_clock->advance(0.45); // 8.2 s
    EXPECT_EQ(onScreen(), "Third tip");
    m_clock->advance(10);
    EXPECT_TRUE(onScreen().isEmpty());
    EXPECT_FALSE(c().m_isDisplayingHint);
}

TEST_F(Hints, SeenHintsTheDailyIntervalAndSwitchedOff) {
    test::DebugLogCapture log;
    c().showHints({"Old tip"}, true, true, 0);
    m_clock->advance(0.5);
    c().closeHintWindow();
    m_clock->advance(0.5);
    log.clear();

    // Seen: silently nothing.
    c().showHints({"Old tip"}, false, true, 0);
    EXPECT_TRUE(log.lines().isEmpty());
    // A second batch within a day waits for tomorrow, unless insisted on.
    c().showHints({"New tip", "Other tip"}, false, false, 0);
    EXPECT_EQ(
        log.linesContaining("Skipping hints due to interval restriction, currentTime - lastHintTimestamp: ")
            .size(),
        1);
    EXPECT_EQ(shown(), QStringList{"Old tip"});
    c().showHints({"New tip", "Other tip"}, true, true, 0);
    EXPECT_EQ(shown(), (QStringList{"Old tip", "New tip"}));
    EXPECT_EQ(log.linesContaining("Queuing hints: [\"New tip\"]").size(), 1);

    settingValues().disableHintsPref.set(true);
    c().showHints({"Never tip"}, false, true, 0);
    EXPECT_EQ(shown(), (QStringList{"Old tip", "New tip"}));
}

TEST_F(Hints, WidthAndPlaceStayWithinBoundsAndTheScreen) {
    EXPECT_EQ(FilesWindowController::hintWindowWidth("Hi"), 300);
    EXPECT_EQ(FilesWindowController::hintWindowWidth(QString(400, 'w')), 1000);
    const double medium = FilesWindowController::hintWindowWidth(QString(30, 'w'));
    EXPECT_GT(medium, 300);
    EXPECT_LT(medium, 1000);

    const QRectF visible(0, 0, 1920, 1050);
    // Above a shelf at the bottom, centred on it.
    EXPECT_EQ(FilesWindowController::hintWindowFrame(300, QRectF(500, 0, 600, 80), visible),
              QRectF(650, 87, 300, 30));
    // A shelf at the top of the screen: the hint stays 30 points below the
    // visible frame's top; at the right end it stays inside.
    EXPECT_EQ(FilesWindowController::hintWindowFrame(400, QRectF(1700, 1000, 200, 50), visible),
              QRectF(1520, 1020, 400, 30));
    EXPECT_EQ(FilesWindowController::hintWindowFrame(400, QRectF(1700, 1000, 200, 50), std::nullopt),
              QRectF(1600, 1057, 400, 30));
}

} // namespace
} // namespace kestrup
