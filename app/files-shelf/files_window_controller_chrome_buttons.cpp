// The Files shelf's header buttons: their places in the bottom-shelf and the
// side-shelf arrangement (the rules are files_shelf_chrome_button_layout.h).

#include "app/files-shelf/files_shelf_chrome_button_layout.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/preferences/setting_values.h"

#include <QAbstractButton>

namespace kestrup {

namespace {

// The settings button is known by its tag only.
constexpr int kSettingsButtonTag = 61926;

QWidget* settingsButtonOf(QWidget* content) {
    for (QAbstractButton* button : content->findChildren<QAbstractButton*>()) {
        if (button->property("tag").toInt() == kSettingsButtonTag)
            return button;
    }
    return nullptr;
}

} // namespace

void FilesWindowController::layoutShelfChromeButtons(bool verticalMode, const std::optional<QString>& edge) {
    QWidget* content = contentView();
    if (!window() || !content || !m_dockThemeView)
        return;
    QSizeF size = content->size();
    if (size.isEmpty())
        size = shelfWindowFrame().size();
    const double inset = shelfChromeButtonInset(size.height(), m_isFilesShelfPagingExpanded);

    QWidget* settings = settingsButtonOf(content);
    const auto buttonFor = [&](ShelfChromeButtonRole role) -> QWidget* {
        switch (role) {
        case ShelfChromeButtonRole::add:
            return m_addButton;
        case ShelfChromeButtonRole::search:
            return m_searchKestrupButton;
        case ShelfChromeButtonRole::modeCycle:
            return m_filesShelfContentModeCycleButton;
        case ShelfChromeButtonRole::clear:
            return m_clearKestrupButton;
        case ShelfChromeButtonRole::expand:
            return m_expandKestrupButton;
        case ShelfChromeButtonRole::settings:
            return settings;
        }
        return nullptr;
    };

    ShelfChromeButtonAnchors& anchors = ShelfChromeButtonAnchors::of(content);
    for (QWidget* button : {m_addButton.data(), m_searchKestrupButton.data(), m_refreshKestrupButton.data(),
                            m_clearKestrupButton.data(), m_expandKestrupButton.data(), settings,
                            m_filesShelfContentModeCycleButton.data()})
        anchors.removeRulesInvolving(button);
    if (m_refreshKestrupButton)
        m_refreshKestrupButton->hide();
    if (settings)
        settings->show();
    if (m_filesShelfContentModeCycleButton)
        m_filesShelfContentModeCycleButton->show();

    const QString shelfEdge = edge.value_or(relayoutShelfEdge());
    for (const ShelfChromeAnchorRule& rule : shelfChromeButtonRules(
             verticalMode, shelfEdge, inset, settingValues().shelfUtilityButtonScalePercentPref.get())) {
        if (QWidget* button = buttonFor(rule.m_role); button && button->parentWidget() == content)
            anchors.activate(button, rule);
    }
}

} // namespace kestrup
