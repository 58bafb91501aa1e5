#include "platform/menus/menu_model.h"
#include "platform/menus/menu_renderer.h"

#include "tests/support/kestrup_test.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace kestrup {
namespace {

using menus::MenuEntry;
using menus::MenuEntryState;
using menus::MenuImage;
using menus::MenuModel;
using menus::MenuRenderer;

class MenusTest : public test::KestrupTest {};

// A small menu with one of each kind of entry.
std::shared_ptr<MenuModel> sampleMenu(QStringList* chosen = nullptr) {
    auto model = std::make_shared<MenuModel>(QStringLiteral("Sample"));
    auto record = [chosen](const MenuEntry& sender) {
        if (chosen)
            chosen->append(sender.m_title);
    };
    model->addEntry(MenuEntry::sectionHeader(QStringLiteral("Help & Support")));
    MenuEntry tips = MenuEntry::item(QStringLiteral("Usage Tips"), record);
    tips.m_identifier = QStringLiteral("tips");
    tips.m_image = MenuImage{QStringLiteral("eye"), QStringLiteral("Tips"), QColor(Qt::darkYellow)};
    model->addEntry(tips);
    MenuEntry logging = MenuEntry::item(QStringLiteral("Logging"), record);
    logging.m_state = MenuEntryState::On;
    model->addEntry(logging);
    model->addEntry(MenuEntry::separator());
    MenuEntry hidden = MenuEntry::item(QStringLiteral("Secret"), record);
    hidden.m_hidden = true;
    model->addEntry(hidden);

    auto status = std::make_shared<MenuModel>(QStringLiteral("Current Status"));
    status->setAutomaticEnabling(false);
    MenuEntry line = MenuEntry::item(QStringLiteral("Screen: A"));
    line.m_enabled = false;
    line.m_identifier = QStringLiteral("screen");
    status->addEntry(line);
    model->addEntry(MenuEntry::submenuItem(QStringLiteral("Current Status"), status));

    MenuEntry quit = MenuEntry::item(QStringLiteral("Quit"), record);
    quit.m_keyEquivalent = QKeySequence(QStringLiteral("Ctrl+Q"));
    quit.m_representedObject = 42;
    model->addEntry(quit);
    return model;
}

TEST_F(MenusTest, OutlineShowsEveryKindOfEntryAndTheSubmenusIndented) {
    EXPECT_EQ(sampleMenu()->outline(), (QStringList{
                                           "Help & Support [header]",
                                           "Usage Tips [id tips] [image eye]",
                                           "Logging [on]",
                                           "---",
                                           "Secret [hidden]",
                                           "Current Status >",
                                           "  Screen: A [disabled] [id screen]",
                                           "Quit [key Ctrl+Q]",
                                       }));
}

TEST_F(MenusTest, EntriesAreFoundThroughSubmenusAndUpdatedOnTheMenuThatHoldsThem) {
    auto model = sampleMenu();
    auto status = model->entryAt(5)->m_submenu;
    QSignalSpy parentChanged(model.get(), &MenuModel::changed);
    QSignalSpy submenuChanged(status.get(), &MenuModel::changed);

    const auto screen = model->entryWithIdentifier(QStringLiteral("screen"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen, status->entryAt(0));
    EXPECT_FALSE(model->entryWithIdentifier(QString()));
    EXPECT_FALSE(model->entryWithIdentifier(QStringLiteral("missing")));

    EXPECT_TRUE(model->updateEntry(QStringLiteral("screen"),
                                   [](MenuEntry& entry) { entry.m_title = QStringLiteral("Screen: B"); }));
    EXPECT_EQ(screen->m_title, "Screen: B");
    EXPECT_EQ(submenuChanged.count(), 1);
    EXPECT_EQ(parentChanged.count(), 0);

    // An entry from another menu is refused and left alone.
    auto stranger = std::make_shared<MenuEntry>(MenuEntry::item(QStringLiteral("Elsewhere")));
    EXPECT_FALSE(model->updateEntry(stranger, [](MenuEntry& entry) { entry.m_title.clear(); }));
    EXPECT_EQ(stranger->m_title, "Elsewhere");
}

TEST_F(MenusTest, AutomaticEnablingDisablesEntriesThatDoNothing) {
    struct Case {
        const char* m_name;
        bool m_automatic;
        MenuEntry m_entry;
        bool m_enabled;
    };
    const auto action = [](const MenuEntry&) {};
    MenuEntry disabledWithAction = MenuEntry::item(QStringLiteral("x"), action);
    disabledWithAction.m_enabled = false;
    const QList<Case> cases{
        {"action, automatic", true, MenuEntry::item(QStringLiteral("x"), action), true},
        {"no action, automatic", true, MenuEntry::item(QStringLiteral("x")), false},
        {"no action, manual", false, MenuEntry::item(QStringLiteral("x")), true},
        {"submenu, automatic", true,
         MenuEntry::submenuItem(QStringLiteral("x"), std::make_shared<MenuModel>()), true},
        {"disabled with action", true, disabledWithAction, false},
        {"header, manual", false, MenuEntry::sectionHeader(QStringLiteral("x")), false},
        {"separator, manual", false, MenuEntry::separator(), false},
    };
    for (const Case& c : cases) {
        MenuModel model;
        model.setAutomaticEnabling(c.m_automatic);
        EXPECT_EQ(menus::isEffectivelyEnabled(model, c.m_entry), c.m_enabled) << c.m_name;
    }
}

TEST_F(MenusTest, RendererShowsTheModelAndKeepsActionsWhenEntriesChange) {
    auto model = sampleMenu();
    MenuRenderer renderer(model);
    QMenu* menu = renderer.menu();
    ASSERT_EQ(menu->actions().size(), 7);

    QAction* header = renderer.actionFor(model->entryAt(0).get());
    EXPECT_EQ(header->text(), "Help && Support"); // shown with its ampersand, not as an accelerator
    EXPECT_TRUE(header->font().bold());
    EXPECT_FALSE(header->isEnabled());
    QAction* tips = renderer.actionFor(model->entryAt(1).get());
    EXPECT_FALSE(tips->icon().isNull());
    EXPECT_EQ(tips->toolTip(), "Tips");
    EXPECT_TRUE(renderer.actionFor(model->entryAt(2).get())->isChecked());
    EXPECT_TRUE(menu->actions().at(3)->isSeparator());
    EXPECT_FALSE(renderer.actionFor(model->entryAt(4).get())->isVisible());
    QAction* statusAction = renderer.actionFor(model->entryAt(5).get());
    ASSERT_TRUE(statusAction->menu());
    EXPECT_EQ(statusAction->menu()->title(), "Current Status");
    QAction* screen = renderer.actionFor(model->entryWithIdentifier(QStringLiteral("screen")).get());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isEnabled());
    QAction* quit = renderer.actionFor(model->entryAt(6).get());
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(quit->data(), QVariant(42));

    // Changes in place keep the action; insertions and removals keep the order.
    model->updateEntry(model->entryAt(1), [](MenuEntry& entry) {
        entry.m_title = QStringLiteral("More Tips");
        entry.m_image.reset();
    });
    model->updateEntry(QStringLiteral("screen"),
                       [](MenuEntry& entry) { entry.m_title = QStringLiteral("Screen: B"); });
    EXPECT_EQ(renderer.actionFor(model->entryAt(1).get()), tips);
    EXPECT_EQ(tips->text(), "More Tips");
    EXPECT_TRUE(tips->icon().isNull());
    EXPECT_EQ(screen->text(), "Screen: B");

    model->insertEntry(1, MenuEntry::item(QStringLiteral("First")));
    model->removeEntry(model->entryAt(3)); // "Logging"
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    EXPECT_EQ(texts, (QStringList{"Help && Support", "First", "More Tips", "---", "Secret", "Current Status",
                                  "Quit"}));
    EXPECT_EQ(menu->actions().at(2), tips);
}

TEST_F(MenusTest, ChoosingAnActionRunsItsEntryWithTheModelDecidingTheCheckMark) {
    QStringList chosen;
    auto model = sampleMenu(&chosen);
    MenuRenderer renderer(model);
    QAction* logging = renderer.actionFor(model->entryAt(2).get());
    QAction* quit = renderer.actionFor(model->entryAt(6).get());

    logging->trigger();
    quit->trigger();
    EXPECT_EQ(chosen, (QStringList{"Logging", "Quit"}));
    // The entry's action left its state alone, so the check mark stays.
    EXPECT_TRUE(logging->isChecked());

    // An action that empties its own menu.
    auto lone = std::make_shared<MenuModel>();
    int runs = 0;
    lone->addEntry(MenuEntry::item(QStringLiteral("Clear"), [&](const MenuEntry& sender) {
        ++runs;
        EXPECT_EQ(sender.m_title, "Clear");
        lone->clear();
    }));
    MenuRenderer loneRenderer(lone);
    loneRenderer.menu()->actions().first()->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(loneRenderer.menu()->actions().isEmpty());
    test::processEvents();
}

TEST_F(MenusTest, WillOpenRunsBeforeTheMenuShowsAndItsChangesAreShown) {
    auto model = sampleMenu();
    bool visibleDuringCallback = true;
    int calls = 0;
    model->setWillOpen([&](MenuModel& menu) {
        ++calls;
        EXPECT_EQ(&menu, model.get());
        visibleDuringCallback = false;
        menu.updateEntry(menu.entryAt(6),
                         [](MenuEntry& entry) { entry.m_title = QStringLiteral("Quit Now"); });
    });
    auto status = model->entryAt(5)->m_submenu;
    int submenuCalls = 0;
    status->setWillOpen([&](MenuModel& menu) {
        ++submenuCalls;
        menu.setEntries({MenuEntry::item(QStringLiteral("Rebuilt"))});
    });

    MenuRenderer renderer(model);
    QMenu* menu = renderer.menu();
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(test::waitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(visibleDuringCallback);
    EXPECT_EQ(menu->actions().last()->text(), "Quit Now");

    QMenu* submenu = renderer.actionFor(model->entryAt(5).get())->menu();
    Q_EMIT submenu->aboutToShow();
    EXPECT_EQ(submenuCalls, 1);
    ASSERT_EQ(submenu->actions().size(), 1);
    EXPECT_EQ(submenu->actions().first()->text(), "Rebuilt");
    EXPECT_EQ(calls, 1);
    menu->hide();
}

TEST_F(MenusTest, RenderedMenuIsDrawnOffscreen) {
    auto model = sampleMenu();
    MenuRenderer renderer(model);
    QMenu* menu = renderer.menu();
    menu->popup(QPoint(20, 20));
    ASSERT_TRUE(test::waitUntil([&] { return menu->isVisible(); }));
    const QImage grab = menu->grab().toImage();
    test::saveArtefact(grab, QStringLiteral("menus-rendered-menu"));
    // Six visible rows and a separator need more height than a few rows.
    EXPECT_GT(grab.height(), 6 * menu->fontMetrics().height());
    menu->hide();
}

} // namespace
} // namespace kestrup
