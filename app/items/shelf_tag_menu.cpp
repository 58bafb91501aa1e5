#include "app/items/shelf_tag_menu.h"

#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_store.h"

namespace kestrup {

namespace {

ShelfTagMenuItem menuShell() {
    ShelfTagMenuItem item;
    item.m_title = localized(QStringLiteral("Tag Color"));
    item.m_symbolName = QStringLiteral("tag.fill");
    item.m_accessibilityDescription = localized(QStringLiteral("Tag Color"));
    item.m_submenuTitle = localized(QStringLiteral("Tag Color"));
    item.m_removeEntry.m_title = localized(QStringLiteral("Remove Tag"));
    item.m_removeEntry.m_symbolName = QStringLiteral("tag.slash");
    item.m_removeEntry.m_accessibilityDescription = localized(QStringLiteral("Remove Tag"));
    return item;
}

void addColours(ShelfTagMenuItem& item, ShelfTagMenuEntry::Action action, std::optional<int> checked,
                IconImageView* target) {
    for (const int tag : shelfTagColorMenuOrder()) {
        ShelfTagMenuEntry entry;
        entry.m_title = shelfTagColorName(tag);
        entry.m_action = action;
        entry.m_tag = tag;
        entry.m_image = shelfTagColorSwatchImage(tag);
        entry.m_checked = checked == tag;
        entry.m_target = target;
        item.m_colorEntries.append(entry);
    }
}

int storedTag(const IconImageView* icon) {
    if (icon->m_associatedFileURL.isEmpty())
        return 0;
    return shelfLocalTagNumber(icon->m_associatedFileURL, icon->m_associatedShelfTagScopeKey).value_or(0);
}

} // namespace

std::optional<ShelfTagMenuItem> makeShelfTagColorMenuItem(IconImageView* icon) {
    if (!icon || !icon->m_associatedShelfTagScopeKey)
        return std::nullopt;
    const int current = storedTag(icon);
    ShelfTagMenuItem item = menuShell();
    item.m_removeEntry.m_action = ShelfTagMenuEntry::Action::removeShelfTagColorFromMenu;
    item.m_removeEntry.m_enabled = current > 0;
    item.m_removeEntry.m_target = icon;
    addColours(item, ShelfTagMenuEntry::Action::applyShelfTagColorFromMenu, current, icon);
    return item;
}

std::optional<ShelfTagMenuItem> makeShelfTagColorMenuItem(const QList<IconImageView*>& icons,
                                                          IconImageView* target) {
    if (icons.isEmpty())
        return std::nullopt;
    bool anyTagged = false;
    for (const IconImageView* icon : icons)
        anyTagged = anyTagged || (icon && storedTag(icon) > 0);
    const CommonShelfTag common = commonShelfTagNumber(icons);
    ShelfTagMenuItem item = menuShell();
    item.m_removeEntry.m_action = ShelfTagMenuEntry::Action::removeShelfTagColorFromSelectedIcons;
    item.m_removeEntry.m_enabled = anyTagged;
    item.m_removeEntry.m_target = target;
    addColours(item, ShelfTagMenuEntry::Action::applyShelfTagColorToSelectedIcons,
               common.m_mixed ? std::nullopt : std::optional<int>(common.m_tag), target);
    return item;
}

void performShelfTagMenuEntry(const ShelfTagMenuEntry& entry) {
    IconImageView* icon = entry.m_target.data();
    if (!icon || !entry.m_enabled)
        return;
    switch (entry.m_action) {
    case ShelfTagMenuEntry::Action::removeShelfTagColorFromMenu:
        icon->removeShelfTagColor();
        break;
    case ShelfTagMenuEntry::Action::applyShelfTagColorFromMenu:
        icon->applyShelfTagColor(entry.m_tag);
        break;
    case ShelfTagMenuEntry::Action::removeShelfTagColorFromSelectedIcons:
        icon->removeShelfTagColorFromSelectedIcons();
        break;
    case ShelfTagMenuEntry::Action::applyShelfTagColorToSelectedIcons:
        icon->applyShelfTagColorToSelectedIcons(entry.m_tag);
        break;
    }
}

} // namespace kestrup
