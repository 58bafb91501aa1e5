#include "app/lifecycle/quick_action_payload.h"

#include "tests/lifecycle/url_route_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrup {
namespace {

class QuickActionPayloadTest : public test::UrlRouteTest {
protected:
    void SetUp() override {
        test::UrlRouteTest::SetUp();
        m_folder = QuickActionPayloadReader::payloadFolder();
        ASSERT_TRUE(QDir().mkpath(m_folder));
        ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    }

    QString write(const QString& path, const QByteArray& contents) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    QString payload(const QByteArray& json, const QString& name = QStringLiteral("A1B2.json")) const {
        return write(m_folder + '/' + name, json);
    }
    QuickActionPayloadReader& reader() { return m_router.payloadReader(); }
    void viaUrl(const QString& path) {
        m_router.handleOpenedURLs({"kestrup:///action/quick-action-payload?payload=" +
                                   QString::fromUtf8(QUrl::toPercentEncoding(path))});
    }

    QString m_folder;
};

TEST_F(QuickActionPayloadTest, BothSignalsActOnce) {
    const QString path = payload(R"({"actionPath":"/action/add","files":["/tmp/a.txt","/tmp/x/../b.txt"]})");
    reader().readQuickActionPayloadFromNotification({{QStringLiteral("payload"), path}});
    viaUrl(path);
    EXPECT_EQ(m_actions.calls, (QStringList{"add /tmp/a.txt", "add /tmp/b.txt"}));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(logged("app.payload.loaded source:notification action:/action/add files:2"));
    EXPECT_TRUE(logged("app.payload.failed path:" + path));
    EXPECT_FALSE(logged("Refused"));
}

TEST_F(QuickActionPayloadTest, DecodedPayloadsAreActedOnAndDeleted) {
    const struct {
        QByteArray json;
        QStringList calls;
        const char* line;
    } cases[] = {
        {R"({"actionPath":"/action/add","files":[]})", {}, "app.payload.add.completed files:0"},
        {R"({"actionPath":"/action/add-to-drop-shelf","files":[]})", {}, "app.payload.dropShelf.empty"},
        {R"({"actionPath":"/action/drop-shelf/add","files":["/tmp/a","/tmp/./b","/tmp/a"]})",
         {"drop shelf /tmp/a,/tmp/b,/tmp/a"},
         "app.payload.dropShelf.completed files:3"},
        {R"({"actionPath":"/action/add-drop-shelf","files":["/tmp/a"]})", {"drop shelf /tmp/a"}, ""},
        {R"({"version":2,"actionPath":"/action/add","files":["/tmp/a"]})", {"add /tmp/a"}, ""},
        {R"({"actionPath":"/Action/Add","files":["/tmp/a"]})", {}, "app.payload.unknown action:/Action/Add"},
    };
    for (const auto& c : cases) {
        m_actions.calls.clear();
        const QString path = payload(c.json);
        viaUrl(path);
        EXPECT_EQ(m_actions.calls, c.calls) << c.json.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << c.json.toStdString();
        if (*c.line) {
            EXPECT_TRUE(logged(QString::fromUtf8(c.line))) << c.json.toStdString();
        }
    }
}

TEST_F(QuickActionPayloadTest, UndecodablePayloadsStayOnDisk) {
    const QByteArray cases[] = {
        "not json",
        R"(["/action/add"])",
        R"({"actionPath":"/action/add"})",
        R"({"actionPath":"/action/add","files":3})",
        R"({"actionPath":"/action/add","files":["/tmp/a",3]})",
        R"({"actionPath":7,"files":[]})",
    };
    for (const QByteArray& json : cases) {
        const QString path = payload(json);
        reader().readQuickActionPayloadFromNotification({{QStringLiteral("payload"), path}});
        EXPECT_TRUE(QFileInfo::exists(path)) << json.toStdString();
        QFile::remove(path);
    }
    EXPECT_TRUE(m_actions.calls.isEmpty());
    EXPECT_EQ(messages().filter("app.payload.failed").size(), std::size(cases));
    EXPECT_FALSE(logged("Refused"));
}

TEST_F(QuickActionPayloadTest, MissingPathsAreTracedOnly) {
    reader().readQuickActionPayloadFromNotification({});
    reader().readQuickActionPayloadFromNotification({{QStringLiteral("payload"), 42}});
    reader().readQuickActionPayloadFromNotification({{QStringLiteral("payload"), QStringList{"/tmp/a"}}});
    reader().readQuickActionPayloadFromNotification({{QStringLiteral("payload"), QString()}});
    m_router.handleOpenedURLs({QStringLiteral("kestrup:///action/quick-action-payload?payload=")});
    EXPECT_EQ(messages().filter("app.notification.payload.missing").size(), 4);
    EXPECT_TRUE(logged("app.payload.missing"));
    EXPECT_TRUE(m_actions.calls.isEmpty());
}

TEST_F(QuickActionPayloadTest, UnsafeFilesAreRefusedAndKept) {
    const QByteArray valid = R"({"actionPath":"/action/add","files":["/tmp/a"]})";
    const QString outside = write(home() + QStringLiteral("/outside.json"), valid);
    const QString fifo = m_folder + QStringLiteral("/FIFO.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = m_folder + QStringLiteral("/LINK.json");
    ASSERT_TRUE(QFile::link(payload(valid, QStringLiteral("TARGET.json")), link));
    const QString large = payload(valid + QByteArray(17 * 1024 * 1024, ' '), QStringLiteral("LARGE.json"));
    const QString viaDots = m_folder + QStringLiteral("/../outside-too.json");
    write(viaDots, valid);
    const QString linkedFolder = home() + QStringLiteral("/linked-folder");
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/"), linkedFolder));

    for (const QString& path :
         {outside, fifo, link, large, viaDots, linkedFolder + QStringLiteral("/outside.json"),
          QStringLiteral("A1B2.json")}) {
        m_syslog->clear();
        viaUrl(path);
        EXPECT_TRUE(logged("Refused the quick-action payload")) << path.toStdString();
    }
    EXPECT_TRUE(m_actions.calls.isEmpty());
    for (const QString& path : {outside, fifo, link, large, viaDots})
        EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();
}

TEST_F(QuickActionPayloadTest, APayloadFolderOthersCanReachIsRefused) {
    const QString path = payload(R"({"actionPath":"/action/add","files":["/tmp/a"]})");
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    viaUrl(path);
    EXPECT_TRUE(logged("Refused the quick-action payload"));
    EXPECT_TRUE(m_actions.calls.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace kestrup
