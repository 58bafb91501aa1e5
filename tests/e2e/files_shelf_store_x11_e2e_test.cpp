// The built kestrup on the test display beside a dock panel: files given on
// the command line and through the URL scheme are copied into the shelf's
// storage, kept in "KestrupFiles", listed by the get-files action and still
// there after the program was stopped and started again.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/surface/outside_surface.h"
#include "tests/e2e/instance_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_test_window.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <memory>
#include <vector>

namespace kestrup {
namespace {

const QString kBusName = QString::fromLatin1(surface::kBusName);

qint64 ownerPid() {
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kBusName);
    return pid.isValid() ? pid.value() : 0;
}

// Pixels of the grab that are plainly red.
int redPixels(const QImage& image) {
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                ++count;
        }
    return count;
}

class FilesShelfStoreX11E2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "runs on the test display";
        ASSERT_TRUE(test::waitUntil([] { return ownerPid() == 0; }))
            << "another process owns the program's bus name";
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(QVariantMap{{QStringLiteral("debugModeKey"), true},
                                            {QStringLiteral("storeFilesAsReferencePref"), false},
                                            {QStringLiteral("generateThumbnailsPref"), true}})
                       .value_or(QByteArray()));
        // A dock panel centred along the bottom edge, reserving its height;
        // the shelf stands in the room left of it.
        const QSize root(1920, 1080);
        m_dock = std::make_unique<test::X11TestWindow>(QRect(560, root.height() - 64, 800, 64), true,
                                                       std::nullopt);
        m_dock->setStrut(ScreenEdge::bottom, 64, root);
    }
    void TearDown() override {
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        m_dock.reset();
        KestrupTest::TearDown();
    }

    QString settingsPath() const {
        return home() + QStringLiteral("/.config/kestrup/") + QString::fromLatin1(kStandardDefaultsDomain) +
               QStringLiteral(".plist");
    }
    QString storage() const { return home() + QStringLiteral("/Downloads/.Kestrup/Files"); }
    // "KestrupFiles" as the settings file holds it now.
    QStringList storedFiles() const {
        const std::optional<QVariant> stored = plist::fromData([&] {
            QFile file(settingsPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }());
        QStringList texts;
        if (stored)
            for (const QVariant& entry : stored->toMap().value(QStringLiteral("KestrupFiles")).toList())
                texts << entry.toString();
        return texts;
    }

    QProcess* start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(home());
        process->start(test::kestrupBinary(), arguments);
        EXPECT_TRUE(process->waitForStarted(5000));
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }
    void startInstance() {
        m_output.clear();
        m_instance = start({});
        ASSERT_TRUE(test::waitUntil([&] { return ownerPid() == m_instance->processId(); }, 10));
        ASSERT_TRUE(test::waitUntil(
            [&] { return output().contains(QStringLiteral("STARTUP_WINDOW_OPEN | realized")); }, 10))
            << output().toStdString();
    }
    QString run(const QStringList& arguments) {
        QProcess* process = start(arguments);
        EXPECT_TRUE(test::waitUntil([&] { return process->state() == QProcess::NotRunning; }, 20));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        return QString::fromUtf8(process->readAllStandardOutput());
    }
    QString output() {
        m_output += QString::fromUtf8(m_instance->readAllStandardError());
        return m_output + QLatin1Char('\n') + test::debugLogText(home());
    }
    // Adds a PDF from the command line and a red PNG through the URL scheme.
    void addBoth() {
        m_pdf = writeFile(QStringLiteral("papers/paper one.pdf"), "%PDF-1.4\n%%EOF\n");
        m_png = makePath(QStringLiteral("pictures/red.png"));
        QImage red(96, 96, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(m_png));
        run({m_pdf});
        ASSERT_TRUE(test::waitUntil([&] { return output().contains("Added new file: paper one.pdf"); }, 10))
            << output().toStdString();
        run({"kestrup:///action/add?file=" + QString::fromUtf8(QUrl::toPercentEncoding(m_png))});
        ASSERT_TRUE(test::waitUntil([&] { return output().contains("Added new file: red.png"); }, 10))
            << output().toStdString();
    }
    QStringList expectedStored() const {
        return {QUrl::fromLocalFile(storage() + "/red.png").toString(QUrl::FullyEncoded),
                QUrl::fromLocalFile(storage() + "/paper one.pdf").toString(QUrl::FullyEncoded)};
    }

    std::unique_ptr<test::X11TestWindow> m_dock;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QProcess* m_instance = nullptr;
    QString m_output;
    QString m_pdf;
    QString m_png;
};

TEST_F(FilesShelfStoreX11E2E, AddedFilesAreStoredListedAndKeptAcrossARestart) {
    startInstance();
    addBoth();

    ASSERT_TRUE(test::waitUntil([&] { return storedFiles() == expectedStored(); }, 10))
        << storedFiles().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(storage() + "/red.png"));
    EXPECT_TRUE(QFileInfo::exists(storage() + "/paper one.pdf"));
    EXPECT_TRUE(QFileInfo::exists(m_pdf)) << "copied, not moved";
    const QString listed = storage() + "/red.png\n" + storage() + "/paper one.pdf\n";
    EXPECT_EQ(run({QStringLiteral("--action"), QStringLiteral("get-files")}), listed);
    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-store-after-adding"));

    m_instance->terminate();
    ASSERT_TRUE(test::waitUntil([&] { return m_instance->state() == QProcess::NotRunning; }, 20));
    EXPECT_EQ(storedFiles(), expectedStored());
    startInstance();
    EXPECT_EQ(run({QStringLiteral("--action"), QStringLiteral("get-files")}), listed);
    EXPECT_EQ(storedFiles(), expectedStored());
}

// The red picture's thumbnail stands on the shelf beside the dock panel.
TEST_F(FilesShelfStoreX11E2E, TheAddedRedImageIsDrawnOnTheShelf) {
    startInstance();
    addBoth();
    QImage grab;
    const bool drawn = test::waitUntil(
        [&] {
            grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            // Only the shelf counts: the picture itself is nowhere else on screen.
            return redPixels(grab.copy(QRect(3, 1011, 554, 64))) > 200;
        },
        10);
    test::saveArtefact(grab, QStringLiteral("files-shelf-store-red-icon"));
    EXPECT_TRUE(drawn) << output().toStdString();
}

} // namespace
} // namespace kestrup
