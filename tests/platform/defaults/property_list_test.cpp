#include "platform/defaults/property_list.h"

#include "tests/platform/defaults/same_value.h"
#include "tests/support/binary_plist.h"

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

// --- the pre-scan -------------------------------------------------------------

using test::bigEndianBytes;
using test::binaryMarker;
using test::BinaryPlist;

// libplist 2.2 aborts the process on a dictionary key holding U+0000.
TEST(PropertyListTest, BinaryStringsHoldingNulAreUnreadable) {
    const auto dictionaryWithKey = [](bool utf16, const QByteArray& key) {
        BinaryPlist plist;
        plist.add(binaryMarker(0xD, 1) + bigEndianBytes(1, 1) + bigEndianBytes(2, 1));
        if (utf16)
            plist.addUtf16(QString::fromLatin1(key));
        else
            plist.addAscii(key);
        plist.addTrue();
        return plist.bytes();
    };
    const auto arrayWithString = [](bool utf16, const QByteArray& text) {
        BinaryPlist plist;
        plist.addArray({1});
        if (utf16)
            plist.addUtf16(QString::fromLatin1(text));
        else
            plist.addAscii(text);
        return plist.bytes();
    };
    const QByteArray nul("\0", 1);
    const struct {
        const char* name;
        QByteArray data;
        bool readable;
    } cases[] = {
        {"UTF-16 key ending in U+0000", test::binaryWithNulInKey(), false},
        {"UTF-16 key of U+0000 alone", dictionaryWithKey(true, nul), false},
        {"ASCII key with NUL inside", dictionaryWithKey(false, "a" + nul + "b"), false},
        {"UTF-16 string value with U+0000", arrayWithString(true, "x" + nul), false},
        {"ASCII string value with NUL", arrayWithString(false, nul), false},
        {"UTF-16 key with U+0100 (a zero byte, no zero unit)", dictionaryWithKey(true, "\x01"), true},
        {"plain keys", dictionaryWithKey(false, "ab"), true},
    };
    ASSERT_EQ(test::binaryWithNulInKey().size(), 52);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preScan(c.data), c.readable);
        EXPECT_EQ(fromData(c.data).has_value(), c.readable);
    }
}

// Damage anywhere in the trailer, the offset table or a reference is refused
// by the scan, before libplist follows it.
TEST(PropertyListTest, BinaryStructureOutOfRangeIsUnreadable) {
    BinaryPlist sound;
    sound.addDictionary({1}, {2});
    sound.addAscii("key");
    sound.addArray({3, 3});
    sound.addTrue();
    const QByteArray good = sound.bytes();
    ASSERT_TRUE(preScan(good));
    ASSERT_TRUE(fromData(good).has_value());

    const qsizetype trailer = good.size() - 32;
    const qsizetype table = good.size() - 32 - 4;
    const auto patched = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray data = good;
        data.replace(at, bytes.size(), bytes);
        return data;
    };
    const auto referring = [](const QByteArray& array) {
        BinaryPlist plist;
        plist.add(array);
        plist.addTrue();
        return plist.bytes();
    };
    BinaryPlist numberKey;
    numberKey.addDictionary({1}, {1});
    numberKey.add(QByteArray("\x10\x05", 2));
    // Readable but for the last table entry, which points at the object
    // before it.
    BinaryPlist overlapping;
    overlapping.addArray({1, 2});
    overlapping.addTrue();
    overlapping.addTrue();
    QByteArray sharedBytes = overlapping.bytes();
    sharedBytes[sharedBytes.size() - 32 - 1] = sharedBytes.at(sharedBytes.size() - 32 - 2);

    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"offset size 0", patched(trailer + 6, QByteArray(1, '\0'))},
        {"offset size 9", patched(trailer + 6, QByteArray(1, '\x09'))},
        {"reference size 0", patched(trailer + 7, QByteArray(1, '\0'))},
        {"no objects", patched(trailer + 8, bigEndianBytes(0, 8))},
        {"more objects than the table holds", patched(trailer + 8, bigEndianBytes(5, 8))},
        {"object count near 2^64", patched(trailer + 8, bigEndianBytes(~quint64(0) / 2 + 2, 8))},
        {"top object out of range", patched(trailer + 16, bigEndianBytes(4, 8))},
        {"table inside the header", patched(trailer + 24, bigEndianBytes(4, 8))},
        {"table past the end", patched(trailer + 24, bigEndianBytes(~quint64(0), 8))},
        {"offset into the header", patched(table + 1, QByteArray(1, '\x02'))},
        {"offset into the table", patched(table + 1, QByteArray(1, char(table)))},
        {"two entries sharing one object", sharedBytes},
        {"reference out of range", patched(9, QByteArray(1, '\x04'))},
        {"reference in an array out of range", referring(QByteArray("\xA1\x07", 2))},
        {"array longer than the file", referring(QByteArray("\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10))},
        {"string longer than the file", patched(11, QByteArray(1, '\x5E'))},
        {"count marker that is no integer", patched(11, QByteArray("\x5F\x50", 2))},
        {"unknown marker", patched(11, QByteArray(1, '\x73'))},
        {"dictionary key that is a number", numberKey.bytes()},
        {"header only", QByteArray("bplist00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(preScan(c.data));
        EXPECT_FALSE(fromData(c.data).has_value());
    }
}

// Each level costs a stack frame in libplist and in the conversion; a small
// file must not be able to use them all up.
TEST(PropertyListTest, NestingBeyondTheCapIsUnreadable) {
    // A chain of `chain` arrays reached from the top both directly and through
    // `detour` more arrays: the shared chain is measured on its first visit and
    // must still count on its second, deeper one.
    const auto sharedChain = [](int chain, int detour) {
        BinaryPlist plist(2);
        const quint64 top = plist.add(QByteArray());
        const quint64 chainStart = quint64(detour) + 1;
        plist.replace(top, plist.arrayObject({chainStart, detour > 0 ? 1 : chainStart}));
        for (int i = 1; i <= detour; ++i)
            plist.addArray({quint64(i) + 1});
        for (int i = 0; i + 1 < chain; ++i)
            plist.addArray({chainStart + quint64(i) + 1});
        plist.addArray({});
        return plist.bytes();
    };
    const struct {
        const char* name;
        QByteArray data;
        bool readable;
    } cases[] = {
        {"binary, 512 levels", test::binaryNestedArrays(kMaximumDepth), true},
        {"binary, 513 levels", test::binaryNestedArrays(kMaximumDepth + 1), false},
        {"binary, 100,000 levels", test::binaryNestedArrays(100000), false},
        {"binary, shared chain at 512 levels", sharedChain(500, 11), true},
        {"binary, shared chain at 513 levels", sharedChain(500, 12), false},
        {"XML arrays, 512 levels", test::xmlNested(kMaximumDepth), true},
        {"XML arrays, 513 levels", test::xmlNested(kMaximumDepth + 1), false},
        {"XML dictionaries, 512 levels", test::xmlNested(kMaximumDepth, true), true},
        {"XML dictionaries, 513 levels", test::xmlNested(kMaximumDepth + 1, true), false},
        {"XML arrays, 100,000 levels", test::xmlNested(100000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preScan(c.data), c.readable);
        const std::optional<QVariant> value = fromData(c.data);
        ASSERT_EQ(value.has_value(), c.readable);
    }
}

TEST(PropertyListTest, BinaryCyclesAreUnreadable) {
    BinaryPlist itself;
    itself.add(QByteArray("\xA1\x00", 2));
    BinaryPlist loop;
    loop.addArray({1});
    loop.addDictionary({2}, {0});
    loop.addAscii("k");
    // Shared but acyclic: readable.
    BinaryPlist diamond;
    diamond.addArray({1, 2});
    diamond.addArray({3});
    diamond.addArray({3});
    diamond.addArray({});
    const struct {
        const char* name;
        QByteArray data;
        bool readable;
    } cases[] = {
        {"array holding itself", itself.bytes(), false},
        {"array and dictionary holding each other", loop.bytes(), false},
        {"two paths to one array", diamond.bytes(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preScan(c.data), c.readable);
        EXPECT_EQ(fromData(c.data).has_value(), c.readable);
    }
}

// The count must follow the parser: markup it skips must not move the count,
// and markup the scan cannot follow is refused.
TEST(PropertyListTest, XmlScanCountsOnlyRealArrayAndDictionaryElements) {
    const auto document = [](const QByteArray& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
               body + "</plist>";
    };
    const QByteArray deep = QByteArray("<array>").repeated(kMaximumDepth);
    const QByteArray deepEnd = QByteArray("</array>").repeated(kMaximumDepth);
    const struct {
        const char* name;
        QByteArray data;
        bool readable;
    } cases[] = {
        {"closes in a comment lower nothing", document("<array><!-- </array> --></array>"), true},
        {"a comment of closes then one open too many",
         document("<array><!-- </array></array> -->" + deep + deepEnd + "</array>"), false},
        {"closes in character data lower nothing",
         document("<array><string><![CDATA[</array></array>]]></string>" + deep + deepEnd + "</array>"),
         false},
        {"closes in a processing instruction lower nothing",
         document("<array><?x </array></array> ?>" + deep + deepEnd + "</array>"), false},
        {"empty siblings add no level",
         document("<array>" + QByteArray("<array/>").repeated(1000) + "<dict /></array>"), true},
        {"attributes with a '>' inside quotes", document("<array a=\">\"><true/></array>"), true},
        {"'<' inside a tag", document("<array><true a=\"</array>\"/></array>"), false},
        {"a close without an open", document("</array>" + deep + "<array>" + deepEnd), false},
        {"a document type with an internal subset",
         document("").replace("<!DOCTYPE plist", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]"), false},
        {"an unterminated comment", document("<array><!-- </array>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preScan(c.data), c.readable) << c.data.left(300).constData();
    }
}

// A value deeper than the cap is never written: the XML writer indents one
// tab per level, so 5,000 levels read from 75 KB would be written as 25 MB.
TEST(PropertyListTest, ValuesDeeperThanTheCapAreNotWritten) {
    const auto nested = [](int levels) {
        QVariant value = QVariantList();
        for (int i = 1; i < levels; ++i)
            value =
                (i % 2) ? QVariant(QVariantMap{{QStringLiteral("k"), value}}) : QVariant(QVariantList{value});
        return value;
    };
    const std::optional<QByteArray> atCap = toXml(nested(kMaximumDepth));
    ASSERT_TRUE(atCap.has_value());
    EXPECT_TRUE(fromData(*atCap).has_value());
    EXPECT_FALSE(normalized(nested(kMaximumDepth + 1)).has_value());
    EXPECT_FALSE(toXml(nested(kMaximumDepth + 1)).has_value());
    EXPECT_FALSE(toXml(nested(5000)).has_value());
    // A string list is an array too.
    EXPECT_TRUE(normalized(QVariant(QStringList{QStringLiteral("a")}), 1).has_value());
    EXPECT_FALSE(normalized(QVariant(QStringList{QStringLiteral("a")}), 0).has_value());
}

} // namespace
} // namespace kestrup::plist
