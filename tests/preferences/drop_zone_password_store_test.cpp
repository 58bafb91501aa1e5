#include "app/preferences/drop_zone_password_store.h"

#include "app/preferences/drop_zone_config.h"
#include "platform/defaults/defaults.h"
#include "platform/secrets/secrets.h"
#include "tests/preferences/preferences_test_support.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

namespace kestrup {
namespace {

const QString kService = QStringLiteral("com.wrenfold.Kestrup.dropZoneEmailPassword");

// Every file below `root`, so a test can tell that nothing was written.
QStringList filesBelow(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

#define REQUIRE_SECRET_SERVICE() KESTRUP_REQUIRE_SECRET_SERVICE(m_hasSecretService)

class DropZonePasswordTest : public test::FreshDefaultsTest {
protected:
    void SetUp() override {
        test::FreshDefaultsTest::SetUp();
        m_zoneID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_hasSecretService = Secrets::probeSessionBus(5);
    }
    void TearDown() override {
        if (m_hasSecretService) {
            Secrets cleaner(test::patientSecretsOptions());
            cleaner.remove(kService, m_zoneID);
            cleaner.remove(kService, "  " + m_zoneID + " ");
        }
        test::FreshDefaultsTest::TearDown();
    }
    // What the Secret Service holds, asked by a store that has no cache yet.
    std::optional<QString> stored(const QString& account) {
        return Secrets(test::patientSecretsOptions()).read(kService, account);
    }

    QString m_zoneID;
    bool m_hasSecretService = false;
};

TEST_F(DropZonePasswordTest, SavedPasswordsAreTrimmedAndUpdatedInPlace) {
    REQUIRE_SECRET_SERVICE();
    Secrets secrets(test::patientSecretsOptions());
    EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), std::nullopt);

    EXPECT_TRUE(saveDropZoneEmailPassword("  s3cret pass \n", m_zoneID, secrets));
    EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), QStringLiteral("s3cret pass"));
    EXPECT_EQ(stored(m_zoneID), QStringLiteral("s3cret pass"));

    EXPECT_TRUE(saveDropZoneEmailPassword("second", m_zoneID, secrets));
    EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), QStringLiteral("second"));
    EXPECT_EQ(stored(m_zoneID), QStringLiteral("second"));
    Secrets fresh(test::patientSecretsOptions());
    EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, fresh), QStringLiteral("second"))
        << "a store without a cache reads the updated item";

    deleteDropZoneEmailPassword(m_zoneID, secrets);
    EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), std::nullopt);
    EXPECT_EQ(stored(m_zoneID), std::nullopt);
    deleteDropZoneEmailPassword(m_zoneID, secrets); // deleting again is silent
}

TEST_F(DropZonePasswordTest, ABlankPasswordRemovesTheStoredOne) {
    REQUIRE_SECRET_SERVICE();
    Secrets secrets(test::patientSecretsOptions());
    EXPECT_TRUE(saveDropZoneEmailPassword("   ", m_zoneID, secrets)) << "nothing stored, nothing to remove";
    EXPECT_EQ(stored(m_zoneID), std::nullopt);

    ASSERT_TRUE(saveDropZoneEmailPassword("pw", m_zoneID, secrets));
    EXPECT_TRUE(saveDropZoneEmailPassword(" \n", m_zoneID, secrets));
    EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), std::nullopt);
    EXPECT_EQ(stored(m_zoneID), std::nullopt);
}

TEST_F(DropZonePasswordTest, TheZoneIdIsTheAccountAsGiven) {
    REQUIRE_SECRET_SERVICE();
    Secrets secrets(test::patientSecretsOptions());
    EXPECT_FALSE(saveDropZoneEmailPassword("pw", " \t", secrets));
    EXPECT_EQ(stored(" \t"), std::nullopt);

    const QString padded = "  " + m_zoneID + " ";
    ASSERT_TRUE(saveDropZoneEmailPassword("pw", padded, secrets));
    EXPECT_EQ(stored(padded), QStringLiteral("pw"));
    EXPECT_EQ(stored(m_zoneID), std::nullopt);
}

TEST_F(DropZonePasswordTest, CompletenessAsksForTheStoredPassword) {
    REQUIRE_SECRET_SERVICE();
    Secrets secrets(test::patientSecretsOptions());
    FilesShelfDropZoneConfig zone = FilesShelfDropZoneConfig::newZone();
    zone.m_id = m_zoneID;
    zone.m_actionType = FilesShelfDropZoneConfig::ActionType::email;
    zone.m_emailServerType = FilesShelfDropZoneConfig::EmailServerType::gmail;
    zone.m_emailSenderName = QStringLiteral("Ada");
    zone.m_emailSenderAddress = QStringLiteral("ada@example.com");
    EXPECT_FALSE(zone.isComplete(true, secrets));
    ASSERT_TRUE(saveDropZoneEmailPassword("pw", m_zoneID, secrets));
    EXPECT_TRUE(zone.isComplete(true, secrets));
    deleteDropZoneEmailPassword(m_zoneID, secrets);
    EXPECT_FALSE(zone.isComplete(true, secrets));
}

// An item another program stored empty, or with bytes that are not UTF-8,
// counts as no password.
TEST_F(DropZonePasswordTest, EmptyOrUndecodableItemsAreNoPassword) {
    REQUIRE_SECRET_SERVICE();
    const QString tool = QStandardPaths::findExecutable("secret-tool");
    if (tool.isEmpty())
        GTEST_SKIP() << "secret-tool is not installed";
    const auto storeRaw = [&](const QByteArray& bytes) {
        QProcess store;
        store.start(tool,
                    {"store", "--label=test", "user", m_zoneID, "server", kService, "type", "plaintext"});
        if (!store.waitForStarted())
            return false;
        store.write(bytes);
        store.closeWriteChannel();
        return store.waitForFinished(20000) && store.exitCode() == 0;
    };
    // The control: an item stored this way is the one the program reads.
    ASSERT_TRUE(storeRaw("raw"));
    {
        Secrets secrets(test::patientSecretsOptions());
        ASSERT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), QStringLiteral("raw"));
    }
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\xff\xfe\xfd", 3)}) {
        ASSERT_TRUE(storeRaw(bytes));
        Secrets secrets(test::patientSecretsOptions());
        EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, secrets), std::nullopt) << bytes.toHex().toStdString();
    }
}

// Without a reachable Secret Service a save fails and the password is written
// nowhere: not in the settings, not in any file.
TEST_F(DropZonePasswordTest, WithoutSecretServiceNothingIsStoredAnywhere) {
    const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home().toUtf8() + "/no-bus");
    const QStringList before = filesBelow(home());
    {
        Secrets unreachable(test::patientSecretsOptions());
        EXPECT_FALSE(unreachable.isAvailable());
        EXPECT_FALSE(saveDropZoneEmailPassword("pw", m_zoneID, unreachable));
        EXPECT_FALSE(saveDropZoneEmailPassword(" ", m_zoneID, unreachable))
            << "a removal that could not happen is not a success";
        EXPECT_EQ(loadDropZoneEmailPassword(m_zoneID, unreachable), std::nullopt);
        deleteDropZoneEmailPassword(m_zoneID, unreachable);
    }
    if (hadAddress)
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    Defaults::standard().flush();
    EXPECT_TRUE(Defaults::standard().dictionaryRepresentation().isEmpty());
    EXPECT_EQ(filesBelow(home()), before);
    if (m_hasSecretService) {
        EXPECT_EQ(stored(m_zoneID), std::nullopt);
    }
}

} // namespace
} // namespace kestrup
