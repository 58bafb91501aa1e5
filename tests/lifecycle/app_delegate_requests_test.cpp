// The delegate's side of the requests from outside: opened URLs reach its
// Files shelf, and the quick-action payload signal is observed once however
// often the handlers are registered.

#include "app/lifecycle/quick_action_payload.h"
#include "platform/surface/outside_surface.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrup {
namespace {

class AppDelegateRequestsTest : public test::AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        m_files = std::make_shared<test::RecordingFilesShelf>(m_doubles.m_log);
        delegate().m_filesWindowController = m_files;
    }
    // Writes a payload into the payload folder and announces it by signal.
    QString announce(const QString& name, const QString& file) {
        const QString folder = QuickActionPayloadReader::payloadFolder();
        EXPECT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        const QString path = folder + '/' + name;
        QFile payload(path);
        EXPECT_TRUE(payload.open(QIODevice::WriteOnly));
        payload.write(R"({"actionPath":"/action/add","files":[")" + file.toUtf8() + R"("]})");
        payload.close();
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(surface::kObjectPath), QString::fromLatin1(surface::kPayloadSignalInterface),
            QString::fromLatin1(surface::kPayloadSignalMember));
        signal << QVariantMap{{QStringLiteral("payload"), path}};
        EXPECT_TRUE(QDBusConnection::sessionBus().send(signal));
        return path;
    }

    std::shared_ptr<test::RecordingFilesShelf> m_files;
};

TEST_F(AppDelegateRequestsTest, OpenedUrlsAndFilesReachTheFilesShelf) {
    delegate().handleOpenedURLs({"kestrup://action/add?file=/tmp/a.txt&path=/tmp/b.txt", "file:///tmp/c%20d",
                                 "https://example.com/"});
    EXPECT_EQ(takeCalls("files.addFileToShelf"),
              (QStringList{"files.addFileToShelf:/tmp/a.txt:dragOperation:nil",
                           "files.addFileToShelf:/tmp/b.txt:dragOperation:nil",
                           "files.addFileToShelf:/tmp/c d:dragOperation:nil"}));
}

TEST_F(AppDelegateRequestsTest, PayloadSignalIsObservedOnceAfterRegisteringTwice) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    delegate().registerExternalRequestHandlers();
    delegate().registerExternalRequestHandlers();
    EXPECT_EQ(takeCalls("statusMenu.registerExternalRequestHandlers").size(), 2);

    const QString first = announce(QStringLiteral("A1.json"), QStringLiteral("/tmp/first"));
    const QString second = announce(QStringLiteral("B2.json"), QStringLiteral("/tmp/second"));
    // Signals arrive in order: once the second's file is on the shelf, every
    // copy of the first has been handled.
    ASSERT_TRUE(test::waitUntil([&] {
        return m_doubles.m_log->contains(
            QStringLiteral("files.addFileToShelf:/tmp/second:dragOperation:nil"));
    }));
    EXPECT_EQ(countLogLines("app.notification.received payload:" + first), 1);
    EXPECT_EQ(countLogLines("app.notification.received payload:" + second), 1);
    EXPECT_EQ(takeCalls("files.addFileToShelf"),
              (QStringList{"files.addFileToShelf:/tmp/first:dragOperation:nil",
                           "files.addFileToShelf:/tmp/second:dragOperation:nil"}));
}

} // namespace
} // namespace kestrup
