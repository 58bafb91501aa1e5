#include "app/foundation/localized.h"
#include "app/foundation/string_format.h"
#include "app/foundation/string_tables.h"
#include "platform/defaults/defaults.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

// Test-only languages: "de" with both tables, "fr" with no settings-window
// table, and the Base settings-window table they are joined with.
class LocalizedTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_root = makePath(QStringLiteral("strings/"));
        writeTable(QStringLiteral("Base"), QStringLiteral("PreferencesWindow"),
                   {{"btn-save.title", "Save"},
                    {"lbl-width.title", "Width"},
                    {"btn-close.title", "Close"},
                    {"btn-open.title", "Open"}});
        writeTable(QStringLiteral("de"), QStringLiteral("Localizable"),
                   {{"Hello", "Hallo"},
                    {"Open", "Öffnen"},
                    {"Close", "Close"},
                    {"%d files", "%d Dateien"},
                    {"%@ moved to %@", "%2$@ enthält jetzt %1$@"},
                    {"Ratio %.1f", "Verhältnis %.1f"}});
        writeTable(QStringLiteral("de"), QStringLiteral("PreferencesWindow"),
                   {{"btn-save.title", "Sichern"},
                    {"btn-close.title", "Schließen"},
                    {"btn-open.title", "Aufmachen"}});
        writeTable(QStringLiteral("fr"), QStringLiteral("Localizable"), {{"Hello", "Bonjour"}});
        setStringTableRootsForTesting({m_root});
        setLanguages({QStringLiteral("de-AT")});
    }
    void TearDown() override {
        setStringTableRootsForTesting({});
        QLocale::setDefault(QLocale::system());
        Defaults::resetForTesting();
        test::KestrupTest::TearDown();
    }

    void writeTable(const QString& localization, const QString& name,
                    std::initializer_list<std::pair<const char*, const char*>> entries) {
        QJsonObject object;
        for (const auto& [key, value] : entries)
            object.insert(QString::fromUtf8(key), QString::fromUtf8(value));
        writeRaw(localization, name, QJsonDocument(object).toJson());
    }
    void writeRaw(const QString& localization, const QString& name, const QByteArray& bytes) {
        QDir(m_root).mkpath(localization);
        QFile file(m_root + localization + QLatin1Char('/') + name + QStringLiteral(".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void setLanguages(const QStringList& languages) {
        Defaults::standard().set(QStringLiteral("AppleLanguages"), languages);
    }
    // The tables are read once; tests that change them on disk reload them.
    void reloadTables() { setStringTableRootsForTesting({m_root}); }

    QString m_root;
};

struct LookupCase {
    const char* key;
    const char* expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << '"' << c.key << '"';
}

class LocalizedLookupTest : public LocalizedTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LocalizedLookupTest, LooksUpTheEnglishText) {
    EXPECT_EQ(localized(QString::fromUtf8(GetParam().key)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalizedLookupTest,
                         ::testing::Values(
                             // In the string table: its text, the settings window is not asked.
                             LookupCase{"Hello", "Hallo"}, LookupCase{"Open", "Öffnen"},
                             // Not in the string table but the Base text of a settings-window element.
                             LookupCase{"Save", "Sichern"},
                             // An entry identical to its key also falls back, and the window's text wins.
                             LookupCase{"Close", "Schließen"},
                             // In the Base table but not translated: English.
                             LookupCase{"Width", "Width"},
                             // Nowhere: the key itself, never formatted without arguments.
                             LookupCase{"Nowhere to be found", "Nowhere to be found"},
                             LookupCase{"%d files", "%d Dateien"},
                             LookupCase{"100% done, %d left", "100% done, %d left"}),
                         [](const auto& caseInfo) { return test::paramName(caseInfo.param.key); });

TEST_F(LocalizedTest, FormatsWithArgumentsInTheUsersLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(localized(QStringLiteral("%d files"), 1234), QStringLiteral("1234 Dateien"));
    EXPECT_EQ(localized(QStringLiteral("%@ moved to %@"), "a.txt", QStringLiteral("Archiv")),
              QStringLiteral("Archiv enthält jetzt a.txt"));
    EXPECT_EQ(localized(QStringLiteral("Ratio %.1f"), 0.5), QStringLiteral("Verhältnis 0,5"));
    EXPECT_EQ(localized(QStringLiteral("Untranslated %d%%"), 7), QStringLiteral("Untranslated 7%"));
}

TEST_F(LocalizedTest, StoryboardTranslationAnswersOnlyForJoinedTexts) {
    EXPECT_EQ(storyboardTranslation(QStringLiteral("Save")),
              std::optional<QString>(QStringLiteral("Sichern")));
    EXPECT_EQ(storyboardTranslation(QStringLiteral("Width")), std::nullopt);
    EXPECT_EQ(storyboardTranslation(QStringLiteral("btn-save.title")), std::nullopt);
}

TEST_F(LocalizedTest, PreferredLanguageWithoutWindowTableAnswersNothing) {
    setLanguages({QStringLiteral("fr-CA"), QStringLiteral("de")});
    EXPECT_EQ(preferredLocalizations(), (QStringList{QStringLiteral("fr"), QStringLiteral("de")}));
    EXPECT_EQ(localized(QStringLiteral("Hello")), QStringLiteral("Bonjour"));
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_EQ(storyboardTranslation(QStringLiteral("Close")), std::nullopt);
}

TEST_F(LocalizedTest, CacheFollowsTheLanguageList) {
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Sichern"));
    setLanguages({QStringLiteral("fr")});
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Save"));
    setLanguages({QStringLiteral("de")});
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Sichern"));
}

TEST_F(LocalizedTest, NoMatchingLanguageMeansBase) {
    setLanguages({QStringLiteral("ja-JP"), QStringLiteral("pt")});
    EXPECT_EQ(preferredLocalizations(), QStringList{QStringLiteral("Base")});
    EXPECT_EQ(localized(QStringLiteral("Hello")), QStringLiteral("Hello"));
    // Base joined with itself: the English text again.
    EXPECT_EQ(storyboardTranslation(QStringLiteral("Save")), std::optional<QString>(QStringLiteral("Save")));
}

TEST_F(LocalizedTest, UnreadableTablesCountAsEmpty) {
    writeRaw(QStringLiteral("de"), QStringLiteral("PreferencesWindow"), R"({"btn-save.title": 3})");
    writeRaw(QStringLiteral("de"), QStringLiteral("Localizable"), "not json");
    reloadTables();
    EXPECT_EQ(preferredLocalizations(), QStringList{QStringLiteral("de")});
    EXPECT_EQ(localized(QStringLiteral("Hello")), QStringLiteral("Hello"));
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Save"));
}

TEST_F(LocalizedTest, MissingBaseTableAnswersNothing) {
    QFile::remove(m_root + QStringLiteral("Base/PreferencesWindow.json"));
    reloadTables();
    EXPECT_EQ(storyboardTranslation(QStringLiteral("Save")), std::nullopt);
    EXPECT_EQ(localized(QStringLiteral("Hello")), QStringLiteral("Hallo"));
}

TEST_F(LocalizedTest, AnyThreadGetsTheSameAnswers) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (localized(QStringLiteral("Save")) != QStringLiteral("Sichern") ||
                    localized(QStringLiteral("%d files"), i) != QStringLiteral("%1 Dateien").arg(i))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

struct MatchCase {
    const char* tag;
    const char* expected;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << '"' << c.tag << '"';
}

class LanguageMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LanguageMatchTest, FindsTheBestShippedLanguage) {
    const QStringList shipped{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("pt-BR"),
                              QStringLiteral("zh-Hans")};
    EXPECT_EQ(matchLocalization(QString::fromUtf8(GetParam().tag), shipped),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Tags, LanguageMatchTest,
    ::testing::Values(MatchCase{"de", "de"}, MatchCase{"de-AT", "de"}, MatchCase{"de_CH", "de"},
                      MatchCase{"en_GB.UTF-8", "en"}, MatchCase{"EN-us", "en"}, MatchCase{"pt-BR", "pt-BR"},
                      MatchCase{"pt", ""}, MatchCase{"zh-Hans-CN", "zh-Hans"}, MatchCase{"zh-Hant", ""},
                      MatchCase{"fr", ""}, MatchCase{"", ""}, MatchCase{"C", ""}),
    [](const auto& caseInfo) {
        return *caseInfo.param.tag ? test::paramName(caseInfo.param.tag) : std::string("NoTag");
    });

using ShippedStringsTest = test::KestrupTest;

TEST_F(ShippedStringsTest, EnglishIsCompiledIn) {
    setStringTableRootsForTesting({});
    const auto tables = stringTables();
    EXPECT_EQ(tables->languages, QStringList{QStringLiteral("en")});
    ASSERT_NE(tables->table(QStringLiteral("en"), QStringLiteral("Localizable")), nullptr);
    EXPECT_NE(tables->table(QStringLiteral("Base"), QStringLiteral("PreferencesWindow")), nullptr);
    EXPECT_NE(tables->table(QStringLiteral("en"), QStringLiteral("PreferencesWindow")), nullptr);
    // English keys are their own English texts.
    const StringTable* english = tables->table(QStringLiteral("en"), QStringLiteral("Localizable"));
    for (auto it = english->begin(); it != english->end(); ++it)
        EXPECT_EQ(it.key(), it.value());

    Defaults::standard().set(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-GB")});
    EXPECT_EQ(localized(QStringLiteral("Debug Log File Not Found")),
              QStringLiteral("Debug Log File Not Found"));
    EXPECT_EQ(
        localized(QStringLiteral("Failed to compress the debug log file: %@"), QStringLiteral("disk full")),
        QStringLiteral("Failed to compress the debug log file: disk full"));
    Defaults::resetForTesting();
}

// --- printf-style formatting ------------------------------------------------

struct FormatCase {
    const char* name;
    const char* format;
    QVariantList arguments;
    const char* expected;
};

// The format and enough of its arguments to tell cases with the same format
// apart.
void PrintTo(const FormatCase& c, std::ostream* os) {
    QStringList arguments;
    for (const QVariant& argument : c.arguments)
        arguments.append(argument.isNull() ? QStringLiteral("null") : argument.toString());
    QString text = arguments.join(QStringLiteral(", "));
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("...");
    *os << '"' << c.format << "\" with " << text.toStdString();
}

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsLikePrintfWithTheLocalesDecimalSeparator) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(
        formatPrintf(QString::fromUtf8(c.format), c.arguments, QLocale(QLocale::German, QLocale::Germany)),
        QString::fromUtf8(c.expected));
}

const qint64 kBig = qint64(1) << 40;

INSTANTIATE_TEST_SUITE_P(
    Conversions, FormatTest,
    ::testing::Values(
        FormatCase{"Decimal", "%d", {42}, "42"},
        FormatCase{"IntegerAndDecimal", "%i|%d", {-7, qint64(-3)}, "-7|-3"},
        FormatCase{"WidthsAndZeroPadding", "[%5d|%-5d|%05d]", {42, 42, 42}, "[   42|42   |00042]"},
        FormatCase{"SignsAndPrecision", "%+d % d %+.3d", {5, 5, 5}, "+5  5 +005"},
        // Length modifiers convert as C would.
        FormatCase{"UnsignedFromNegative", "%u %lu", {-1, -1}, "4294967295 18446744073709551615"},
        FormatCase{"ShortLengths", "%hhd %hhu %hd %hu", {300, 300, 70000, 70000}, "44 44 4464 4464"},
        FormatCase{"PlainIntCutsA64BitValue", "%d", {kBig}, "0"},
        FormatCase{"LongLengths",
                   "%ld %lld %qd %jd %zd %td",
                   {kBig, kBig, kBig, kBig, kBig, kBig},
                   "1099511627776 1099511627776 1099511627776 1099511627776 "
                   "1099511627776 1099511627776"},
        FormatCase{"LargestSizeT", "%zu", {qulonglong(18446744073709551615ull)}, "18446744073709551615"},
        FormatCase{"HexAndOctal",
                   "%x %X %#x %o %#o %08x",
                   {255, 255, 255, 8, 8, 0xbeef},
                   "ff FF 0xff 10 010 0000beef"},
        // Floating point: the locale's separator, never grouping.
        FormatCase{"Fixed", "%f", {1.5}, "1,500000"}, FormatCase{"FixedPrecision", "%.2f", {3.14159}, "3,14"},
        FormatCase{"FixedWidths", "%8.3f|%-8.1f|", {-2.5, 2.25}, "  -2,500|2,2     |"},
        FormatCase{"GroupingFlagIsIgnored", "%'d %.2f", {1234567, 1234567.891}, "1234567 1234567,89"},
        FormatCase{"Exponent", "%e %E", {12345.678, 0.5}, "1,234568e+04 5,000000E-01"},
        FormatCase{"General", "%g %g %G %#g", {0.0001, 1e20, 1e-10, 1.5}, "0,0001 1e+20 1E-10 1,50000"},
        FormatCase{"LongDoubleAndLongFloat", "%Lf %lf", {1.5, 2}, "1,500000 2,000000"},
        FormatCase{"HalfRoundsToEven", "%.0f", {2.5}, "2"},
        FormatCase{"Infinity", "%f", {std::numeric_limits<double>::infinity()}, "inf"},
        // Objects and strings.
        FormatCase{"Object", "%@", {QStringLiteral("x")}, "x"},
        FormatCase{"CString", "%s", {QStringLiteral("ünï")}, "ünï"},
        FormatCase{
            "ObjectWidths", "[%-6@][%6@]", {QStringLiteral("ab"), QStringLiteral("ab")}, "[ab    ][    ab]"},
        FormatCase{
            "StringPrecision", "%.3s|%.2@", {QStringLiteral("abcdef"), QStringLiteral("xyz")}, "abc|xy"},
        FormatCase{"NumbersAsObjects", "%@ %@", {12, 0.25}, "12 0.25"},
        FormatCase{"NullObject", "%@", {QVariant()}, "(null)"},
        FormatCase{"Characters", "%c%c%c", {int('O'), QStringLiteral("K!"), 0x263A}, "OK☺"},
        // Positions, stars and percent signs.
        FormatCase{"Positions", "%2$@ %1$@", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
        FormatCase{"RepeatedPosition", "%1$@-%1$@ %2$d", {QStringLiteral("a"), 3}, "a-a 3"},
        FormatCase{"PositionalStarPrecision", "%2$.*1$f", {2, 3.14159}, "3,14"},
        FormatCase{"StarWidth", "[%*d]", {5, 42}, "[   42]"},
        FormatCase{"NegativeStarWidthAlignsLeft", "[%*d]", {-4, 7}, "[7   ]"},
        FormatCase{"StarPrecision", "%.*f", {1, 2.26}, "2,3"},
        FormatCase{"PercentSign", "100%%", {1}, "100%"},
        FormatCase{"PercentAfterAConversion", "%d%%", {50}, "50%"},
        // Numbers given as text are read as numbers.
        FormatCase{"NumbersGivenAsText", "%d %.1f", {QStringLiteral("12"), QStringLiteral("0.25")}, "12 0,2"},
        FormatCase{"BoolAsNumber", "%d", {true}, "1"},
        // Reals beyond the integers are held to them, and NaN is 0.
        FormatCase{"HugeRealsAndNaNAreHeldToTheIntegers",
                   "%lld %lld %lld",
                   {qQNaN(), 1e300, -1e300},
                   "0 9223372036854775807 -9223372036854775808"},
        FormatCase{"InfinitiesAreHeldToTheIntegers",
                   "%lld %lld %d",
                   {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 3.9},
                   "9223372036854775807 -9223372036854775808 3"},
        FormatCase{"HeldRealsInHexWidthsAndCharacters",
                   "%llx|%*d|%c",
                   {1e300, qQNaN(), 7, qQNaN()},
                   "7fffffffffffffff|7|"},
        // What cannot be converted stays as written.
        FormatCase{"MissingArgument", "%@ and %@", {QStringLiteral("one")}, "one and %@"},
        FormatCase{"PositionPastTheArguments", "%3$@", {1}, "%3$@"},
        FormatCase{"PositionZero", "%0$d", {1}, "%0$d"},
        FormatCase{"UnknownConversions", "%k %n", {1, 2}, "%k %n"},
        FormatCase{"LonePercentSign", "50%", {1}, "50%"},
        FormatCase{"HugeWidth", "%99999999d", {1}, "%99999999d"}),
    test::namedByLabel);

TEST(FormatLocaleTest, DecimalSeparatorFollowsTheLocale) {
    EXPECT_EQ(formatPrintf(QStringLiteral("%.1f"), {0.5}, QLocale::c()), QStringLiteral("0.5"));
    EXPECT_EQ(formatPrintf(QStringLiteral("%.1f"), {0.5}, QLocale(QLocale::French, QLocale::France)),
              QStringLiteral("0,5"));
    EXPECT_EQ(
        formatPrintf(QStringLiteral("%.1f"), {1234.5}, QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("1234.5"));
}

} // namespace
} // namespace kestrup
