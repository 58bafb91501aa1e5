// The capture of the current settings as a profile's values: stored objects
// as they are, else the catalog's text read back, then the per-orientation
// sizes; and a fresh capture that validates and survives being applied.

#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_table.h"
#include "app/settings/settings_profile_capture.h"
#include "tests/settings/settings_test_support.h"

#include <QDateTime>

#include <limits>

namespace kestrup::test {
namespace {

using Value = SettingsProfileValue;

// The text the catalog shows for a value in use: booleans as "true" or
// "false", whole reals with ".0", lists joined with ", " (" | " for the area
// names and symbols), tag filters described, record lists counted.
QString catalogText(const SettingValueBase& value) {
    const SettingDefinition& row = value.definition();
    const QVariant shown = value.variant();
    switch (row.type) {
    case SettingType::boolean:
        return shown.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case SettingType::integer:
        return QString::number(shown.toLongLong());
    case SettingType::real: {
        const QString text = QString::number(shown.toDouble(), 'g', QLocale::FloatingPointShortest);
        return text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e'))
                   ? text
                   : text + QStringLiteral(".0");
    }
    case SettingType::string:
        return shown.toString();
    case SettingType::stringList: {
        const bool piped = row.key.view() == settingkeys::filesShelfDragDropAreaNamesPref ||
                           row.key.view() == settingkeys::filesShelfDragDropAreaSymbolsPref;
        return shown.toStringList().join(piped ? QStringLiteral(" | ") : QStringLiteral(", "));
    }
    case SettingType::areaModes:
        return areaModeRawValues(
                   static_cast<const SettingValue<QList<ScreenshotsShelfAreaMode>>&>(value).get())
            .join(QStringLiteral(", "));
    case SettingType::tagFilter:
        return tagColorFilterDescription(static_cast<const SettingValue<QList<int>>&>(value).get());
    case SettingType::tagFilters:
        return tagColorFilterDescriptions(static_cast<const SettingValue<QList<QList<int>>>&>(value).get())
            .join(QStringLiteral(" | "));
    default:
        return QStringLiteral("0"); // a count of records, or the area flags
    }
}

bool isBookkeepingKey(const QString& key) {
    return key == settingkeys::settingsProfilesPref || key == settingkeys::activeSettingsProfileIDPref ||
           key == settingkeys::previousActiveSettingsProfileIDPref ||
           key == settingkeys::settingsProfileExternalDisplayFallbackIDPref;
}

// Rows as the catalog gives them for every setting that profiles carry and
// that the program holds a value of.
QList<SettingsProfileCaptureRow> managedRowsOfTheValuesInUse() {
    QList<SettingsProfileCaptureRow> rows;
    for (const SettingDefinition& row : settingsTable()) {
        const QString key = row.key.toString();
        if (!row.backupKind || !row.hasValue || row.storage == SettingStorage::secretStore ||
            isBookkeepingKey(key))
            continue;
        rows.append({key, catalogText(*findSettingValue(key))});
    }
    return rows;
}

// What applying a profile writes: each value, plain, under its key.
void writeProfileValues(const QMap<QString, Value>& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        Defaults::standard().set(it.key(), it.value().toPlainValue());
}

class ProfileCaptureTest : public SettingsStoreTest {};

TEST_F(ProfileCaptureTest, AFreshCaptureValidatesAndSurvivesBeingApplied) {
    PreferencesStore& store = makeStore();
    m_catalogRows->m_rows = managedRowsOfTheValuesInUse();
    ASSERT_GT(m_catalogRows->m_rows->size(), 200);
    const QMap<QString, Value> captured = store.captureCurrentSettingsProfileValues().value();

    // The area tag filters have no stored list and a summary for a text.
    EXPECT_EQ(captured.value(QString(settingkeys::filesShelfAreaTagFiltersPref)), Value::data({}));
    SettingsProfile profile;
    profile.m_id = QUuid::createUuid();
    profile.m_name = QStringLiteral("Fresh");
    profile.m_values = captured;
    const std::optional<SettingsBackup::Failure> failure = validateSettingsProfile(profile);
    EXPECT_EQ(failure, std::nullopt) << failure->m_key.toStdString();
    // Stored and read back as a list of profiles, it is the same profile.
    const auto decoded = decodeSettingsProfiles(encodeSettingsProfiles({profile}).value());
    ASSERT_TRUE(std::holds_alternative<QList<SettingsProfile>>(decoded));
    EXPECT_EQ(std::get<QList<SettingsProfile>>(decoded), QList<SettingsProfile>{profile});

    writeProfileValues(captured);
    store.loadFromUserDefaults();
    m_catalogRows->m_rows = managedRowsOfTheValuesInUse();
    const QMap<QString, Value> again = store.captureCurrentSettingsProfileValues().value();
    EXPECT_EQ(settingsProfileValuesFingerprint(again), settingsProfileValuesFingerprint(captured));
}

TEST_F(ProfileCaptureTest, EmptyDataPassesTheCheckOnlyUnderAManagedKey) {
    SettingsProfile profile;
    profile.m_values = {{QStringLiteral("filesShelfAreaTagFiltersPref"), Value::data({})},
                        {QStringLiteral("finderReplacementAppsPref"), Value::data({})}};
    EXPECT_EQ(validateSettingsProfile(profile), std::nullopt);
    // Bytes that are there are checked against the kind.
    profile.m_values.insert(QStringLiteral("filesShelfAreaTagFiltersPref"), Value::data("[[1]]"));
    EXPECT_EQ(validateSettingsProfile(profile),
              SettingsBackup::Failure::invalidSetting(QStringLiteral("filesShelfAreaTagFiltersPref")));
    for (const char* key : {"activeSettingsProfileIDPref", "noSuchSettingPref"}) {
        profile.m_values = {{QString::fromLatin1(key), Value::data({})}};
        EXPECT_EQ(validateSettingsProfile(profile),
                  SettingsBackup::Failure::invalidSetting(QString::fromLatin1(key)));
    }
}

struct StoredCase {
    const char* name;
    QVariant stored;
    std::optional<Value> expected;
};

class StoredObjectTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredObjectTest, KeepsItsForm) {
    EXPECT_EQ(classifiedSettingsProfileValue(GetParam().stored), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredObjectTest,
    ::testing::Values(StoredCase{"text", QStringLiteral("12"), Value::string(QStringLiteral("12"))},
                      StoredCase{"boolean", true, Value::boolean(true)},
                      StoredCase{"integer one", qint64(1), Value::integer(1)},
                      StoredCase{"real", 2.5, Value::real(2.5)},
                      StoredCase{"whole real", 2.0, Value::real(2.0)},
                      StoredCase{"texts", QVariantList{QStringLiteral("a"), QStringLiteral("b")},
                                 Value::stringArray({QStringLiteral("a"), QStringLiteral("b")})},
                      StoredCase{"empty list", QVariantList{}, Value::stringArray({})},
                      StoredCase{"booleans", QVariantList{true, false}, Value::boolArray({true, false})},
                      StoredCase{"bytes", QByteArray("[]"), Value::data("[]")},
                      StoredCase{"numbers", QVariantList{qint64(1), qint64(2)}, std::nullopt},
                      StoredCase{"mixed list", QVariantList{QStringLiteral("a"), true}, std::nullopt},
                      StoredCase{"dictionary", QVariantMap{{QStringLiteral("a"), 1}}, std::nullopt},
                      StoredCase{"date", QDateTime::fromSecsSinceEpoch(0, Qt::UTC), std::nullopt},
                      StoredCase{"nothing", QVariant(), std::nullopt}),
    namedByLabel);

struct TextCase {
    const char* name;
    const char* key;
    const char* text;
    Value expected;
};

class CatalogTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CatalogTextTest, ReadsBackAsTheSettingsValue) {
    EXPECT_EQ(settingsProfileValueFromCatalogText(QString::fromLatin1(GetParam().key),
                                                  QString::fromUtf8(GetParam().text)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogTextTest,
    ::testing::Values(
        TextCase{"true", "convertWebpPref", "true", Value::boolean(true)},
        TextCase{"True is a text", "convertWebpPref", "True", Value::string(QStringLiteral("True"))},
        TextCase{"integer", "maxFilesCount", " 15\n", Value::integer(15)},
        TextCase{"signed integers", "filesShelfOuterEdgeOffsetPref", "-4", Value::integer(-4)},
        TextCase{"plus sign", "filesShelfOuterEdgeOffsetPref", "+4", Value::integer(4)},
        TextCase{"beyond 64 bits", "maxFilesCount", "9223372036854775808",
                 Value::real(9223372036854775808.0)},
        TextCase{"real", "previewSizeMultiplierPref", "100.0", Value::real(100)},
        TextCase{"exponent", "previewSizeMultiplierPref", "1e3", Value::real(1000)},
        TextCase{"not finite", "KestrupTheme", "inf", Value::string(QStringLiteral("inf"))},
        TextCase{"comma decimal", "previewSizeMultiplierPref", "1,5", Value::string(QStringLiteral("1,5"))},
        TextCase{"text", "KestrupTheme", "dockInspired", Value::string(QStringLiteral("dockInspired"))},
        TextCase{"empty text", "KestrupTheme", "", Value::string(QString())},
        TextCase{"empty list", "filesShelfFavoriteFolderPathsPref", "", Value::stringArray({})},
        TextCase{"none shown", "filesShelfFavoriteFolderPathsPref", "<None>", Value::stringArray({})},
        // Every setting kept as a list of texts reads back as one.
        TextCase{"empty ignore list", "screenshotsShelfIgnoreListPref", "", Value::stringArray({})},
        TextCase{"comma list", "dragActivationExcludedApplicationsPref", "Mail, Notes,",
                 Value::stringArray({QStringLiteral("Mail"), QStringLiteral("Notes,")})},
        TextCase{"piped list", "filesShelfDragDropAreaNamesPref", "Files | Area 2, draft | Area 3",
                 Value::stringArray({QStringLiteral("Files"), QStringLiteral("Area 2, draft"),
                                     QStringLiteral("Area 3")})},
        TextCase{"record count", "finderReplacementAppsPref", "2", Value::data({})},
        TextCase{"tag filter summary", "filesShelfAreaTagFiltersPref", "No Filter | No Filter | No Filter",
                 Value::data({})},
        TextCase{"area flags", "filesShelfDragDropAreaActivesPref", "true, false, false",
                 Value::boolArray({})}),
    namedByLabel);

TEST_F(ProfileCaptureTest, AStoredObjectWinsOverTheCatalogText) {
    defaults().set(QStringLiteral("maxFilesCount"), qint64(40));
    defaults().set(QStringLiteral("KestrupTheme"), QVariantMap{{QStringLiteral("odd"), 1}});
    const QMap<QString, Value> values =
        captureSettingsProfileValues({{QStringLiteral("maxFilesCount"), QStringLiteral("15")},
                                      {QStringLiteral("KestrupTheme"), QStringLiteral("opaque")}},
                                     defaults());
    EXPECT_EQ(values.value(QStringLiteral("maxFilesCount")), Value::integer(40));
    EXPECT_EQ(values.value(QStringLiteral("KestrupTheme")), Value::string(QStringLiteral("opaque")));
}

TEST_F(ProfileCaptureTest, OnALeftSideTheVerticalSizesFallBackToTheOlderKeys) {
    values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    values().kestrupShelfEdgePref.set(QStringLiteral("Left"));
    defaults().set(QStringLiteral("filesShelfWidthModePref"), QStringLiteral("manual"));
    defaults().set(QStringLiteral("filesShelfManualWidthPref"), qint64(400));
    defaults().set(QStringLiteral("filesShelfDockGapBottomPref"), qint64(7));
    defaults().set(QStringLiteral("filesShelfDockGapVerticalPref"), 3.5); // not whole: absent
    defaults().set(QStringLiteral("filesShelfDragDropAreaActivesPref"), QVariantList{true, true});

    // The catalog's texts of these keys are replaced.
    const QMap<QString, Value> values = captureSettingsProfileValues(
        {{QStringLiteral("filesShelfWidthModeBottomPref"), QStringLiteral("manual")}}, defaults());

    EXPECT_EQ(values.value(QStringLiteral("filesShelfWidthModeVerticalPref")),
              Value::string(QStringLiteral("manual")));
    EXPECT_EQ(values.value(QStringLiteral("filesShelfWidthModeBottomPref")),
              Value::string(QStringLiteral("automatic")));
    EXPECT_EQ(values.value(QStringLiteral("filesShelfManualWidthVerticalPref")), Value::integer(400));
    EXPECT_EQ(values.value(QStringLiteral("filesShelfManualWidthBottomPref")), Value::integer(320));
    EXPECT_EQ(values.value(QStringLiteral("filesShelfDockGapBottomPref")), Value::integer(7));
    EXPECT_EQ(values.value(QStringLiteral("filesShelfDockGapVerticalPref")), Value::integer(0));
    EXPECT_EQ(values.value(QStringLiteral("screenshotsDownloadsShelfManualHeightBottomPref")),
              Value::integer(69));
    EXPECT_EQ(values.value(QStringLiteral("filesShelfDragDropAreaActivesPref")),
              Value::boolArray({true, true}));
    EXPECT_EQ(values.size(), 1 + 2 * (4 + 8));

    defaults().remove(QStringLiteral("filesShelfDragDropAreaActivesPref"));
    defaults().set(QStringLiteral("filesShelfDragDropAreaActivesPref"), QVariantList{true, qint64(1)});
    EXPECT_EQ(captureSettingsProfileValues({}, defaults())
                  .value(QStringLiteral("filesShelfDragDropAreaActivesPref")),
              Value::boolArray({true, false, false}));
}

TEST_F(ProfileCaptureTest, WithoutACatalogThereIsNoCapture) {
    PreferencesStore& store = makeStore();
    m_catalogRows->m_rows = std::nullopt;
    EXPECT_EQ(store.captureCurrentSettingsProfileValues(), std::nullopt);
}

} // namespace
} // namespace kestrup::test
