#pragma once

// The "Tag Color" submenu of an item, as data: a title with its symbol, a
// "Remove Tag" entry and one entry per colour in menu order. The menus of the
// shelves turn it into their own menu entries and send the chosen entry back
// through `performShelfTagMenuEntry`.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace kestrup {

class IconImageView;

struct ShelfTagMenuEntry {
    enum class Action {
        removeShelfTagColorFromMenu,
        applyShelfTagColorFromMenu,
        removeShelfTagColorFromSelectedIcons,
        applyShelfTagColorToSelectedIcons,
    };
    QString m_title;
    Action m_action = Action::applyShelfTagColorFromMenu;
    int m_tag = 0;        // the colour's number; 0 for "Remove Tag"
    QString m_symbolName; // "tag.slash" for "Remove Tag"
    QString m_accessibilityDescription;
    QImage m_image; // the swatch of a colour
    bool m_enabled = true;
    bool m_checked = false;
    QPointer<IconImageView> m_target;

    bool operator==(const ShelfTagMenuEntry& other) const {
        return m_title == other.m_title && m_action == other.m_action && m_tag == other.m_tag &&
               m_enabled == other.m_enabled && m_checked == other.m_checked;
    }
};

struct ShelfTagMenuItem {
    QString m_title;                    // "Tag Color"
    QString m_symbolName;               // "tag.fill"
    QString m_accessibilityDescription; // "Tag Color"
    QString m_submenuTitle;             // "Tag Color"
    // "Remove Tag", then a separator, then the colours.
    ShelfTagMenuEntry m_removeEntry;
    QList<ShelfTagMenuEntry> m_colorEntries;
};

// The item for one icon: none without a tag scope key.
std::optional<ShelfTagMenuItem> makeShelfTagColorMenuItem(IconImageView* icon);
// The item for a selection: none for an empty list.
std::optional<ShelfTagMenuItem> makeShelfTagColorMenuItem(const QList<IconImageView*>& icons,
                                                          IconImageView* target);
// Runs the chosen entry on its target icon.
void performShelfTagMenuEntry(const ShelfTagMenuEntry& entry);

} // namespace kestrup
