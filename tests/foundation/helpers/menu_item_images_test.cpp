#include "app/foundation/helpers/menu_item_images.h"
#include "platform/capabilities/capabilities.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/kestrup_test.h"

#include <memory>
#include <vector>

namespace kestrup {
namespace {

class FakeMenu;

// A menu item that counts the writes of its visibility and, like a real menu,
// posts a change notification for each.
class FakeItem : public ImageMenuItem {
public:
    FakeItem(const FakeMenu* owner, int index, bool image, int visibility)
        : m_owner(owner), m_index(index), m_image(image), m_visibility(visibility) {}

    bool hasImage() const override { return m_image; }
    int preferredImageVisibility() const override { return m_visibility; }
    void setPreferredImageVisibility(int visibility) override;
    ImageMenu* submenu() const override;

    FakeMenu& addSubmenu();
    int visibility() const { return m_visibility; }
    int writes() const { return m_writes; }

private:
    const FakeMenu* m_owner;
    int m_index;
    bool m_image;
    int m_visibility;
    int m_writes = 0;
    std::unique_ptr<FakeMenu> m_submenu;
};

class FakeMenu : public ImageMenu {
public:
    QList<ImageMenuItem*> items() const override {
        QList<ImageMenuItem*> list;
        for (const auto& item : m_items)
            list.append(item.get());
        return list;
    }
    FakeItem& add(bool image, int visibility = 0) {
        m_items.push_back(std::make_unique<FakeItem>(this, int(m_items.size()), image, visibility));
        return *m_items.back();
    }
    // Adds the item and tells the observers, as the menu model does.
    FakeItem& addAndPost(bool image, int visibility = 0) {
        FakeItem& item = add(image, visibility);
        NotificationCenter::defaultCenter().post(menuDidAddItemNotification, notificationObject(),
                                                 {{menuItemIndexKey, int(m_items.size()) - 1}});
        return item;
    }

private:
    std::vector<std::unique_ptr<FakeItem>> m_items;
};

void FakeItem::setPreferredImageVisibility(int visibility) {
    m_visibility = visibility;
    ++m_writes;
    NotificationCenter::defaultCenter().post(menuDidChangeItemNotification, m_owner->notificationObject(),
                                             {{menuItemIndexKey, m_index}});
}

ImageMenu* FakeItem::submenu() const {
    return m_submenu.get();
}

FakeMenu& FakeItem::addSubmenu() {
    m_submenu = std::make_unique<FakeMenu>();
    return *m_submenu;
}

class MenuItemImagesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetMenuItemImageObserversForTesting();
        capabilities::setOverride(capabilities::Capability::menuItemImages, true);
    }
    void TearDown() override {
        resetMenuItemImageObserversForTesting();
        capabilities::clearOverrides();
        test::KestrupTest::TearDown();
    }
};

TEST_F(MenuItemImagesTest, WithoutTheCapabilityMenusStayAsBuilt) {
    capabilities::setOverride(capabilities::Capability::menuItemImages, false);
    FakeMenu mainMenu;
    FakeItem& item = mainMenu.add(true);
    FakeItem& nested = item.addSubmenu().add(true, 2);

    ensureMenuItemImagesVisible(&mainMenu);
    EXPECT_EQ(menuItemImageObserverCountForTesting(), 0);
    FakeItem& added = mainMenu.addAndPost(true);
    showMenuItemImage(item);

    for (const FakeItem* untouched : {&item, &nested, &added})
        EXPECT_EQ(untouched->writes(), 0);
    EXPECT_EQ(nested.visibility(), 2);
}

TEST_F(MenuItemImagesTest, SweepsTheMainMenuAtAnyDepthOnce) {
    FakeMenu mainMenu;
    FakeItem& hidden = mainMenu.add(true, 0);
    FakeItem& withoutImage = mainMenu.add(false, 0);
    FakeItem& alreadyShown = mainMenu.add(true, menuItemImageVisible);
    FakeItem& parent = mainMenu.add(false, 0);
    FakeMenu& submenu = parent.addSubmenu();
    FakeItem& child = submenu.add(true, 2);
    FakeItem& grandchild = child.addSubmenu().add(true, 0);

    ensureMenuItemImagesVisible(&mainMenu);

    EXPECT_EQ(menuItemImageObserverCountForTesting(), 2);
    for (const FakeItem* shown : {&hidden, &child, &grandchild}) {
        EXPECT_EQ(shown->visibility(), menuItemImageVisible);
        // The write's own change notification leads to no second write.
        EXPECT_EQ(shown->writes(), 1);
    }
    for (const FakeItem* untouched : {&withoutImage, &alreadyShown, &parent})
        EXPECT_EQ(untouched->writes(), 0);
    EXPECT_EQ(withoutImage.visibility(), 0);

    // A second call installs nothing more and does not sweep again.
    FakeItem& later = mainMenu.add(true, 0);
    ensureMenuItemImagesVisible(&mainMenu);
    EXPECT_EQ(menuItemImageObserverCountForTesting(), 2);
    EXPECT_EQ(later.writes(), 0);
}

// An item added to a submenu of a context menu after launch gets its image
// shown, with the items of its own submenu.
TEST_F(MenuItemImagesTest, ItemsAddedOrChangedLaterAreShown) {
    ensureMenuItemImagesVisible();
    FakeMenu contextMenu;
    FakeMenu& quickActions = contextMenu.add(false).addSubmenu();

    FakeItem& added = quickActions.add(true);
    FakeItem& below = added.addSubmenu().add(true, 3);
    NotificationCenter::defaultCenter().post(menuDidAddItemNotification, quickActions.notificationObject(),
                                             {{menuItemIndexKey, 0}});
    EXPECT_EQ(added.visibility(), menuItemImageVisible);
    EXPECT_EQ(below.visibility(), menuItemImageVisible);
    EXPECT_EQ(added.writes(), 1);

    FakeItem& changed = quickActions.add(true, 0);
    NotificationCenter::defaultCenter().post(menuDidChangeItemNotification, quickActions.notificationObject(),
                                             {{menuItemIndexKey, qint64(1)}});
    EXPECT_EQ(changed.visibility(), menuItemImageVisible);
}

struct IgnoredCase {
    const char* name;
    const char* notification;
    bool fromMenu; // else from another object
    QVariant index;
};

void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuItemImagesIgnoredTest : public MenuItemImagesTest,
                                  public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(MenuItemImagesIgnoredTest, ChangesNothing) {
    const IgnoredCase& c = GetParam();
    ensureMenuItemImagesVisible();
    FakeMenu menu;
    FakeItem& first = menu.add(true);
    FakeItem& second = menu.add(true);
    const int notMenu = 0;
    QVariantMap userInfo;
    if (c.index.isValid())
        userInfo.insert(menuItemIndexKey, c.index);
    NotificationCenter::defaultCenter().post(QString::fromUtf8(c.notification),
                                             c.fromMenu ? menu.notificationObject() : &notMenu, userInfo);
    EXPECT_EQ(first.writes() + second.writes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, MenuItemImagesIgnoredTest,
    ::testing::Values(
        IgnoredCase{"negative index", "NSMenuDidAddItemNotification", true, QVariant(-1)},
        IgnoredCase{"index past the end", "NSMenuDidChangeItemNotification", true, QVariant(2)},
        IgnoredCase{"no index", "NSMenuDidAddItemNotification", true, QVariant()},
        IgnoredCase{"index as text", "NSMenuDidAddItemNotification", true, QVariant(QStringLiteral("0"))},
        IgnoredCase{"index as real", "NSMenuDidAddItemNotification", true, QVariant(1.0)},
        IgnoredCase{"object not a menu", "NSMenuDidAddItemNotification", false, QVariant(0)},
        IgnoredCase{"other notification", "NSMenuDidRemoveItemNotification", true, QVariant(0)}),
    test::namedByLabel);

TEST_F(MenuItemImagesTest, MenuThatHasGoneIsNoLongerAMenu) {
    const void* object = nullptr;
    {
        FakeMenu menu;
        object = menu.notificationObject();
        EXPECT_EQ(ImageMenu::fromNotificationObject(object), &menu);
    }
    EXPECT_EQ(ImageMenu::fromNotificationObject(object), nullptr);
    EXPECT_EQ(ImageMenu::fromNotificationObject(nullptr), nullptr);
}

} // namespace
} // namespace kestrup
