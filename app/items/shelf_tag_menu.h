#pragma once

// The "Tag Color" item of an item's menu: a submenu with "Remove Tag", a
// separator and one swatch entry per colour in menu order, whose actions tag
// the target icon (or the selection) when chosen.

#include "platform/menus/menu_model.h"

#include <QList>

#include <optional>

namespace kestrup {

class IconImageView;

// The item for one icon: none without a tag scope key.
std::optional<menus::MenuEntry> makeShelfTagColorMenuItem(IconImageView* icon);
// The item for a selection: none for an empty list. A colour is on when every
// icon carries it, mixed when only some do.
std::optional<menus::MenuEntry> makeShelfTagColorMenuItem(const QList<IconImageView*>& icons,
                                                          IconImageView* target);

} // namespace kestrup
