// Setters of single settings that the settings operations call: each keeps the
// published property, the process-wide value and the stored form in step.

#include "app/preferences/runtime_values.h"
#include "app/preferences/settings_table.h"
#include "platform/dispatch/dispatch.h"
#include "tests/settings/settings_test_support.h"

#include <limits>

namespace kestrup::test {
namespace {

class SettersTest : public SettingsStoreTest {};

TEST_F(SettersTest, TheTintKeepsItsPercentageAndBothFractionsInStepAndAnnouncesOnceLater) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.setShelfChromeTintAlphaPercent(40);
    store.setShelfChromeTintAlphaPercent(250); // limited to 100
    EXPECT_DOUBLE_EQ(store.publishedDouble(storeproperties::shelfChromeTintAlphaPercentValue), 100);
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaPercentPref.get(), 100);
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaFractionValue.get(), 1.0);
    EXPECT_DOUBLE_EQ(RuntimeValues::shared().shelfChromeTintAlpha(), 1.0);
    EXPECT_EQ(defaults().object(QStringLiteral("shelfChromeTintAlphaPercentPref")), QVariant(100.0));
    EXPECT_EQ(counter.count(), 0);
    clock.advance(0.08);
    EXPECT_EQ(counter.count(), 1);

    // Nothing to change: nothing announced.
    store.setShelfChromeTintAlphaPercent(100);
    clock.advance(1);
    EXPECT_EQ(counter.count(), 1);

    store.setShelfChromeTintAlphaPercent(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(RuntimeValues::shared().shelfChromeTintAlpha(), 0.05);
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaFractionValue.get(), 0.05);
}

TEST_F(SettersTest, AStoredTintDifferentFromTheValueInUseIsWrittenAgain) {
    PreferencesStore& store = makeStore();
    store.setShelfChromeTintAlphaPercent(60);
    EXPECT_FALSE(defaults().object(QStringLiteral("shelfChromeTintAlphaPercentPref")).isValid());
    defaults().set(QStringLiteral("shelfChromeTintAlphaPercentPref"), 30.0);
    store.setShelfChromeTintAlphaPercent(60);
    EXPECT_EQ(defaults().object(QStringLiteral("shelfChromeTintAlphaPercentPref")), QVariant(60.0));
}

TEST_F(SettersTest, TheAIKeyGoesOnlyToTheSecretService) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    m_log->clear();
    store.setAIWorkflowGeminiAPIKey(QStringLiteral("  secret-key-123\n"));
    EXPECT_EQ(*m_log, QStringList{QStringLiteral("storeAIWorkflowAPIKey")});
    EXPECT_EQ(m_apiKey, QStringLiteral("secret-key-123"));
    EXPECT_EQ(store.publishedString(storeproperties::aiWorkflowGeminiAPIKeyValue),
              QStringLiteral("secret-key-123"));
    EXPECT_EQ(values().aiWorkflowGeminiAPIKey.get(), QStringLiteral("secret-key-123"));
    EXPECT_EQ(counter.count(), 1);
    const QVariantMap stored = defaults().dictionaryRepresentation();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        EXPECT_FALSE(it.value().toString().contains(QStringLiteral("secret-key"))) << it.key().toStdString();
}

TEST_F(SettersTest, FavoriteFoldersLoseEmptyRepeatedAndMissingPaths) {
    const QString a = makePath(QStringLiteral("a"));
    const QString b = makePath(QStringLiteral("b"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    PreferencesStore& store = makeStore();
    store.setFilesShelfFavoriteFolderPaths({a, QString(), b, a, makePath(QStringLiteral("missing"))});
    const QStringList expected{a, b};
    EXPECT_EQ(store.publishedStringList(storeproperties::filesShelfFavoriteFolderPathsValue), expected);
    EXPECT_EQ(values().filesShelfFavoriteFolderPathsPref.get(), expected);
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("filesShelfFavoriteFolderPathsPref")), expected);
    // Favourite folders are offered again among the recent ones.
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("recentDirectories")), expected);
}

} // namespace
} // namespace kestrup::test
