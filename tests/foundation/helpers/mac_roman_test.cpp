#include "app/foundation/helpers/mac_roman.h"

#include <QSet>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(MacRoman, KnownPoints) {
    const struct {
        unsigned char byte;
        char16_t character;
    } points[] = {{0x41, u'A'}, {0x7F, 0x7F},   {0x80, u'Ä'}, {0xA5, u'•'}, {0xCA, 0x00A0},
                  {0xDB, u'€'}, {0xF0, 0xF8FF}, {0xD5, u'’'}, {0xFF, u'ˇ'}};
    for (const auto& point : points)
        EXPECT_EQ(macRomanCharacter(point.byte), QChar(point.character)) << int(point.byte);
}

TEST(MacRoman, EveryUpperByteHasItsOwnCharacterOutsideASCII) {
    QSet<char16_t> seen;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char16_t character = macRomanCharacter(static_cast<unsigned char>(byte)).unicode();
        EXPECT_GE(character, 0xA0) << byte;
        seen.insert(character);
    }
    EXPECT_EQ(seen.size(), 128);
}

TEST(MacRoman, DecodesEveryByte) {
    EXPECT_EQ(fromMacRoman("Caf\x8E \xA5 5\xDB"), QStringLiteral(u"Café • 5€"));
    EXPECT_EQ(fromMacRoman(QByteArray("a\0b", 3)), QString(QStringLiteral(u"a") + QChar(0) + u'b'));
    EXPECT_TRUE(fromMacRoman({}).isEmpty());
}

} // namespace
} // namespace kestrup
