#include "app/foundation/string_format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

TEST(PlainDecimalText, ShortestRoundTripDigitsWithoutExponent) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.1, "0.1"},
        {0.72, "0.72"},
        {2.0, "2.0"},
        {100, "100.0"},
        {-0.0, "-0.0"},
        {-8.5, "-8.5"},
        {1.0 / 3, "0.3333333333333333"},
        {1e21, "1000000000000000000000.0"},
        {1e-7, "0.0000001"},
        {9007199254740993.0, "9007199254740992.0"},
        {123456789012345678.0, "123456789012345680.0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, expected] : cases) {
        const QString text = plainDecimalText(value);
        EXPECT_EQ(text, QString::fromLatin1(expected)) << expected;
        EXPECT_FALSE(text.contains(QLatin1Char('e'))) << expected;
        if (std::isfinite(value)) {
            EXPECT_EQ(text.toDouble(), value) << expected;
        }
    }
}

TEST(PlainDecimalText, IgnoresTheUserLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = plainDecimalText(1234.5);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, "1234.5");
}

} // namespace
} // namespace kestrup
