#include "app/preferences/managed_setting_kinds.h"
#include "app/preferences/settings_table.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <limits>

namespace kestrup::SettingsBackup {
namespace {

TEST(ManagedSettingKinds, TableHoldsEachKindWithItsCount) {
    QHash<Kind, int> counts;
    for (auto it = settingsBackupKeyKinds().cbegin(); it != settingsBackupKeyKinds().cend(); ++it)
        ++counts[it.value()];
    EXPECT_EQ(settingsBackupKeyKinds().size(), 384);
    EXPECT_EQ(counts.value(Kind::string), 91);
    EXPECT_EQ(counts.value(Kind::bool_), 160);
    EXPECT_EQ(counts.value(Kind::number), 81);
    EXPECT_EQ(counts.value(Kind::strings), 37);
    EXPECT_EQ(counts.value(Kind::bools), 1);
    EXPECT_EQ(counts.value(Kind::integers), 2);
    EXPECT_EQ(counts.value(Kind::integerArrays), 1);
    EXPECT_EQ(counts.value(Kind::tagColors), 1);
    EXPECT_EQ(counts.value(Kind::jsonData), 8);
    EXPECT_EQ(counts.value(Kind::shortcut), 2);
}

TEST(ManagedSettingKinds, KeysAreSpeltAsStored) {
    const QHash<QString, Kind>& kinds = settingsBackupKeyKinds();
    // Misspellings are part of the stored names and must survive.
    EXPECT_EQ(kinds.value("updateAutomticallyPref"), Kind::bool_);
    EXPECT_EQ(kinds.value("deleteFileDontAskAgain6"), Kind::bool_);
    EXPECT_EQ(kinds.value("kestrup.shelfLocalTagColors"), Kind::tagColors);
    EXPECT_EQ(kinds.value("shortcut.appKsShowHideKestrup"), Kind::shortcut);
    EXPECT_EQ(kinds.value("shortcut.appKsExpandCollapseKestrup"), Kind::shortcut);
    EXPECT_EQ(kinds.value("filesShelfAreaTagFiltersPref"), Kind::integerArrays);
    // Secrets and the backup folder itself are never carried by a backup.
    EXPECT_FALSE(kinds.contains("aiWorkflowGeminiAPIKeyPref"));
    EXPECT_FALSE(kinds.contains("settingsBackupDirectoryPath"));
}

TEST(SettingsTable, EveryKeyIsListedOnce) {
    QSet<QString> seen;
    for (const SettingDefinition& row : settingsTable()) {
        EXPECT_FALSE(seen.contains(row.key.toString())) << row.key.toString().toStdString();
        seen.insert(row.key.toString());
    }
    ASSERT_NE(findSetting(u"maxFilesCount"), nullptr);
    EXPECT_EQ(findSetting(u"maxFilesCount")->backupKind, Kind::number);
    ASSERT_NE(findSetting(u"aiWorkflowGeminiAPIKeyPref"), nullptr);
    EXPECT_EQ(findSetting(u"aiWorkflowGeminiAPIKeyPref")->backupKind, std::nullopt);
    EXPECT_EQ(findSetting(u"noSuchSettingPref"), nullptr);
}

QVariant list(std::initializer_list<QVariant> elements) {
    return QVariantList(elements);
}

QVariant bytes(const char* text) {
    return QByteArray(text);
}

struct ValueCase {
    const char* name;
    Kind kind;
    QVariant value;
    bool valid;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name << " as " << kindName(c.kind).toStdString();
}

class ValueCheck : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueCheck, AcceptsExactlyTheFormOfItsKind) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(valueMatchesKind(c.value, c.kind), c.valid)
        << c.name << " as " << kindName(c.kind).toStdString();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    AllKinds, ValueCheck,
    ::testing::Values(
        ValueCase{"text", Kind::string, QString("x"), true},
        ValueCase{"empty text", Kind::string, QString(), true},
        ValueCase{"number for text", Kind::string, qint64(1), false},
        ValueCase{"data for text", Kind::string, bytes("x"), false},

        ValueCase{"true", Kind::bool_, true, true}, ValueCase{"false", Kind::bool_, false, true},
        ValueCase{"integer 1", Kind::bool_, qint64(1), false},

        ValueCase{"1e9", Kind::number, qint64(1'000'000'000), true},
        ValueCase{"1e9 as real", Kind::number, 1e9, true},
        ValueCase{"1e9 plus 1", Kind::number, qint64(1'000'000'001), false},
        ValueCase{"1e9 plus 0.5", Kind::number, 1000000000.5, false},
        ValueCase{"minus 1e9", Kind::number, -1e9, true}, ValueCase{"minus 3.5", Kind::number, -3.5, true},
        ValueCase{"zero", Kind::number, qint64(0), true}, ValueCase{"true", Kind::number, true, false},
        ValueCase{"infinity", Kind::number, kInfinity, false},
        ValueCase{"minus infinity", Kind::number, -kInfinity, false},
        ValueCase{"NaN", Kind::number, kNaN, false},
        ValueCase{"numeric text", Kind::number, QString("5"), false},
        ValueCase{"date", Kind::number, QDateTime::fromSecsSinceEpoch(0, Qt::UTC), false},

        ValueCase{"texts", Kind::strings, list({QString("a"), QString("b")}), true},
        ValueCase{"string list", Kind::strings, QStringList{"a"}, true},
        ValueCase{"no texts", Kind::strings, QVariantList(), true},
        ValueCase{"text and number", Kind::strings, list({QString("a"), qint64(1)}), false},
        ValueCase{"single text", Kind::strings, QString("a"), false},

        ValueCase{"booleans", Kind::bools, list({true, false}), true},
        ValueCase{"no booleans", Kind::bools, QVariantList(), true},
        ValueCase{"numbers 0 and 1", Kind::bools, list({qint64(1), qint64(0)}), false},

        ValueCase{"single number", Kind::integers, qint64(3), true},
        ValueCase{"numbers with a fraction", Kind::integers, list({qint64(1), 2.5}), true},
        ValueCase{"no numbers", Kind::integers, QVariantList(), true},
        ValueCase{"array holding true", Kind::integers, list({qint64(1), true}), false},
        ValueCase{"array holding NaN", Kind::integers, list({kNaN}), false},
        ValueCase{"text", Kind::integers, QString("3"), false},

        ValueCase{"empty", Kind::integerArrays, QVariantList(), true},
        ValueCase{"flat 0 and 7", Kind::integerArrays, list({qint64(0), qint64(7), qint64(3)}), true},
        ValueCase{"flat with whole reals", Kind::integerArrays, list({1.0, qint64(7)}), true},
        ValueCase{"flat 8", Kind::integerArrays, list({qint64(8)}), false},
        ValueCase{"flat 0 and 8", Kind::integerArrays, list({qint64(0), qint64(8)}), false},
        ValueCase{"flat minus 1", Kind::integerArrays, list({qint64(-1)}), false},
        ValueCase{"nested", Kind::integerArrays, list({list({qint64(1), qint64(2)}), list({qint64(3)})}),
                  true},
        ValueCase{"nested without range", Kind::integerArrays,
                  list({list({1.0, qint64(250)}), QVariantList()}), true},
        ValueCase{"nested negative and empty", Kind::integerArrays,
                  list({list({qint64(-4)}), QVariantList()}), true},
        ValueCase{"nested fraction", Kind::integerArrays, list({list({1.5})}), false},
        ValueCase{"nested boolean", Kind::integerArrays, list({list({true})}), false},
        ValueCase{"nested 1e9 plus 1", Kind::integerArrays, list({list({qint64(1'000'000'001)})}), false},
        ValueCase{"mixed flat and nested", Kind::integerArrays, list({qint64(1), list({qint64(2)})}), false},
        ValueCase{"single integer", Kind::integerArrays, qint64(3), false},

        ValueCase{"no colours", Kind::tagColors, QVariantMap(), true},
        ValueCase{"path to 7", Kind::tagColors, QVariantMap{{"/home/a", qint64(7)}}, true},
        ValueCase{"path to 2.0", Kind::tagColors, QVariantMap{{"/home/a", 2.0}}, true},
        ValueCase{"path to 8", Kind::tagColors, QVariantMap{{"/home/a", qint64(8)}}, false},
        ValueCase{"path to 2.5", Kind::tagColors, QVariantMap{{"/home/a", 2.5}}, false},
        ValueCase{"path to text", Kind::tagColors, QVariantMap{{"/home/a", QString("2")}}, false},
        ValueCase{"path to true", Kind::tagColors, QVariantMap{{"/home/a", true}}, false},
        ValueCase{"array", Kind::tagColors, QVariantList(), false},

        ValueCase{"no bytes", Kind::jsonData, QByteArray(), true},
        ValueCase{"JSON array", Kind::jsonData, bytes("[]"), true},
        ValueCase{"JSON object", Kind::jsonData, bytes("{\"a\":[1,2]}"), true},
        ValueCase{"bare JSON number", Kind::jsonData, bytes("5"), false},
        ValueCase{"broken JSON", Kind::jsonData, bytes("[1,"), false},
        ValueCase{"NaN in JSON", Kind::jsonData, bytes("[NaN]"), false},
        ValueCase{"JSON as text", Kind::jsonData, QString("[]"), false},

        ValueCase{"false", Kind::shortcut, false, true}, ValueCase{"true", Kind::shortcut, true, false},
        ValueCase{"key 49 with 256", Kind::shortcut, QString(R"({"carbonKeyCode":49,"carbonModifiers":256})"),
                  true},
        ValueCase{"extra members", Kind::shortcut,
                  QString(R"({"carbonKeyCode":0,"carbonModifiers":0,"keyCode":49,"modifierFlags":1})"), true},
        ValueCase{"key 65535", Kind::shortcut, QString(R"({"carbonKeyCode":65535,"carbonModifiers":0})"),
                  true},
        ValueCase{"key 65536", Kind::shortcut, QString(R"({"carbonKeyCode":65536,"carbonModifiers":256})"),
                  false},
        ValueCase{"key minus 1", Kind::shortcut, QString(R"({"carbonKeyCode":-1,"carbonModifiers":256})"),
                  false},
        ValueCase{"key 49.5", Kind::shortcut, QString(R"({"carbonKeyCode":49.5,"carbonModifiers":256})"),
                  false},
        ValueCase{"modifiers minus 1", Kind::shortcut,
                  QString(R"({"carbonKeyCode":49,"carbonModifiers":-1})"), false},
        ValueCase{"modifiers true", Kind::shortcut, QString(R"({"carbonKeyCode":49,"carbonModifiers":true})"),
                  false},
        ValueCase{"no modifiers", Kind::shortcut, QString(R"({"carbonKeyCode":49})"), false},
        ValueCase{"JSON array", Kind::shortcut, QString(R"([49,256])"), false},
        ValueCase{"no JSON", Kind::shortcut, QString("cmd+space"), false},
        ValueCase{"bytes of JSON", Kind::shortcut, bytes(R"({"carbonKeyCode":49,"carbonModifiers":256})"),
                  false}),
    [](const ::testing::TestParamInfo<ValueCase>& caseInfo) {
        return test::paramName(kindName(caseInfo.param.kind).toStdString()) +
               test::paramName(caseInfo.param.name);
    });

TEST(ManagedSettingKinds, JsonDataIsRefusedPastSixteenMebibytesWithoutParsing) {
    // A JSON array padded with blanks to exactly the cap is read; one byte
    // more is refused whatever it holds.
    QByteArray atCap = QByteArray("[") + QByteArray(maximumDataSize - 2, ' ') + QByteArray("]");
    ASSERT_EQ(atCap.size(), maximumDataSize);
    EXPECT_TRUE(valueMatchesKind(atCap, Kind::jsonData));
    atCap.insert(1, ' ');
    EXPECT_FALSE(valueMatchesKind(atCap, Kind::jsonData));
}

} // namespace
} // namespace kestrup::SettingsBackup
