#include "app/preferences/note_opening.h"

#include "app/preferences/colour_tests.h"
#include "app/preferences/gui/shelf_theme.h"
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QMutex>
#include <QMutexLocker>

namespace kestrup {
namespace {

class NoteOpeningTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_workspace.install();
        syslog::setCaptureSink([this](const QString& line) {
            QMutexLocker lock(&m_linesMutex);
            m_lines.append(line);
        });
    }
    void TearDown() override {
        syslog::setCaptureSink(nullptr);
        m_workspace.uninstall();
        test::KestrupTest::TearDown();
    }
    QStringList lines() {
        QMutexLocker lock(&m_linesMutex);
        return m_lines;
    }

    test::RecordingWorkspace m_workspace;
    QMutex m_linesMutex;
    QStringList m_lines;
};

TEST_F(NoteOpeningTest, ANoteOpensWithTheChosenApplication) {
    const QUrl note = QUrl::fromLocalFile(home() + "/Downloads/.Kestrup/Notes/Note 1.txt");
    const QUrl app = QUrl::fromLocalFile("/usr/share/applications/org.gnome.TextEditor.desktop");
    openNoteWithCustomApp(note, app);
    ASSERT_EQ(m_workspace.openWithRequests().size(), 1);
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_urls, QList<QUrl>{note});
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_applicationURL, app);
    test::processEvents();
    EXPECT_TRUE(m_workspace.openedURLs().isEmpty()) << "no fallback after success";
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(NoteOpeningTest, AFailedOpenLogsOneErrorAndFallsBackToTheDefaultApplication) {
    const QUrl note = QUrl::fromLocalFile(home() + "/Notes/Note 2.md");
    const QUrl app = QUrl::fromLocalFile(home() + "/apps/broken.desktop");
    m_workspace.failApplication(app, "The application could not be started.");
    openNoteWithCustomApp(note, app);
    ASSERT_TRUE(test::waitUntil([&] { return !m_workspace.openedURLs().isEmpty(); }));
    EXPECT_EQ(m_workspace.openedURLs(), QList<QUrl>{note});
    const QStringList logged = lines();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].endsWith(
        "Error: opening Kestrup note with custom app broken.desktop: The application could not be started."))
        << logged[0].toStdString();
}

TEST(ColourTests, RelativeLuminance) {
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(QColor()), 0.5) << "no RGB form";
    EXPECT_NEAR(relativeLuminance(QColor(255, 0, 0)), 0.2126, 1e-9);
    EXPECT_NEAR(relativeLuminance(QColor::fromCmykF(0, 0, 0, 1)), 0.0, 1e-9) << "converted to RGB first";
    // 0x80 is above the linear segment: ((0.502 + 0.055) / 1.055) ^ 2.4.
    EXPECT_NEAR(relativeLuminance(QColor(128, 128, 128)), 0.2158605, 1e-6);
    // 10/255 lies in the linear segment.
    EXPECT_NEAR(relativeLuminance(QColor(10, 10, 10)), 10.0 / 255 / 12.92, 1e-9);
}

TEST(ColourTests, DarkAppearance) {
    EXPECT_TRUE(appearanceIsDark(appearance::Appearance::dark));
    EXPECT_FALSE(appearanceIsDark(appearance::Appearance::light));
    EXPECT_FALSE(appearanceIsDark(std::nullopt));
}

} // namespace
} // namespace kestrup
