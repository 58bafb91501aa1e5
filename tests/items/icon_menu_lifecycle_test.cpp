#include "app/items/icon_image_view.h"
#include "platform/menus/menu_model.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

namespace kestrup {
namespace {

using menus::MenuEntry;
using menus::MenuModel;

class IconMenuLifecycleTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_icon = new IconImageView(&m_window);
        m_icon->m_filesWindowController = &m_shelf;
        m_icon->m_associatedFileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"));
    }

    // A menu with a plain item and a submenu holding one more.
    static std::shared_ptr<MenuModel> nestedMenu(std::shared_ptr<MenuModel>& submenu) {
        auto menu = std::make_shared<MenuModel>(QStringLiteral("Item"));
        submenu = std::make_shared<MenuModel>(QStringLiteral("Move To"));
        submenu->addEntry(MenuEntry::item(QStringLiteral("Desktop"), [](const MenuEntry&) {}));
        menu->addEntry(MenuEntry::item(QStringLiteral("Open"), [](const MenuEntry&) {}));
        menu->addEntry(MenuEntry::submenuItem(QStringLiteral("Move To"), submenu));
        menu->setWillOpen([](MenuModel&) {});
        return menu;
    }

    test::RecordingAnimator m_animator;
    test::RecordingIconShelf m_shelf;
    QWidget m_window;
    IconImageView* m_icon = nullptr;
};

TEST_F(IconMenuLifecycleTest, TearDownEmptiesAMenuAndItsSubmenus) {
    std::shared_ptr<MenuModel> submenu;
    const auto menu = nestedMenu(submenu);
    const std::shared_ptr<MenuEntry> moveTo = menu->entryAt(1);
    IconImageView::tearDownMenu(*menu);
    EXPECT_EQ(menu->count(), 0);
    EXPECT_EQ(submenu->count(), 0);
    EXPECT_FALSE(menu->hasWillOpen());
    EXPECT_EQ(moveTo->m_submenu, nullptr);
    EXPECT_FALSE(moveTo->m_action);
}

TEST_F(IconMenuLifecycleTest, ClosingTearsTheMenuDownOnTheNextTurnWhileTheIconExists) {
    struct Case {
        const char* m_name;
        bool m_iconSurvives;
        int m_countAfter;
    };
    const Case cases[] = {{"icon kept", true, 0}, {"icon gone", false, 2}};
    for (const Case& c : cases) {
        if (!m_icon) {
            m_icon = new IconImageView(&m_window);
            m_icon->m_filesWindowController = &m_shelf;
        }
        std::shared_ptr<MenuModel> submenu;
        const auto menu = nestedMenu(submenu);
        m_icon->menuWillOpen(*menu);
        EXPECT_TRUE(m_icon->m_isContextMenuActive) << c.m_name;
        m_icon->menuDidClose(*menu);
        EXPECT_FALSE(m_icon->m_isContextMenuActive) << c.m_name;
        // The chosen entry's action still runs after the close.
        EXPECT_EQ(menu->count(), 2) << c.m_name;
        if (!c.m_iconSurvives) {
            delete m_icon;
            m_icon = nullptr;
        }
        test::processEvents();
        EXPECT_EQ(menu->count(), c.m_countAfter) << c.m_name;
    }
}

TEST_F(IconMenuLifecycleTest, OnlyARegisteredDestinationMenuReachesTheShelf) {
    MenuModel destination;
    MenuModel other;
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/folder"));
    m_icon->m_destinationMenuFolderURLs.insert(&destination, {folder, true});
    m_icon->menuNeedsUpdate(other);
    EXPECT_TRUE(m_shelf.m_filledDestinationMenus.isEmpty());
    m_icon->menuNeedsUpdate(destination);
    ASSERT_EQ(m_shelf.m_filledDestinationMenus.size(), 1);
    EXPECT_EQ(m_shelf.m_filledDestinationMenus.first().m_menu, &destination);
    EXPECT_EQ(m_shelf.m_filledDestinationMenus.first().m_folderURL, folder);
    EXPECT_TRUE(m_shelf.m_filledDestinationMenus.first().m_copies);
}

TEST_F(IconMenuLifecycleTest, SuppressingTheCheckboxesIsAPlainSetting) {
    EXPECT_FALSE(m_icon->suppressSelectionAndDeleteButtons());
    m_icon->setSuppressSelectionAndDeleteButtons(true);
    EXPECT_TRUE(m_icon->suppressSelectionAndDeleteButtons());
}

} // namespace
} // namespace kestrup
