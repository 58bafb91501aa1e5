// How `kestrup --action NAME [ARGS]` reads its command line into a request.

#include "platform/application/action_client.h"
#include "platform/application/command_line.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

const QList<ActionDescription> kActions{
    {"add", "Add", {{"files", true, false, true, true}, {"text", false, false, false, false}}},
    {"one", "One", {{"path", false, true, true, true}}},
    {"none", "None", {}},
};

TEST(ActionCommandLineTest, TheActionTakesEveryArgumentAfterItsName) {
    const CommandLine line = parseCommandLine({"--action", "add", "--text=hi", "--", "--version"});
    EXPECT_TRUE(line.runAction);
    EXPECT_FALSE(line.showVersion);
    EXPECT_EQ(line.actionName, "add");
    EXPECT_EQ(line.actionArguments, (QStringList{"--text=hi", "--", "--version"}));
    EXPECT_TRUE(line.openArguments.isEmpty());
    // After "--" it is a file of that name.
    EXPECT_FALSE(parseCommandLine({"--", "--action", "x"}).runAction);
}

TEST(ActionCommandLineTest, ArgumentsBecomeParametersOrSayWhyNot) {
    const struct {
        const char* name;
        QString action;
        QStringList arguments;
        QVariantMap parameters;
        const char* error;
    } cases[] = {
        {"relative paths become absolute file URLs in a list",
         "add",
         {"a b.txt", "/x/../y", "file:///z%20z"},
         {{"files", QStringList{"file:///cwd/a%20b.txt", "file:///y", "file:///z%20z"}}},
         ""},
        {"a named parameter", "add", {"--text=x=y"}, {{"text", "x=y"}}, ""},
        {"a single path stays a path", "one", {"sub/../f"}, {{"path", "/cwd/f"}}, ""},
        {"a file URL for a single path", "one", {"file:///t/a%20b"}, {{"path", "/t/a b"}}, ""},
        {"after -- a dash is a value", "one", {"--", "--f"}, {{"path", "/cwd/--f"}}, ""},
        {"required and missing", "one", {}, {}, "\"one\" needs the parameter \"path\""},
        {"one value only", "one", {"a", "b"}, {}, "\"path\" takes one value"},
        {"no arguments at all", "none", {"a"}, {}, "\"none\" takes no arguments"},
        {"an unknown parameter", "add", {"--colour=red"}, {}, "\"add\" does not take --colour=red"},
        {"a parameter without a value", "add", {"--text"}, {}, "\"add\" does not take --text"},
        {"an unknown action", "nope", {}, {}, "unknown action \"nope\""},
        {"no action", "", {}, {}, "--action needs the name of an action"},
    };
    for (const auto& c : cases) {
        const ActionRequest request = actionRequestFromArguments(kActions, c.action, c.arguments, "/cwd");
        EXPECT_EQ(request.error, QString::fromUtf8(c.error)) << c.name;
        if (!*c.error) {
            EXPECT_EQ(request.parameters, c.parameters) << c.name;
        }
    }
}

TEST(ActionCommandLineTest, HelpListsEachActionWithItsTitleAndParameters) {
    const QString help = actionsHelpText(kActions);
    EXPECT_TRUE(help.contains("  add [FILES...] [--text=TEXT]\n      Add\n")) << help.toStdString();
    EXPECT_TRUE(help.contains("  one PATH\n      One\n")) << help.toStdString();
}

} // namespace
} // namespace kestrup
