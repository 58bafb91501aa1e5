#pragma once

// Menus as data: a menu is a list of entries (title, state, key, represented
// object, image, action, submenu) that code builds, updates in place and tests
// compare; one renderer (menu_renderer.h) shows it as a QMenu. Main thread.

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup::menus {

class MenuModel;
struct MenuEntry;

enum class MenuEntryState { Off, On, Mixed };

// An entry's picture: a name of the symbol table (platform/symbols), what a
// screen reader says for it, and the colour it is drawn in (the menu's text
// colour when none).
struct MenuImage {
    QString m_symbolName;
    QString m_accessibilityDescription;
    std::optional<QColor> m_tint;

    friend bool operator==(const MenuImage&, const MenuImage&) = default;
};

// Runs when the user chooses the entry; `sender` is the chosen entry.
using MenuAction = std::function<void(const MenuEntry& sender)>;
// Runs just before the menu opens, so its owner can refresh what changes.
using MenuWillOpen = std::function<void(MenuModel& menu)>;

struct MenuEntry {
    QString m_title;
    // A section header: bold, never enabled, no action.
    bool m_sectionHeader = false;
    // The title drawn bold, the entry otherwise as it is (a warning line).
    bool m_boldTitle = false;
    bool m_separator = false;
    QString m_identifier;
    MenuEntryState m_state = MenuEntryState::Off;
    bool m_enabled = true;
    bool m_hidden = false;
    // The original Command key is Ctrl: "Ctrl+Q".
    QKeySequence m_keyEquivalent;
    QVariant m_representedObject;
    std::optional<MenuImage> m_image;
    MenuAction m_action;
    std::shared_ptr<MenuModel> m_submenu;

    static MenuEntry item(const QString& title, MenuAction action = {});
    static MenuEntry sectionHeader(const QString& title);
    static MenuEntry separator();
    static MenuEntry submenuItem(const QString& title, std::shared_ptr<MenuModel> submenu);
};

class MenuModel : public QObject {
    Q_OBJECT
public:
    explicit MenuModel(const QString& title = {}, const QString& identifier = {});
    ~MenuModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier);
    // With automatic enabling (the default) an entry with neither action nor
    // submenu is shown disabled whatever its own flag says; without it every
    // entry's own flag holds.
    bool automaticEnabling() const { return m_automaticEnabling; }
    void setAutomaticEnabling(bool on);

    void setWillOpen(MenuWillOpen willOpen) { m_willOpen = std::move(willOpen); }
    bool hasWillOpen() const { return static_cast<bool>(m_willOpen); }
    // Runs the will-open callback, when there is one.
    void menuWillOpen();

    const QList<std::shared_ptr<MenuEntry>>& entries() const { return m_entries; }
    qsizetype count() const { return m_entries.size(); }
    std::shared_ptr<MenuEntry> entryAt(qsizetype index) const;
    qsizetype indexOf(const std::shared_ptr<MenuEntry>& entry) const { return m_entries.indexOf(entry); }

    // The stored entry is returned so its owner can keep it and update it later.
    std::shared_ptr<MenuEntry> addEntry(MenuEntry entry);
    std::shared_ptr<MenuEntry> insertEntry(qsizetype index, MenuEntry entry);
    // Adds an entry already made (one kept by its owner and moved here).
    void addStoredEntry(const std::shared_ptr<MenuEntry>& entry);
    void removeEntry(const std::shared_ptr<MenuEntry>& entry);
    // Replaces every entry.
    void setEntries(const QList<MenuEntry>& entries);
    void clear();

    // The first entry with `identifier`, depth first through the submenus;
    // none for an empty identifier.
    std::shared_ptr<MenuEntry> entryWithIdentifier(const QString& identifier) const;
    // The menu that holds `entry` itself: this one or one of its submenus.
    MenuModel* menuHolding(const MenuEntry* entry);

    // Changes an entry in place and announces the change on the menu that
    // holds it. False when the entry is in neither this menu nor a submenu.
    bool updateEntry(const std::shared_ptr<MenuEntry>& entry, const std::function<void(MenuEntry&)>& change);
    bool updateEntry(const QString& identifier, const std::function<void(MenuEntry&)>& change);

    // A readable outline of the menu and its submenus, one line an entry:
    // titles with their flags, submenus indented. Tests compare these.
    QStringList outline() const;

Q_SIGNALS:
    // The entries, their contents or the menu's own title changed.
    void changed();

private:
    void appendOutline(QStringList& lines, int depth) const;

    QString m_title;
    QString m_identifier;
    bool m_automaticEnabling = true;
    MenuWillOpen m_willOpen;
    QList<std::shared_ptr<MenuEntry>> m_entries;
};

// Whether the renderer shows `entry` enabled within `menu`.
bool isEffectivelyEnabled(const MenuModel& menu, const MenuEntry& entry);

} // namespace kestrup::menus
