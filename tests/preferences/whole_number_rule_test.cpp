#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/settings_profile.h"
#include "app/preferences/stored_json_reader.h"
#include "platform/defaults/number_conversion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace kestrup {
namespace {

// One JSON number as each stored record reads an integer member: every
// reader must give the same answer, the one `jsonInteger` gives.
const struct {
    const char* json;
    std::optional<qint64> expected;
} kNumbers[] = {
    {"465", 465},
    {"465.0", 465},
    {"4.65e2", 465},
    {"-0.0", 0},
    {"-17", -17},
    {"465.5", std::nullopt},
    {"1e19", std::nullopt},
    {"9223372036854775808", std::nullopt},
    {"\"465\"", std::nullopt},
    {"true", std::nullopt},
};

QJsonValue jsonNumber(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(WholeNumberRule, JsonIntegerTable) {
    for (const auto& [json, expected] : kNumbers)
        EXPECT_EQ(jsonInteger(jsonNumber(json)), expected) << json;
    EXPECT_EQ(jsonInteger(jsonNumber("-9223372036854775808")), std::numeric_limits<qint64>::min());
}

TEST(WholeNumberRule, StoredValuesFollowTheSameRule) {
    EXPECT_EQ(exactInteger(QVariant(465.0)), 465);
    EXPECT_EQ(exactInteger(QVariant(qlonglong(-3))), -3);
    EXPECT_EQ(exactInteger(QVariant(465.5)), std::nullopt);
    EXPECT_EQ(exactInteger(QVariant(9223372036854775808.0)), std::nullopt);
    EXPECT_EQ(exactInteger(QVariant(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(exactInteger(QVariant(true)), std::nullopt);
    EXPECT_EQ(exactInteger(QVariant(QStringLiteral("465"))), std::nullopt);
}

TEST(WholeNumberRule, EveryRecordReaderAgrees) {
    for (const auto& [json, expected] : kNumbers) {
        const QString number = QString::fromLatin1(json);
        SCOPED_TRACE(json);

        const auto zones = decodeDropZoneConfigs(
            QStringLiteral(
                R"([{"id":"z","sfSymbolName":"star","name":"Z","actionType":"addToShelf","emailSMTPPort":%1}])")
                .arg(number)
                .toUtf8());
        ASSERT_EQ(zones.has_value(), expected.has_value());
        if (zones) {
            EXPECT_EQ(zones->constFirst().m_emailSMTPPort, expected);
        }

        const auto monitors = decodeDropShelfFolderMonitorConfigs(
            QStringLiteral(
                R"([{"id":"m","folderPath":"/f","enabled":true,"includeSubfolders":false,)"
                R"("subfolderDepth":%1,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])")
                .arg(number)
                .toUtf8());
        ASSERT_EQ(monitors.has_value(), expected.has_value());
        if (monitors) {
            EXPECT_EQ(monitors->constFirst().m_subfolderDepth, *expected);
        }

        const auto areas = decodeAreaMonitorConfigs(
            QStringLiteral(
                R"([{"isEnabled":true,"directorySelection":"Downloads","includeSubfolders":false,)"
                R"("subfolderDepth":%1,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])")
                .arg(number)
                .toUtf8());
        ASSERT_EQ(areas.has_value(), expected.has_value());
        if (areas) {
            EXPECT_EQ(areas->constFirst().m_subfolderDepth, *expected);
        }

        const auto profiles = decodeSettingsProfiles(
            QStringLiteral(
                R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"p","iconName":"i",)"
                R"("createdAt":0,"updatedAt":0,"values":{"maxFilesCount":{"type":"int","int":%1}}}])")
                .arg(number)
                .toUtf8());
        const auto* decoded = std::get_if<QList<SettingsProfile>>(&profiles);
        ASSERT_EQ(decoded != nullptr, expected.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->constFirst().m_values.value(QStringLiteral("maxFilesCount")).intValue(),
                      *expected);
        }
    }
}

} // namespace
} // namespace kestrup
