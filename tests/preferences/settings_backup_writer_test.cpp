#include "app/preferences/settings_backup_writer.h"

#include "app/preferences/settings_backup.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <algorithm>

namespace kestrup {
namespace {

using SettingsBackup::Failure;

const QString kApp = QStringLiteral("com.wrenfold.Kestrup");

class SettingsBackupWriterTest : public test::KestrupTest {
protected:
    // The root dictionary of the document `settings` encode to.
    static QVariantMap encodedRoot(const QVariantMap& settings) {
        const auto encoded = SettingsBackup::encodeDocument(settings, kApp, "1.2.3");
        const QByteArray* data = std::get_if<QByteArray>(&encoded);
        if (!data) {
            ADD_FAILURE() << "the document was refused";
            return {};
        }
        return plist::fromData(*data).value_or(QVariant()).toMap();
    }
};

TEST_F(SettingsBackupWriterTest, ADocumentListsEveryManagedKeyAndOnlyTheManagedValues) {
    dispatch::VirtualClock& clock = virtualClock();
    const QVariantMap settings{
        {"AppTheme", "Dark"},
        {"maxFilesCount", 40},
        {"settingsBackupDirectoryPath", "/somewhere"}, // not managed
        {"somebodyElsesKey", true},
    };

    const QVariantMap root = encodedRoot(settings);

    EXPECT_EQ(root.keys(), QStringList({"appIdentifier", "appVersion", "createdAt", "format", "formatVersion",
                                        "managedKeys", "settings"}));
    EXPECT_EQ(root.value("format"), "ShelfSettingsBackup");
    EXPECT_EQ(root.value("formatVersion"), QVariant(qint64(1)));
    EXPECT_EQ(root.value("appIdentifier"), kApp);
    EXPECT_EQ(root.value("appVersion"), "1.2.3");
    EXPECT_EQ(root.value("createdAt").toDateTime().toSecsSinceEpoch(),
              qint64(clock.now() + dispatch::kReferenceDateOffset));
    QStringList managed = SettingsBackup::settingsBackupKeyKinds().keys();
    std::sort(managed.begin(), managed.end());
    EXPECT_EQ(root.value("managedKeys").toStringList(), managed);
    // Code-point order: upper-case letters first.
    EXPECT_LT(managed.indexOf("AppTheme"), managed.indexOf("AppleDockGlassBlack"));
    EXPECT_EQ(root.value("settings").toMap(),
              (QVariantMap{{"AppTheme", "Dark"}, {"maxFilesCount", qint64(40)}}));

    // What is written is read back by the program's own reader.
    const auto encoded = SettingsBackup::encodeDocument(settings, kApp, "1.2.3");
    EXPECT_TRUE(std::holds_alternative<SettingsBackup::Document>(
        SettingsBackup::parseDocument(std::get<QByteArray>(encoded), kApp)));
}

struct ValueCase {
    std::string name;
    QString key;
    QVariant stored;
    QVariant written; // invalid: the document is refused with invalidSetting(key)
};

class SettingsBackupWriterValueTest : public SettingsBackupWriterTest,
                                      public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsBackupWriterValueTest, WritesOrRefusesTheValue) {
    const ValueCase& c = GetParam();
    const auto encoded = SettingsBackup::encodeDocument({{c.key, c.stored}}, kApp, QString());
    if (!c.written.isValid()) {
        const auto* error = std::get_if<SettingsBackup::Error>(&encoded);
        ASSERT_TRUE(error);
        EXPECT_EQ(std::get<Failure>(*error), Failure::invalidSetting(c.key));
        return;
    }
    const QVariantMap written = encodedRoot({{c.key, c.stored}}).value("settings").toMap();
    ASSERT_TRUE(written.contains(c.key));
    EXPECT_EQ(written.value(c.key).typeId(), c.written.typeId());
    EXPECT_EQ(written.value(c.key), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBackupWriterValueTest,
    ::testing::Values(ValueCase{"boolean under a number key", "maxFilesCount", true, qint64(1)},
                      ValueCase{"false under a number key", "maxFilesCount", false, qint64(0)},
                      ValueCase{"boolean under a bool key", "showFilesShelfPref", true, true},
                      ValueCase{"negative count", "maxFilesCount", -3, QVariant()},
                      ValueCase{"negative offset", "filesShelfEdgeOffsetPref", -3, qint64(-3)},
                      ValueCase{"count over the limit", "maxFilesCount", 100001, QVariant()},
                      ValueCase{"text under a number key", "maxFilesCount", "40", QVariant()}),
    test::namedByLabel);

TEST_F(SettingsBackupWriterTest, ADocumentOverSixteenMebibytesIsRefused) {
    // A long list of long texts: each value fits its kind, the whole does not.
    QStringList patterns;
    const QString pattern(64 * 1024, QLatin1Char('x'));
    for (int i = 0; i < 260; ++i)
        patterns.append(pattern);
    const auto encoded =
        SettingsBackup::encodeDocument({{"filesMonitorExcludedFilePatternsPref", patterns}}, kApp, QString());
    const auto* error = std::get_if<SettingsBackup::Error>(&encoded);
    ASSERT_TRUE(error);
    EXPECT_EQ(std::get<Failure>(*error), Failure::invalidDocument());
}

} // namespace
} // namespace kestrup
