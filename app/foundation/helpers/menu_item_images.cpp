#include "app/foundation/helpers/menu_item_images.h"

#include "platform/capabilities/capabilities.h"
#include "platform/notifications/notification_center.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVariant>

#include <limits>
#include <optional>

namespace kestrup {

namespace {

struct LiveMenus {
    QMutex lock;
    QSet<const void*> menus;
};

LiveMenus& liveMenus() {
    static LiveMenus instance;
    return instance;
}

void addLiveMenu(const ImageMenu* menu) {
    LiveMenus& live = liveMenus();
    QMutexLocker locker(&live.lock);
    live.menus.insert(menu);
}

// The tokens of the two observers, empty until they are installed.
struct ObserverList {
    QMutex lock;
    QList<NotificationCenter::Token> tokens;
};

ObserverList& observerList() {
    static ObserverList instance;
    return instance;
}

// An integer of any width; other kinds (bool, real, text) are not an index.
std::optional<qint64> integerValue(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

ImageMenu::ImageMenu() {
    addLiveMenu(this);
}

ImageMenu::ImageMenu(const ImageMenu&) {
    addLiveMenu(this);
}

ImageMenu::~ImageMenu() {
    LiveMenus& live = liveMenus();
    QMutexLocker locker(&live.lock);
    live.menus.remove(this);
}

ImageMenu* ImageMenu::fromNotificationObject(const void* object) {
    LiveMenus& live = liveMenus();
    QMutexLocker locker(&live.lock);
    if (!object || !live.menus.contains(object))
        return nullptr;
    // Only live menus are in the set, each under the address of its ImageMenu part.
    return const_cast<ImageMenu*>(static_cast<const ImageMenu*>(object));
}

void ensureMenuItemImagesVisible(ImageMenu* mainMenu) {
    if (!capabilities::menuItemImagesAvailable())
        return;
    {
        ObserverList& observers = observerList();
        QMutexLocker locker(&observers.lock);
        if (!observers.tokens.isEmpty())
            return;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        for (const QLatin1String name : {menuDidAddItemNotification, menuDidChangeItemNotification})
            observers.tokens.append(center.addObserver(name, handleMenuItemNotification));
    }
    if (mainMenu) {
        for (ImageMenuItem* item : mainMenu->items())
            showMenuItemImage(*item);
    }
}

void showMenuItemImage(ImageMenuItem& item) {
    if (capabilities::menuItemImagesAvailable() && item.hasImage() &&
        item.preferredImageVisibility() != menuItemImageVisible)
        item.setPreferredImageVisibility(menuItemImageVisible);
    if (ImageMenu* submenu = item.submenu()) {
        for (ImageMenuItem* child : submenu->items())
            showMenuItemImage(*child);
    }
}

void handleMenuItemNotification(const Notification& notification) {
    ImageMenu* menu = ImageMenu::fromNotificationObject(notification.object);
    if (!menu)
        return;
    const std::optional<qint64> index = integerValue(notification.userInfo.value(menuItemIndexKey));
    if (!index)
        return;
    const QList<ImageMenuItem*> items = menu->items();
    if (*index < 0 || *index >= items.size())
        return;
    showMenuItemImage(*items[qsizetype(*index)]);
}

int menuItemImageObserverCountForTesting() {
    ObserverList& observers = observerList();
    QMutexLocker locker(&observers.lock);
    return int(observers.tokens.size());
}

void resetMenuItemImageObserversForTesting() {
    ObserverList& observers = observerList();
    QMutexLocker locker(&observers.lock);
    for (const NotificationCenter::Token token : std::as_const(observers.tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
    observers.tokens.clear();
}

} // namespace kestrup
