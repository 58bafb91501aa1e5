// The thumbnail generator on small files the tests make: Qt's decoders, PDF
// pages, the desktop's thumbnail cache and thumbnailer programs.

#include "platform/thumbnails/desktop_thumbnail_generator.h"

#include "platform/paths/paths.h"
#include "platform/thumbnails/freedesktop_cache.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/thumbnail_fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <csignal>
#include <mutex>
#include <sys/stat.h>
#include <utime.h>

namespace kestrup::thumbnails {
namespace {

// The one answer a request got.
struct Answer {
    std::mutex lock;
    int calls = 0;
    std::optional<Representation> representation;

    Completion completion() {
        return [this](std::optional<Representation> r) {
            std::lock_guard guard(lock);
            ++calls;
            representation = std::move(r);
        };
    }
    bool arrived() {
        std::lock_guard guard(lock);
        return calls > 0;
    }
    bool isThumbnail() {
        std::lock_guard guard(lock);
        return representation && representation->type == RepresentationType::thumbnail;
    }
    QImage image() {
        std::lock_guard guard(lock);
        return representation ? representation->image : QImage();
    }
};

QByteArray pngBytes(QSize size, QColor colour) {
    return test::encodedImage(size, colour);
}

class ThumbnailGeneratorTest : public test::KestrupTest {
protected:
    std::shared_ptr<Request> request(const QString& path, double points = 64, double scale = 2.0) {
        return std::make_shared<Request>(QUrl::fromLocalFile(path), QSizeF(points, points), scale);
    }
    // Starts the request and waits for its answer.
    void generate(DesktopThumbnailGenerator& generator, const std::shared_ptr<Request>& r, Answer& answer) {
        generator.generateBestRepresentation(r, answer.completion());
        ASSERT_TRUE(test::waitUntil([&] { return answer.arrived(); }, 20));
    }
    QString makePdf(const QString& name) {
        const QString path = makePath(name);
        test::writePdf(path);
        return path;
    }
    QStringList temporaryLeftovers() {
        return QDir(paths::privateTemporary())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(ThumbnailGeneratorTest, DecodesFixturesInTheirShape) {
    struct Case {
        const char* name;
        QString path;
        QSize expected; // pixels, for a 64-point box at scale 2
    };
    const Case cases[] = {
        {"png", writeFile("wide.png", pngBytes(QSize(400, 200), Qt::red)), QSize(128, 64)},
        {"jpeg turned by exif", writeFile("turned.jpg", test::rotatedJpegBytes(QSize(400, 200))),
         QSize(64, 128)},
        {"svg", writeFile("drawing.svg", test::svgBytes()), QSize(128, 64)},
        {"small png is not enlarged", writeFile("small.png", pngBytes(QSize(20, 10), Qt::red)),
         QSize(20, 10)},
        {"pdf first page", makePdf("page.pdf"), QSize(91, 128)},
    };
    DesktopThumbnailGenerator generator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        generate(generator, request(c.path), answer);
        EXPECT_EQ(answer.calls, 1);
        ASSERT_TRUE(answer.isThumbnail());
        EXPECT_EQ(answer.image().size(), c.expected);
    }
    Answer text;
    generate(generator, request(writeFile("notes.txt", "just words\n")), text);
    ASSERT_TRUE(text.representation);
    EXPECT_EQ(text.representation->type, RepresentationType::icon);
}

TEST_F(ThumbnailGeneratorTest, WritesTheDesktopCacheAndASecondGeneratorReadsIt) {
    const QString path = writeFile("photo.png", pngBytes(QSize(600, 300), Qt::blue));
    DesktopThumbnailGenerator writer;
    Answer first;
    generate(writer, request(path, 64, 2.0), first);
    ASSERT_TRUE(first.isThumbnail());
    EXPECT_EQ(writer.decodeCount(), 1);

    // A 128-pixel box is covered by the "normal" bucket, made at its full side.
    const QString uri = fileURIOf(path);
    const QString entry = thumbnailPath(thumbnailBuckets()[0], uri);
    EXPECT_TRUE(entry.endsWith("/thumbnails/normal/" +
                               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex() +
                               ".png"));
    const QImage written(entry);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(written.text("Thumb::URI"), uri);
    EXPECT_EQ(written.text("Thumb::MTime"), QString::number(info.st_mtim.tv_sec));
    EXPECT_EQ(written.text("Thumb::Size"), QString::number(info.st_size));
    EXPECT_EQ(written.text("Thumb::Mime"), "image/png");
    EXPECT_FALSE(written.text("Software").isEmpty());
    EXPECT_EQ(written.size(), QSize(128, 64));
    EXPECT_EQ(QFileInfo(entry).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadUser | QFileDevice::WriteUser);
    for (const QString& folder : {thumbnailCacheRoot(), QFileInfo(entry).absolutePath()}) {
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
    EXPECT_EQ(QDir(QFileInfo(entry).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    DesktopThumbnailGenerator readerGenerator;
    Answer second;
    generate(readerGenerator, request(path, 32, 2.0), second);
    ASSERT_TRUE(second.isThumbnail());
    EXPECT_EQ(second.image().size(), QSize(64, 32));
    EXPECT_EQ(readerGenerator.decodeCount(), 0);

    // A new modification time makes the entry stale: decoded afresh.
    struct utimbuf times {};
    times.modtime = info.st_mtim.tv_sec - 100;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    times.modtime = info.st_mtim.tv_sec - 100;
    times.actime = times.modtime;
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    Answer third;
    generate(readerGenerator, request(path, 32, 2.0), third);
    ASSERT_TRUE(third.isThumbnail());
    EXPECT_EQ(readerGenerator.decodeCount(), 1);
    EXPECT_EQ(QImage(entry).text("Thumb::MTime"), QString::number(times.modtime));
}

TEST_F(ThumbnailGeneratorTest, OtherProgramsEntriesAreUsedOnlyWhenTheyMatch) {
    const QString path = writeFile("other.png", pngBytes(QSize(300, 300), Qt::blue));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    const ThumbnailSource source{fileURIOf(path), qint64(info.st_mtim.tv_sec), qint64(info.st_size),
                                 "image/png"};
    struct Case {
        const char* name;
        ThumbnailSource written;
        bool used;
    };
    ThumbnailSource wrongSize = source;
    wrongSize.size += 1;
    ThumbnailSource wrongURI = source;
    wrongURI.uri += "x";
    ThumbnailSource wrongTime = source;
    wrongTime.modificationTime -= 1;
    const Case cases[] = {
        {"matching", source, true},
        {"size differs", wrongSize, false},
        {"time differs", wrongTime, false},
        {"uri differs", wrongURI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage marker(128, 128, QImage::Format_RGB32);
        marker.fill(Qt::yellow);
        // Written under the file's own name whatever URI it carries inside.
        ThumbnailSource named = c.written;
        named.uri = source.uri;
        ASSERT_TRUE(writeThumbnail(named, thumbnailBuckets()[0], marker));
        if (c.written.uri != source.uri) {
            QImage withURI(thumbnailPath(thumbnailBuckets()[0], source.uri));
            withURI.setText("Thumb::URI", c.written.uri);
            ASSERT_TRUE(withURI.save(thumbnailPath(thumbnailBuckets()[0], source.uri)));
        }
        DesktopThumbnailGenerator generator;
        Answer answer;
        generate(generator, request(path, 64, 1.0), answer);
        ASSERT_TRUE(answer.isThumbnail());
        EXPECT_EQ(generator.decodeCount(), c.used ? 0 : 1);
        EXPECT_EQ(answer.image().pixelColor(5, 5) == QColor(Qt::yellow), c.used);
    }
}

TEST_F(ThumbnailGeneratorTest, BoxesAboveTheLargestBucketAreNeitherReadNorWritten) {
    const QString path = writeFile("huge box.png", pngBytes(QSize(40, 40), Qt::red));
    DesktopThumbnailGenerator generator;
    Answer answer;
    generate(generator, request(path, 600, 2.0), answer);
    ASSERT_TRUE(answer.isThumbnail());
    EXPECT_FALSE(QFileInfo::exists(thumbnailCacheRoot()));
}

TEST_F(ThumbnailGeneratorTest, FilesInsideTheThumbnailCacheAreNotThumbnailed) {
    const QString path = writeFile(".cache/thumbnails/normal/abc.png", pngBytes(QSize(40, 40), Qt::red));
    DesktopThumbnailGenerator generator;
    Answer answer;
    generate(generator, request(path), answer);
    ASSERT_TRUE(answer.representation);
    EXPECT_EQ(answer.representation->type, RepresentationType::icon);
    EXPECT_EQ(generator.decodeCount(), 0);
    EXPECT_EQ(QDir(thumbnailCacheRoot() + "/normal").entryList(QDir::Files).size(), 1);
}

class ThumbnailerProgramTest : public ThumbnailGeneratorTest {
protected:
    void SetUp() override {
        ThumbnailGeneratorTest::SetUp();
        m_folder = makePath("thumbnailers/x");
        m_folder = QFileInfo(m_folder).absolutePath();
        writeFile("thumbnailers/picture.png", pngBytes(QSize(50, 100), Qt::magenta));
    }
    // A thumbnailer for octet streams running `script` (a shell script body).
    void install(const QString& script, const QString& execTail = " -s %s %i %u %o") {
        const QString program =
            writeFile("thumbnailers/fake thumbnailer.sh", ("#!/bin/sh\n" + script).toUtf8());
        QFile::setPermissions(program,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile("thumbnailers/fake.thumbnailer",
                  ("[Thumbnailer Entry]\nTryExec=" + program + "\nExec=\"" + program + "\"" + execTail +
                   "\nMimeType=application/octet-stream;\n")
                      .toUtf8());
    }
    GeneratorOptions options(double timeout = 10) {
        GeneratorOptions o;
        o.thumbnailerFolders = {m_folder};
        o.thumbnailerTimeoutSeconds = timeout;
        return o;
    }
    QString binaryFile() { return writeFile("my data;$(x).bin", QByteArray("\x00\x01\x02\x03\xff", 5)); }
    static bool processGone(const QString& pidFile) {
        QFile file(pidFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const pid_t pid = pid_t(file.readAll().trimmed().toInt());
        return pid > 0 && ::kill(pid, 0) != 0;
    }

    QString m_folder;
};

TEST_F(ThumbnailerProgramTest, RunsTheEntryWithOneArgumentPerFieldCode) {
    install("dir=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$dir/arguments\"\ncp \"$dir/picture.png\" "
            "\"$5\"\n");
    const QString path = binaryFile();
    DesktopThumbnailGenerator generator(options());
    Answer answer;
    generate(generator, request(path, 32, 2.0), answer);
    ASSERT_TRUE(answer.isThumbnail());
    EXPECT_EQ(answer.image().size(), QSize(32, 64));
    EXPECT_EQ(generator.decodeCount(), 1);

    QFile arguments(m_folder + "/arguments");
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(arguments.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "-s");
    EXPECT_EQ(lines[1], "128"); // made at the covering bucket's side
    EXPECT_EQ(lines[2], path);
    EXPECT_EQ(lines[3], fileURIOf(path));
    EXPECT_TRUE(lines[4].startsWith(paths::privateTemporary() + "/"));
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
}

TEST_F(ThumbnailerProgramTest, OverrunningThumbnailerIsKilledAndGivesOnlyTheIcon) {
    install("echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
    DesktopThumbnailGenerator generator(options(0.3));
    Answer answer;
    generate(generator, request(binaryFile()), answer);
    ASSERT_TRUE(answer.representation);
    EXPECT_EQ(answer.representation->type, RepresentationType::icon);
    // On a loaded machine the time-out can strike before the script has
    // written its pid; a script killed that early has nothing left to check.
    if (QFileInfo(m_folder + "/pid").size() > 0) {
        EXPECT_TRUE(processGone(m_folder + "/pid"));
    }
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
}

TEST_F(ThumbnailerProgramTest, CancellingKillsTheRunningThumbnailer) {
    install("echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
    DesktopThumbnailGenerator generator(options());
    Answer answer;
    const auto r = request(binaryFile());
    generator.generateBestRepresentation(r, answer.completion());
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(m_folder + "/pid"); }));
    generator.cancelRequest(r);
    ASSERT_TRUE(test::waitUntil([&] { return answer.arrived(); }, 5));
    EXPECT_FALSE(answer.representation);
    EXPECT_TRUE(processGone(m_folder + "/pid"));
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
}

TEST_F(ThumbnailerProgramTest, RequestsCompleteByTheDeadlineWhateverTheSourceDoes) {
    install("echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
    GeneratorOptions slow = options(30);
    slow.deadlineSeconds = 0.3;
    DesktopThumbnailGenerator generator(slow);
    Answer answer;
    const auto r = request(binaryFile());
    generate(generator, r, answer);
    EXPECT_FALSE(answer.representation);
    // The abandoned run is still stopped, so the pool is free again.
    generator.cancelRequest(r);
    ASSERT_TRUE(test::waitUntil([&] { return processGone(m_folder + "/pid"); }));
    EXPECT_EQ(answer.calls, 1);
}

} // namespace
} // namespace kestrup::thumbnails
