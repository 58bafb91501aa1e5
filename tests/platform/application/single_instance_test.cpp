#include "platform/application/application.h"
#include "platform/application/single_instance.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/surface/outside_surface.h"
#include "tests/support/kestrup_test.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>
#include <thread>

namespace kestrup {
namespace {

const QString kBusName = QString::fromLatin1(surface::kBusName);
const QString kPath = QString::fromLatin1(surface::kObjectPath);
const QString kInterface = QString::fromLatin1(surface::kApplicationInterface);

// Each test talks through connections of its own, so that one process can be
// both the running instance and the second start.
class SingleInstanceTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_TRUE(test::waitUntil([]() {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(kBusName).value();
        })) << "another process owns the program's bus name";
    }
    void TearDown() override {
        for (const QString& name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        KestrupTest::TearDown();
    }
    QDBusConnection connection(const QString& name) {
        m_connections.append(name);
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        EXPECT_TRUE(bus.isConnected());
        return bus;
    }
    QDBusMessage call(const QDBusConnection& from, const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(kBusName, kPath, kInterface, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(from.asyncCall(message, 5000));
        EXPECT_TRUE(test::waitUntil([&]() { return watcher.isFinished(); }));
        return watcher.reply();
    }

    QStringList m_connections;
};

TEST_F(SingleInstanceTest, SecondClaimFindsTheNameTakenOrQueuesForIt) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));

    EXPECT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);
    EXPECT_EQ(instance::claimBusName(second, false), instance::NameClaim::ownedElsewhere);

    instance::BusNameWaiter waiter(second);
    int acquired = 0;
    QObject::connect(&waiter, &instance::BusNameWaiter::acquired, [&]() { ++acquired; });
    EXPECT_EQ(instance::claimBusName(second, true), instance::NameClaim::queued);
    EXPECT_FALSE(waiter.ownsName());
    // Queueing never takes the name from the owner.
    EXPECT_EQ(first.interface()->serviceOwner(kBusName).value(), first.baseService());

    first.interface()->unregisterService(kBusName);
    ASSERT_TRUE(test::waitUntil([&]() { return acquired > 0; }));
    EXPECT_TRUE(waiter.ownsName());
    EXPECT_EQ(acquired, 1);
}

TEST_F(SingleInstanceTest, IntrospectionShowsTheApplicationInterface) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));
    Application application;
    ASSERT_TRUE(application.exportOn(first));
    ASSERT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);

    QDBusMessage message = QDBusMessage::createMethodCall(
        kBusName, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    QDBusPendingCallWatcher watcher(second.asyncCall(message, 5000));
    ASSERT_TRUE(test::waitUntil([&]() { return watcher.isFinished(); }));
    QDBusPendingReply<QString> reply = watcher;
    ASSERT_TRUE(reply.isValid()) << reply.error().message().toStdString();

    // method name -> the signatures of its in-arguments
    QHash<QString, QStringList> methods;
    QXmlStreamReader xml(reply.value());
    bool inInterface = false;
    QString method;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("interface"))
            inInterface = xml.attributes().value(QLatin1String("name")) == kInterface;
        else if (xml.isEndElement() && xml.name() == QLatin1String("interface"))
            inInterface = false;
        else if (inInterface && xml.isStartElement() && xml.name() == QLatin1String("method"))
            methods[method = xml.attributes().value(QLatin1String("name")).toString()];
        else if (inInterface && xml.isStartElement() && xml.name() == QLatin1String("arg") &&
                 xml.attributes().value(QLatin1String("direction")) != QLatin1String("out"))
            methods[method].append(xml.attributes().value(QLatin1String("type")).toString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QHash<QString, QStringList> expected;
    expected[QLatin1String(surface::kActivateMethod)] = {QStringLiteral("a{sv}")};
    expected[QLatin1String(surface::kOpenMethod)] = {QStringLiteral("as"), QStringLiteral("a{sv}")};
    expected[QLatin1String(surface::kActivateActionMethod)] = {QStringLiteral("s"), QStringLiteral("av"),
                                                               QStringLiteral("a{sv}")};
    EXPECT_EQ(methods, expected);
}

TEST_F(SingleInstanceTest, OpenDeliversTheTextsAndActivateIsAnnounced) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));
    Application application;
    QList<QStringList> deliveries;
    application.setOpenUrlsHandler([&](const QStringList& urls) { deliveries.append(urls); });
    ASSERT_TRUE(application.exportOn(first));
    ASSERT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);
    application.finishLaunching({});

    const QStringList urls = {QStringLiteral("kestrup:///action/add?file=/tmp/a b"),
                              QStringLiteral("?? not a url")};
    const QDBusMessage open = call(second, QStringLiteral("Open"), {urls, QVariantMap()});
    EXPECT_EQ(open.type(), QDBusMessage::ReplyMessage) << open.errorMessage().toStdString();
    ASSERT_TRUE(test::waitUntil([&]() { return !deliveries.isEmpty(); }));
    EXPECT_EQ(deliveries, QList<QStringList>({urls}));

    int activated = 0;
    QObject::connect(&application, &Application::activateRequested, [&]() { ++activated; });
    const QDBusMessage activate = call(second, QStringLiteral("Activate"), {QVariantMap()});
    EXPECT_EQ(activate.type(), QDBusMessage::ReplyMessage) << activate.errorMessage().toStdString();
    EXPECT_EQ(activated, 1);

    // Without actions every name is unknown: the caller learns that instead
    // of a silent success.
    const QDBusMessage action =
        call(second, QStringLiteral("ActivateAction"),
             {QStringLiteral("quit"), QVariant::fromValue(QVariantList()), QVariantMap()});
    EXPECT_EQ(action.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(action.errorName(), QLatin1String(surface::kUnknownActionError));
}

TEST_F(SingleInstanceTest, ActionsAnswerWhenTheyHaveFinished) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));
    Application application;
    QStringList ran;
    application.setActionHandler([&](const QString& name, const QVariantMap& parameters) {
        ran.append(name + QLatin1Char(' ') +
                   parameters.value(QStringLiteral("files")).toStringList().join(','));
        ActionReply reply;
        if (name == QLatin1String("missing"))
            reply.status = ActionReply::Status::missingParameter;
        reply.result = {QStringLiteral("one"), QStringLiteral("two")};
        return reply;
    });
    ASSERT_TRUE(application.exportOn(first));
    ASSERT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);

    const auto run = [&](const QString& name) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kBusName, kPath, QString::fromLatin1(surface::kActionsInterface),
                                           QString::fromLatin1(surface::kActionsRunMethod));
        message << name << QVariantMap{{QStringLiteral("files"), QStringList{"/a", "/b"}}};
        return std::make_unique<QDBusPendingCallWatcher>(second.asyncCall(message, 5000));
    };
    // A call that arrives while the program launches waits for the launch.
    const auto early = run(QStringLiteral("get"));
    test::processEvents();
    EXPECT_FALSE(early->isFinished());
    EXPECT_TRUE(ran.isEmpty());
    application.finishLaunching({});
    ASSERT_TRUE(test::waitUntil([&]() { return early->isFinished(); }));
    ASSERT_FALSE(early->isError()) << early->error().message().toStdString();
    EXPECT_EQ(early->reply().arguments().value(0).toStringList(), (QStringList{"one", "two"}));
    EXPECT_EQ(ran, QStringList{"get /a,/b"});

    const auto refused = run(QStringLiteral("missing"));
    ASSERT_TRUE(test::waitUntil([&]() { return refused->isFinished(); }));
    EXPECT_EQ(refused->error().name(), QLatin1String(surface::kMissingParameterError));
}

TEST_F(SingleInstanceTest, HandOverWithNobodyRunningReportsNoInstance) {
    QDBusConnection second = connection(QStringLiteral("second"));
    const instance::HandOverResult result =
        instance::handOver(second, {QStringLiteral("kestrup:///x")}, 5000);
    EXPECT_EQ(result.status, instance::HandOverResult::Status::noInstance) << result.error.toStdString();
}

TEST_F(SingleInstanceTest, HandOverReachesTheRunningInstance) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));
    Application application;
    QList<QStringList> deliveries;
    application.setOpenUrlsHandler([&](const QStringList& urls) { deliveries.append(urls); });
    int activated = 0;
    QObject::connect(&application, &Application::activateRequested, [&]() { ++activated; });
    ASSERT_TRUE(application.exportOn(first));
    ASSERT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);
    application.finishLaunching({});

    // The hand-over blocks; the instance answers from this thread's loop.
    const auto handOverFromThread = [&](const QStringList& urls) {
        std::atomic<bool> done{false};
        instance::HandOverResult result;
        std::thread caller([&]() {
            result = instance::handOver(second, urls, 5000);
            done = true;
        });
        EXPECT_TRUE(test::waitUntil([&]() { return done.load(); }));
        caller.join();
        return result;
    };

    const QStringList urls = {QStringLiteral("kestrup:///x"), QStringLiteral("file:///tmp/a%20b")};
    const instance::HandOverResult opened = handOverFromThread(urls);
    EXPECT_EQ(opened.status, instance::HandOverResult::Status::delivered) << opened.error.toStdString();
    ASSERT_TRUE(test::waitUntil([&]() { return !deliveries.isEmpty(); }));
    EXPECT_EQ(deliveries, QList<QStringList>({urls}));

    // Without URLs the instance is activated instead.
    const instance::HandOverResult activation = handOverFromThread({});
    EXPECT_EQ(activation.status, instance::HandOverResult::Status::delivered)
        << activation.error.toStdString();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deliveries.size(), 1);
}

TEST_F(SingleInstanceTest, HandOverToAnOwnerThatDoesNotAnswerTimesOut) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));
    Application application;
    ASSERT_TRUE(application.exportOn(first));
    ASSERT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);

    // This thread does not run its loop while it waits, so the owner's object
    // cannot answer.
    instance::HandOverResult result;
    std::thread caller([&]() { result = instance::handOver(second, {QStringLiteral("kestrup:///x")}, 300); });
    caller.join();
    EXPECT_EQ(result.status, instance::HandOverResult::Status::noAnswer) << result.error.toStdString();
}

TEST_F(SingleInstanceTest, HandOverToAnOwnerWithoutTheObjectIsRefused) {
    QDBusConnection first = connection(QStringLiteral("first"));
    QDBusConnection second = connection(QStringLiteral("second"));
    ASSERT_EQ(instance::claimBusName(first, false), instance::NameClaim::owned);

    instance::HandOverResult result;
    std::thread caller(
        [&]() { result = instance::handOver(second, {QStringLiteral("kestrup:///x")}, 5000); });
    caller.join();
    EXPECT_EQ(result.status, instance::HandOverResult::Status::refused) << result.error.toStdString();
    EXPECT_FALSE(result.error.isEmpty());
}

} // namespace
} // namespace kestrup
