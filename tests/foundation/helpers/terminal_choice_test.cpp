#include "app/foundation/helpers/terminal_choice.h"

#include "app/foundation/helpers/known_terminals.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include "tests/support/environment_override.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QMap>

namespace kestrup {
namespace {

// The desktop's terminal lists only below the test's HOME: the user's in
// $XDG_CONFIG_HOME, the system's in <HOME>/etc-xdg.
class TerminalChoiceTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_environment.set("XDG_CONFIG_DIRS", home() + "/etc-xdg");
        m_environment.set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        m_workspace.install();
    }
    void TearDown() override {
        m_workspace.uninstall();
        test::KestrupTest::TearDown();
    }
    void install(const QStringList& identifiers) {
        for (const QString& identifier : identifiers)
            m_workspace.installApplication(identifier,
                                           QUrl::fromLocalFile("/apps/" + identifier + ".desktop"));
    }

    test::EnvironmentOverride m_environment;
    test::RecordingWorkspace m_workspace;
};

struct ChoiceCase {
    const char* name;
    std::optional<QString> chosen; // the user default
    QStringList installed;
    QMap<QString, QByteArray> files; // below HOME
    QString expected;
};

class TerminalChoiceCases : public TerminalChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TerminalChoiceCases, Resolves) {
    const ChoiceCase& c = GetParam();
    install(c.installed);
    for (auto it = c.files.cbegin(); it != c.files.cend(); ++it)
        writeFile(it.key(), it.value());
    if (c.chosen)
        Defaults::standard().set(settingkeys::kestrupOpenInTerminalBundleIdentifier, *c.chosen);
    EXPECT_EQ(resolveTerminalBundleIdentifier(), c.expected);
}

const QByteArray userList = ".config/xdg-terminals.list";

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalChoiceCases,
    ::testing::Values(
        ChoiceCase{"installed default wins over the list",
                   "org.example.MyTerm",
                   {"org.example.MyTerm", "kitty"},
                   {{userList, "kitty.desktop\n"}},
                   "org.example.MyTerm"},
        ChoiceCase{"default kept untrimmed",
                   " org.example.MyTerm",
                   {" org.example.MyTerm"},
                   {},
                   " org.example.MyTerm"},
        ChoiceCase{"default not installed: the list decides",
                   "org.example.Gone",
                   {"kitty"},
                   {{userList, "kitty.desktop\n"}},
                   "kitty"},
        ChoiceCase{"spaces only count as absent", "  \t ", {"  \t ", "foot"}, {{userList, "foot\n"}}, "foot"},
        ChoiceCase{"priority order beats the list's order",
                   std::nullopt,
                   {"org.gnome.Terminal", "kitty"},
                   {{userList, "org.gnome.Terminal.desktop\nkitty.desktop\n"}},
                   "kitty"},
        ChoiceCase{"a listed terminal that is not installed is skipped",
                   std::nullopt,
                   {"foot"},
                   {{userList, "com.mitchellh.ghostty.desktop\nfoot.desktop\n"}},
                   "foot"},
        ChoiceCase{"unknown terminals do not count",
                   std::nullopt,
                   {"org.example.MyTerm"},
                   {{userList, "org.example.MyTerm.desktop\n"}},
                   "x-terminal-emulator"},
        ChoiceCase{"comments, actions and arguments",
                   std::nullopt,
                   {"kitty", "foot", "Alacritty", "xfce4-terminal"},
                   {{userList,
                     "# kitty.desktop\n  \n  Alacritty.desktop:new-window  \nxfce4-terminal.desktop/-x\n"}},
                   "Alacritty"},
        ChoiceCase{"the desktop's own list in the system folder",
                   std::nullopt,
                   {"org.kde.konsole"},
                   {{"etc-xdg/gnome-xdg-terminals.list", "org.kde.konsole.desktop\n"}},
                   "org.kde.konsole"},
        ChoiceCase{"another desktop's list is not read",
                   std::nullopt,
                   {"org.kde.konsole"},
                   {{".config/kde-xdg-terminals.list", "org.kde.konsole.desktop\n"}},
                   "x-terminal-emulator"},
        ChoiceCase{"no list: the system's terminal, installed or not",
                   std::nullopt,
                   {"kitty"},
                   {},
                   "x-terminal-emulator"}),
    test::namedByLabel);

TEST_F(TerminalChoiceTest, TheListsAreReadInTheirOrder) {
    writeFile("etc-xdg/xdg-terminals.list", "sys-general\n");
    writeFile("etc-xdg/gnome-xdg-terminals.list", "sys-gnome.desktop\n");
    writeFile("etc-xdg/ubuntu-xdg-terminals.list", "sys-ubuntu\n");
    writeFile(".config/xdg-terminals.list", "# user\nuser-general.desktop:action\r\nkitty\n");
    writeFile(".config/gnome-xdg-terminals.list", "user-gnome\n");
    EXPECT_EQ(configuredTerminalIdentifiers(),
              (QStringList{"user-gnome", "user-general", "kitty", "sys-ubuntu", "sys-gnome", "sys-general"}));
    m_environment.unset("XDG_CURRENT_DESKTOP");
    EXPECT_EQ(configuredTerminalIdentifiers(), (QStringList{"user-general", "kitty", "sys-general"}));
}

TEST_F(TerminalChoiceTest, DetectionGivesNoneWithoutAListedInstalledTerminal) {
    install({"kitty"});
    EXPECT_EQ(detectTerminalFromLaunchServices(), std::nullopt);
    writeFile(".config/xdg-terminals.list", "foot\n");
    EXPECT_EQ(detectTerminalFromLaunchServices(), std::nullopt);
    writeFile(".config/xdg-terminals.list", "foot\nkitty\n");
    EXPECT_EQ(detectTerminalFromLaunchServices(), QStringLiteral("kitty"));
    install({systemTerminalIdentifier});
    writeFile(".config/xdg-terminals.list", "x-terminal-emulator\n");
    EXPECT_EQ(detectTerminalFromLaunchServices(), QString(systemTerminalIdentifier));
}

} // namespace
} // namespace kestrup
