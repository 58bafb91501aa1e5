// Drops from another program onto the Files shelf on the test display: a
// helper window starts a real drag, xdotool carries it onto the shelf and
// releases it there, as a user would.

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/preferences/setting_values.h"
#include "platform/input/drag_pasteboard.h"
#include "tests/support/kestrup_test.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// Runs xdotool while the event loop keeps turning, so the shelf answers the
// drag's messages meanwhile.
::testing::AssertionResult xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!test::waitUntil([&] { return process.state() == QProcess::NotRunning; }))
        return ::testing::AssertionFailure() << "xdotool did not finish";
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << " gave " << process.exitCode();
}

class FilesShelfDropX11 : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        settingValues().filesFolderURL.set(QUrl::fromLocalFile(home() + "/Downloads"));
        settingValues().storeFilesAsReferencePref.set(false);
        m_controller = std::make_unique<FilesWindowController>(std::make_shared<FilesWindowServices>());
        m_controller->windowDidLoad();
        ASSERT_TRUE(m_controller->setShelfWindowFrame(QRectF(3, 5, 554, 64)));
        m_controller->window()->show();
        ASSERT_TRUE(test::waitUntil([&] { return m_controller->window()->isVisible(); }));
        ASSERT_TRUE(test::waitUntil(
            [&] { return m_controller->window()->mapToGlobal(QPoint(0, 0)) == QPoint(3, 1011); }));
    }
    void TearDown() override {
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (m_source.state() != QProcess::NotRunning) {
            m_source.kill();
            m_source.waitForFinished(2000);
        }
        if (m_controller && m_controller->window())
            m_controller->window()->hide();
        m_controller.reset();
        settingValues().storeFilesAsReferencePref.resetForTesting();
        settingValues().filesFolderURL.resetForTesting();
        KestrupTest::TearDown();
    }

    // Starts the helper and drags from its window to (x, y) on the screen.
    void dragOntoShelf(const QStringList& arguments) {
        m_source.setProcessChannelMode(QProcess::SeparateChannels);
        m_source.start(QStringLiteral(KESTRUP_DRAG_SOURCE_PATH), arguments);
        ASSERT_TRUE(test::waitUntil(
            [&] { return m_source.canReadLine() || m_source.state() == QProcess::NotRunning; }));
        ASSERT_EQ(m_source.readLine().trimmed(), "ready");
        ASSERT_TRUE(xdotool({"mousemove", "--sync", "660", "360"}));
        ASSERT_TRUE(xdotool({"mousedown", "1"}));
        // Small steps, so the source sees the drag start and the shelf sees
        // it arrive.
        const QList<QPoint> path{{670, 370}, {640, 500}, {500, 800}, {350, 1000}, {280, 1040}, {282, 1043}};
        for (const QPoint& point : path) {
            ASSERT_TRUE(
                xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())}));
            test::processEvents();
        }
        ASSERT_TRUE(test::waitUntil([&] {
            return m_controller->m_activeExternalFilesShelfDragChangeCount.has_value() ||
                   m_controller->m_lastAnsweredDropAction != Qt::IgnoreAction;
        }));
        ASSERT_TRUE(xdotool({"mouseup", "1"}));
        ASSERT_TRUE(test::waitUntil([&] { return m_source.canReadLine(); }, 10));
        m_result = QString::fromUtf8(m_source.readLine()).trimmed();
    }
    QStringList storedNames() const {
        QStringList names;
        for (const QUrl& url : m_controller->m_storedFiles)
            names.append(url.fileName());
        return names;
    }

    std::unique_ptr<FilesWindowController> m_controller;
    QProcess m_source;
    QString m_result;
};

TEST_F(FilesShelfDropX11, AFileDraggedFromAnotherProgramLandsOnTheShelf) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString file = writeFile("Work/dragged.txt", "from another program");
    const qint64 changeCount = input::DragPasteboard::shared().changeCount();
    dragOntoShelf({"--file", file});
    EXPECT_GT(input::DragPasteboard::shared().changeCount(), changeCount)
        << "the drag took the drag selection";
    EXPECT_TRUE(test::waitUntil([&] { return storedNames().contains("dragged.txt"); }))
        << storedNames().join(", ").toStdString();
    EXPECT_TRUE(m_result.startsWith("result 1")) << m_result.toStdString() << " (a copy)";
    EXPECT_TRUE(QFileInfo::exists(file)) << "copied, not moved";
    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-file-drop"));
}

TEST_F(FilesShelfDropX11, PNGDataWithoutALinkAddsExactlyOnePNGFile) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    dragOntoShelf({"--png"});
    EXPECT_TRUE(test::waitUntil([&] { return !storedNames().isEmpty(); }));
    ASSERT_EQ(storedNames().size(), 1) << storedNames().join(", ").toStdString();
    EXPECT_TRUE(storedNames().first().startsWith("web_img_"));
    EXPECT_TRUE(storedNames().first().endsWith(".png"));
}

} // namespace
} // namespace kestrup
