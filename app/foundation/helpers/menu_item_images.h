#pragma once

// Makes every menu item of the process that has an image ask for that image
// to be shown: the items of the main menu once the application has finished
// launching, and every item added to or changed in any menu afterwards. Menu
// items here carry a preference that decides whether their image is shown
// only where the `menuItemImages` capability says so; elsewhere (this system)
// menus are left exactly as built.
//
// The menu model implements the two small interfaces below and posts the two
// notifications on NotificationCenter::defaultCenter() with the menu's
// `notificationObject()` as the object and the item's index under
// "NSMenuItemIndex" in the user info.

#include <QLatin1String>
#include <QList>

namespace kestrup {

struct Notification;

inline constexpr QLatin1String menuDidAddItemNotification("NSMenuDidAddItemNotification");
inline constexpr QLatin1String menuDidChangeItemNotification("NSMenuDidChangeItemNotification");
// The user-info key of the item's index (an integer) in both notifications.
inline constexpr QLatin1String menuItemIndexKey("NSMenuItemIndex");

// The preferred image visibility that asks for the image to be shown; no other
// value is ever written.
inline constexpr int menuItemImageVisible = 1;

class ImageMenu;

class ImageMenuItem {
public:
    virtual ~ImageMenuItem() = default;
    virtual bool hasImage() const = 0;
    virtual int preferredImageVisibility() const = 0;
    virtual void setPreferredImageVisibility(int visibility) = 0;
    // The item's submenu; null when it has none.
    virtual ImageMenu* submenu() const = 0;
};

// A menu. Every menu alive is known by its notification object, so a
// notification whose object is anything else (or a menu that has gone) is
// recognised as not coming from a menu.
class ImageMenu {
public:
    ImageMenu();
    ImageMenu(const ImageMenu& other);
    ImageMenu& operator=(const ImageMenu&) = default;
    virtual ~ImageMenu();

    virtual QList<ImageMenuItem*> items() const = 0;

    // The object of this menu's notifications.
    const void* notificationObject() const { return this; }
    // The live menu whose notification object this is; null for anything else.
    static ImageMenu* fromNotificationObject(const void* object);
};

// Installs the two observers once (later calls do nothing) and sweeps the
// main menu, when there is one, through `showMenuItemImage`. Does nothing
// without the capability. Main thread.
void ensureMenuItemImagesVisible(ImageMenu* mainMenu = nullptr);

// Sets the item's preferred image visibility to "shown" when it has an image
// and the value differs (so the change notification of the write ends there),
// then does the same for every item of its submenu, at any depth.
void showMenuItemImage(ImageMenuItem& item);

// The observers' handler: the object must be a menu and "NSMenuItemIndex" an
// integer index of one of its items; that item's image is then shown.
// Anything else is ignored.
void handleMenuItemNotification(const Notification& notification);

// The number of observers installed, and their removal: the process keeps
// them until it ends, tests start afresh.
int menuItemImageObserverCountForTesting();
void resetMenuItemImageObserversForTesting();

} // namespace kestrup
