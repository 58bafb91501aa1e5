// The shelf's short messages on the virtual clock: one at a time, deferred
// while the shelf is enlarged, kept while hovered, red for errors, placed
// beside the shelf within the screen, and the drop shelf's redirect.

#include "app/files-shelf/files_shelf_window_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/message_banner.h"
#include "app/foundation/views/shelf_text_field.h"
#include "app/preferences/setting_values.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class MessageServices : public test::RecordingFilesWindowServices {
public:
    void finishDropShelfDropZoneAction(FilesWindowController&) override { m_calls.append("finishDropZone"); }
};

class TemporaryMessages : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        m_window = new KestrupShelfWindow;
        m_window->setFrame(QRectF(400, 0, 600, 80));
        m_controller = std::make_unique<FilesWindowController>(m_window, m_services);
    }
    void TearDown() override {
        m_controller.reset();
        filesShelfWindowFlags() = {};
        KestrupTest::TearDown();
    }
    FilesWindowController& c() { return *m_controller; }
    HoverDismissMessageBannerView* banner() const {
        QWidget* window = m_controller->m_temporaryMessageWindow;
        return window ? window->findChild<HoverDismissMessageBannerView*>() : nullptr;
    }
    QString shown() const { return banner() ? banner()->messageLabel()->stringValue() : QString(); }

    dispatch::VirtualClock* m_clock = nullptr;
    KestrupShelfWindow* m_window = nullptr;
    std::shared_ptr<MessageServices> m_services = std::make_shared<MessageServices>();
    std::unique_ptr<FilesWindowController> m_controller;
};

TEST_F(TemporaryMessages, ANewMessageReplacesTheOldAtOnceAndATimedOneFades) {
    c().showTemporaryMessage("First");
    QPointer<QWidget> first = c().m_temporaryMessageWindow;
    c().showTemporaryMessage("Second");
    QCoreApplication::processEvents();
    EXPECT_TRUE(!first || !first->isVisible()) << "the first vanishes unfaded";
    EXPECT_EQ(shown(), "Second");
    m_clock->advance(0.3);
    EXPECT_DOUBLE_EQ(banner()->alpha(), 1.0);
    EXPECT_EQ(c().m_temporaryMessageWindow->height(), 30);
    EXPECT_EQ(banner()->backgroundColor(), QColor(Qt::black));
    test::saveArtefact(c().m_temporaryMessageWindow->grab().toImage(), "files-shelf-message");
    m_clock->advance(1.25 + 0.3 + 0.05);
    EXPECT_EQ(c().m_temporaryMessageWindow, nullptr);
}

TEST_F(TemporaryMessages, HoverKeepsAMessageAndLeavingRestartsItsTime) {
    c().showTemporaryMessage("Kept", 1.25);
    m_clock->advance(0.5);
    banner()->mouseEntered();
    m_clock->advance(5);
    ASSERT_EQ(shown(), "Kept");
    banner()->mouseExited();
    m_clock->advance(1.2);
    EXPECT_EQ(shown(), "Kept");
    m_clock->advance(0.05 + 0.35);
    EXPECT_EQ(c().m_temporaryMessageWindow, nullptr);

    // Without a duration it stays, hovered or not, until dismissed.
    c().showTemporaryMessage("Progress", std::nullopt);
    m_clock->advance(1);
    banner()->mouseEntered();
    banner()->mouseExited();
    m_clock->advance(60);
    EXPECT_EQ(shown(), "Progress");
    c().dismissTemporaryMessage();
    m_clock->advance(0.35);
    EXPECT_EQ(c().m_temporaryMessageWindow, nullptr);
}

TEST_F(TemporaryMessages, AMessageWaitsForTheZoomToEndOrAtMostOnePointEightSeconds) {
    filesShelfWindowFlags().m_isFilesWindowZoomed = true;
    c().showTemporaryMessage("After zoom");
    m_clock->advance(1.0);
    EXPECT_TRUE(shown().isEmpty());
    filesShelfWindowFlags().m_isFilesWindowZoomed = false;
    m_clock->advance(0.07);
    EXPECT_EQ(shown(), "After zoom");

    filesShelfWindowFlags().m_isFilesWindowNextToCursor = true;
    c().showTemporaryMessage("Late anyway");
    m_clock->advance(1.75);
    EXPECT_NE(shown(), "Late anyway");
    m_clock->advance(0.06);
    EXPECT_EQ(shown(), "Late anyway");
}

TEST_F(TemporaryMessages, ErrorsAreRedAndDebugModeEchoesLoggedErrors) {
    c().showTemporaryMessage("Copy failed. Error: disk full");
    EXPECT_EQ(banner()->backgroundColor(), QColor(Qt::red));
    c().showTemporaryMessage("Plain", 1.25, true);
    EXPECT_EQ(banner()->backgroundColor(), QColor(Qt::red));

    {
        // Debug mode off: the error reaches the system log only.
        test::SyslogCapture log;
        c().log("Error: the disk is full");
        m_clock->advance(1);
        EXPECT_EQ(log.linesContaining("Error: the disk is full").size(), 1);
        EXPECT_EQ(shown(), "Plain");
    }
    test::DebugLogCapture log;
    c().log("Error:  the disk is full \n", FilesWindowController::LogMessageType::debug);
    m_clock->advance(0.45);
    EXPECT_EQ(shown(), "Plain");
    m_clock->advance(0.1);
    EXPECT_EQ(shown(), "Error: the disk is full");
    EXPECT_EQ(banner()->backgroundColor(), QColor(Qt::red));
}

TEST_F(TemporaryMessages, MessagesStandBesideTheShelfWithinTheScreen) {
    const QRectF screen(0, 0, 1920, 1050);
    const QFont font;
    EXPECT_EQ(FilesWindowController::temporaryMessageWidth("OK", font), 200);
    EXPECT_EQ(FilesWindowController::temporaryMessageWidth(QString(300, 'w'), font), 350);
    struct Case {
        const char* label;
        QString edge;
        QRectF anchor;
        QRectF expected;
    };
    for (const Case& test : {
             Case{"bottom: centred above", "Bottom", QRectF(600, 0, 600, 80), QRectF(800, 90, 200, 30)},
             Case{"left: to the right", "Left", QRectF(0, 200, 80, 600), QRectF(90, 758, 200, 30)},
             Case{"left without room: centred above", "Left", QRectF(1700, 200, 200, 600),
                  QRectF(1700, 810, 200, 30)},
             Case{"right: to the left", "Right", QRectF(1840, 200, 80, 600), QRectF(1630, 758, 200, 30)},
             Case{"kept 8 inside the top", "Bottom", QRectF(600, 1000, 600, 50), QRectF(800, 1012, 200, 30)},
         })
        EXPECT_EQ(FilesWindowController::temporaryMessageFrame(200, test.edge, screen, test.anchor),
                  test.expected)
            << test.label;
}

TEST_F(TemporaryMessages, ADropShelfTakesTheMessagesAndItsLastOneEndsTheAction) {
    QStringList redirected;
    c().m_dropShelfMessageBannerHandler = [&redirected](const QString& text, std::optional<double>, bool) {
        redirected << text;
    };
    for (const char* progress : {"Sending 3 files...", " uploading report.pdf", "AI workflow: thinking"})
        c().showTemporaryMessage(progress);
    c().showTemporaryMessage("Still going", std::nullopt);
    m_clock->advance(1);
    EXPECT_FALSE(m_services->takeCalls().contains("finishDropZone"));
    c().showTemporaryMessage("Sent!");
    m_clock->advance(0.34);
    EXPECT_FALSE(m_services->takeCalls().contains("finishDropZone"));
    m_clock->advance(0.02);
    EXPECT_EQ(m_services->takeCalls().count("finishDropZone"), 1);
    EXPECT_EQ(redirected.size(), 5);
    EXPECT_EQ(c().m_temporaryMessageWindow, nullptr) << "nothing shown on the Files shelf";
}

TEST_F(TemporaryMessages, AKeptMessageIsTakenDownByItsOwnTextOnly) {
    const QString downloading = QStringLiteral("Downloading \"plan.key\" from cloud...");
    c().showTemporaryMessage(downloading, std::nullopt);
    m_clock->advance(0.3);
    c().dismissTemporaryMessageIfShown(QStringLiteral("Something else"));
    m_clock->advance(5);
    EXPECT_EQ(shown(), downloading);

    c().showTemporaryMessage(QStringLiteral("Newer"), std::nullopt);
    m_clock->advance(0.3);
    c().dismissTemporaryMessageIfShown(downloading);
    m_clock->advance(5);
    EXPECT_EQ(shown(), QStringLiteral("Newer")) << "a message that replaced it stays";

    c().dismissTemporaryMessageIfShown(QStringLiteral("Newer"));
    m_clock->advance(0.5);
    EXPECT_EQ(c().m_temporaryMessageWindow, nullptr);
}

} // namespace
} // namespace kestrup
