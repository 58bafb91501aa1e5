#include "platform/application/command_line.h"

#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QUrl>

namespace kestrup {
namespace {

struct ParseCase {
    const char* name;
    QStringList arguments;
    bool showVersion;
    bool showHelp;
    bool relaunched;
    QString afterCrashSignal;
    QStringList openArguments;
    bool error;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, ReadsOptionsAndKeepsArgumentsAsGiven) {
    const ParseCase& c = GetParam();
    const CommandLine result = parseCommandLine(c.arguments);
    EXPECT_EQ(result.showVersion, c.showVersion);
    EXPECT_EQ(result.showHelp, c.showHelp);
    EXPECT_EQ(result.relaunched, c.relaunched);
    EXPECT_EQ(result.afterCrashSignal, c.afterCrashSignal);
    EXPECT_EQ(result.openArguments, c.openArguments);
    EXPECT_EQ(!result.error.isEmpty(), c.error) << result.error.toStdString();
}

const QString kUrl = QStringLiteral("kestrup:///action/add?file=/tmp/a b");

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    ::testing::Values(
        ParseCase{"nothing", {}, false, false, false, {}, {}, false},
        ParseCase{"version", {"--version"}, true, false, false, {}, {}, false},
        ParseCase{"help", {"--help"}, false, true, false, {}, {}, false},
        ParseCase{"urlsInOrder",
                  {kUrl, "file:///x", "b"},
                  false,
                  false,
                  false,
                  {},
                  {kUrl, "file:///x", "b"},
                  false},
        ParseCase{"restarted", {"--restarted"}, false, false, true, {}, {}, false},
        ParseCase{"afterCrash", {"--after-crash=SIGSEGV", "x"}, false, false, true, "SIGSEGV", {"x"}, false},
        ParseCase{"afterUncaughtException",
                  {"--after-crash=NSException:std::out_of_range"},
                  false,
                  false,
                  true,
                  "NSException:std::out_of_range",
                  {},
                  false},
        ParseCase{"afterCrashWithoutSignal", {"--after-crash="}, false, false, false, {}, {}, true},
        ParseCase{"afterCrashBare", {"--after-crash"}, false, false, false, {}, {}, true},
        ParseCase{"unknownOption", {"--frobnicate", "x"}, false, false, false, {}, {"x"}, true},
        // Single-dash words and a lone dash are not options of the program.
        ParseCase{"singleDashIsAnArgument", {"-x", "-"}, false, false, false, {}, {"-x", "-"}, false},
        ParseCase{"doubleDashEndsOptions",
                  {"--", "--version", "--restarted"},
                  false,
                  false,
                  false,
                  {},
                  {"--version", "--restarted"},
                  false}),
    test::namedByLabel);

// --- argument classification -----------------------------------------------------

class ArgumentsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        writeFile(QStringLiteral("Downloads/a b#1?.txt"), "x");
        writeFile(QStringLiteral("odd:name.txt"), "x");
        writeFile(QStringLiteral("sub/x:y.txt"), "x");
        writeFile(QStringLiteral("./:colon first"), "x"); // QDir too reads ":" as a resource
        makePath(QStringLiteral("Folder/child"));
    }
    QString cwd() const { return home(); }
    QString fileUrl(const QString& relative) const {
        return QUrl::fromLocalFile(QDir(home()).filePath(relative)).toString(QUrl::FullyEncoded);
    }
};

TEST_F(ArgumentsTest, ClassifiesUrlsPathsAndEverythingElse) {
    const struct {
        QString argument;
        ArgumentKind kind;
    } cases[] = {
        {QStringLiteral("kestrup:///action/add?file=/tmp/x"), ArgumentKind::url},
        {QStringLiteral("KESTRUP://x"), ArgumentKind::url},
        {QStringLiteral("file:///nowhere/at/all"), ArgumentKind::url},
        {QStringLiteral("mailto:a@b.c"), ArgumentKind::url},
        {QStringLiteral("x-scheme+1.2-3:rest"), ArgumentKind::url},
        // A relative name that reads as a URL stays a URL, even when it exists.
        {QStringLiteral("odd:name.txt"), ArgumentKind::url},
        {QStringLiteral("./odd:name.txt"), ArgumentKind::existingPath},
        {QStringLiteral("sub/x:y.txt"), ArgumentKind::existingPath},
        {QStringLiteral("Downloads/a b#1?.txt"), ArgumentKind::existingPath},
        {QStringLiteral("Folder"), ArgumentKind::existingPath},
        {QStringLiteral("Folder/child/.."), ArgumentKind::existingPath},
        {home() + QStringLiteral("/Downloads/a b#1?.txt"), ArgumentKind::existingPath},
        {home() + QStringLiteral("/missing:file"), ArgumentKind::other},
        {QStringLiteral("missing.txt"), ArgumentKind::other},
        {QStringLiteral("1abc:def"), ArgumentKind::other},
        {QStringLiteral("a b:c"), ArgumentKind::other},
        {QStringLiteral(":nothing"), ArgumentKind::other},
        // A leading colon names one of Qt's built-in resources to QFileInfo;
        // here it is a plain name, found only when such a file exists.
        {QStringLiteral(":"), ArgumentKind::other},
        {QStringLiteral(":/qt-project.org"), ArgumentKind::other},
        {QStringLiteral(":colon first"), ArgumentKind::existingPath},
        {QString(), ArgumentKind::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyArgument(c.argument, cwd()), c.kind) << c.argument.toStdString();
}

TEST_F(ArgumentsTest, UrlsAndUnknownArgumentsTravelExactlyAsGiven) {
    // QUrl would lower-case the scheme and re-encode; the receiver gets the
    // text itself.
    const QStringList given = {QStringLiteral("KESTRUP:///Action/Add/?file=a%20b&file=c d"),
                               QStringLiteral("not a url or file"), QStringLiteral("missing.txt")};
    EXPECT_EQ(argumentsToUrlTexts(given, cwd()), given);
}

TEST_F(ArgumentsTest, ExistingPathsBecomeEncodedFileUrlsOfTheirAbsolutePath) {
    const QString expected = fileUrl(QStringLiteral("Downloads/a b#1?.txt"));
    EXPECT_TRUE(expected.endsWith(QLatin1String("/Downloads/a%20b%231%3F.txt"))) << expected.toStdString();
    EXPECT_EQ(argumentToUrlText(QStringLiteral("Downloads/a b#1?.txt"), cwd()), expected);
    EXPECT_EQ(argumentToUrlText(QStringLiteral("./Folder/child/../../Downloads/a b#1?.txt"), cwd()),
              expected);
    EXPECT_EQ(argumentToUrlText(home() + QStringLiteral("/Downloads/a b#1?.txt"), cwd()), expected);
    EXPECT_EQ(argumentToUrlText(QStringLiteral("Folder"), cwd()), fileUrl(QStringLiteral("Folder")));
    EXPECT_EQ(argumentToUrlText(QStringLiteral(":colon first"), cwd()),
              QUrl::fromLocalFile(home() + QStringLiteral("/:colon first")).toString(QUrl::FullyEncoded));
    // Relative to the directory given, not to the process's own.
    EXPECT_EQ(argumentToUrlText(QStringLiteral("a b#1?.txt"), home() + QStringLiteral("/Downloads")),
              expected);
}

} // namespace
} // namespace kestrup
