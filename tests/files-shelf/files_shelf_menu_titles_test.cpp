// Menu titles that follow the selection, the content modes, the key a
// recorded shortcut shows in a menu, and the camera-import item test.

#include "app/files-shelf/files_shelf_menu_titles.h"
#include "platform/hotkeys/global_shortcut_registry.h"
#include "tests/support/fake_global_shortcuts.h"
#include "tests/support/kestrup_test.h"

#include <QObject>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class FilesShelfMenuTitles : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_shortcuts.install();
    }
    test::FakeGlobalShortcuts m_shortcuts;
};

TEST_F(FilesShelfMenuTitles, SelectionTitlesFollowTheCount) {
    EXPECT_EQ(duplicateSelectionMenuTitle(1), QStringLiteral("Duplicate"));
    EXPECT_EQ(duplicateSelectionMenuTitle(2), QStringLiteral("Duplicate selected (2) items"));
    EXPECT_EQ(duplicateSelectionMenuTitle(0), QStringLiteral("Duplicate selected (0) items"));
    EXPECT_EQ(createFolderFromSelectionMenuTitle(3, false),
              QStringLiteral("Create a New Folder from selected (3) files..."));
    EXPECT_EQ(createFolderFromSelectionMenuTitle(3, true), QStringLiteral("Convert to Folder..."));
}

TEST_F(FilesShelfMenuTitles, ContentModesInMenuOrder) {
    EXPECT_EQ(
        filesShelfContentModeMenuEntries(),
        (QList<FilesShelfContentModeMenuEntry>{
            {QStringLiteral("Default"), QStringLiteral("files"), QStringLiteral("tray.full")},
            {QStringLiteral("Media"), QStringLiteral("mediaControls"), QStringLiteral("play.rectangle")},
            {QStringLiteral("Info"), QStringLiteral("systemInfo"),
             QStringLiteral("gauge.with.dots.needle.33percent")}}));
}

TEST_F(FilesShelfMenuTitles, KeyCodesFollowTheUSLayout) {
    const QString expected = QStringLiteral("asdfhgzxcv\x01"
                                            "bqweryt123465=97-80]ou[ip\rlj'k;\\,/nm.\t \x01\b\x01\x1b");
    ASSERT_EQ(expected.size(), 54);
    for (int code = 0; code < 54; ++code) {
        const std::optional<QChar> character = keyEquivalentForKeyCode(code);
        if (expected.at(code) == QChar(1))
            EXPECT_EQ(character, std::nullopt) << code;
        else
            EXPECT_EQ(character, expected.at(code)) << code;
    }
    for (const qint64 code : {qint64(-1), qint64(54), qint64(126), qint64(1) << 40})
        EXPECT_EQ(keyEquivalentForKeyCode(code), std::nullopt) << code;
}

TEST_F(FilesShelfMenuTitles, ShortcutsShowTheirKeyAndFourModifiers) {
    const QString name = QString(kShowHideShortcutName);
    // Command, Shift, caps lock (0x400) and a bit no modifier uses.
    m_shortcuts.setShortcut(name,
                            GlobalShortcut{0x07, kCarbonCommandKey | kCarbonShiftKey | 0x400 | 0x10000});
    std::optional<MenuKeyEquivalent> equivalent = menuKeyEquivalentForShortcut(name);
    ASSERT_TRUE(equivalent);
    EXPECT_EQ(equivalent->m_keyEquivalent, QStringLiteral("x"));
    EXPECT_EQ(equivalent->m_modifierMask, kMenuCommandModifier | kMenuShiftModifier);
    EXPECT_EQ(equivalent->m_keySequence, QKeySequence(QStringLiteral("Ctrl+Shift+X")));

    // The grave-accent key has no character here but a key a menu can show.
    m_shortcuts.setShortcut(name, GlobalShortcut{50, kCarbonOptionKey | kCarbonControlKey});
    equivalent = menuKeyEquivalentForShortcut(name);
    ASSERT_TRUE(equivalent);
    EXPECT_EQ(equivalent->m_keyEquivalent, QString());
    EXPECT_EQ(equivalent->m_modifierMask, kMenuOptionModifier | kMenuControlModifier);
    EXPECT_EQ(equivalent->m_keySequence,
              QKeySequence(QKeyCombination(Qt::AltModifier | Qt::MetaModifier, Qt::Key_QuoteLeft)));

    m_shortcuts.setShortcut(name, GlobalShortcut{0x2B, kCarbonCommandKey});
    EXPECT_EQ(menuKeyEquivalentForShortcut(name)->m_keySequence,
              QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Comma)));
    m_shortcuts.setShortcut(name, GlobalShortcut{0x7A, 0});
    EXPECT_EQ(menuKeyEquivalentForShortcut(name)->m_keySequence, QKeySequence(Qt::Key_F1));
    // A code outside every table: nothing to show, the modifiers still given.
    m_shortcuts.setShortcut(name, GlobalShortcut{500, kCarbonCommandKey});
    equivalent = menuKeyEquivalentForShortcut(name);
    ASSERT_TRUE(equivalent);
    EXPECT_TRUE(equivalent->m_keySequence.isEmpty());
    EXPECT_EQ(equivalent->m_modifierMask, kMenuCommandModifier);

    m_shortcuts.setShortcut(name, std::nullopt);
    EXPECT_EQ(menuKeyEquivalentForShortcut(name), std::nullopt);
}

TEST_F(FilesShelfMenuTitles, CameraImportItems) {
    const auto entry = [](const QString& title, const QVariant& object = {}, const QString& identifier = {}) {
        menus::MenuEntry item = menus::MenuEntry::item(title);
        item.m_representedObject = object;
        item.m_identifier = identifier;
        return item;
    };
    QObject device;
    device.setObjectName(QStringLiteral("Ana's iPhone"));
    struct Case {
        menus::MenuEntry item;
        bool expected;
    };
    const Case cases[] = {
        {entry(QStringLiteral("Import"), {}, QString::fromLatin1(kImportFromDeviceMenuItemIdentifier)), true},
        {entry(QStringLiteral("From Ana's IPAD")), true},
        {entry(QStringLiteral("Take Photo")), true},
        {entry(QStringLiteral("SCAN DOCUMENTS")), true},
        {entry(QStringLiteral("add sketch")), true},
        {entry(QStringLiteral("Take Photos")), false},
        {entry(QStringLiteral("Import"), QStringLiteral("Continuity source")), true},
        {entry(QStringLiteral("Import"), QVariant::fromValue(&device)), true},
        {entry(QStringLiteral("Import"), QStringLiteral("camera")), false},
        {entry(QStringLiteral("Open")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isContinuityCameraMenuItem(c.item), c.expected) << c.item.m_title.toStdString();
}

} // namespace
} // namespace kestrup
