#include "app/preferences/json_settings_validation.h"

#include "app/preferences/settings_profile.h"
#include "app/preferences/settings_table.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using SettingsBackup::Error;
using SettingsBackup::Failure;

QString key(QLatin1StringView name) {
    return QString(name);
}

// What a check gave, as one comparable text: "ok", "decoding error" or the
// failure with its key.
QString outcome(const std::optional<Error>& error) {
    if (!error)
        return QStringLiteral("ok");
    if (std::holds_alternative<SettingsBackup::ForeignError>(*error))
        return QStringLiteral("decoding error");
    const Failure& failure = std::get<Failure>(*error);
    switch (failure.m_case) {
    case Failure::Case::invalidSetting:
        return QStringLiteral("invalidSetting ") + failure.m_key;
    case Failure::Case::invalidDocument:
        return QStringLiteral("invalidDocument");
    default:
        return QStringLiteral("other failure");
    }
}

SettingsProfile profile(const QString& id, QMap<QString, SettingsProfileValue> values = {}) {
    SettingsProfile p;
    p.m_id = *uuidFromText(id);
    p.m_name = QStringLiteral("Profile");
    p.m_iconName = QStringLiteral("star");
    p.m_values = std::move(values);
    return p;
}

QByteArray profiles(const QList<SettingsProfile>& list) {
    return *encodeSettingsProfiles(list);
}

const QString kFirstID = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const QString kSecondID = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");

const QByteArray kZone = R"([{"id":"z","sfSymbolName":"star","name":"Z","actionType":"addToShelf"}])";
const QByteArray kZoneWithoutAction = R"([{"id":"z","sfSymbolName":"star","name":"Z"}])";

TEST(ValidateJSONSettings, EachRecordKeyDecodesItsOwnRecords) {
    const QByteArray area =
        R"([{"isEnabled":true,"directorySelection":"Downloads","includeSubfolders":false,"subfolderDepth":1,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])";
    const QByteArray monitor =
        R"([{"id":"m","folderPath":"/f","enabled":true,"includeSubfolders":false,"subfolderDepth":2.0,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])";
    const QByteArray app = R"([{"id":"a","name":"Files","appPath":"/p","revealModeRawValue":"openFile"}])";
    const struct {
        QLatin1StringView name;
        QVariant value;
        const char* expected;
    } cases[] = {
        {settingkeys::filesShelfDropZonesPref, kZone, "ok"},
        {settingkeys::filesShelfDropZonesPref, kZoneWithoutAction, "decoding error"},
        {settingkeys::filesShelfDropZonesPref, QByteArray(), "ok"},
        // Only data is decoded; the kind check of the backup refuses the rest.
        {settingkeys::filesShelfDropZonesPref, QStringLiteral("[broken"), "ok"},
        // Records of one type do not pass for another.
        {settingkeys::filesShelfDropZonesPref, app, "decoding error"},
        {settingkeys::filesShelfAreaMonitorConfigsPref, area, "ok"},
        {settingkeys::filesShelfAreaMonitorConfigsPref, QByteArray(area).replace("\"subfolderDepth\":1,", ""),
         "decoding error"},
        {settingkeys::temporaryDropShelvesFolderMonitorConfigsPref, monitor, "ok"},
        {settingkeys::temporaryDropShelvesFolderMonitorConfigsPref, QByteArray(monitor).replace("2.0", "2.5"),
         "decoding error"},
        {settingkeys::finderReplacementAppsPref, app, "ok"},
        {settingkeys::finderReplacementAppsPref,
         QByteArray(app).replace(",\"revealModeRawValue\":\"openFile\"", ""), "decoding error"},
        {settingkeys::finderReplacementAppsPref, QByteArray("{}"), "decoding error"},
        // A key without records is not looked at.
        {settingkeys::maxFilesCount, QByteArray("[broken"), "ok"},
    };
    for (const auto& [name, value, expected] : cases) {
        EXPECT_EQ(outcome(validateJSONSettings({{key(name), value}})), QString::fromLatin1(expected))
            << name.data() << " " << value.toString().toStdString();
    }
}

TEST(ValidateJSONSettings, DropShelfRecordsGetOnlyTheirKindCheck) {
    for (QLatin1StringView name : {settingkeys::temporaryDropShelvesDestinationGridConfigurations,
                                   settingkeys::temporaryDropShelvesPersistedShelves,
                                   settingkeys::temporaryDropShelvesRecentShelves}) {
        SCOPED_TRACE(name.data());
        // Any JSON object or array passes: nothing decodes these records yet.
        EXPECT_EQ(outcome(validateJSONSettings({{key(name), QByteArray(R"([{"anything":[1,2]}])")}})), "ok");
        EXPECT_EQ(outcome(validateJSONSettings({{key(name), QByteArray(R"({"shelves":3})")}})), "ok");
        EXPECT_EQ(outcome(validateJSONSettings({{key(name), QByteArray("[broken")}})),
                  QStringLiteral("invalidSetting ") + key(name));
        EXPECT_EQ(outcome(validateJSONSettings({{key(name), QByteArray("5")}})),
                  QStringLiteral("invalidSetting ") + key(name));
    }
}

TEST(ValidateJSONSettings, ProfileListsAreCheckedWithTheirValues) {
    using Value = SettingsProfileValue;
    const QString profilesKey = key(settingkeys::settingsProfilesPref);
    QList<SettingsProfile> six;
    for (int i = 0; i < 6; ++i)
        six.append(profile(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const struct {
        const char* name;
        QByteArray data;
        const char* expected;
    } cases[] = {
        {"two profiles", profiles({profile(kFirstID), profile(kSecondID)}), "ok"},
        {"six profiles", profiles(six), "invalidDocument"},
        {"one id twice", profiles({profile(kFirstID), profile(kFirstID)}), "invalidDocument"},
        {"not a profile list", "[1]", "decoding error"},
        {"a profile holding an id key",
         profiles({profile(kFirstID,
                           {{key(settingkeys::activeSettingsProfileIDPref), Value::string(kSecondID)}})}),
         "invalidSetting activeSettingsProfileIDPref"},
        {"a profile holding an unmanaged key",
         profiles(
             {profile(kFirstID, {{key(settingkeys::settingsBackupDirectoryPath), Value::string("/x")}})}),
         "invalidSetting settingsBackupDirectoryPath"},
        {"a value of the wrong kind",
         profiles({profile(kFirstID, {{key(settingkeys::maxFilesCount), Value::string("many")}})}),
         "invalidSetting maxFilesCount"},
        // A capture keeps "nothing stored" as empty data, whatever the key's kind.
        {"empty data left out",
         profiles({profile(kFirstID, {{key(settingkeys::filesShelfAreaTagFiltersPref), Value::data({})}})}),
         "ok"},
        {"records inside a profile are decoded",
         profiles({profile(kFirstID,
                           {{key(settingkeys::filesShelfDropZonesPref), Value::data(kZoneWithoutAction)}})}),
         "decoding error"},
        {"good records inside a profile",
         profiles({profile(kFirstID, {{key(settingkeys::filesShelfDropZonesPref), Value::data(kZone)}})}),
         "ok"},
    };
    for (const auto& [name, data, expected] : cases)
        EXPECT_EQ(outcome(validateJSONSettings({{profilesKey, data}})), QString::fromLatin1(expected))
            << name;
}

TEST(ValidateJSONSettings, ProfileIdsMustNameAListedProfileInUpperCase) {
    const QString profilesKey = key(settingkeys::settingsProfilesPref);
    const QString active = key(settingkeys::activeSettingsProfileIDPref);
    const QString previous = key(settingkeys::previousActiveSettingsProfileIDPref);
    const QString fallback = key(settingkeys::settingsProfileExternalDisplayFallbackIDPref);
    const QByteArray list = profiles({profile(kFirstID), profile(kSecondID)});
    const struct {
        const char* name;
        QVariantMap settings;
        const char* expected;
    } cases[] = {
        {"all three name profiles",
         {{profilesKey, list}, {active, kFirstID}, {previous, kSecondID}, {fallback, kFirstID}},
         "ok"},
        {"lower case",
         {{profilesKey, list}, {active, kFirstID.toLower()}},
         "invalidSetting activeSettingsProfileIDPref"},
        {"an unknown profile",
         {{profilesKey, list}, {fallback, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()}},
         "invalidSetting settingsProfileExternalDisplayFallbackIDPref"},
        {"the first failing key in order",
         {{profilesKey, list}, {previous, "x"}, {fallback, "y"}},
         "invalidSetting previousActiveSettingsProfileIDPref"},
        {"an empty list names no profile",
         {{profilesKey, QByteArray("[]")}, {previous, kFirstID}},
         "invalidSetting previousActiveSettingsProfileIDPref"},
        {"an id that is no text is not looked at", {{profilesKey, list}, {active, 3}}, "ok"},
        {"without a list nothing is compared", {{active, "not an id"}}, "ok"},
        {"nor with an empty one", {{profilesKey, QByteArray()}, {active, "not an id"}}, "ok"},
    };
    for (const auto& [name, settings, expected] : cases)
        EXPECT_EQ(outcome(validateJSONSettings(settings)), QString::fromLatin1(expected)) << name;
}

} // namespace
} // namespace kestrup
