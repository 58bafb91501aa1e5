#include "platform/menus/menu_renderer.h"

#include "platform/menus/menu_model.h"
#include "platform/symbols/symbols.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace kestrup::menus {

namespace {

// QMenu reads "&" as the mark of a keyboard accelerator; titles are shown as written.
QString menuText(const QString& title) {
    QString text = title;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace

struct MenuRenderer::RenderedMenu {
    struct Shown {
        std::shared_ptr<MenuEntry> m_entry;
        QPointer<QAction> m_action;
        std::unique_ptr<RenderedMenu> m_submenu;
    };

    RenderedMenu(std::shared_ptr<MenuModel> model, QWidget* parentWidget)
        : m_model(std::move(model)), m_menu(new QMenu(parentWidget)), m_isRoot(parentWidget == nullptr) {
        m_changed = QObject::connect(m_model.get(), &MenuModel::changed, m_menu, [this] { sync(); });
        m_aboutToShow = QObject::connect(m_menu, &QMenu::aboutToShow, m_menu, [this] {
            m_model->menuWillOpen();
            sync();
        });
        sync();
    }

    ~RenderedMenu() {
        QObject::disconnect(m_changed);
        QObject::disconnect(m_aboutToShow);
        // Submenus first: their menus are children of this one.
        m_shown.clear();
        // A submenu may be dropped from inside one of its own actions; the
        // menu the renderer owns goes with it.
        if (m_menu && m_isRoot)
            delete m_menu.data();
        else if (m_menu)
            m_menu->deleteLater();
    }

    void sync() {
        m_menu->setTitle(menuText(m_model->title()));
        std::vector<Shown> previous = std::move(m_shown);
        m_shown.clear();
        for (const auto& entry : m_model->entries()) {
            auto reused = std::find_if(previous.begin(), previous.end(),
                                       [&](const Shown& shown) { return shown.m_entry == entry; });
            if (reused != previous.end() && reused->m_action) {
                m_shown.push_back(std::move(*reused));
                previous.erase(reused);
            } else {
                m_shown.push_back(Shown{entry, makeAction(entry), nullptr});
            }
        }
        // An action may be going away from inside its own triggered signal.
        for (Shown& gone : previous) {
            if (gone.m_action) {
                m_menu->removeAction(gone.m_action);
                gone.m_action->deleteLater();
            }
        }
        previous.clear();

        QList<QAction*> ordered;
        for (const Shown& shown : m_shown)
            ordered.append(shown.m_action);
        if (m_menu->actions() != ordered) {
            for (QAction* action : m_menu->actions())
                m_menu->removeAction(action);
            m_menu->addActions(ordered);
        }
        for (Shown& shown : m_shown)
            apply(shown);
    }

    QAction* makeAction(const std::shared_ptr<MenuEntry>& entry) {
        auto* action = new QAction(m_menu);
        std::weak_ptr<MenuEntry> weakEntry = entry;
        QPointer<QAction> guard = action;
        QObject::connect(action, &QAction::triggered, action, [weakEntry, guard] {
            const std::shared_ptr<MenuEntry> chosen = weakEntry.lock();
            if (!chosen)
                return;
            // The action may change or drop the entry; it runs on its own copy.
            const MenuAction run = chosen->m_action;
            if (run)
                run(*chosen);
            // Qt flips a checkable action by itself; the model's state decides.
            if (guard && guard->isCheckable())
                guard->setChecked(chosen->m_state == MenuEntryState::On);
        });
        return action;
    }

    void apply(Shown& shown) {
        const MenuEntry& entry = *shown.m_entry;
        QAction* action = shown.m_action;
        action->setSeparator(entry.m_separator);
        action->setVisible(!entry.m_hidden);
        if (entry.m_separator)
            return;
        action->setText(menuText(entry.m_title));
        QFont font = m_menu->font();
        font.setBold(entry.m_sectionHeader || entry.m_boldTitle);
        action->setFont(font);
        action->setEnabled(isEffectivelyEnabled(*m_model, entry));
        action->setCheckable(entry.m_state != MenuEntryState::Off);
        action->setChecked(entry.m_state == MenuEntryState::On);
        action->setShortcut(entry.m_keyEquivalent);
        action->setData(entry.m_representedObject);
        if (entry.m_image && symbols::hasSymbol(entry.m_image->m_symbolName)) {
            const QColor colour =
                entry.m_image->m_tint.value_or(m_menu->palette().color(QPalette::WindowText));
            action->setIcon(symbols::symbolIcon(entry.m_image->m_symbolName, colour));
            action->setToolTip(entry.m_image->m_accessibilityDescription);
        } else {
            action->setIcon(QIcon());
            action->setToolTip(QString());
        }

        if (!entry.m_submenu) {
            shown.m_submenu.reset();
            action->setMenu(static_cast<QMenu*>(nullptr));
            return;
        }
        if (!shown.m_submenu || shown.m_submenu->m_model != entry.m_submenu)
            shown.m_submenu = std::make_unique<RenderedMenu>(entry.m_submenu, m_menu);
        action->setMenu(shown.m_submenu->m_menu.data());
    }

    QAction* actionFor(const MenuEntry* entry) const {
        for (const Shown& shown : m_shown) {
            if (shown.m_entry.get() == entry)
                return shown.m_action;
            if (shown.m_submenu) {
                if (QAction* found = shown.m_submenu->actionFor(entry))
                    return found;
            }
        }
        return nullptr;
    }

    std::shared_ptr<MenuModel> m_model;
    QPointer<QMenu> m_menu;
    std::vector<Shown> m_shown;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_aboutToShow;
    bool m_isRoot = false;
};

MenuRenderer::MenuRenderer(std::shared_ptr<MenuModel> model, QObject* parent)
    : QObject(parent), m_root(std::make_unique<RenderedMenu>(std::move(model), nullptr)) {}

MenuRenderer::~MenuRenderer() = default;

QMenu* MenuRenderer::menu() const {
    return m_root->m_menu;
}

const std::shared_ptr<MenuModel>& MenuRenderer::model() const {
    return m_root->m_model;
}

QAction* MenuRenderer::actionFor(const MenuEntry* entry) const {
    return m_root->actionFor(entry);
}

void MenuRenderer::sync() {
    m_root->sync();
}

} // namespace kestrup::menus
