#include "app/items/shelf_tag_menu.h"

#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_store.h"

#include <QPointer>

namespace kestrup {

namespace {

using menus::MenuEntry;
using menus::MenuEntryState;
using menus::MenuImage;
using menus::MenuModel;

// The action an entry runs on its target icon; the icon may be gone by the
// time the menu is chosen from.
using TargetAction = std::function<void(IconImageView& icon, int tag)>;

menus::MenuAction onTarget(IconImageView* target, TargetAction action) {
    return [icon = QPointer<IconImageView>(target), action = std::move(action)](const MenuEntry& sender) {
        if (icon)
            action(*icon, sender.m_representedObject.toInt());
    };
}

MenuEntry removeEntry(IconImageView* target, bool enabled, TargetAction action) {
    MenuEntry entry =
        MenuEntry::item(localized(QStringLiteral("Remove Tag")), onTarget(target, std::move(action)));
    entry.m_image =
        MenuImage{QStringLiteral("tag.slash"), localized(QStringLiteral("Remove Tag")), std::nullopt};
    entry.m_representedObject = 0;
    entry.m_enabled = enabled;
    return entry;
}

MenuEntry tagColorItem(MenuEntry remove, const std::function<MenuEntryState(int)>& stateOf,
                       IconImageView* target, const TargetAction& apply) {
    auto submenu = std::make_shared<MenuModel>(localized(QStringLiteral("Tag Color")));
    // "Remove Tag" is enabled by its own flag, not by having an action.
    submenu->setAutomaticEnabling(false);
    submenu->addEntry(std::move(remove));
    submenu->addEntry(MenuEntry::separator());
    for (const int tag : shelfTagColorMenuOrder()) {
        MenuEntry entry = MenuEntry::item(shelfTagColorName(tag), onTarget(target, apply));
        entry.m_representedObject = tag;
        entry.m_image = MenuImage{QStringLiteral("circle.fill"), shelfTagColorName(tag), shelfTagColor(tag)};
        entry.m_state = stateOf(tag);
        submenu->addEntry(std::move(entry));
    }
    MenuEntry item = MenuEntry::submenuItem(localized(QStringLiteral("Tag Color")), submenu);
    item.m_image =
        MenuImage{QStringLiteral("tag.fill"), localized(QStringLiteral("Tag Color")), std::nullopt};
    return item;
}

int storedTag(const IconImageView* icon) {
    if (icon->m_associatedFileURL.isEmpty())
        return 0;
    return shelfLocalTagNumber(icon->m_associatedFileURL, icon->m_associatedShelfTagScopeKey).value_or(0);
}

} // namespace

std::optional<MenuEntry> makeShelfTagColorMenuItem(IconImageView* icon) {
    if (!icon || !icon->m_associatedShelfTagScopeKey)
        return std::nullopt;
    const int current = storedTag(icon);
    return tagColorItem(
        removeEntry(icon, current > 0, [](IconImageView& target, int) { target.removeShelfTagColor(); }),
        [current](int tag) { return tag == current ? MenuEntryState::On : MenuEntryState::Off; }, icon,
        [](IconImageView& target, int tag) { target.applyShelfTagColor(tag); });
}

std::optional<MenuEntry> makeShelfTagColorMenuItem(const QList<IconImageView*>& icons,
                                                   IconImageView* target) {
    if (icons.isEmpty())
        return std::nullopt;
    bool anyTagged = false;
    QSet<int> carried;
    for (const IconImageView* icon : icons) {
        if (!icon)
            continue;
        const int tag = storedTag(icon);
        anyTagged = anyTagged || tag > 0;
        carried.insert(tag);
    }
    const CommonShelfTag common = commonShelfTagNumber(icons);
    return tagColorItem(
        removeEntry(target, anyTagged,
                    [](IconImageView& icon, int) { icon.removeShelfTagColorFromSelectedIcons(); }),
        [common, carried](int tag) {
            if (!common.m_mixed && common.m_tag == tag)
                return MenuEntryState::On;
            return common.m_mixed && carried.contains(tag) ? MenuEntryState::Mixed : MenuEntryState::Off;
        },
        target, [](IconImageView& icon, int tag) { icon.applyShelfTagColorToSelectedIcons(tag); });
}

} // namespace kestrup
