#include "app/foundation/natural_order.h"
#include "tests/support/kestrup_test.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

const QLocale kC = QLocale::c();
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kSwedish(QLocale::Swedish, QLocale::Sweden);

struct OrderCase {
    const char* name;
    const char* before;
    const char* after;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class NaturalOrderPairs : public ::testing::TestWithParam<OrderCase> {};

// Every pair holds in both the C locale and English, in both directions.
TEST_P(NaturalOrderPairs, SortsBeforeInEitherDirection) {
    const OrderCase& c = GetParam();
    const QString before = QString::fromUtf8(c.before);
    const QString after = QString::fromUtf8(c.after);
    for (const QLocale& locale : {kC, kEnglish}) {
        EXPECT_LT(naturalCompare(before, after, locale), 0) << locale.name().toStdString();
        EXPECT_GT(naturalCompare(after, before, locale), 0) << locale.name().toStdString();
        EXPECT_TRUE(naturalLessThan(before, after, locale));
        EXPECT_FALSE(naturalLessThan(after, before, locale));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NaturalOrderPairs,
    ::testing::Values(OrderCase{"trailing number by value", "Report 2", "Report 10"},
                      OrderCase{"inner number by value", "img9.png", "img10.png"},
                      OrderCase{"long number by value", "v99999999999999999999", "v100000000000000000000"},
                      OrderCase{"letters ignore case", "apple", "Banana"},
                      OrderCase{"upper case first letter ignored", "Apple", "banana"},
                      OrderCase{"prefix first", "File", "File 2"}, OrderCase{"empty first", "", "a"},
                      OrderCase{"accent after plain letter", "e", "\xc3\xa9"},
                      OrderCase{"case apart only as a tie break", "file", "File"},
                      OrderCase{"leading zeros apart only as a tie break", "x010", "x10"}),
    test::namedByLabel);

TEST(NaturalOrder, OnlyIdenticalNamesCompareEqual) {
    EXPECT_EQ(naturalCompare(QStringLiteral("Notes 3.txt"), QStringLiteral("Notes 3.txt"), kEnglish), 0);
    EXPECT_EQ(naturalCompare(QString(), QString(), kC), 0);
    EXPECT_NE(naturalCompare(QStringLiteral("notes"), QStringLiteral("Notes"), kEnglish), 0);
    // Full-width letters are the same letters to the order, but not the same name.
    EXPECT_NE(naturalCompare(QStringLiteral("a"), QString(QChar(0xFF41)), kEnglish), 0);
}

// The user's language decides where letters outside A-Z go: "ä" sorts with
// "a" in German and after "z" in Swedish.
TEST(NaturalOrder, FollowsTheLanguageOfTheLocale) {
    const QString aUmlaut = QString::fromUtf8("\xc3\xa4rm");
    EXPECT_LT(naturalCompare(aUmlaut, QStringLiteral("zebra"), kGerman), 0);
    EXPECT_GT(naturalCompare(aUmlaut, QStringLiteral("zebra"), kSwedish), 0);

    const QLocale saved;
    QLocale::setDefault(kSwedish);
    EXPECT_GT(naturalCompare(aUmlaut, QStringLiteral("zebra")), 0);
    QLocale::setDefault(kGerman);
    EXPECT_LT(naturalCompare(aUmlaut, QStringLiteral("zebra")), 0);
    QLocale::setDefault(saved);
}

TEST(NaturalOrder, SortsAListAsAFileManagerDoes) {
    QStringList names{QStringLiteral("Track 10.mp3"), QStringLiteral("track 1.mp3"),
                      QStringLiteral("Track 2.mp3"),  QStringLiteral("Zeta"),
                      QStringLiteral("alpha"),        QStringLiteral("Track 2.mp3"),
                      QStringLiteral("track 2.mp3")};
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return naturalLessThan(a, b, kC); });
    EXPECT_EQ(names, (QStringList{QStringLiteral("alpha"), QStringLiteral("track 1.mp3"),
                                  QStringLiteral("track 2.mp3"), QStringLiteral("Track 2.mp3"),
                                  QStringLiteral("Track 2.mp3"), QStringLiteral("Track 10.mp3"),
                                  QStringLiteral("Zeta")}));
}

// Each thread keeps collators of its own; threads that sort in different
// languages at once do not disturb each other.
TEST(NaturalOrder, ThreadsInDifferentLanguagesAgree) {
    const QString aUmlaut = QString::fromUtf8("\xc3\xa4rm");
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t]() {
            const QLocale& locale = t % 2 ? kSwedish : kGerman;
            for (int i = 0; i < 200; ++i) {
                const int result = naturalCompare(aUmlaut, QStringLiteral("zebra"), locale);
                if ((t % 2 ? result <= 0 : result >= 0) ||
                    naturalCompare(QStringLiteral("a 2"), QStringLiteral("a 10"), locale) >= 0)
                    ++wrong[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

} // namespace
} // namespace kestrup
