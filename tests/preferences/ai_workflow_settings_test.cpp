#include "app/preferences/ai_workflow_settings.h"

#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/secrets/secrets.h"
#include "tests/preferences/preferences_test_support.h"

#include <QUuid>

namespace kestrup {
namespace {

const QString kLegacyKey = QStringLiteral("aiWorkflowGeminiAPIKeyPref");

class AIWorkflowKeyTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_service = QStringLiteral("com.wrenfold.Kestrup.test.aiKey.%1")
                        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_hasSecretService = Secrets::probeSessionBus(5);
    }
    void TearDown() override {
        if (m_hasSecretService)
            Secrets(test::patientSecretsOptions()).remove(m_service, "default");
        test::KestrupTest::TearDown();
    }
    // What the Secret Service holds, asked without any cache.
    std::optional<QString> stored() {
        return Secrets(test::patientSecretsOptions()).read(m_service, "default");
    }

    Defaults& defaults() { return Defaults::standard(); }

    QString m_service;
    bool m_hasSecretService = false;
};

TEST_F(AIWorkflowKeyTest, LegacyKeyMovesIntoTheSecretServiceOnFirstRead) {
    KESTRUP_REQUIRE_SECRET_SERVICE(m_hasSecretService);
    defaults().set(kLegacyKey, QStringLiteral("  sk-legacy\n"));
    Secrets secrets(test::patientSecretsOptions());

    const AIWorkflowAPIKey key = loadAIWorkflowGeminiAPIKey(defaults(), secrets, m_service);
    EXPECT_EQ(key.m_key, "sk-legacy");
    EXPECT_TRUE(key.m_secretServiceAvailable);
    EXPECT_FALSE(defaults().object(kLegacyKey).isValid());
    EXPECT_EQ(stored(), QStringLiteral("sk-legacy"));

    EXPECT_EQ(loadAIWorkflowGeminiAPIKey(defaults(), secrets, m_service).m_key, "sk-legacy");
}

TEST_F(AIWorkflowKeyTest, SecretServiceItemWinsAndTheClearCopyGoes) {
    KESTRUP_REQUIRE_SECRET_SERVICE(m_hasSecretService);
    Secrets secrets(test::patientSecretsOptions());
    ASSERT_TRUE(storeAIWorkflowGeminiAPIKey("sk-current", secrets, m_service));
    defaults().set(kLegacyKey, QStringLiteral("sk-old"));

    EXPECT_EQ(loadAIWorkflowGeminiAPIKey(defaults(), secrets, m_service).m_key, "sk-current");
    EXPECT_FALSE(defaults().object(kLegacyKey).isValid());
    EXPECT_EQ(stored(), QStringLiteral("sk-current"));
}

TEST_F(AIWorkflowKeyTest, NothingToMigrate) {
    KESTRUP_REQUIRE_SECRET_SERVICE(m_hasSecretService);
    Secrets secrets(test::patientSecretsOptions());
    const struct {
        const char* name;
        QVariant legacy;
    } cases[] = {
        {"absent", QVariant()},
        {"blank", QStringLiteral(" \n\t")},
        {"not a text", qint64(12345)},
    };
    for (const auto& c : cases) {
        defaults().set(kLegacyKey, c.legacy);
        const AIWorkflowAPIKey key = loadAIWorkflowGeminiAPIKey(defaults(), secrets, m_service);
        EXPECT_TRUE(key.m_key.isEmpty()) << c.name;
        EXPECT_TRUE(key.m_secretServiceAvailable) << c.name;
        EXPECT_EQ(defaults().object(kLegacyKey), c.legacy) << c.name;
    }
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(AIWorkflowKeyTest, WithoutSecretServiceTheLegacyKeyStaysUnused) {
    Secrets::Options options = test::patientSecretsOptions();
    options.availabilityProbe = [] { return false; };
    Secrets offline(options);
    defaults().set(kLegacyKey, QStringLiteral("sk-legacy"));

    const AIWorkflowAPIKey key = loadAIWorkflowGeminiAPIKey(defaults(), offline, m_service);
    EXPECT_TRUE(key.m_key.isEmpty());
    EXPECT_FALSE(key.m_secretServiceAvailable);
    EXPECT_EQ(defaults().object(kLegacyKey), QStringLiteral("sk-legacy"));
    EXPECT_FALSE(storeAIWorkflowGeminiAPIKey("sk-new", offline, m_service));
    EXPECT_EQ(defaults().dictionaryRepresentation().keys(), QStringList{kLegacyKey})
        << "a key that cannot reach the Secret Service is written nowhere else";
    if (m_hasSecretService) {
        EXPECT_EQ(stored(), std::nullopt);
    }
}

TEST_F(AIWorkflowKeyTest, UnansweredLookupNeverMigrates) {
    KESTRUP_REQUIRE_SECRET_SERVICE(m_hasSecretService);
    Secrets::Options options;
    options.timeoutSeconds = 0; // every answer comes too late
    options.availabilityProbe = [] { return true; };
    Secrets hasty(options);
    defaults().set(kLegacyKey, QStringLiteral("sk-legacy"));

    const AIWorkflowAPIKey key = loadAIWorkflowGeminiAPIKey(defaults(), hasty, m_service);
    EXPECT_TRUE(key.m_key.isEmpty());
    EXPECT_EQ(defaults().object(kLegacyKey), QStringLiteral("sk-legacy"));
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(AIWorkflowKeyTest, StoringTrimsAndAnEmptyKeyRemovesTheItem) {
    KESTRUP_REQUIRE_SECRET_SERVICE(m_hasSecretService);
    Secrets secrets(test::patientSecretsOptions());
    ASSERT_TRUE(storeAIWorkflowGeminiAPIKey(" sk-trimmed \n", secrets, m_service));
    EXPECT_EQ(stored(), QStringLiteral("sk-trimmed"));
    EXPECT_TRUE(defaults().dictionaryRepresentation().isEmpty());

    ASSERT_TRUE(storeAIWorkflowGeminiAPIKey("  ", secrets, m_service));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_TRUE(loadAIWorkflowGeminiAPIKey(defaults(), secrets, m_service).m_key.isEmpty());
}

} // namespace
} // namespace kestrup
