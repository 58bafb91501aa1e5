#include "app/foundation/helpers/path_prompt.h"

#include "platform/defaults/defaults.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/kestrup_test.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace kestrup {
namespace {

// A Documents folder holding "My Report.txt", and the prompter's fake.
class PathPromptTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_report = writeFile(QStringLiteral("Documents/My Report.txt"), "report");
        m_documents = home() + QStringLiteral("/Documents");
    }

    static QStringList recentFolders() {
        return Defaults::standard()
            .stringArrayForKey(QStringLiteral("recentDirectories"))
            .value_or(QStringList());
    }

    test::FakePrompter m_prompter;
    QString m_report;
    QString m_documents;
};

struct EntryCase {
    std::string name;
    QString typed;
    // Relative to HOME; none for no folder.
    std::optional<QString> folder;
};

class PathEntryTest : public PathPromptTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PathEntryTest, TheTypedTextNamesAFolder) {
    const std::optional<QUrl> folder = normalizedPathEntryURL(GetParam().typed);
    if (!GetParam().folder) {
        EXPECT_FALSE(folder.has_value()) << folder.value_or(QUrl()).toString().toStdString();
        return;
    }
    const QString expected = GetParam().folder->isEmpty() ? home() : home() + "/" + *GetParam().folder;
    EXPECT_EQ(folder, QUrl::fromLocalFile(expected));
}

INSTANTIATE_TEST_SUITE_P(
    PathEntries, PathEntryTest,
    ::testing::Values(EntryCase{"quoted file with escaped spaces", " '~/Documents/My\\ Report.txt'\n",
                                "Documents"},
                      EntryCase{"double quoted file", "\"~/Documents/My Report.txt\"", "Documents"},
                      EntryCase{"a folder is itself", "~/Documents", "Documents"},
                      EntryCase{"a folder with a trailing slash", "~/Documents/", "Documents"},
                      EntryCase{"the home folder", "~", ""},
                      EntryCase{"a missing file", "~/Documents/Missing.txt", std::nullopt},
                      EntryCase{"a missing folder", "~/Nowhere/", std::nullopt},
                      EntryCase{"a file in the wrong letter case", "~/documents/my report.txt", std::nullopt},
                      EntryCase{"a tilde only at the start", "/~/Documents", std::nullopt},
                      EntryCase{"blank", " \t\n", std::nullopt},
                      EntryCase{"only quotes", "'\"'", std::nullopt}),
    test::namedByLabel);

TEST_F(PathPromptTest, ThePromptAsksForAPathWithAWideField) {
    promptForPath(pathPromptTitle(), [](const QUrl&) {});
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts[0];
    EXPECT_EQ(alert.m_messageText, "Choose a Path...");
    EXPECT_EQ(alert.m_informativeText,
              "Enter the path to a file or folder. If it is a file, Kestrup will use its containing folder.");
    EXPECT_EQ(alert.m_buttonTitles, (QStringList{"Choose", "Cancel"}));
    ASSERT_TRUE(alert.m_textField.has_value());
    EXPECT_EQ(alert.m_textField->m_placeholder, "~/Downloads");
    EXPECT_TRUE(alert.m_textField->m_text.isEmpty());
    EXPECT_EQ(alert.m_textField->m_size, QSizeF(440, 24));
}

TEST_F(PathPromptTest, AFileChoosesItsFolderAndRecordsIt) {
    m_prompter.answerAlertWithButton(0, m_report);
    QList<QUrl> chosen;
    promptForPath(pathPromptTitle(), [&chosen](const QUrl& folder) { chosen.append(folder); });
    EXPECT_EQ(chosen, QList<QUrl>{QUrl::fromLocalFile(m_documents)});
    EXPECT_EQ(recentFolders(), QStringList{m_documents});
    EXPECT_EQ(m_prompter.m_beeps, 0);
}

TEST_F(PathPromptTest, AMissingPathBeepsAndCancelDoesNothing) {
    int completions = 0;
    const auto count = [&completions](const QUrl&) { ++completions; };

    m_prompter.answerAlertWithButton(0, home() + "/Documents/Missing.txt");
    promptForPath(pathPromptTitle(), count);
    EXPECT_EQ(m_prompter.m_beeps, 1);

    m_prompter.answerAlertWithButton(1, m_report);
    promptForPath(pathPromptTitle(), count);
    EXPECT_EQ(m_prompter.m_beeps, 1) << "Cancel does not beep";

    m_prompter.answerAlert({kModalResponseCancel, m_report, false});
    promptForPath(pathPromptTitle(), count);

    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(recentFolders().isEmpty());
}

TEST_F(PathPromptTest, TheActionGetsTheFolderAndItsTwoArguments) {
    m_prompter.answerAlertWithButton(0, m_documents);
    QList<QVariantList> calls;
    promptForPath(
        pathPromptTitle(),
        [&calls](const QUrl& folder, const QVariant& first, const QVariant& second) {
            calls.append({folder, first, second});
        },
        QVariant(QStringLiteral("shelf")), QVariant(7));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], (QVariantList{QUrl::fromLocalFile(m_documents), QStringLiteral("shelf"), 7}));
}

TEST_F(PathPromptTest, TheShelfTransferRunsOnlyWhileItsControllerLives) {
    auto controller = std::make_unique<QObject>();
    QStringList steps;
    const auto transfer = [&steps](const QUrl& folder, bool move) {
        steps.append(QStringLiteral("%1 %2").arg(move ? "move to" : "copy to", folder.toLocalFile()));
    };
    const auto followUp = [&steps]() { steps.append(QStringLiteral("follow-up")); };

    m_prompter.answerAlertWithButton(0, m_report);
    promptForPath(pathPromptTitle(), controller.get(), true, transfer, followUp);
    EXPECT_EQ(steps, (QStringList{"move to " + m_documents, "follow-up"}));

    // The shelf closes while the prompt is up.
    steps.clear();
    const QString downloads = makePath(QStringLiteral("Downloads"));
    m_prompter.setAlertHandler([&controller, &downloads](const Alert&) {
        controller.reset();
        return AlertResult{kAlertFirstButtonReturn, downloads, false};
    });
    promptForPath(pathPromptTitle(), controller.get(), false, transfer, followUp);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(recentFolders(), (QStringList{m_documents, downloads}))
        << "the folder is recorded all the same";
}

} // namespace
} // namespace kestrup
