#include "app/settings/settings_backup_alert.h"

#include "tests/support/fake_prompter.h"
#include "tests/support/kestrup_test.h"

namespace kestrup::test {
namespace {

using SettingsBackup::Failure;
using SettingsBackup::ForeignError;

struct FailureCase {
    std::string name;
    SettingsBackup::Error error;
    QString text;
};

class SettingsBackupAlertTest : public KestrupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SettingsBackupAlertTest, ShowsTheWarningWithTheErrorsTextAndOneButton) {
    FakePrompter prompter;
    showSettingsBackupFailure(GetParam().error);
    ASSERT_EQ(prompter.m_alerts.size(), 1);
    const Alert& alert = prompter.m_alerts.first();
    EXPECT_EQ(alert.m_style, AlertStyle::warning);
    EXPECT_EQ(alert.m_messageText, "Settings Backup Failed");
    EXPECT_EQ(alert.m_informativeText, GetParam().text);
    EXPECT_EQ(alert.m_buttonTitles, QStringList{"OK"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBackupAlertTest,
    ::testing::Values(
        // The key of an invalid setting is never shown.
        FailureCase{"invalid setting", Failure::invalidSetting("maxFilesCount"),
                    "The backup is invalid or contains unsupported settings. No settings were imported."},
        FailureCase{"wrong application", Failure::wrongApplication(),
                    "This backup belongs to a different app."},
        FailureCase{"file system", ForeignError{"The file “a.plist” couldn’t be opened.", "detail"},
                    "The file “a.plist” couldn’t be opened."}),
    namedByLabel);

} // namespace
} // namespace kestrup::test
