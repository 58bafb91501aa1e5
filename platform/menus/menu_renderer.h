#pragma once

// Shows a menu model as a QMenu and keeps it in step: every change the model
// announces is applied to the menu's actions (kept where their entries stay),
// each menu's will-open callback runs from aboutToShow before it appears, and
// choosing an action runs its entry's action. Pictures come from the symbol
// table. Main thread; needs a QApplication.

#include <QObject>

#include <memory>

class QAction;
class QMenu;

namespace kestrup::menus {

class MenuModel;
struct MenuEntry;

class MenuRenderer : public QObject {
    Q_OBJECT
public:
    explicit MenuRenderer(std::shared_ptr<MenuModel> model, QObject* parent = nullptr);
    ~MenuRenderer() override;

    // The rendered menu, owned by the renderer.
    QMenu* menu() const;
    const std::shared_ptr<MenuModel>& model() const;
    // The action that shows `entry`, in this menu or a submenu; none when the
    // entry is not shown.
    QAction* actionFor(const MenuEntry* entry) const;
    // Applies the model to the menu now (changes are otherwise applied as the
    // model announces them).
    void sync();

private:
    struct RenderedMenu;
    std::unique_ptr<RenderedMenu> m_root;
};

} // namespace kestrup::menus
