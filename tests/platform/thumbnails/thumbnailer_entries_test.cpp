// Reading the desktop's thumbnailer entries and splitting their command lines.

#include "platform/thumbnails/thumbnailer_entries.h"

#include "tests/support/kestrup_test.h"

#include <QMimeDatabase>

namespace kestrup::thumbnails {
namespace {

struct ExecCase {
    const char* name;
    QString exec;
    std::optional<QStringList> arguments;
};

class ThumbnailerArgumentsTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ThumbnailerArgumentsTest, SplitsWithoutAShell) {
    const ExecCase& c = GetParam();
    const ThumbnailerFields fields{"/home/u/my file;$(x).odt", "file:///home/u/my%20file;$(x).odt",
                                   "/run/out put.png", 256};
    EXPECT_EQ(thumbnailerArguments(c.exec, fields), c.arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailerArgumentsTest,
    ::testing::Values(ExecCase{"each code one argument", "/usr/bin/t -s %s %u %o",
                               QStringList{"/usr/bin/t", "-s", "256", "file:///home/u/my%20file;$(x).odt",
                                           "/run/out put.png"}},
                      ExecCase{"input path and attached code", "t  --size=%s\t%i",
                               QStringList{"t", "--size=256", "/home/u/my file;$(x).odt"}},
                      ExecCase{"quoted with escapes", R"(t "a b" "q\"uote" 100%% %x)",
                               QStringList{"t", "a b", "q\"uote", "100%"}},
                      ExecCase{"unclosed quote", R"(t "a b)", std::nullopt},
                      ExecCase{"empty", "   ", std::nullopt}),
    test::namedByLabel);

class ThumbnailerEntriesTest : public test::KestrupTest {};

TEST_F(ThumbnailerEntriesTest, EarlierFoldersWinAndTryExecFilters) {
    writeFile(
        "one/thumbnailers/a.thumbnailer",
        "[Thumbnailer Entry]\nTryExec=/nonexistent/program\nExec=missing %i %o\nMimeType=application/pdf;\n");
    writeFile("one/thumbnailers/b.thumbnailer",
              "[Thumbnailer Entry]\nExec=first %i %o\nMimeType=image/x-b;\n");
    writeFile("two/thumbnailers/b.thumbnailer",
              "[Thumbnailer Entry]\nExec=hidden %i %o\nMimeType=image/x-b;\n");
    writeFile("two/thumbnailers/c.thumbnailer",
              "[Other]\nExec=wrong\n[Thumbnailer Entry]\nExec=sh %i %o\nTryExec=sh\n"
              "MimeType=application/pdf;image/x-a;\n");
    writeFile("two/thumbnailers/d.thumbnailer", "[Thumbnailer Entry]\nMimeType=image/x-d;\n");
    const QList<ThumbnailerEntry> entries =
        readThumbnailerEntries({home() + "/one/thumbnailers", home() + "/two/thumbnailers"});
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].exec, "first %i %o");
    EXPECT_EQ(entries[2].exec, "sh %i %o");

    QMimeDatabase database;
    // a.thumbnailer's TryExec is missing, so the next entry for the type wins.
    const auto forPdf = thumbnailerForType(entries, database.mimeTypeForName("application/pdf"));
    ASSERT_TRUE(forPdf);
    EXPECT_TRUE(forPdf->path.endsWith("c.thumbnailer"));
    EXPECT_FALSE(thumbnailerForType(entries, database.mimeTypeForName("text/plain")));
}

} // namespace
} // namespace kestrup::thumbnails
