// The stored settings profiles: loading, saving and the fingerprint that
// decides whether two sets of values differ.

#include "app/preferences/settings_table.h"
#include "tests/settings/settings_test_support.h"

#include <cmath>
#include <limits>

namespace kestrup::test {
namespace {

SettingsProfile profileNamed(const QString& name) {
    SettingsProfile profile;
    profile.m_id = QUuid::createUuid();
    profile.m_name = name;
    profile.m_iconName = QStringLiteral("slider.horizontal.3");
    profile.m_createdAt = 10;
    profile.m_updatedAt = 20;
    profile.m_values.insert(QStringLiteral("maxFilesCount"), SettingsProfileValue::integer(20));
    return profile;
}

QList<SettingsProfile> profiles(int count) {
    QList<SettingsProfile> list;
    for (int i = 0; i < count; ++i)
        list.append(profileNamed(QStringLiteral("Profile %1").arg(i + 1)));
    return list;
}

class ProfilesTest : public SettingsStoreTest {
protected:
    static void storeProfiles(const QList<SettingsProfile>& list) {
        defaults().set(QString(settingkeys::settingsProfilesPref), *encodeSettingsProfiles(list));
    }
    static void storeID(QLatin1StringView key, const QUuid& id) {
        defaults().set(QString(key), uuidText(id));
    }
};

TEST_F(ProfilesTest, AStoredListOfSevenLoadsAsItsFirstFiveAndStaysStored) {
    const QList<SettingsProfile> seven = profiles(7);
    storeProfiles(seven);
    const QByteArray stored = defaults().object(QString(settingkeys::settingsProfilesPref)).toByteArray();
    storeID(settingkeys::activeSettingsProfileIDPref, seven.at(1).m_id);
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.settingsProfiles(), seven.mid(0, 5));
    EXPECT_EQ(store.activeSettingsProfileID(), seven.at(1).m_id);
    EXPECT_EQ(store.activeSettingsProfile()->m_name, QStringLiteral("Profile 2"));
    EXPECT_EQ(defaults().object(QString(settingkeys::settingsProfilesPref)).toByteArray(), stored);
}

TEST_F(ProfilesTest, AnActiveIdentifierOutsideADecodableListLoadsAsNone) {
    const QList<SettingsProfile> two = profiles(2);
    storeProfiles(two);
    storeID(settingkeys::activeSettingsProfileIDPref, QUuid::createUuid());
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.settingsProfiles().size(), 2);
    EXPECT_EQ(store.activeSettingsProfileID(), std::nullopt);
    EXPECT_EQ(store.activeSettingsProfile(), std::nullopt);
}

TEST_F(ProfilesTest, WithAnUndecodableListTheStoredActiveIdentifierLoadsAsItIs) {
    defaults().set(QString(settingkeys::settingsProfilesPref), QByteArray("[{\"id\": 1}]"));
    const QUuid id = QUuid::createUuid();
    storeID(settingkeys::activeSettingsProfileIDPref, id);
    storeID(settingkeys::previousActiveSettingsProfileIDPref, QUuid::createUuid());
    PreferencesStore& store = makeStore();
    EXPECT_TRUE(store.settingsProfiles().isEmpty());
    EXPECT_EQ(store.activeSettingsProfileID(), id);
    // The previous identifier is only checked against a list that was read.
    EXPECT_TRUE(store.previousActiveSettingsProfileID().has_value());
}

TEST_F(ProfilesTest, AStalePreviousIdentifierIsRemovedButTheFallbackStays) {
    storeProfiles(profiles(1));
    storeID(settingkeys::previousActiveSettingsProfileIDPref, QUuid::createUuid());
    const QUuid fallback = QUuid::createUuid();
    storeID(settingkeys::settingsProfileExternalDisplayFallbackIDPref, fallback);
    PreferencesStore& store = makeStore();
    EXPECT_FALSE(defaults().object(QString(settingkeys::previousActiveSettingsProfileIDPref)).isValid());
    EXPECT_EQ(store.settingsProfileExternalDisplayFallbackID(), fallback);
}

TEST_F(ProfilesTest, AnIdentifierThatIsNoUUIDReadsAsNone) {
    defaults().set(QString(settingkeys::previousActiveSettingsProfileIDPref), QStringLiteral("not-a-uuid"));
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.previousActiveSettingsProfileID(), std::nullopt);
    const QUuid id = QUuid::createUuid();
    store.storePreviousActiveSettingsProfileID(id);
    EXPECT_EQ(store.previousActiveSettingsProfileID(), id);
    store.storePreviousActiveSettingsProfileID(std::nullopt);
    EXPECT_FALSE(defaults().object(QString(settingkeys::previousActiveSettingsProfileIDPref)).isValid());
}

TEST_F(ProfilesTest, SavingWritesTheListAndTheActiveIdentifier) {
    PreferencesStore& store = makeStore();
    const QList<SettingsProfile> two = profiles(2);
    store.setSettingsProfiles(two);
    store.setActiveSettingsProfileID(two.at(0).m_id);
    store.saveSettingsProfiles();
    const auto decoded =
        decodeSettingsProfiles(defaults().object(QString(settingkeys::settingsProfilesPref)).toByteArray());
    ASSERT_TRUE(std::holds_alternative<QList<SettingsProfile>>(decoded));
    EXPECT_EQ(std::get<QList<SettingsProfile>>(decoded), two);
    EXPECT_EQ(defaults().object(QString(settingkeys::activeSettingsProfileIDPref)).toString(),
              uuidText(two.at(0).m_id));

    store.setActiveSettingsProfileID(std::nullopt);
    store.saveSettingsProfiles();
    EXPECT_FALSE(defaults().object(QString(settingkeys::activeSettingsProfileIDPref)).isValid());
}

TEST_F(ProfilesTest, AListThatCannotBeEncodedLeavesTheStoredOneButTheActiveIdentifierIsWritten) {
    storeProfiles(profiles(1));
    const QByteArray stored = defaults().object(QString(settingkeys::settingsProfilesPref)).toByteArray();
    PreferencesStore& store = makeStore();
    SettingsProfile broken = profileNamed(QStringLiteral("Broken"));
    broken.m_values.insert(QStringLiteral("previewSizeMultiplierPref"),
                           SettingsProfileValue::real(std::numeric_limits<double>::quiet_NaN()));
    store.setSettingsProfiles({broken});
    store.setActiveSettingsProfileID(broken.m_id);
    store.saveSettingsProfiles();
    EXPECT_EQ(defaults().object(QString(settingkeys::settingsProfilesPref)).toByteArray(), stored);
    EXPECT_EQ(defaults().object(QString(settingkeys::activeSettingsProfileIDPref)).toString(),
              uuidText(broken.m_id));
}

TEST_F(ProfilesTest, UnsavedChangesCompareTheActiveProfileWithACapture) {
    m_catalogRows->m_rows =
        QList<SettingsProfileCaptureRow>{{QStringLiteral("maxFilesCount"), QStringLiteral("15")}};
    PreferencesStore& store = makeStore();
    SettingsProfile profile = profileNamed(QStringLiteral("Desk"));
    profile.m_values = store.captureCurrentSettingsProfileValues().value();
    store.setSettingsProfiles({profile});
    EXPECT_FALSE(store.activeSettingsProfileHasUnsavedChanges()); // no active profile
    store.setActiveSettingsProfileID(profile.m_id);
    EXPECT_FALSE(store.activeSettingsProfileHasUnsavedChanges());
    defaults().set(QStringLiteral("maxFilesCount"), qint64(21));
    EXPECT_TRUE(store.activeSettingsProfileHasUnsavedChanges());
}

TEST(SettingsProfileFingerprint, IsOneSortedLinePerValue) {
    const QMap<QString, SettingsProfileValue> values{
        {QStringLiteral("b"), SettingsProfileValue::boolean(true)},
        {QStringLiteral("a"), SettingsProfileValue::stringArray({QStringLiteral("x"), QStringLiteral("y")})},
        {QStringLiteral("c"), SettingsProfileValue::real(0.1)},
    };
    EXPECT_EQ(settingsProfileValuesFingerprint(values),
              QStringLiteral("a=sa:x\u001Fy\nb=b:true\nc=d:0.100000"));
    EXPECT_EQ(settingsProfileValuesFingerprint({}), QString());
}

TEST(SettingsProfileFingerprint, DoublesThatAgreeToSixDecimalsCountAsEqual) {
    const auto with = [](double number) {
        return QMap<QString, SettingsProfileValue>{{QStringLiteral("k"), SettingsProfileValue::real(number)}};
    };
    EXPECT_EQ(settingsProfileValuesFingerprint(with(0.1234561)),
              settingsProfileValuesFingerprint(with(0.1234564)));
    EXPECT_NE(settingsProfileValuesFingerprint(with(0.123456)),
              settingsProfileValuesFingerprint(with(0.123457)));
    // A type change is a change even when the text looks alike.
    EXPECT_NE(settingsProfileValuesFingerprint({{QStringLiteral("k"), SettingsProfileValue::integer(1)}}),
              settingsProfileValuesFingerprint({{QStringLiteral("k"), SettingsProfileValue::boolean(true)}}));
}

} // namespace
} // namespace kestrup::test
