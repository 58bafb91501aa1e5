#include "app/preferences/glob_matching.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(GlobMatching, PatternsAndNames) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Report.pdf", "report", true},
        {"annual report", "report", true},
        {"report.pdf", "rep*.pdf", true},
        {"myreport.pdf", "rep*.pdf", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"a+b1.txt", "a+b*.txt", true},
        {"aab1.txt", "a+b*.txt", false},
        {"(draft) [1].txt", "(draft) [?].txt", true},
        {"price$.csv", "price$*", true},
        {"a\\b.txt", "a\\*", true},
        {" Résumé.doc", "resume.doc", true},
        {" Résumé.doc", "r?sume.*", true},
        {"ÉCOLE", "ecole", true},
        {"İstanbul", "istanbul", true},
        {"notes.md", "*.MD", false},
        {"line\nbreak", "line*", false},
        {"anything", "", true},
        {"", "*", true},
        {"x", "**", true},
        {"한국어.txt", "한국*", true},
        {"a.b", "a.b", true},
        {"axb.txt", "a.b*", false},
        {"a.txt", "a.txt*", true},
        {"a.txt", "a.txt?", false},
        {"Report.PDF", "t.pdf", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesGlobPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
            << c.name << " / " << c.pattern;
}

TEST(GlobMatching, CallersFoldTheirPatternsTheSameWay) {
    EXPECT_EQ(foldedForGlobMatching(QString::fromUtf8("  Crème BRÛLÉE\n")), "creme brulee");
    EXPECT_TRUE(matchesGlobPattern(QString::fromUtf8("crème brûlée.jpg"),
                                   foldedForGlobMatching(QString::fromUtf8("CRÈME*"))));
    // Precomposed and decomposed spellings are the same name.
    EXPECT_EQ(foldedForGlobMatching(QString::fromUtf8("e\u0301")),
              foldedForGlobMatching(QString::fromUtf8("é")));
}

} // namespace
} // namespace kestrup
