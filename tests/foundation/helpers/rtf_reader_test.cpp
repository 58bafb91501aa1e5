#include "app/foundation/helpers/rtf_reader.h"

#include "tests/support/kestrup_test.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using namespace Qt::StringLiterals;

struct RtfCase {
    const char* name;
    QByteArray rtf;
    std::optional<QString> text;
};

void PrintTo(const RtfCase& c, std::ostream* out) {
    *out << c.name;
}

class PlainTextFromRTF : public testing::TestWithParam<RtfCase> {};

TEST_P(PlainTextFromRTF, GivesTheVisibleText) {
    const RtfCase& c = GetParam();
    const std::optional<QString> text = plainTextFromRTF(c.rtf);
    ASSERT_EQ(text.has_value(), c.text.has_value()) << (text ? text->toStdString() : "none");
    if (text) {
        EXPECT_EQ(*text, *c.text);
    }
}

std::optional<QString> none() {
    return std::nullopt;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTextFromRTF,
    testing::Values(
        RtfCase{"plain", R"({\rtf1 plain text})", u"plain text"_s}, RtfCase{"not rtf", "plain text", none()},
        RtfCase{"empty input", "", none()}, RtfCase{"group without the rtf word", R"({\pard text})", none()},
        RtfCase{"leading space", R"( {\rtf1 text})", none()},
        RtfCase{"no text", R"({\rtf1\ansi{\fonttbl\f0 Helvetica;}})", u""_s},
        RtfCase{"escaped braces and backslash", R"({\rtf1 a\{b\}c\\d})", u"a{b}c\\d"_s},
        RtfCase{"control symbols", R"({\rtf1 a\~b\-c\_d})", u"a\u00A0bc\u2011d"_s},
        RtfCase{"breaks and tabs", "{\\rtf1 one\\par two\\line three\\tab four\\\nfive\r\n six}",
                u"one\ntwo\nthree\tfour\nfive six"_s},
        RtfCase{"unicode with its one fallback character", R"({\rtf1 \u233?x \u8364\'80 5})",
                u"\u00E9x \u20AC 5"_s},
        RtfCase{"fallback count of the group, restored after it",
                R"({\rtf1 {\uc2\u233 ab}\u233 cd\uc0\u233 ef})", u"\u00E9\u00E9d\u00E9ef"_s},
        RtfCase{"negative unicode and surrogate pairs", R"({\rtf1\uc0\u-3913 \u-10179\u-8704 !})",
                u"\uF0B7\U0001F600!"_s},
        RtfCase{"surrogate without its partner", R"({\rtf1\uc0\u-10179 x})", u"\uFFFDx"_s},
        RtfCase{"windows-1252 by default", R"({\rtf1\ansi \'e9\'80\'93})", u"\u00E9\u20AC\u201C"_s},
        RtfCase{"ansi code page", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})",
                u"\u041F\u0440\u0438\u0432\u0435\u0442"_s},
        RtfCase{"multibyte code page", R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})", u"\u65E5\u672C"_s},
        RtfCase{"unknown code page reads as windows-1252", R"({\rtf1\ansicpg99999 \'e9})", u"\u00E9"_s},
        RtfCase{"mac", R"({\rtf1\mac \'8e\'a5\'f0})", u"\u00E9\u2022\uF8FF"_s},
        RtfCase{"star destinations", R"({\rtf1 a{\*\unknown hidden {nested}}b})", u"ab"_s},
        RtfCase{"binary data may hold braces", R"({\rtf1 a{\pict\bin3 }}}}b})", u"ab"_s},
        RtfCase{"word processor characters",
                R"({\rtf1 \lquote a\rquote  \ldblquote b\rdblquote \emdash\bullet})",
                u"\u2018a\u2019 \u201Cb\u201D\u2014\u2022"_s},
        RtfCase{"text after the document", R"({\rtf1 a}b)", u"a"_s},
        RtfCase{"groups left open", R"({\rtf1 open {group)", u"open group"_s},
        RtfCase{"huge parameters", R"({\rtf1\uc99999999999999 \u99999999999 a\bin99999999999 b})",
                u"\uFFFD"_s}),
    test::namedByLabel);

// What a word processor writes: tables of fonts, colours and styles, document
// information, a header, a picture, a field, \u with its fallback, \'hh.
TEST(RtfFixtures, WordProcessorDocument) {
    const QByteArray rtf =
        R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31505)"
        R"({\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;})"
        R"({\f1\fbidi \fswiss\fcharset0\fprq2 Arial;}})"
        "\r\n"
        R"({\colortbl;\red0\green0\blue0;\red0\green0\blue255;})"
        R"({\stylesheet{\ql \li0\ri0\widctlpar\wrapdefault \fs24 \snext0 Normal;}{\*\cs10 \additive Default Paragraph Font;}})"
        "\r\n"
        R"({\*\rsidtbl \rsid1\rsid2}{\*\generator Microsoft Word 16.0;})"
        R"({\info{\title Quarterly report}{\author A. Writer}{\creatim\yr2024\mo1\dy2\hr9\min30}})"
        "\r\n"
        R"({\header \ltrpar \pard\plain \ltrpar\s15\ql Page header\par})"
        R"({\footer \pard\plain Page \chpgn \par})"
        "\r\n"
        R"(\pard\plain \ltrpar\ql \f0\fs24 {\rtlch\fcs1 \ltrch\fcs0 \insrsid1 R\'e9sum\'e9: \u8364\'805\tab total}{\par})"
        "\r\n"
        R"({\*\shppict{\pict{\*\picprop}\pngblip\picw100\pich100 89504e470d0a1a0a}}{\nonshppict{\pict\wmetafile8 0100}})"
        R"({\field{\*\fldinst {HYPERLINK "https://example.org/"}}{\fldrslt {\cf2\ul a link}}})"
        R"(\line {\uc2\u-10179\'3f\'3f\u-8704\'3f\'3f after}\par)"
        "\r\n}";
    EXPECT_EQ(plainTextFromRTF(rtf), u"R\u00E9sum\u00E9: \u20AC5\ttotal\na link\n\U0001F600 after\n"_s);
}

// What a Mac text editor writes: a line ends with a backslash before the line
// feed, and \uc0 comes before each \u.
TEST(RtfFixtures, MacTextEditorDocument) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2761\n"
        "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;"
        "\\f1\\fnil\\fcharset0 HelveticaNeue;}\n"
        "{\\colortbl;\\red255\\green255\\blue255;}\n"
        "{\\*\\expandedcolortbl;;}\n"
        "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
        "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n"
        "\n"
        "\\f0\\fs24 \\cf0 Caf\\'e9 au lait\\\n"
        "Na\\'efve \\uc0\\u8220 quotes\\u8221  and \\'97 dash\\\n"
        "{\\listtext\t\\uc0\\u8226 \t}bullet\\\n"
        "\\\n"
        "\\f1 end}";
    EXPECT_EQ(plainTextFromRTF(rtf),
              u"Caf\u00E9 au lait\nNa\u00EFve \u201Cquotes\u201D and \u2014 dash\n\t\u2022\tbullet\n\nend"_s);
}

TEST(RtfNesting, IsLimitedWithoutRecursion) {
    const auto nested = [](int levels) {
        return QByteArray("{\\rtf1 ") + QByteArray(levels - 1, '{') + "x" + QByteArray(levels, '}');
    };
    EXPECT_EQ(plainTextFromRTF(nested(kMaximumRTFGroupDepth)), u"x"_s);
    EXPECT_FALSE(plainTextFromRTF(nested(kMaximumRTFGroupDepth + 1)));
    // Far deeper than any call stack would allow, refused at the limit.
    EXPECT_FALSE(plainTextFromRTF(QByteArray("{\\rtf1 ") + QByteArray(4 * 1024 * 1024, '{')));
}

} // namespace
} // namespace kestrup
