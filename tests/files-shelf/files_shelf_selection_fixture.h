#pragma once

// A Files shelf over the store fixture with a real window holding a clear
// theme view, icon views made on demand inside it, and services that record
// the drop shelves made, the expanded-shelf collapses, the popover shown and
// the icons' own delete actions.

#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"
#include "tests/support/fake_prompter.h"

#include <QCoreApplication>
#include <QWidget>

namespace kestrup::test {

class SelectionServices : public StoreServices {
public:
    QList<QList<QUrl>> m_dropShelves;
    QList<IconImageView*> m_deletedIcons;
    QList<IconImageView*> m_pressedOverlays;
    int m_popoverShows = 0;
    bool m_searchHasKeys = false;

    void createDropShelfWithFiles(FilesWindowController&, const QList<QUrl>& urls) override {
        m_dropShelves.append(urls);
    }
    void removeExpandedWindow(FilesWindowController&, const QString& caller) override {
        m_calls.append("removeExpandedWindow(" + caller + ")");
    }
    void showMultiSelectionActionsPopover(FilesWindowController&) override { ++m_popoverShows; }
    void setZoomDragViewsHidden(FilesWindowController&, bool hidden, bool remember) override {
        m_calls.append(QStringLiteral("setZoomDragViewsHidden(%1,%2)")
                           .arg(hidden ? "true" : "false", remember ? "true" : "false"));
    }
    bool isSearchPopoverActive(FilesWindowController&, const QKeyEvent&) override { return m_searchHasKeys; }
    void deleteIconFile(FilesWindowController&, IconImageView* icon) override { m_deletedIcons.append(icon); }
    void pressIconDeleteOverlay(FilesWindowController&, IconImageView* icon) override {
        m_pressedOverlays.append(icon);
    }
};

class FilesShelfSelectionFixture : public FilesShelfStoreFixture {
public:
    FilesShelfSelectionFixture() { m_services = m_selection; }

    void SetUp() override {
        FilesShelfStoreFixture::SetUp();
        auto* window = new QWidget;
        window->resize(400, 100);
        m_controller = std::make_unique<FilesWindowController>(window, m_services);
        m_theme = new QWidget(window);
        m_theme->setGeometry(10, 20, 300, 60);
        c().m_clearThemeView = m_theme;
        m_popover = new QWidget(window, Qt::Tool);
        c().m_multiSelectionActionsPopover = m_popover;
    }
    void TearDown() override {
        m_controller.reset();
        for (SettingValueBase* value :
             std::initializer_list<SettingValueBase*>{&settingValues().filesShelfAreaTagFiltersPref,
                                                      &settingValues().filesShelfDragDropAreaNamesPref,
                                                      &settingValues().filesShelfAreaMonitorConfigsPref})
            value->resetForTesting();
        FilesShelfStoreFixture::TearDown();
    }

    // An icon of `url` in `parent` (the theme view by default) at `x`.
    IconImageView* icon(const QUrl& url, std::optional<int> area = std::nullopt, QWidget* parent = nullptr,
                        int x = 0) {
        auto* view = new IconImageView();
        view->setParent(parent ? parent : m_theme.data());
        view->setGeometry(x, 4, 40, 40);
        view->m_associatedFileURL = url;
        view->m_associatedFilesShelfAreaIndex = area;
        view->show();
        return view;
    }
    // Runs what waits for a later turn of the event loop.
    static void settle() { QCoreApplication::processEvents(); }

    std::shared_ptr<SelectionServices> m_selection = std::make_shared<SelectionServices>();
    QPointer<QWidget> m_theme;
    QPointer<QWidget> m_popover;
    FakePrompter m_prompter;
};

} // namespace kestrup::test
