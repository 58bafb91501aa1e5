#include "app/foundation/helpers/application_names.h"

#include "tests/support/environment_override.h"
#include "tests/support/kestrup_test.h"

#include <QDir>

namespace kestrup {
namespace {

class ApplicationNamesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_environment.unset("LC_ALL");
        m_environment.unset("LC_MESSAGES");
        m_environment.set("LANG", "de_DE.UTF-8");
    }
    test::EnvironmentOverride m_environment;
};

TEST_F(ApplicationNamesTest, NamesFallBackFromTheEntryToTheFileName) {
    const auto entry = [this](const QString& file, const QByteArray& keys) {
        return writeFile("apps/" + file, "[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    };
    QDir().mkpath(home() + "/apps/Tools.app");
    const struct {
        const char* label;
        QString path;
        QString name;
    } cases[] = {
        {"the localised name, untrimmed", entry("a.desktop", "Name=Editor\nName[de]=\\sTexteditor\\s\n"),
         " Texteditor "},
        {"a blank localised name gives Name", entry("b.desktop", "Name=Editor\nName[de]=\\s\\t\n"), "Editor"},
        {"another language's name is not used", entry("c.desktop", "Name=Editor\nName[fr]=Éditeur\n"),
         "Editor"},
        {"Name untrimmed", entry("d.desktop", "Name=\\sEditor\n"), " Editor"},
        {"blank names give the file name", entry("org.example.Blank.desktop", "Name=\\s\nName[de]=\\n\n"),
         "org.example.Blank"},
        {"no names give the file name", entry("org.example.Nameless.desktop", ""), "org.example.Nameless"},
        {"not a desktop entry", writeFile("apps/ Notes App .bin", "binary"), "Notes App"},
        {"a folder", home() + "/apps/Tools.app", "Tools"},
        {"a folder with a trailing slash", home() + "/apps/Tools.app/", "Tools"},
        {"nothing there", "/Applications/Preview.app", "Preview"},
    };
    for (const auto& c : cases) {
        const QUrl url = QUrl::fromLocalFile(c.path);
        EXPECT_EQ(applicationDisplayName(url), c.name) << c.label;
    }
    EXPECT_EQ(applicationDisplayName(QUrl("https://example.com/apps/Web%20App.html")), "Web App");
    EXPECT_EQ(applicationDisplayName(std::nullopt), std::nullopt);
}

} // namespace
} // namespace kestrup
