#include "platform/menus/menu_model.h"

namespace kestrup::menus {

MenuEntry MenuEntry::item(const QString& title, MenuAction action) {
    MenuEntry entry;
    entry.m_title = title;
    entry.m_action = std::move(action);
    return entry;
}

MenuEntry MenuEntry::sectionHeader(const QString& title) {
    MenuEntry entry;
    entry.m_title = title;
    entry.m_sectionHeader = true;
    entry.m_enabled = false;
    return entry;
}

MenuEntry MenuEntry::separator() {
    MenuEntry entry;
    entry.m_separator = true;
    return entry;
}

MenuEntry MenuEntry::submenuItem(const QString& title, std::shared_ptr<MenuModel> submenu) {
    MenuEntry entry;
    entry.m_title = title;
    entry.m_submenu = std::move(submenu);
    return entry;
}

MenuModel::MenuModel(const QString& title, const QString& identifier)
    : m_title(title), m_identifier(identifier) {}

MenuModel::~MenuModel() = default;

void MenuModel::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void MenuModel::setIdentifier(const QString& identifier) {
    m_identifier = identifier;
}

void MenuModel::setAutomaticEnabling(bool on) {
    if (on == m_automaticEnabling)
        return;
    m_automaticEnabling = on;
    Q_EMIT changed();
}

void MenuModel::menuWillOpen() {
    if (m_willOpen)
        m_willOpen(*this);
}

std::shared_ptr<MenuEntry> MenuModel::entryAt(qsizetype index) const {
    if (index < 0 || index >= m_entries.size())
        return {};
    return m_entries.at(index);
}

std::shared_ptr<MenuEntry> MenuModel::addEntry(MenuEntry entry) {
    return insertEntry(m_entries.size(), std::move(entry));
}

std::shared_ptr<MenuEntry> MenuModel::insertEntry(qsizetype index, MenuEntry entry) {
    auto stored = std::make_shared<MenuEntry>(std::move(entry));
    m_entries.insert(qBound(qsizetype(0), index, m_entries.size()), stored);
    Q_EMIT changed();
    return stored;
}

void MenuModel::addStoredEntry(const std::shared_ptr<MenuEntry>& entry) {
    if (!entry)
        return;
    m_entries.append(entry);
    Q_EMIT changed();
}

void MenuModel::removeEntry(const std::shared_ptr<MenuEntry>& entry) {
    if (m_entries.removeAll(entry) > 0)
        Q_EMIT changed();
}

void MenuModel::setEntries(const QList<MenuEntry>& entries) {
    m_entries.clear();
    for (const MenuEntry& entry : entries)
        m_entries.append(std::make_shared<MenuEntry>(entry));
    Q_EMIT changed();
}

void MenuModel::clear() {
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    Q_EMIT changed();
}

std::shared_ptr<MenuEntry> MenuModel::entryWithIdentifier(const QString& identifier) const {
    if (identifier.isEmpty())
        return {};
    for (const auto& entry : m_entries) {
        if (entry->m_identifier == identifier)
            return entry;
        if (entry->m_submenu) {
            if (auto found = entry->m_submenu->entryWithIdentifier(identifier))
                return found;
        }
    }
    return {};
}

MenuModel* MenuModel::menuHolding(const MenuEntry* entry) {
    for (const auto& candidate : m_entries) {
        if (candidate.get() == entry)
            return this;
    }
    for (const auto& candidate : m_entries) {
        if (candidate->m_submenu) {
            if (MenuModel* holder = candidate->m_submenu->menuHolding(entry))
                return holder;
        }
    }
    return nullptr;
}

bool MenuModel::updateEntry(const std::shared_ptr<MenuEntry>& entry,
                            const std::function<void(MenuEntry&)>& change) {
    MenuModel* holder = entry ? menuHolding(entry.get()) : nullptr;
    if (!holder)
        return false;
    change(*entry);
    Q_EMIT holder->changed();
    return true;
}

bool MenuModel::updateEntry(const QString& identifier, const std::function<void(MenuEntry&)>& change) {
    return updateEntry(entryWithIdentifier(identifier), change);
}

bool isEffectivelyEnabled(const MenuModel& menu, const MenuEntry& entry) {
    if (entry.m_sectionHeader || entry.m_separator || !entry.m_enabled)
        return false;
    if (menu.automaticEnabling())
        return entry.m_action || entry.m_submenu;
    return true;
}

QStringList MenuModel::outline() const {
    QStringList lines;
    appendOutline(lines, 0);
    return lines;
}

void MenuModel::appendOutline(QStringList& lines, int depth) const {
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const auto& entry : m_entries) {
        if (entry->m_separator) {
            lines.append(indent + QStringLiteral("---"));
            continue;
        }
        QString line = indent + entry->m_title;
        if (entry->m_sectionHeader)
            line += QStringLiteral(" [header]");
        else if (!entry->m_enabled)
            line += QStringLiteral(" [disabled]");
        if (entry->m_boldTitle)
            line += QStringLiteral(" [bold]");
        if (entry->m_hidden)
            line += QStringLiteral(" [hidden]");
        if (entry->m_state == MenuEntryState::On)
            line += QStringLiteral(" [on]");
        else if (entry->m_state == MenuEntryState::Mixed)
            line += QStringLiteral(" [mixed]");
        if (!entry->m_keyEquivalent.isEmpty())
            line +=
                QStringLiteral(" [key %1]").arg(entry->m_keyEquivalent.toString(QKeySequence::PortableText));
        if (!entry->m_identifier.isEmpty())
            line += QStringLiteral(" [id %1]").arg(entry->m_identifier);
        if (entry->m_image)
            line += QStringLiteral(" [image %1]").arg(entry->m_image->m_symbolName);
        if (entry->m_submenu)
            line += QStringLiteral(" >");
        lines.append(line);
        if (entry->m_submenu)
            entry->m_submenu->appendOutline(lines, depth + 1);
    }
}

} // namespace kestrup::menus
