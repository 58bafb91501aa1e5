// The wide-Dock notice, typed folder names, the storage-folder test, the
// areas' tag filters and the empty-shelf label's colour.

#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/items/shelf_tag_store.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace kestrup {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class FilesShelfRules : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
    test::FakeSystemScreens m_screens;
};

TEST_F(FilesShelfRules, TheWideDockNoticeIsShownOnceEver) {
    test::FakePrompter prompter;
    {
        FilesWindowController controller;
        controller.showWideDockWarningOnce();
        controller.showWideDockWarningOnce();
    }
    ASSERT_EQ(prompter.m_alerts.size(), 1);
    const Alert& alert = prompter.m_alerts.first();
    EXPECT_EQ(alert.m_style, AlertStyle::informational);
    EXPECT_EQ(alert.m_messageText, QStringLiteral("Wide Dock"));
    EXPECT_TRUE(alert.m_informativeText.startsWith(QStringLiteral("It seems that your Dock is wide")));
    EXPECT_TRUE(alert.m_informativeText.contains(QStringLiteral("narrower Dock.\n\nKestrup also includes")));
    EXPECT_EQ(alert.m_buttonTitles, QStringList{QStringLiteral("OK, I understand")});

    // The next run of the program reads the flag from disk.
    Defaults::resetForTesting();
    FilesWindowController(nullptr).showWideDockWarningOnce();
    EXPECT_EQ(prompter.m_alerts.size(), 1);
}

TEST_F(FilesShelfRules, TheFlagIsStoredBeforeTheAlertShows) {
    test::FakePrompter prompter;
    std::optional<bool> storedWhileOpen;
    prompter.setAlertHandler([&](const Alert&) {
        Defaults::resetForTesting();
        storedWhileOpen = Defaults::standard().boolObject(QString::fromLatin1(hasShownWideDockWarningKey));
        return AlertResult{};
    });
    FilesWindowController controller;
    controller.showWideDockWarningOnce();
    EXPECT_EQ(storedWhileOpen, true);
}

TEST_F(FilesShelfRules, TypedFolderNames) {
    const struct {
        QString typed;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("  Reports: 2024/Q1 \n"), QStringLiteral("Reports- 2024-Q1")},
        {QStringLiteral("a//b::c/:d"), QStringLiteral("a-b-c-d")},
        {QStringLiteral("/Leading and trailing:"), QStringLiteral("Leading and trailing")},
        {QStringLiteral("///"), QString()},
        {QStringLiteral(" \t\n"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("..\\name"), QStringLiteral("..\\name")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizedFolderName(c.typed), c.expected) << c.typed.toStdString();
}

TEST_F(FilesShelfRules, StorageFolderPathsCompareExactly) {
    const QString storage = filesShelfStorageFolderPath();
    EXPECT_TRUE(storage.endsWith(QStringLiteral("/.Kestrup/Files"))) << storage.toStdString();
    const auto inside = [](const QString& path) {
        return isInsideFilesShelfStorageFolder(QUrl::fromLocalFile(path));
    };
    EXPECT_TRUE(inside(storage));
    EXPECT_TRUE(inside(storage + QStringLiteral("/")));
    EXPECT_TRUE(inside(storage + QStringLiteral("/a/b.txt")));
    EXPECT_TRUE(inside(storage + QStringLiteral("/x/../c.txt")));
    EXPECT_FALSE(inside(storage + QStringLiteral("/../other.txt")));
    EXPECT_FALSE(inside(storage + QStringLiteral("2/c.txt")));
    // Another letter case is another folder on this system.
    QString otherCase = storage;
    otherCase.replace(QStringLiteral("/Files"), QStringLiteral("/files"));
    EXPECT_FALSE(inside(otherCase + QStringLiteral("/c.txt")));
    EXPECT_FALSE(isInsideFilesShelfStorageFolder(QUrl()));
    EXPECT_FALSE(isInsideFilesShelfStorageFolder(QUrl::fromLocalFile(QStringLiteral("/a")), QString()));

    // The storage follows the files folder setting.
    settingValues().filesFolderURL.set(QUrl::fromLocalFile(home() + QStringLiteral("/Desktop")));
    EXPECT_EQ(filesShelfStorageFolderPath(), home() + QStringLiteral("/Desktop/.Kestrup/Files"));
    EXPECT_FALSE(inside(storage + QStringLiteral("/a.txt")));
}

TEST_F(FilesShelfRules, AreasKeepTheFilesTaggedInTheirOwnScope) {
    const QUrl redHere = QUrl::fromLocalFile(writeFile(QStringLiteral("red-here")));
    const QUrl redElsewhere = QUrl::fromLocalFile(writeFile(QStringLiteral("red-elsewhere")));
    const QUrl orange = QUrl::fromLocalFile(writeFile(QStringLiteral("orange")));
    const QUrl untagged = QUrl::fromLocalFile(writeFile(QStringLiteral("untagged")));
    setShelfLocalTagNumber(6, redHere, filesShelfAreaTagScope(1));
    setShelfLocalTagNumber(6, redElsewhere, filesShelfAreaTagScope(0));
    setShelfLocalTagNumber(7, orange, filesShelfAreaTagScope(1));
    const QList<QUrl> files{untagged, orange, redElsewhere, redHere};

    settingValues().filesShelfAreaTagFiltersPref.set({{}, {6}, {9, 7, 7}});
    EXPECT_EQ(filesShelfAreaTagScope(0), QStringLiteral("filesShelf.area.0"));
    EXPECT_EQ(filesShelfAreaURLsMatchingTagFilter(files, 0), files);
    EXPECT_EQ(filesShelfAreaURLsMatchingTagFilter(files, 1), QList<QUrl>{redHere});
    // A filter of numbers outside the colours, after normalising, is empty.
    settingValues().filesShelfAreaTagFiltersPref.set({{}, {6, 7}, {0, 8}});
    EXPECT_EQ(filesShelfAreaURLsMatchingTagFilter(files, 1), (QList<QUrl>{orange, redHere}));
    EXPECT_EQ(filesShelfAreaURLsMatchingTagFilter(files, 2), files);
    EXPECT_EQ(filesShelfAreaURLsMatchingTagFilter(files, 3), files);
    EXPECT_EQ(filesShelfAreaURLsMatchingTagFilter(files, -1), files);
}

TEST_F(FilesShelfRules, EmptyShelfLabelAlpha) {
    const struct {
        bool hints;
        double tint;
        double multiplier;
        double expected;
    } cases[] = {
        {true, 60, 60, 0.36}, {false, 60, 60, 0},  {false, 100, 100, 0}, {true, 60, 150, 0.6},
        {true, 60, -20, 0},   {true, 100, 100, 1}, {true, 5, 100, 0.05}, {true, kNaN, 60, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(noFilesLabelAlpha(c.hints, c.tint, c.multiplier), c.expected, 1e-9)
            << c.hints << " " << c.tint << " " << c.multiplier;
}

TEST_F(FilesShelfRules, TheLabelTakesTheTintAtTheHintAlpha) {
    settingValues().shelfChromeTintColorHexPref.set(QStringLiteral("#FF8000"));
    FilesWindowController controller;
    controller.updateNoFilesLabelColor(); // no label yet: nothing to colour
    QLabel label(QStringLiteral("Welcome to Kestrup"));
    label.setStyleSheet(QStringLiteral("background: black"));
    label.resize(220, 40);
    controller.m_noFilesLabel = &label;
    controller.updateNoFilesLabelColor();
    const QColor color = label.palette().color(QPalette::WindowText);
    EXPECT_EQ(color.rgb(), shelfChromeTintColor().rgb());
    EXPECT_NEAR(color.alphaF(), 0.36, 0.001);
    // The text is drawn in the faded tint: darker than the tint at full alpha.
    const QImage grab = label.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("files_shelf_empty_label"));
    int brightest = 0;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x)
            brightest = std::max(brightest, qRed(grab.pixel(x, y)));
    }
    EXPECT_GT(brightest, 40);
    EXPECT_LT(brightest, 200);

    settingValues().showHintsFilesShelfPref.set(false);
    controller.services().updateNoFilesLabelColor(controller);
    EXPECT_EQ(label.palette().color(QPalette::WindowText).alpha(), 0);
    EXPECT_EQ(label.palette().color(QPalette::WindowText).rgb(), color.rgb());
    controller.m_noFilesLabel = nullptr;
}

} // namespace
} // namespace kestrup
