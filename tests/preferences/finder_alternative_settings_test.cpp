#include "app/preferences/finder_alternative_settings.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QJsonDocument>

namespace kestrup {
namespace {

TEST(FinderAlternativeSettings, ListRoundTripsAndOmitsAnAbsentBundleIdentifier) {
    const QList<FinderReplacementAppConfig> apps = {
        {"A1", "Files", QStringLiteral("org.gnome.Nautilus"),
         "/usr/share/applications/org.gnome.Nautilus.desktop", "openParentFolder"},
        {"B2", "Dolphin", std::nullopt, "/usr/share/applications/org.kde.dolphin.desktop", "openFile"},
    };
    const QByteArray data = encodeFinderReplacementApps(apps);
    EXPECT_EQ(QJsonDocument::fromJson(data), QJsonDocument::fromJson(R"([
        {"id":"A1","name":"Files","bundleIdentifier":"org.gnome.Nautilus",
         "appPath":"/usr/share/applications/org.gnome.Nautilus.desktop","revealModeRawValue":"openParentFolder"},
        {"id":"B2","name":"Dolphin","appPath":"/usr/share/applications/org.kde.dolphin.desktop",
         "revealModeRawValue":"openFile"}])"));
    EXPECT_EQ(decodeFinderReplacementApps(data), apps);
}

TEST(FinderAlternativeSettings, ListIsReadInOnePiece) {
    const struct {
        const char* json;
        bool readable;
    } cases[] = {
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"openFile"}])", true},
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"openFile","bundleIdentifier":null}])",
         true},
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"openFile","extra":[1]}])", true},
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"finderOnly"}])", true},
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"openFile","ID":"2"}])", true},
        {R"([{"ID":"1","name":"n","appPath":"/p","revealModeRawValue":"openFile"}])", false},
        {R"([{"id":"1","name":"n","appPath":null,"revealModeRawValue":"openFile"}])", false},
        {"[]", true},
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"x"},{"id":"2","name":"n","appPath":"/p"}])",
         false},
        {R"([{"id":"1","name":"n","appPath":"/p","revealModeRawValue":"openFile","bundleIdentifier":7}])",
         false},
        {R"([{"id":1,"name":"n","appPath":"/p","revealModeRawValue":"openFile"}])", false},
        {R"({"id":"1"})", false},
        {"not json", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeFinderReplacementApps(c.json).has_value(), c.readable) << c.json;
}

TEST(FinderAlternativeSettings, UnknownRevealModeRevealsByScript) {
    FinderReplacementAppConfig app = FinderReplacementAppConfig::newEntry("Files", "/p");
    EXPECT_EQ(app.m_revealModeRawValue, "appleScriptReveal");
    EXPECT_EQ(app.m_id.size(), 36);
    EXPECT_EQ(app.m_id, app.m_id.toUpper());
    app.m_revealModeRawValue = "openfile";
    EXPECT_EQ(app.revealMode(), FinderReplacementRevealMode::appleScriptReveal);
    app.m_revealModeRawValue = "openFile";
    EXPECT_EQ(app.revealMode(), FinderReplacementRevealMode::openFile);
}

TEST(FinderAlternativeSettings, FolderMonitorsRoundTripAndNeedEveryMember) {
    const QList<TemporaryDropShelfFolderMonitorConfig> configs = {
        {"M1", "/home/u/Inbox", true, false, 9, {"*.tmp"}, {}},
    };
    const QByteArray data = encodeDropShelfFolderMonitorConfigs(configs);
    EXPECT_EQ(QJsonDocument::fromJson(data), QJsonDocument::fromJson(R"([
        {"id":"M1","folderPath":"/home/u/Inbox","enabled":true,"includeSubfolders":false,"subfolderDepth":9,
         "excludedFilePatterns":["*.tmp"],"excludedSubfolderPatterns":[]}])"));
    // The depth is stored as given; readers limit it.
    EXPECT_EQ(decodeDropShelfFolderMonitorConfigs(data), configs);
    // A whole depth written as a real reads as that number.
    const std::optional<QList<TemporaryDropShelfFolderMonitorConfig>> realDepth =
        decodeDropShelfFolderMonitorConfigs(
            R"([{"id":"M1","folderPath":"/f","enabled":true,"includeSubfolders":false,"subfolderDepth":2.0,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])");
    ASSERT_TRUE(realDepth.has_value());
    EXPECT_EQ(realDepth->constFirst().m_subfolderDepth, 2);

    const char* const broken[] = {
        R"([{"id":"M1","folderPath":"/f","enabled":true,"includeSubfolders":false,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])",
        R"([{"id":"M1","folderPath":"/f","enabled":true,"includeSubfolders":false,"subfolderDepth":2,"excludedFilePatterns":[]}])",
        R"([{"id":"M1","folderPath":"/f","enabled":1,"includeSubfolders":false,"subfolderDepth":2,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])",
        R"([{"id":"M1","folderPath":"/f","enabled":true,"includeSubfolders":false,"subfolderDepth":2.5,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])",
        R"([{"id":"M1","folderPath":"/f","enabled":true,"includeSubfolders":false,"subfolderDepth":4294967296,"excludedFilePatterns":[],"excludedSubfolderPatterns":[]}])",
        R"([{"id":"M1","folderPath":"/f","enabled":true,"includeSubfolders":false,"subfolderDepth":2,"excludedFilePatterns":[3],"excludedSubfolderPatterns":[]}])",
    };
    for (const char* json : broken) {
        JsonDecodingError error;
        EXPECT_EQ(decodeDropShelfFolderMonitorConfigs(json, &error), std::nullopt) << json;
        EXPECT_TRUE(error.path.startsWith("[0].")) << json;
    }
}

} // namespace
} // namespace kestrup
