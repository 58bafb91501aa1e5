#include "app/preferences/area_monitor_settings.h"

#include "platform/defaults/defaults.h"
#include "tests/preferences/preferences_test_support.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

using Config = FilesShelfAreaMonitorConfig;

const QString kConfigsKey = QStringLiteral("filesShelfAreaMonitorConfigsPref");
const QString kTagFiltersKey = QStringLiteral("filesShelfAreaTagFiltersPref");

const QString kRequired = QStringLiteral(
    R"("isEnabled":true,"directorySelection":"Desktop","includeSubfolders":false,"subfolderDepth":2,)"
    R"("excludedFilePatterns":["*.tmp"],"excludedSubfolderPatterns":[])");

std::optional<QList<Config>> decodeOne(const QString& members) {
    return decodeAreaMonitorConfigs(("[{" + members + "}]").toUtf8());
}

class AreaMonitorSettingsTest : public test::FreshDefaultsTest {};

TEST(AreaMonitorConfig, MissingOptionalMembersTakeTheirDefaults) {
    const std::optional<QList<Config>> configs = decodeOne(kRequired);
    ASSERT_TRUE(configs.has_value());
    const Config& config = configs->constFirst();
    EXPECT_TRUE(config.m_isEnabled);
    EXPECT_FALSE(config.m_isClipboardMonitoringEnabled);
    EXPECT_FALSE(config.m_filePatternsIncludeOnly);
    EXPECT_FALSE(config.m_linkedDropZoneID.has_value());
    EXPECT_TRUE(config.m_clipboardIncludeImages && config.m_clipboardIncludeText &&
                config.m_clipboardIncludeLinks && config.m_clipboardIncludeFiles);
    EXPECT_EQ(config.m_clipboardExcludedApplications, defaultClipboardExcludedApplications());
    EXPECT_EQ(config.m_clipboardExcludedPasteboardTypes, defaultClipboardExcludedPasteboardTypes());
    EXPECT_EQ(config.m_clipboardExcludedRegexPatterns, defaultClipboardExcludedRegexPatterns());

    const std::optional<QList<Config>> cleared =
        decodeOne(kRequired + R"(,"clipboardExcludedApplications":[])");
    ASSERT_TRUE(cleared.has_value());
    EXPECT_TRUE(cleared->constFirst().m_clipboardExcludedApplications.isEmpty()) << "a user can clear a list";
}

TEST(AreaMonitorConfig, StrictMembersFailTheWholeList) {
    const char* const broken[] = {
        R"("isEnabled":true,"directorySelection":"Desktop","includeSubfolders":false,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[])",
        R"("isEnabled":"yes","directorySelection":"D","includeSubfolders":false,"subfolderDepth":2,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[])",
        R"("isEnabled":true,"directorySelection":5,"includeSubfolders":false,"subfolderDepth":2,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[])",
        R"("isEnabled":true,"directorySelection":"D","includeSubfolders":false,"subfolderDepth":"2",)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[])",
        R"("isEnabled":true,"directorySelection":"D","includeSubfolders":false,"subfolderDepth":2.5,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[])",
        R"("isEnabled":true,"directorySelection":"D","includeSubfolders":false,"subfolderDepth":2,)"
        R"("excludedFilePatterns":[1],"excludedSubfolderPatterns":[])",
        R"("isEnabled":true,"directorySelection":"D","includeSubfolders":false,"subfolderDepth":2,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[],"linkedDropZoneID":7)",
        R"("isEnabled":true,"directorySelection":"D","includeSubfolders":false,"subfolderDepth":2,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[],"clipboardIncludeText":"no")",
        R"("isEnabled":true,"directorySelection":"D","includeSubfolders":false,"subfolderDepth":2,)"
        R"("excludedFilePatterns":[],"excludedSubfolderPatterns":[],"clipboardExcludedRegexPatterns":"x")",
    };
    for (const char* members : broken) {
        JsonDecodingError error;
        EXPECT_EQ(
            decodeAreaMonitorConfigs(("[{" + QString(kRequired) + "},{" + members + "}]").toUtf8(), &error),
            std::nullopt)
            << members;
        EXPECT_TRUE(error.path.startsWith("[1].")) << members;
    }
}

TEST(AreaMonitorConfig, EqualityComparesListsInOrder) {
    Config a;
    a.m_excludedFilePatterns = {"*.tmp", "*.part"};
    Config b = a;
    EXPECT_EQ(a, b);
    b.m_excludedFilePatterns = {"*.part", "*.tmp"};
    EXPECT_NE(a, b);
    b = a;
    b.m_linkedDropZoneID = QString();
    EXPECT_NE(a, b) << "an empty id is not an absent one";
}

TEST(AreaMonitorConfig, TheDefaultConfigurationEncodesWithoutALinkedZone) {
    const QJsonObject object = Config::defaultConfig().toJson();
    EXPECT_FALSE(object.contains("linkedDropZoneID"));
    EXPECT_EQ(object.size(), 15);
    EXPECT_EQ(object.value("directorySelection"), "Downloads");
    EXPECT_EQ(object.value("subfolderDepth"), 1);
    EXPECT_EQ(decodeAreaMonitorConfigs(encodeAreaMonitorConfigs({Config::defaultConfig()})),
              QList<Config>{Config::defaultConfig()});
}

TEST(AreaMonitorConfig, DefaultExclusionPatternsMatchSecrets) {
    const QStringList patterns = defaultClipboardExcludedRegexPatterns();
    ASSERT_EQ(patterns.size(), 2);
    const auto matches = [&](const QString& text) {
        for (const QString& pattern : patterns) {
            const QRegularExpression regex(pattern);
            EXPECT_TRUE(regex.isValid()) << pattern.toStdString();
            if (regex.match(text).hasMatch())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(matches("  otpauth://totp/Example:ada?secret=JBSWY3DP"));
    EXPECT_TRUE(matches("-----BEGIN PRIVATE KEY-----\nMIIE"));
    EXPECT_TRUE(matches("-----BEGIN RSA PRIVATE KEY-----"));
    EXPECT_TRUE(matches("-----BEGIN EC PRIVATE KEY-----"));
    EXPECT_TRUE(matches("-----BEGIN OPENSSH PRIVATE KEY-----"));
    EXPECT_TRUE(matches("-----BEGIN PGP PRIVATE KEY BLOCK-----"));
    EXPECT_FALSE(matches("-----BEGIN PUBLIC KEY-----"));
    EXPECT_FALSE(matches("see otpauth://totp for details"));
    // The entries of the original desktop come first, as they were.
    EXPECT_EQ(defaultClipboardExcludedApplications().mid(0, 5),
              (QStringList{"com.agilebits.onepassword", "com.agilebits.onepassword7",
                           "com.agilebits.onepassword8", "net.antelle.keeweb", "com.typeit4me.clipping"}));
    EXPECT_EQ(defaultClipboardExcludedPasteboardTypes().mid(0, 7),
              (QStringList{"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType",
                           "org.nspasteboard.AutoGeneratedType", "com.agilebits.onepassword",
                           "de.petermaurer.TransientPasteboardType", "net.antelle.keeweb",
                           "com.typeit4me.clipping"}));
}

TEST(AreaMonitorSettings, NormalisingRepairsEachConfiguration) {
    Config config;
    config.m_directorySelection = " \n";
    config.m_linkedDropZoneID = QStringLiteral("  ");
    config.m_subfolderDepth = 9;
    config.m_excludedFilePatterns = {" *.tmp ", "", "*.tmp", "\t"};
    config.m_clipboardExcludedApplications = {"", " org.keepassxc.KeePassXC "};
    config.m_clipboardExcludedRegexPatterns = {};
    const Config normalized = normalizedAreaMonitorConfig(config);
    EXPECT_EQ(normalized.m_directorySelection, "Downloads");
    EXPECT_EQ(normalized.m_linkedDropZoneID, std::nullopt);
    EXPECT_EQ(normalized.m_subfolderDepth, 5);
    EXPECT_EQ(normalized.m_excludedFilePatterns, (QStringList{"*.tmp", "*.tmp"})) << "repeats stay";
    EXPECT_EQ(normalized.m_clipboardExcludedApplications, QStringList{"org.keepassxc.KeePassXC"});
    EXPECT_TRUE(normalized.m_clipboardExcludedRegexPatterns.isEmpty());

    for (const auto& [depth, expected] :
         {std::pair<qint64, qint64>{0, 1}, {-3, 1}, {3, 3}, {std::numeric_limits<qint64>::max(), 5}}) {
        config.m_subfolderDepth = depth;
        EXPECT_EQ(normalizedAreaMonitorConfig(config).m_subfolderDepth, expected) << depth;
    }
    config.m_linkedDropZoneID = QStringLiteral(" Z1 ");
    config.m_directorySelection = QStringLiteral(" /srv/in ");
    EXPECT_EQ(normalizedAreaMonitorConfig(config).m_linkedDropZoneID, QStringLiteral("Z1"));
    EXPECT_EQ(normalizedAreaMonitorConfig(config).m_directorySelection, QStringLiteral("/srv/in"));
}

TEST(AreaMonitorSettings, ListsArePaddedToThreeAreas) {
    Config custom;
    custom.m_directorySelection = "Desktop";
    const QList<Config> four{custom, custom, custom, custom};
    EXPECT_EQ(normalizedAreaMonitorConfigs({}).size(), 3);
    EXPECT_EQ(normalizedAreaMonitorConfigs(four).size(), 4);
    EXPECT_EQ(monitoredDirectoryURLs(four).size(), 3);
    const QList<Config> padded = monitoredDirectoryURLs({custom});
    ASSERT_EQ(padded.size(), 3);
    EXPECT_EQ(padded[0].m_directorySelection, "Desktop");
    EXPECT_EQ(padded[1], Config::defaultConfig());
    EXPECT_EQ(padded[2], Config::defaultConfig());
}

TEST_F(AreaMonitorSettingsTest, StoredConfigurationsAreNormalised) {
    defaults().set(kConfigsKey,
                   QByteArray(R"([{"isEnabled":true,"directorySelection":"  ","includeSubfolders":true,
        "subfolderDepth":9,"excludedFilePatterns":[" a ",""],"excludedSubfolderPatterns":[]}])"));
    const QList<Config> configs = loadFilesShelfAreaMonitorConfigs(defaults());
    ASSERT_EQ(configs.size(), 3);
    EXPECT_TRUE(configs[0].m_isEnabled);
    EXPECT_EQ(configs[0].m_directorySelection, "Downloads");
    EXPECT_EQ(configs[0].m_subfolderDepth, 5);
    EXPECT_EQ(configs[0].m_excludedFilePatterns, QStringList{"a"});
    EXPECT_EQ(configs[1], Config::defaultConfig());
}

// A readable stored list is used whatever its length: an empty one gives three
// default areas (the older settings are not consulted), a longer one keeps
// every entry.
TEST_F(AreaMonitorSettingsTest, ReadableStoredListsKeepTheirLength) {
    defaults().set("enableFilesMonitorInFilesShelfPref", true);
    defaults().set("filesMonitorDirectory", QStringLiteral("/srv/legacy"));
    const QString entry = "{" + kRequired + "}";
    const struct {
        const char* name;
        QString stored;
        qsizetype size;
        QString firstFolder;
    } cases[] = {
        {"empty list", "[]", 3, "Downloads"},
        {"one", "[" + entry + "]", 3, "Desktop"},
        {"four", "[" + QStringList(4, entry).join(",") + "]", 4, "Desktop"},
    };
    for (const auto& c : cases) {
        defaults().set(kConfigsKey, c.stored.toUtf8());
        const QList<Config> configs = loadFilesShelfAreaMonitorConfigs(defaults());
        ASSERT_EQ(configs.size(), c.size) << c.name;
        EXPECT_EQ(configs[0].m_directorySelection, c.firstFolder) << c.name;
        EXPECT_EQ(configs.last().m_isEnabled, c.size == 4) << c.name;
        EXPECT_EQ(defaults().object(kConfigsKey), QVariant(c.stored.toUtf8())) << c.name;
    }
}

TEST_F(AreaMonitorSettingsTest, WithoutStoredConfigurationsTheOlderSettingsFillTheFirstArea) {
    const QList<Config> fresh = loadFilesShelfAreaMonitorConfigs(defaults());
    ASSERT_EQ(fresh.size(), 3);
    EXPECT_FALSE(fresh[0].m_isEnabled);
    EXPECT_EQ(fresh[0].m_directorySelection, "Downloads");
    EXPECT_EQ(fresh[0].m_subfolderDepth, 1);
    for (const Config& config : fresh)
        EXPECT_EQ(config, Config::defaultConfig());

    const QByteArray unreadable(R"([{"isEnabled":true,"directorySelection":"Desktop"}])");
    defaults().set(kConfigsKey, unreadable);
    defaults().set("enableFilesMonitorInFilesShelfPref", true);
    defaults().set("filesMonitorDirectory", QStringLiteral(" /srv/inbox/ "));
    defaults().set("filesMonitorIncludeSubfoldersPref", true);
    defaults().set("filesMonitorSubfolderDepthPref", qint64(9));
    defaults().set("filesMonitorExcludedFilePatternsPref", QStringList{" *.part ", ""});
    defaults().set("filesMonitorFilePatternsIncludeOnlyPref", true);
    defaults().set("filesMonitorExcludedSubfolderPatternsPref", QStringList{"node_modules"});
    const QList<Config> migrated = loadFilesShelfAreaMonitorConfigs(defaults());
    ASSERT_EQ(migrated.size(), 3);
    EXPECT_TRUE(migrated[0].m_isEnabled);
    EXPECT_FALSE(migrated[0].m_isClipboardMonitoringEnabled);
    EXPECT_EQ(migrated[0].m_directorySelection, "/srv/inbox/");
    EXPECT_TRUE(migrated[0].m_includeSubfolders);
    EXPECT_EQ(migrated[0].m_subfolderDepth, 5);
    EXPECT_EQ(migrated[0].m_excludedFilePatterns, QStringList{"*.part"});
    EXPECT_TRUE(migrated[0].m_filePatternsIncludeOnly);
    EXPECT_EQ(migrated[0].m_excludedSubfolderPatterns, QStringList{"node_modules"});
    EXPECT_EQ(migrated[0].m_clipboardExcludedApplications, defaultClipboardExcludedApplications());
    EXPECT_EQ(migrated[1], Config::defaultConfig());
    EXPECT_EQ(defaults().object(kConfigsKey), QVariant(unreadable)) << "nothing is written back";
}

TEST_F(AreaMonitorSettingsTest, OlderSettingsOfAnotherTypeUseTheHeldValues) {
    defaults().set(kConfigsKey, QStringLiteral("[]")); // text, not data
    defaults().set("enableFilesMonitorInFilesShelfPref", QStringLiteral("YES"));
    defaults().set("filesMonitorDirectory", qint64(5));
    defaults().set("filesMonitorSubfolderDepthPref", QStringLiteral("3"));
    defaults().set("filesMonitorExcludedFilePatternsPref", QVariantList{QStringLiteral("a"), qint64(1)});
    FilesMonitorLegacySettings held;
    held.m_enabled = true;
    held.m_directory = QStringLiteral("Documents");
    held.m_subfolderDepth = 2;
    held.m_excludedFilePatterns = {"held"};
    const Config first = loadFilesShelfAreaMonitorConfigs(defaults(), held).constFirst();
    EXPECT_TRUE(first.m_isEnabled);
    EXPECT_EQ(first.m_directorySelection, "Documents");
    EXPECT_EQ(first.m_subfolderDepth, 2);
    EXPECT_EQ(first.m_excludedFilePatterns, QStringList{"held"});

    defaults().set("filesMonitorSubfolderDepthPref", std::nan(""));
    EXPECT_EQ(loadFilesShelfAreaMonitorConfigs(defaults(), held).constFirst().m_subfolderDepth, 1);
    defaults().set("filesMonitorSubfolderDepthPref", 3.9);
    EXPECT_EQ(loadFilesShelfAreaMonitorConfigs(defaults(), held).constFirst().m_subfolderDepth, 3);
}

TEST_F(AreaMonitorSettingsTest, TagFilters) {
    using Filters = QList<QList<int>>;
    const struct {
        const char* name;
        QVariant stored;
        Filters expected;
    } cases[] = {
        {"absent", QVariant(), {{}, {}, {}}},
        {"empty", QVariantList{}, {{}, {}, {}}},
        {"single tags with 0 and 8", QVariantList{qint64(6), qint64(9), qint64(2)}, {{6}, {}, {2}}},
        {"tags 0 and 8", QVariantList{qint64(0), qint64(8), qint64(7)}, {{}, {}, {7}}},
        {"lists with repeats and 0",
         QVariantList{QVariantList{qint64(1), qint64(6), qint64(6), qint64(0)}, qint64(3)},
         {{6, 1}, {3}, {}}},
        {"four areas", QVariantList{qint64(1), qint64(2), qint64(3), qint64(4)}, {{1}, {2}, {3}, {4}}},
        {"text among numbers", QVariantList{QStringLiteral("6"), qint64(2)}, {{}, {2}, {}}},
        {"list with text",
         QVariantList{QVariantList{qint64(2), QStringLiteral("x")}, qint64(5)},
         {{}, {5}, {}}},
        {"whole reals", QVariantList{6.0, 2.0}, {{6}, {2}, {}}},
        {"NaN", QVariantList{std::nan(""), qint64(1)}, {{}, {1}, {}}},
        {"infinity", QVariantList{std::numeric_limits<double>::infinity()}, {{}, {}, {}}},
        {"not an array", QStringLiteral("6"), {{}, {}, {}}},
    };
    for (const auto& c : cases) {
        defaults().set(kTagFiltersKey, c.stored);
        EXPECT_EQ(loadFilesShelfAreaTagFilters(defaults()), c.expected) << c.name;
    }
}

TEST_F(AreaMonitorSettingsTest, SingleAreaTagFilter) {
    const QString key = QStringLiteral("downloadsAreaTagFilterPref");
    const struct {
        QVariant stored;
        QList<int> expected;
    } cases[] = {
        {QVariant(), {}},
        {qint64(8), {}},
        {qint64(0), {}},
        {qint64(3), {3}},
        {QVariantList{qint64(1), qint64(6), qint64(6), qint64(9)}, {6, 1}},
        {QVariantList{qint64(1), QStringLiteral("x")}, {}},
        {QStringLiteral("3"), {}},
        {QVariantList{}, {}},
    };
    for (const auto& c : cases) {
        defaults().set(key, c.stored);
        EXPECT_EQ(areaTagFilterSetting(defaults(), key), c.expected) << c.stored.toString().toStdString();
    }
}

} // namespace
} // namespace kestrup
