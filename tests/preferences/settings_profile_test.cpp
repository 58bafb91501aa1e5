#include "app/preferences/settings_profile.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <clocale>
#include <limits>

namespace kestrup {
namespace {

using Trigger = SettingsProfileTrigger;
using Value = SettingsProfileValue;

const char* const kGoldenList = R"([
  {
    "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
    "name": "Desk",
    "iconName": "display",
    "trigger": {"kind": "externalDisplayNamed", "displayName": "DELL U2720Q"},
    "createdAt": 725846400.5,
    "updatedAt": 725850000,
    "values": {
      "AppTheme": {"type": "string", "string": "Dark"},
      "ShelfOpaqueShowBorder": {"type": "bool", "bool": true},
      "filesShelfEdgeOffsetPref": {"type": "int", "int": -3},
      "screenshotsWidthPercentage": {"type": "double", "double": 0.5},
      "systemAppNames": {"type": "stringArray", "stringArray": ["Files", "Ünïcode"]},
      "filesShelfDragDropAreaActivesPref": {"type": "boolArray", "boolArray": [true, false, false]},
      "finderReplacementAppsPref": {"type": "data", "data": "W10="}
    }
  },
  {
    "id": "00000000-0000-0000-0000-00000000000A",
    "name": "Travel",
    "iconName": "airplane",
    "trigger": {"kind": "none"},
    "createdAt": 0,
    "updatedAt": -1.25,
    "values": {}
  }
])";

QList<SettingsProfile> goldenProfiles() {
    SettingsProfile desk;
    desk.m_id = QUuid::fromString(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    desk.m_name = QStringLiteral("Desk");
    desk.m_iconName = QStringLiteral("display");
    desk.m_trigger = Trigger(Trigger::Kind::externalDisplayNamed, QStringLiteral("DELL U2720Q"));
    desk.m_createdAt = 725846400.5;
    desk.m_updatedAt = 725850000;
    desk.m_values = {
        {"AppTheme", Value::string("Dark")},
        {"ShelfOpaqueShowBorder", Value::boolean(true)},
        {"filesShelfEdgeOffsetPref", Value::integer(-3)},
        {"screenshotsWidthPercentage", Value::real(0.5)},
        {"systemAppNames", Value::stringArray({"Files", QStringLiteral("Ünïcode")})},
        {"filesShelfDragDropAreaActivesPref", Value::boolArray({true, false, false})},
        {"finderReplacementAppsPref", Value::data("[]")},
    };
    SettingsProfile travel;
    travel.m_id = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"));
    travel.m_name = QStringLiteral("Travel");
    travel.m_iconName = QStringLiteral("airplane");
    travel.m_createdAt = 0;
    travel.m_updatedAt = -1.25;
    return {desk, travel};
}

QList<SettingsProfile> decoded(const QByteArray& json) {
    const auto result = decodeSettingsProfiles(json);
    if (const auto* error = std::get_if<JsonDecodingError>(&result)) {
        ADD_FAILURE() << "decoding failed at " << error->path.toStdString() << ": "
                      << error->message.toStdString();
        return {};
    }
    return std::get<QList<SettingsProfile>>(result);
}

// A one-profile list whose profile object is `members`, written as JSON text.
QByteArray listWithProfile(const char* members) {
    return QByteArray("[{") + members + "}]";
}

constexpr char kRequired[] = R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i",)"
                             R"("createdAt":1,"updatedAt":2)";

QByteArray listWithValues(const char* values) {
    return listWithProfile((QByteArray(kRequired) + ",\"values\":{" + values + "}").constData());
}

TEST(SettingsProfile, EncodesTheGoldenList) {
    const std::optional<QByteArray> encoded = encodeSettingsProfiles(goldenProfiles());
    ASSERT_TRUE(encoded);
    EXPECT_EQ(QJsonDocument::fromJson(*encoded), QJsonDocument::fromJson(kGoldenList))
        << encoded->toStdString();
    EXPECT_TRUE(encoded->contains("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"))
        << "UUIDs are written in upper case";
}

TEST(SettingsProfile, DecodesTheGoldenList) {
    EXPECT_EQ(decoded(kGoldenList), goldenProfiles());
}

TEST(SettingsProfile, ProfileWithoutTriggerIsManualAndWritesKindNone) {
    const QList<SettingsProfile> profiles = decoded(listWithValues(""));
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].m_trigger, Trigger::manual());
    EXPECT_EQ(profiles[0].toJson().value("trigger").toObject(), (QJsonObject{{"kind", "none"}}));
}

TEST(SettingsProfile, TriggersDecodeWithoutFailingOnTheirContent) {
    const struct {
        const char* trigger;
        Trigger expected;
        const char* optionId;
    } cases[] = {
        {R"({})", Trigger::manual(), "none|"},
        {R"(null)", Trigger::manual(), "none|"},
        {R"({"kind":"externalDisplayAny"})", Trigger::anyExternalDisplay(), "externalDisplayAny|"},
        {R"({"kind":"externalDisplayNamed","displayName":"  \n"})",
         Trigger(Trigger::Kind::externalDisplayNamed, std::nullopt), "externalDisplayNamed|"},
        {R"({"kind":"externalDisplayNamed","displayName":" Studio Display\n"})",
         Trigger(Trigger::Kind::externalDisplayNamed, QStringLiteral("Studio Display")),
         "externalDisplayNamed|Studio Display"},
        {R"({"kind":"sometimes"})", Trigger::manual(), "none|"},
        {R"({"kind":"ExternalDisplayAny"})", Trigger::manual(), "none|"},
        {R"({"kind":"none","displayName":"Kept"})", Trigger(Trigger::Kind::none, QStringLiteral("Kept")),
         "none|Kept"},
    };
    for (const auto& c : cases) {
        const QByteArray json =
            listWithProfile((QByteArray(kRequired) + ",\"values\":{},\"trigger\":" + c.trigger).constData());
        const QList<SettingsProfile> profiles = decoded(json);
        ASSERT_EQ(profiles.size(), 1) << c.trigger;
        EXPECT_EQ(profiles[0].m_trigger, c.expected) << c.trigger;
        const SettingsProfileTriggerOption option{profiles[0].m_trigger, QString()};
        EXPECT_EQ(option.id(), QString::fromUtf8(c.optionId)) << c.trigger;
    }
}

TEST(SettingsProfile, OneBadMemberFailsTheWholeList) {
    const char* const cases[] = {
        // required members missing, null or of the wrong JSON type
        R"([{"name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{}}])",
        R"([{"id":null,"name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{}}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":5,"iconName":"i","createdAt":1,"updatedAt":2,"values":{}}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","createdAt":1,"updatedAt":2,"values":{}}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i","createdAt":"1","updatedAt":2,"values":{}}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i","createdAt":1,"values":{}}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i","createdAt":1,"updatedAt":2}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":[]}])",
        // identifiers that are no canonical UUID
        R"([{"id":"not-a-uuid","name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{}}])",
        R"([{"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}","name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{}}])",
        // a trigger member of the wrong JSON type
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{},"trigger":{"kind":3}}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{},"trigger":"none"}])",
        // the list itself
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})",
        R"([5])",
        R"([)",
        "",
    };
    for (const char* json : cases)
        EXPECT_TRUE(std::holds_alternative<JsonDecodingError>(decodeSettingsProfiles(json))) << json;
}

TEST(SettingsProfile, ValueObjectsAreDecodedStrictly) {
    const struct {
        const char* values;
        std::optional<Value> expected; // none: the whole list fails
    } cases[] = {
        {R"("k":{"type":"int","int":3})", Value::integer(3)},
        {R"("k":{"type":"int","int":3.0})", Value::integer(3)},
        {R"("k":{"type":"int","int":-9223372036854775808})",
         Value::integer(std::numeric_limits<qint64>::min())},
        {R"("k":{"type":"int","int":3.5})", std::nullopt},
        {R"("k":{"type":"int","int":1e19})", std::nullopt},
        {R"("k":{"type":"int","int":"3"})", std::nullopt},
        {R"("k":{"type":"int","int":true})", std::nullopt},
        {R"("k":{"type":"double","double":3})", Value::real(3.0)},
        {R"("k":{"type":"double","double":1e9})", Value::real(1e9)},
        {R"("k":{"type":"double","double":1e400})", std::nullopt},
        {R"("k":{"type":"double","double":NaN})", std::nullopt},
        {R"("k":{"type":"double","double":null})", std::nullopt},
        {R"("k":{"type":"bool","bool":false})", Value::boolean(false)},
        {R"("k":{"type":"bool","bool":1})", std::nullopt},
        {R"("k":{"type":"string","bool":true})", std::nullopt},
        {R"("k":{"type":"string","string":"x","bool":true})", Value::string("x")},
        {R"("k":{"type":"String","string":"x"})", std::nullopt},
        {R"("k":{"string":"x"})", std::nullopt},
        {R"("k":{"type":"stringArray","stringArray":[]})", Value::stringArray({})},
        {R"("k":{"type":"stringArray","stringArray":["a",1]})", std::nullopt},
        {R"("k":{"type":"boolArray","boolArray":[true,0]})", std::nullopt},
        {R"("k":{"type":"data","data":""})", Value::data({})},
        {R"("k":{"type":"data","data":"AAEC/w=="})", Value::data(QByteArray::fromHex("000102ff"))},
        {R"("k":{"type":"data","data":"AAEC/w"})", std::nullopt},
        {R"("k":{"type":"data","data":"not base64!"})", std::nullopt},
        {R"("k":"plain text")", std::nullopt},
        // one bad value among good ones fails the whole list, never just the entry
        {R"("a":{"type":"bool","bool":true},"k":{"type":"int","int":0.5})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = decodeSettingsProfiles(listWithValues(c.values));
        if (!c.expected) {
            EXPECT_TRUE(std::holds_alternative<JsonDecodingError>(result)) << c.values;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<QList<SettingsProfile>>(result)) << c.values;
        EXPECT_EQ(std::get<QList<SettingsProfile>>(result).value(0).m_values.value("k"), *c.expected)
            << c.values;
    }
}

TEST(SettingsProfile, ListFailsWhenOnlyItsSecondProfileIsBad) {
    const QByteArray json = "[" + listWithValues("").mid(1, listWithValues("").size() - 2) + "," +
                            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})" + "]";
    const auto result = decodeSettingsProfiles(json);
    ASSERT_TRUE(std::holds_alternative<JsonDecodingError>(result));
    EXPECT_EQ(std::get<JsonDecodingError>(result).path, "[1].name");
}

TEST(SettingsProfile, LowerCaseUuidIsReadAndWrittenBackInUpperCase) {
    const QList<SettingsProfile> profiles = decoded(
        R"([{"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","name":"n","iconName":"i","createdAt":1,"updatedAt":2,"values":{}}])");
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(uuidText(profiles[0].m_id), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(SettingsProfile, NumbersJsonCannotHoldMakeTheListUnencodable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QList<SettingsProfile> profiles = goldenProfiles();
    profiles[1].m_values.insert("screenshotsWidthPercentage", Value::real(nan));
    EXPECT_EQ(encodeSettingsProfiles(profiles), std::nullopt);

    profiles = goldenProfiles();
    profiles[0].m_updatedAt = infinity;
    EXPECT_EQ(encodeSettingsProfiles(profiles), std::nullopt);

    profiles = goldenProfiles();
    profiles[0].m_values.insert("screenshotsWidthPercentage", Value::real(1e300));
    EXPECT_NE(encodeSettingsProfiles(profiles), std::nullopt);
}

TEST(SettingsProfile, ComparisonTextsUseTheCLocale) {
    // A user locale with a decimal comma must not leak into stored texts.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const struct {
        Value value;
        QString text;
    } cases[] = {
        {Value::real(0.1), "d:0.100000"},
        {Value::real(-2.5e-7), "d:-0.000000"},
        {Value::real(1234567.0), "d:1234567.000000"},
        {Value::integer(-42), "i:-42"},
        {Value::integer(1), "i:1"},
        {Value::boolean(true), "b:true"},
        {Value::string(""), "s:"},
        {Value::string("a b"), "s:a b"},
        {Value::stringArray({}), "sa:"},
        {Value::stringArray({"a", "b"}), QStringLiteral("sa:a\x1f"
                                                        "b")},
        {Value::boolArray({true, false}), QStringLiteral("ba:true\x1f"
                                                         "false")},
        {Value::data(QByteArray("hi?")), "data:aGk/"},
        {Value::data(QByteArray("a")), "data:YQ=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.comparisonText(), c.text);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
}

TEST(SettingsProfile, ValuesOfDifferentCasesNeverMatch) {
    EXPECT_NE(Value::integer(1), Value::real(1.0));
    EXPECT_NE(Value::integer(1).comparisonText(), Value::real(1.0).comparisonText());
    EXPECT_NE(Value::boolean(false), Value::integer(0));
    EXPECT_EQ(Value::real(0.5), Value::real(0.5));
    EXPECT_EQ(Value::stringArray({"a"}), Value::stringArray({"a"}));
    EXPECT_NE(Value::stringArray({"a"}), Value::stringArray({"a", ""}));
}

TEST(SettingsProfile, EqualProfilesAndTriggersHashAlike) {
    const QList<SettingsProfile> a = goldenProfiles();
    const QList<SettingsProfile> b = goldenProfiles();
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(qHash(a[0]), qHash(b[0]));
    SettingsProfile renamed = a[0];
    renamed.m_name = "Other";
    EXPECT_NE(renamed, a[0]);

    // Zero and negative zero are the same number, though their texts differ.
    SettingsProfile zero = a[1];
    SettingsProfile negativeZero = a[1];
    zero.m_values.insert("screenshotsWidthPercentage", Value::real(0.0));
    negativeZero.m_values.insert("screenshotsWidthPercentage", Value::real(-0.0));
    ASSERT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));

    EXPECT_EQ(qHash(Trigger(Trigger::Kind::externalDisplayNamed, QStringLiteral("X"))),
              qHash(Trigger(Trigger::Kind::externalDisplayNamed, QStringLiteral("X"))));
    EXPECT_NE(Trigger(Trigger::Kind::none, QString()), Trigger::manual())
        << "an empty name is not an absent one";
    EXPECT_NE(Trigger::manual(), Trigger::anyExternalDisplay());
}

} // namespace
} // namespace kestrup
