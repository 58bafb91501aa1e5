#include "platform/secrets/secrets.h"

#include "platform/dispatch/dispatch.h"
#include "platform/sessionbus/session_bus.h"
#include "tests/support/kestrup_test.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <atomic>

namespace kestrup {
namespace {

// Every test uses services of its own, so runs never see each other's items.
QString uniqueService() {
    return QStringLiteral("com.wrenfold.Kestrup.test.%1")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Generous: the first job of a process opens the Secret Service session.
Secrets::Options patientOptions() {
    Secrets::Options options;
    options.timeoutSeconds = 20;
    return options;
}

class SecretsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        KESTRUP_REQUIRE_SECRET_SERVICE(Secrets::probeSessionBus(5));
    }
    void TearDown() override {
        Secrets cleanup(patientOptions());
        for (const QString& service : m_services)
            cleanup.remove(service, QStringLiteral("default"));
        test::KestrupTest::TearDown();
    }
    QString service() {
        m_services.append(uniqueService());
        return m_services.last();
    }

private:
    QStringList m_services;
};

TEST_F(SecretsTest, WrittenSecretIsReadBackByAnotherInstance) {
    const QString svc = service();
    Secrets writer(patientOptions());
    ASSERT_TRUE(writer.isAvailable());
    ASSERT_TRUE(writer.write(svc, "default", QStringLiteral("sk-é 1")));
    EXPECT_TRUE(writer.hasPassword(svc, "default"));

    Secrets reader(patientOptions()); // nothing cached: asks the Secret Service
    const Secrets::Lookup found = reader.lookup(svc, "default");
    EXPECT_EQ(found.status, Secrets::Status::found);
    EXPECT_EQ(found.secret, QStringLiteral("sk-é 1"));
    EXPECT_EQ(reader.lookup(svc, "other").status, Secrets::Status::notFound);
}

TEST_F(SecretsTest, RemovedItemIsGoneAndRemovingAgainSucceeds) {
    const QString svc = service();
    Secrets secrets(patientOptions());
    ASSERT_TRUE(secrets.write(svc, "default", "one"));
    ASSERT_TRUE(secrets.remove(svc, "default"));
    EXPECT_FALSE(secrets.hasPassword(svc, "default"));
    EXPECT_TRUE(secrets.remove(svc, "default"));

    Secrets fresh(patientOptions());
    EXPECT_EQ(fresh.lookup(svc, "default").status, Secrets::Status::notFound);
    EXPECT_EQ(fresh.read(svc, "default"), std::nullopt);
}

TEST_F(SecretsTest, WritesNobodyWaitsForStillLandInOrder) {
    const QString svc = service();
    Secrets::Options impatient;
    impatient.timeoutSeconds = 0; // the caller gives up at once; the jobs stay queued
    impatient.availabilityProbe = [] { return true; };
    // One instance per write: an instance whose call timed out starts no job
    // for a while.
    for (int i = 1; i <= 12; ++i)
        Secrets(impatient).write(svc, "default", QString::number(i));

    Secrets reader(patientOptions()); // queued behind the twelve writes
    EXPECT_EQ(reader.read(svc, "default"), QStringLiteral("12"));
}

TEST_F(SecretsTest, WhatWasReadIsAnsweredFromMemoryForTheRestOfTheProcess) {
    const QString svc = service();
    Secrets first(patientOptions());
    ASSERT_TRUE(first.write(svc, "default", "kept"));
    Secrets other(patientOptions());
    ASSERT_TRUE(other.remove(svc, "default"));

    EXPECT_TRUE(first.hasPassword(svc, "default"));
    EXPECT_EQ(first.read(svc, "default"), QStringLiteral("kept"));
}

TEST_F(SecretsTest, UnreachableServiceMakesEveryCallFailWithoutWriting) {
    const QString svc = service();
    Secrets::Options options = patientOptions();
    std::atomic<int> probes{0};
    options.availabilityProbe = [&probes] {
        ++probes;
        return false;
    };
    Secrets offline(options);
    EXPECT_FALSE(offline.isAvailable());
    EXPECT_EQ(offline.lookup(svc, "default").status, Secrets::Status::unavailable);
    EXPECT_FALSE(offline.write(svc, "default", "never stored"));
    EXPECT_FALSE(offline.remove(svc, "default"));
    EXPECT_FALSE(offline.hasPassword(svc, "default"));
    EXPECT_EQ(probes.load(), 1) << "a negative answer is kept for a while";

    Secrets online(patientOptions());
    EXPECT_EQ(online.lookup(svc, "default").status, Secrets::Status::notFound);
}

TEST_F(SecretsTest, AfterATimeOutCallsFailAtOnceForThirtySecondsThenAskAgain) {
    dispatch::VirtualClock& clock = virtualClock();
    const QString svc = service();
    const auto stored = [&svc]() { return Secrets(patientOptions()).read(svc, "default"); };
    Secrets::Options impatient;
    impatient.timeoutSeconds = 0; // every job outlasts its caller's wait
    impatient.availabilityProbe = [] { return true; };
    Secrets hung(impatient);

    EXPECT_FALSE(hung.write(svc, "default", "1")); // times out; the job still lands
    EXPECT_FALSE(hung.write(svc, "default", "2"));
    EXPECT_FALSE(hung.remove(svc, "default"));
    EXPECT_EQ(hung.lookup(svc, "other").status, Secrets::Status::failed);
    EXPECT_EQ(stored(), QStringLiteral("1")) << "a call in the hung window reached the Secret Service";

    clock.advance(29.9);
    EXPECT_FALSE(hung.write(svc, "default", "3"));
    EXPECT_EQ(stored(), QStringLiteral("1"));

    clock.advance(0.1);
    EXPECT_FALSE(hung.write(svc, "default", "4")); // asked again, and timed out again
    EXPECT_EQ(stored(), QStringLiteral("4"));
}

// Runs without the fixture's skip: it needs no Secret Service at all.
class SecretsWithoutBusTest : public test::KestrupTest {};

TEST_F(SecretsWithoutBusTest, SessionBusWithoutSecretServiceIsReportedUnavailable) {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(makePath("no-bus")) + "/socket");
    Secrets secrets(patientOptions());
    const bool available = secrets.isAvailable();
    const Secrets::Status status = secrets.lookup(uniqueService(), "default").status;
    const bool written = secrets.write(uniqueService(), "default", "secret");
    if (saved.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);

    EXPECT_FALSE(available);
    EXPECT_EQ(status, Secrets::Status::unavailable);
    EXPECT_FALSE(written);
}

TEST_F(SecretsTest, ABusFoundSilentAtStartUpIsNeverAskedAgain) {
    // The Secret Service of the test session is there; the mark alone keeps
    // every call away from the bus.
    const QString svc = service();
    sessionbus::setUsable(false);
    Secrets secrets(patientOptions());
    const bool available = secrets.isAvailable();
    const Secrets::Status status = secrets.lookup(svc, "default").status;
    const bool written = secrets.write(svc, "default", "secret");
    sessionbus::setUsable(true);

    EXPECT_FALSE(available);
    EXPECT_EQ(status, Secrets::Status::unavailable);
    EXPECT_FALSE(written);
    EXPECT_EQ(Secrets(patientOptions()).lookup(svc, "default").status, Secrets::Status::notFound);
}

// Which password stores count is up to the test: a D-Bus daemon of its own,
// where the test owns the names it wants to see.
class SecretsOnPrivateBusTest : public test::KestrupTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:path=") + makePath(QStringLiteral("bus/socket"))});
        if (!m_daemon.waitForStarted(5000))
            GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(test::waitUntil([this]() { return m_daemon.canReadLine(); }, 10))
            << "the bus did not start";
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        m_saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    void TearDown() override {
        if (!m_address.isEmpty()) {
            QDBusConnection::disconnectFromBus(QStringLiteral("password-store"));
            if (m_saved.isNull())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", m_saved);
        }
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
        test::KestrupTest::TearDown();
    }

    QProcess m_daemon;
    QString m_address;
    QByteArray m_saved;
};

TEST_P(SecretsOnPrivateBusTest, APasswordStoreQtkeychainCanUseCountsAsAvailable) {
    EXPECT_FALSE(Secrets::probeSessionBus(5)) << "nothing owns a password store's name yet";

    QDBusConnection store = QDBusConnection::connectToBus(m_address, QStringLiteral("password-store"));
    ASSERT_TRUE(store.isConnected());
    ASSERT_TRUE(store.registerService(QString::fromLatin1(GetParam())));
    EXPECT_TRUE(Secrets::probeSessionBus(5));
}

INSTANTIATE_TEST_SUITE_P(Stores, SecretsOnPrivateBusTest,
                         ::testing::Values("org.freedesktop.secrets", "org.kde.kwalletd6",
                                           "org.kde.kwalletd5"),
                         [](const ::testing::TestParamInfo<const char*>& caseInfo) {
                             return std::string(caseInfo.index == 0   ? "SecretService"
                                                : caseInfo.index == 1 ? "KWallet6"
                                                                      : "KWallet5");
                         });

} // namespace
} // namespace kestrup
