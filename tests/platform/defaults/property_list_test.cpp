#include "platform/defaults/property_list.h"

#include "tests/platform/defaults/same_value.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QVariantHash>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <limits>

namespace kestrup::plist {
namespace {

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

struct RoundTrip {
    const char* name;
    QVariant value;
};

QByteArray allBytes() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

std::vector<RoundTrip> roundTripCases() {
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {"true", true},
        {"false", false},
        {"negative integer", qint64(-4)},
        {"zero", qint64(0)},
        {"largest integer", std::numeric_limits<qint64>::max()},
        {"smallest integer", std::numeric_limits<qint64>::min()},
        {"real", 0.1},
        {"whole real stays real", 3.0},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", inf},
        {"minus infinity", -inf},
        {"huge real", 1e300},
        {"subnormal real", 4.9e-324},
        {"empty string", QString()},
        {"markup characters", QStringLiteral("a<b & \"c\" 'd' ]]> e")},
        {"unicode", QString::fromUtf8("Caf\u00e9 \u2192 \U0001F600")},
        {"line breaks and tabs", QStringLiteral("one\ntwo\tthree")},
        {"empty data", QByteArray()},
        {"every byte", allBytes()},
        {"reference date", utc("2001-01-01T00:00:00Z")},
        {"date before the reference date", utc("1970-01-01T00:00:00Z")},
        {"leap day", utc("2024-02-29T12:34:56Z")},
        {"far future date", utc("4001-01-01T00:00:00Z")},
        {"far past date", utc("1800-06-15T08:00:00Z")},
        {"empty array", QVariantList()},
        {"empty dictionary", QVariantMap()},
        {"nested",
         QVariantMap{{QStringLiteral("list"),
                      QVariantList{qint64(1), QStringLiteral("two"), 3.5, false,
                                   QVariantMap{{QStringLiteral("deep"), QVariantList{QByteArray("x")}}}}},
                     {QStringLiteral("when"), utc("2020-05-01T10:00:00Z")},
                     {QStringLiteral("key <&> with markup"), qint64(-1)}}},
    };
}

QVariantMap wrap(const QVariant& value) {
    return QVariantMap{{QStringLiteral("value"), value}};
}

TEST(PropertyListTest, XmlRoundTripKeepsValueAndType) {
    for (const RoundTrip& c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> xml = toXml(wrap(c.value));
        ASSERT_TRUE(xml.has_value());
        const std::optional<QVariant> back = fromData(*xml);
        ASSERT_TRUE(back.has_value()) << xml->constData();
        EXPECT_TRUE(test::sameValue(back->toMap().value(QStringLiteral("value")), c.value))
            << xml->constData();
    }
}

TEST(PropertyListTest, BinaryFormIsRead) {
    for (const RoundTrip& c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> xml = toXml(wrap(c.value));
        ASSERT_TRUE(xml.has_value());
        plist_t node = nullptr;
        plist_from_xml(xml->constData(), uint32_t(xml->size()), &node);
        ASSERT_NE(node, nullptr);
        char* bin = nullptr;
        uint32_t length = 0;
        plist_to_bin(node, &bin, &length);
        plist_free(node);
        ASSERT_NE(bin, nullptr);
        const QByteArray binary(bin, qsizetype(length));
        plist_to_bin_free(bin);
        ASSERT_TRUE(binary.startsWith("bplist00"));

        const std::optional<QVariant> back = fromData(binary);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(test::sameValue(back->toMap().value(QStringLiteral("value")), c.value));
    }
}

// Other readers of the file see signed integers and the usual spellings.
TEST(PropertyListTest, XmlSpellsNegativeIntegersWithTheirSign) {
    const QByteArray xml = toXml(wrap(qint64(-4))).value_or(QByteArray());
    EXPECT_TRUE(xml.contains("<integer>-4</integer>")) << xml.constData();
}

TEST(PropertyListTest, OtherSpellingsOfSpecialRealsAreRead) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"inf", std::numeric_limits<double>::infinity()},
                 {"-inf", -std::numeric_limits<double>::infinity()},
                 {"+infinity", std::numeric_limits<double>::infinity()},
                 {"nan", std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">"
                                          "<dict><key>r</key><real>") +
                               c.text + "</real></dict></plist>";
        const std::optional<QVariant> back = fromData(xml);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(test::sameValue(back->toMap().value(QStringLiteral("r")), c.expected));
    }
}

TEST(PropertyListTest, NormalizedGivesThePropertyListTypes) {
    QVariantHash hash;
    hash.insert(QStringLiteral("k"), 7);
    const struct {
        const char* name;
        QVariant in;
        QVariant out;
    } cases[] = {
        {"int", QVariant(int(-4)), QVariant(qint64(-4))},
        {"unsigned", QVariant(uint(7)), QVariant(qint64(7))},
        {"largest unsigned that fits", QVariant(qulonglong(std::numeric_limits<qint64>::max())),
         QVariant(std::numeric_limits<qint64>::max())},
        {"float", QVariant(float(0.5f)), QVariant(0.5)},
        {"string list", QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
         QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")})},
        {"hash", QVariant(hash), QVariant(QVariantMap{{QStringLiteral("k"), qint64(7)}})},
        {"date cut to the second, in UTC",
         QVariant(QDateTime::fromString(QStringLiteral("2020-05-01T12:00:00.750+02:00"), Qt::ISODate)),
         QVariant(utc("2020-05-01T10:00:00Z"))},
        {"date before 1970 cut downward", QVariant(QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC)),
         QVariant(utc("1969-12-31T23:59:58Z"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QVariant> n = normalized(c.in);
        ASSERT_TRUE(n.has_value());
        EXPECT_TRUE(test::sameValue(*n, c.out));
    }
}

TEST(PropertyListTest, ValuesAPropertyListCannotHoldAreRefused) {
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"invalid", QVariant()},
        {"url", QVariant(QUrl(QStringLiteral("https://example.org")))},
        {"unsigned beyond qint64", QVariant(std::numeric_limits<qulonglong>::max())},
        {"invalid date", QVariant(QDateTime())},
        {"year beyond 9999", QVariant(utc("9999-12-31T23:59:59Z").addSecs(1))},
        {"url inside an array", QVariant(QVariantList{qint64(1), QUrl(QStringLiteral("file:///x"))})},
        {"url inside a dictionary", QVariant(QVariantMap{{QStringLiteral("u"), QUrl()}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(normalized(c.value).has_value());
        EXPECT_FALSE(toXml(c.value).has_value());
    }
}

TEST(PropertyListTest, UnreadableDataGivesNothing) {
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a property list"),
        QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"),
        QByteArray("bplist00\x01\x02garbage"),
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.constData());
        EXPECT_FALSE(fromData(data).has_value());
    }
}

} // namespace
} // namespace kestrup::plist
