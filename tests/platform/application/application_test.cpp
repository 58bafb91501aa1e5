#include "platform/application/application.h"

#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

class ApplicationTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        syslog::setCaptureSink([this](const QString& line) { m_lines.append(line); });
    }
    void TearDown() override {
        syslog::setCaptureSink(nullptr);
        KestrupTest::TearDown();
    }
    static QString openLine(const QString& url) {
        return syslog::formatLine(syslog::programSubsystem, kLogCategory, openUrlLogMessage(url));
    }
    // Collects what reaches the handler, one list per delivery.
    void record(Application& application) {
        application.setOpenUrlsHandler([this](const QStringList& urls) { m_deliveries.append(urls); });
    }

    QStringList m_lines;
    QList<QStringList> m_deliveries;
};

TEST_F(ApplicationTest, DefaultHandlerLogsEachUrlOnItsOwnLine) {
    Application application;
    const QStringList urls = {QStringLiteral("kestrup:///x"), QStringLiteral("text with\nline feed"),
                              QStringLiteral("file:///tmp/a%20b")};
    application.openUrls(urls);
    EXPECT_EQ(m_lines, QStringList({openLine(urls[0]), openLine(urls[1]), openLine(urls[2])}));
    EXPECT_EQ(m_lines[1].count(QLatin1Char('\n')), 0);
}

TEST_F(ApplicationTest, DefaultHandlerLogsNoKeyOrPassword) {
    Application application;
    application.openUrls({QStringLiteral("https://ann:hunter2@example.com/v1?api_key=sk-123&q=1")});
    ASSERT_EQ(m_lines.size(), 1);
    EXPECT_EQ(m_lines[0], syslog::formatLine(syslog::programSubsystem, kLogCategory,
                                             QStringLiteral("Open URL: https://<redacted>@example.com/v1"
                                                            "?api_key=<redacted>&q=1")));
}

TEST_F(ApplicationTest, HandlerReceivesUrlsExactlyAndCanBeReset) {
    Application application;
    record(application);
    const QStringList urls = {QStringLiteral("KESTRUP:///Action/Add/?file=a b"), QStringLiteral("other")};
    application.openUrls(urls);
    application.openUrls({});
    EXPECT_EQ(m_deliveries, QList<QStringList>({urls}));
    EXPECT_TRUE(m_lines.isEmpty());

    application.setOpenUrlsHandler(nullptr);
    application.openUrls({QStringLiteral("kestrup:///y")});
    EXPECT_EQ(m_lines, QStringList({openLine(QStringLiteral("kestrup:///y"))}));
    EXPECT_EQ(m_deliveries.size(), 1);
}

TEST_F(ApplicationTest, UrlsReceivedWhileLaunchingWaitForTheProgramsOwn) {
    Application application;
    record(application);
    QStringList order;
    QObject::connect(&application, &Application::didFinishLaunching, [&]() {
        order.append(QStringLiteral("launched"));
        EXPECT_TRUE(m_deliveries.isEmpty());
    });

    application.receiveUrls({QStringLiteral("kestrup:///early")});
    test::processEvents();
    EXPECT_TRUE(m_deliveries.isEmpty());

    application.finishLaunching({QStringLiteral("kestrup:///own")});
    EXPECT_EQ(order, QStringList({QStringLiteral("launched")}));
    EXPECT_EQ(m_deliveries,
              QList<QStringList>({{QStringLiteral("kestrup:///own")}, {QStringLiteral("kestrup:///early")}}));

    // Launching happens once: nothing is announced or delivered again.
    application.finishLaunching({QStringLiteral("kestrup:///own")});
    EXPECT_EQ(order.size(), 1);
    EXPECT_EQ(m_deliveries.size(), 2);
}

TEST_F(ApplicationTest, UrlsReceivedAfterLaunchingArriveOnALaterTurn) {
    Application application;
    record(application);
    application.finishLaunching({});
    EXPECT_TRUE(m_deliveries.isEmpty());

    application.receiveUrls({QStringLiteral("kestrup:///a"), QStringLiteral("kestrup:///b")});
    // Not inside the call: the sender's answer goes out first.
    EXPECT_TRUE(m_deliveries.isEmpty());
    ASSERT_TRUE(test::waitUntil([&]() { return !m_deliveries.isEmpty(); }));
    EXPECT_EQ(m_deliveries,
              QList<QStringList>({{QStringLiteral("kestrup:///a"), QStringLiteral("kestrup:///b")}}));
}

TEST_F(ApplicationTest, DeliveryPendingWhenTheApplicationGoesAwayIsDropped) {
    bool delivered = false;
    {
        Application application;
        application.setOpenUrlsHandler([&](const QStringList&) { delivered = true; });
        application.finishLaunching({});
        application.receiveUrls({QStringLiteral("kestrup:///late")});
    }
    test::processEvents();
    EXPECT_FALSE(delivered);
}

} // namespace
} // namespace kestrup
