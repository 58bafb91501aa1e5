#include "app/files-shelf/files_shelf_header_buttons.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/dock_separator.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::RecordingFilesWindowServices;
using Section = FilesWindowController::FilesShelfPagingSection;
using Request = FilesWindowController::IconGridLayoutRequest;
using Result = FilesWindowController::IconGridLayoutResult;

// A bottom Dock, and the expanded flag a test sets.
class RelayoutSystem : public FilesShelfPlacementSystem {
public:
    DockPosition dockPosition() override { return m_dock; }
    QSizeF getDockSize() override { return {800, 64}; }
    std::optional<QPointF> pointerLocation() override { return QPointF(960, 500); }
    bool isKestrupExpanded() override { return m_expanded; }
    DockPosition m_dock = DockPosition::bottom;
    bool m_expanded = false;
};

// A shelf whose window and chrome are set up, with a recording grid.
class FilesShelfRelayoutTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
        m_capture = std::make_unique<test::DebugLogCapture>();
        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_controller->windowDidLoad();
        m_controller->m_iconGridLayout = [this](const Request& request) {
            m_gridRequests.append(request);
            return m_gridAnswer;
        };
        m_services->takeCalls();
    }
    void TearDown() override {
        m_controller.reset();
        m_capture.reset();
        FilesShelfPlacementSystem::setShared(nullptr);
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    // One request; the log lines and service calls it made are then in
    // `m_capture` and `m_calls`.
    void relayout(const QString& source, bool overrideFlag, QWidget* container = nullptr) {
        m_capture->clear();
        consoleLogLimiter().reset();
        m_services->takeCalls();
        m_gridRequests.clear();
        m_controller->updateIconSizes(container, source, overrideFlag);
        m_calls = m_services->takeCalls();
    }
    QStringList passLines() const { return m_capture->linesContaining(QStringLiteral("Update icon")); }
    QUrl item(const QString& name) const {
        return QUrl::fromLocalFile(home() + QStringLiteral("/Docs/") + name);
    }

    test::FakeSystemScreens m_screens;
    RelayoutSystem m_system;
    std::unique_ptr<test::DebugLogCapture> m_capture;
    std::shared_ptr<RecordingFilesWindowServices> m_services =
        std::make_shared<RecordingFilesWindowServices>();
    std::unique_ptr<FilesWindowController> m_controller;
    QList<Request> m_gridRequests;
    Result m_gridAnswer;
    QStringList m_calls;
};

TEST_F(FilesShelfRelayoutTest, AnOpenRevealBatchAbsorbsTheRequest) {
    m_controller->m_autoHideRevealIconUpdateBatch.open();
    relayout(QStringLiteral("addFile"), true);
    EXPECT_TRUE(m_controller->m_autoHideRevealIconUpdateBatch.m_needsUpdate);
    EXPECT_EQ(m_controller->m_updateIconSizeCounter, 0);
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_TRUE(m_gridRequests.isEmpty());
    EXPECT_TRUE(m_controller->m_autoHideRevealIconUpdateBatch.close());
}

TEST_F(FilesShelfRelayoutTest, ANoOpRequestOnlySaysSoAndAReorderIsNoChange) {
    m_controller->m_storedFiles = {item("a.pdf"), item("b.pdf")};
    relayout(QStringLiteral("Main3"), true);
    ASSERT_EQ(m_gridRequests.size(), 1);
    EXPECT_EQ(m_controller->m_updateIconSizeCounter, 1);

    // The same items in another order.
    m_controller->m_storedFiles = {item("b.pdf"), item("a.pdf")};
    relayout(QStringLiteral("files monitor"), false);
    const QStringList lines = passLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(
        "Update icons requested, but no action required based on the conditions, so skipping it...")));
    EXPECT_TRUE(m_calls.isEmpty()) << m_calls.join(' ').toStdString();
    EXPECT_TRUE(m_gridRequests.isEmpty());
    EXPECT_EQ(m_controller->m_updateIconSizeCounter, 1);

    // A new item is a change, and the log says the counts changed.
    m_controller->m_storedFiles.append(item("c.pdf"));
    relayout(QStringLiteral("addFile"), false);
    ASSERT_EQ(m_gridRequests.size(), 1);
    ASSERT_EQ(m_capture->linesContaining(QStringLiteral(">>> Update icon sizes")).size(), 1);
    EXPECT_TRUE(
        m_capture->linesContaining(QStringLiteral(">>> Update icon sizes"))
            .first()
            .contains(QStringLiteral("source: addFile overrideFlag: false - updateIconSizeCounter: 2 - "
                                     "icon counts changed: true - didTheDockSizeChange: false")));

    // Each other input of the check makes a request run.
    const std::function<void()> changes[] = {
        [&] { m_controller->m_didTheDockSizeChange = true; },
        [&] { m_controller->m_filesShelfSearchQuery = QStringLiteral("pdf"); },
        [&] { m_services->m_storedApps = {item("editor.desktop")}; },
        [&] {
            settingValues().filesShelfAreaTagFiltersPref.set({{1}, {}});
        },
        [&] { m_system.m_expanded = true; },
    };
    for (const auto& change : changes) {
        change();
        relayout(QStringLiteral("files monitor"), false);
        EXPECT_EQ(m_gridRequests.size(), 1);
    }
    // The expanded window relayouts every time.
    relayout(QStringLiteral("files monitor"), false);
    EXPECT_EQ(m_gridRequests.size(), 1);
}

TEST_F(FilesShelfRelayoutTest, TheCounterFallsBackTo20AfterReaching101) {
    m_controller->m_updateIconSizeCounter = 100;
    const QStringList expected{"updateIconSizeCounter: 20 ", "updateIconSizeCounter: 21 "};
    for (const QString& text : expected) {
        relayout(QStringLiteral("Main3"), true);
        EXPECT_EQ(m_capture->linesContaining(text).size(), 1) << text.toStdString();
    }
}

TEST_F(FilesShelfRelayoutTest, AZeroContainerFallsBackToTheContentViewThenTheWindowFrame) {
    const QRectF frame = m_controller->shelfWindowFrame();
    ASSERT_FALSE(frame.isEmpty());
    QWidget zero;
    zero.resize(0, 0);
    relayout(QStringLiteral("removeNonExistentFiles"), true, &zero);
    EXPECT_EQ(m_capture
                  ->linesContaining(QStringLiteral("using contentView bounds fallback (view was zero) – "
                                                   "source: removeNonExistentFiles"))
                  .size(),
              1);
    ASSERT_EQ(m_gridRequests.size(), 1);
    EXPECT_EQ(m_gridRequests.first().m_rect, QRectF(0, 0, frame.width(), frame.height()));

    // Without a content view of any size only the window's frame is left.
    QWidget* content = m_controller->contentView();
    delete content->layout();
    content->setFixedSize(0, 0);
    relayout(QStringLiteral("temporaryDropShelfFallback"), true, &zero);
    EXPECT_EQ(
        m_capture
            ->linesContaining(QStringLiteral("Update icons: using window frame fallback (view was zero) – "
                                             "source: temporaryDropShelfFallback"))
            .size(),
        1);
    ASSERT_EQ(m_gridRequests.size(), 1);
    EXPECT_EQ(m_gridRequests.first().m_rect, QRectF(0, 0, frame.width(), frame.height()));
    EXPECT_EQ(m_controller->m_lastShelfLayoutBoundsSize, frame.size());
}

TEST_F(FilesShelfRelayoutTest, AnEdgeChangeRebuildsTheButtonConstraintsAndDecorationsOnce) {
    relayout(QStringLiteral("Main3"), true);
    EXPECT_EQ(m_calls.filter(QStringLiteral("layoutShelfChromeButtons")),
              QStringList({"layoutShelfChromeButtons(horizontal,Bottom)"}));
    EXPECT_EQ(m_calls.count(QStringLiteral("resetFilesShelfPagingDecorationsForEdgeChange")), 0);
    EXPECT_EQ(m_calls.count(QStringLiteral("addTrackingAreaToTheWindow")), 1);

    relayout(QStringLiteral("Main3"), true);
    EXPECT_TRUE(m_calls.filter(QStringLiteral("layoutShelfChromeButtons")).isEmpty());

    m_services->m_effectiveShelfEdge = QStringLiteral("Left");
    relayout(QStringLiteral("Main3"), true);
    EXPECT_EQ(m_calls.filter(QStringLiteral("layoutShelfChromeButtons")),
              QStringList({"layoutShelfChromeButtons(vertical,Left)"}));
    EXPECT_EQ(m_calls.count(QStringLiteral("resetFilesShelfPagingDecorationsForEdgeChange")), 1);
    ASSERT_EQ(m_gridRequests.size(), 1);
    EXPECT_TRUE(m_gridRequests.first().m_vertical);

    // The chrome is refreshed at the next turn of the event loop.
    m_services->m_mouseInsideShelf = true;
    test::processEvents();
    EXPECT_TRUE(m_services->takeCalls().contains(QStringLiteral("showShelfChromeButtons")));
}

TEST_F(FilesShelfRelayoutTest, WidgetModesHideTheSeparatorsAndDrawNoIcons) {
    m_controller->m_storedFiles = {item("a.pdf")};
    for (const char* mode : {"mediaControls", "systemInfo"}) {
        settingValues().filesShelfContentModePref.set(QString::fromLatin1(mode));
        relayout(QStringLiteral("filesShelfMediaPlaybackState"), true);
        EXPECT_TRUE(m_calls.contains(QStringLiteral("beginSeparatorLayout(true)"))) << mode;
        EXPECT_EQ(m_calls.filter(QStringLiteral("layoutFilesShelf")).size(), 1) << mode;
        EXPECT_TRUE(m_gridRequests.isEmpty()) << mode;
        EXPECT_EQ(m_controller->m_lastRenderedFilesShelfContentMode, QString::fromLatin1(mode));
        // The item snapshots stay as they were, so the next change still runs.
        EXPECT_TRUE(m_controller->m_storedFilesPostIconUpdates.isEmpty()) << mode;
    }
    settingValues().filesShelfContentModePref.set(QStringLiteral("files"));
    relayout(QStringLiteral("filesShelfMediaPlaybackState"), false);
    EXPECT_EQ(m_gridRequests.size(), 1);
    EXPECT_EQ(m_controller->m_storedFilesPostIconUpdates, m_controller->m_storedFiles);
}

TEST_F(FilesShelfRelayoutTest, AreaDropTargetsLetOnlyReorderPreviewsThrough) {
    m_controller->m_isInternalAreaDropTargetPresentationActive = true;
    const struct {
        const char* source;
        int gridCalls;
        bool reorder;
    } cases[] = {{"addFile", 0, false},
                 {"internalReorderPreview", 1, true},
                 {"internalReorderPreviewReset", 1, false}};
    for (const auto& c : cases) {
        relayout(QString::fromLatin1(c.source), true);
        ASSERT_EQ(m_gridRequests.size(), c.gridCalls) << c.source;
        if (c.gridCalls) {
            EXPECT_EQ(m_gridRequests.first().m_isInternalReorder, c.reorder) << c.source;
        }
    }
    m_controller->m_isInternalAreaDropTargetPresentationActive = false;
    m_services->m_dragZoomActive = true;
    relayout(QStringLiteral("applyExpandedWindow"), true);
    EXPECT_TRUE(m_calls.contains(QStringLiteral("refreshDragZoomPresentation(applyExpandedWindow)")));
    EXPECT_TRUE(m_gridRequests.isEmpty());
}

// A view that starts a relayout from its own handler and goes on using itself.
class SelfRelayoutingView : public QWidget {
public:
    SelfRelayoutingView(FilesWindowController& controller, QWidget* parent)
        : QWidget(parent), m_controller(controller) {}
    bool m_handled = false;

protected:
    void mousePressEvent(QMouseEvent*) override {
        m_controller.updateIconSizes(nullptr, QStringLiteral("removeFile"), true);
        m_handled = true;
    }

private:
    FilesWindowController& m_controller;
};

TEST_F(FilesShelfRelayoutTest, AViewThatStartsAPassOutlivesItsOwnHandler) {
    QWidget* themeView = m_controller->activeThemeView();
    ASSERT_NE(themeView, nullptr);
    auto* view = new SelfRelayoutingView(*m_controller, themeView);
    const QPointer<QWidget> guard(view);
    auto* separator = new DockSeparatorView(themeView);
    auto* button = new QToolButton(themeView);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(view->m_handled);
    // Already out of the shelf, deleted at the next turn of the event loop.
    EXPECT_FALSE(themeView->isAncestorOf(view));
    EXPECT_FALSE(view->isWindow());
    EXPECT_EQ(separator->parentWidget(), themeView);
    EXPECT_EQ(button->parentWidget(), themeView);
    test::processEvents();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(FilesShelfRelayoutTest, ThePagingAffordanceShowsForPagesOrTheListLayout) {
    m_controller->m_storedFiles = {item("a.pdf"), item("b.pdf")};
    const auto onePageEach = [] {
        Result result;
        result.m_areaPages.insert(0, SectionPage{1, 0, 0, 1, 0});
        result.m_areaPages.insert(1, SectionPage{1, 0, 0, 1, 0});
        return result;
    };
    const struct {
        const char* layout;
        int secondAreaPages;
        const char* call;
    } cases[] = {
        {"gridPages", 1, "layoutPagingAffordance(hidden)"},
        {"gridPages", 2, "layoutPagingAffordance(shown)"},
        {"listView", 1, "layoutPagingAffordance(shown)"},
    };
    for (const auto& c : cases) {
        settingValues().filesShelfPaginationExpansionLayoutPref.set(QString::fromLatin1(c.layout));
        m_gridAnswer = onePageEach();
        m_gridAnswer.m_areaPages[1].m_pageCount = c.secondAreaPages;
        relayout(QStringLiteral("filesShelfPagingAdvance"), true);
        EXPECT_TRUE(m_calls.contains(QString::fromLatin1(c.call))) << c.layout << " " << c.secondAreaPages;
        EXPECT_EQ(m_controller->m_filesAreaPagingPageCounts.value(1), c.secondAreaPages);
    }
    // The selection is put back on the new icons at the end.
    m_services->m_selectedFilePathKeys = {QStringLiteral("/x/a.pdf")};
    relayout(QStringLiteral("filesShelfPagingAdvance"), true);
    ASSERT_FALSE(m_calls.isEmpty());
    EXPECT_EQ(m_calls.last(), QStringLiteral("restoreIconSelection(/x/a.pdf)"));
    EXPECT_TRUE(m_controller->m_refreshKestrupButton->isHidden());
}

TEST_F(FilesShelfRelayoutTest, AShortBottomShelfKeepsOnlyTheButtonsThatFit) {
    m_controller->m_storedFiles = {item("a.pdf"), item("b.pdf")};
    QWidget* window = m_controller->window();
    ASSERT_NE(window, nullptr);
    QWidget* toolbar = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->property("tag").toInt() == 61926)
            toolbar = button;
    }
    ASSERT_NE(toolbar, nullptr);

    const struct {
        double height;
        bool searchShown;
    } cases[] = {{60, false}, {80, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_controller->setShelfWindowFrame(QRectF(3, 5, 554, c.height)));
        relayout(QStringLiteral("Main2"), true);
        EXPECT_EQ(!m_controller->m_searchKestrupButton->isHidden(), c.searchShown) << c.height;
        EXPECT_EQ(!toolbar->isHidden(), c.searchShown) << c.height;
        EXPECT_FALSE(m_controller->m_clearKestrupButton->isHidden()) << c.height;
        EXPECT_TRUE(m_controller->m_refreshKestrupButton->isHidden()) << c.height;
        EXPECT_EQ(m_controller->m_clearKestrupButton->property("symbolName"),
                  QStringLiteral("bin.xmark.fill"));
        EXPECT_EQ(m_controller->m_expandKestrupButton->property("symbolName"),
                  QStringLiteral("chevron.right"));
    }
    // Test artefact: the header buttons of an 80-point shelf with two items.
    window->show();
    test::saveArtefact(window->grab().toImage(), QStringLiteral("files-shelf-relayout-header-buttons"));
    window->hide();
}

TEST_F(FilesShelfRelayoutTest, AStalePageIndexIsClampedToTheLastPage) {
    // A side shelf 100 wide and 400 tall shows three notes a page.
    m_services->m_effectiveShelfEdge = QStringLiteral("Left");
    settingValues().filesShelfSwipeGestureModePref.set(QStringLiteral("swipeThroughVisibleItems"));
    settingValues().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
    QList<QUrl> notes;
    for (int index = 0; index < 5; ++index)
        notes.append(QUrl::fromLocalFile(
            writeFile(QStringLiteral("Files/.Kestrup/Notes/n%1.txt").arg(index), "note")));
    m_controller->m_storedFiles = notes;
    m_controller->m_notesVisiblePageIndex = 9;
    QWidget container;
    container.resize(100, 400);
    ASSERT_TRUE(m_controller->setShelfWindowFrame(QRectF(0, 300, 100, 400)));
    relayout(QStringLiteral("removeFile"), true, &container);
    ASSERT_EQ(m_gridRequests.size(), 1);
    const Request& request = m_gridRequests.first();
    EXPECT_EQ(request.m_notes.size(), 5);
    EXPECT_EQ(request.m_metrics.m_maxNormalNotesCount, 3);
    EXPECT_EQ(request.m_notesPage, (SectionPage{2, 1, 3, 2, 0}));
    EXPECT_EQ(request.m_visibleNotes, notes.mid(3));
    EXPECT_EQ(m_controller->m_notesVisiblePageIndex, 1);
    EXPECT_EQ(m_controller->m_notesPagingPageCount, 2);
}

TEST_F(FilesShelfRelayoutTest, PagingSectionState) {
    FilesWindowController& c = *m_controller;
    const std::pair<int, int> counts[] = {{0, 1}, {-4, 1}, {5, 5}};
    for (const auto& [count, stored] : counts) {
        c.setPagingPageCount(count, Section::notes());
        EXPECT_EQ(c.m_notesPagingPageCount, stored);
        c.setPagingPageCount(count, Section::area(2));
        EXPECT_EQ(c.m_filesAreaPagingPageCounts.value(2), stored);
    }
    c.m_filesShelfPagingBoundaryCloseArm = FilesWindowController::PagingSectionDirection{Section::notes(), 1};
    c.setPagingPageIndex(3, Section::area(1));
    EXPECT_FALSE(c.m_filesShelfPagingBoundaryCloseArm.has_value());
    EXPECT_EQ(c.m_filesAreaPagingPageIndices.value(1), 3);

    settingValues().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
    const QUrl note = QUrl::fromLocalFile(writeFile(QStringLiteral("Files/.Kestrup/Notes/n.txt"), "note"));
    c.m_storedFiles = {note, item("a.pdf")};
    c.m_notesPagingPageCount = 1;
    c.m_filesAreaPagingPageCounts.clear();
    settingValues().filesShelfDragDropAreasEnabledPref.set(true);
    settingValues().showNotesAreaPref.set(true);
    settingValues().filesShelfPaginationExpansionLayoutPref.set(QStringLiteral("gridPages"));
    EXPECT_FALSE(c.isPagingSectionPageable(Section::notes()));
    EXPECT_FALSE(c.isPagingSectionPageable(Section::area(0)));
    settingValues().filesShelfPaginationExpansionLayoutPref.set(QStringLiteral(" listView\n"));
    EXPECT_TRUE(c.isPagingSectionPageable(Section::notes()));
    EXPECT_TRUE(c.isPagingSectionPageable(Section::area(0)));
    EXPECT_FALSE(c.isPagingSectionPageable(Section::area(1)));
    c.m_filesAreaPagingPageCounts.insert(1, 2);
    EXPECT_TRUE(c.isPagingSectionPageable(Section::area(1)));

    settingValues().showNotesAreaPref.set(false);
    settingValues().filesShelfDragDropAreasEnabledPref.set(false);
    EXPECT_EQ(c.pagingSectionItemCount(Section::notes()), 0);
    EXPECT_EQ(c.pagingSectionItemCount(Section::area(0)), 0);
    // During an in-shelf reorder the previewed order counts.
    settingValues().showNotesAreaPref.set(true);
    c.m_internalReorderPreviewFiles = QList<QUrl>{note, note};
    EXPECT_EQ(c.pagingSectionItemCount(Section::notes()), 2);
}

TEST(FilesShelfHeaderButtonsTest, VisibilityRules) {
    const auto bottom = [](double height, int items) {
        HeaderButtonInputs in;
        in.m_height = height;
        in.m_span = 500;
        in.m_storedItemCount = items;
        in.m_units = items;
        in.m_shownIconCount = items;
        in.m_capacity = 9;
        return in;
    };
    // Too short for buttons: 60 ≤ max(65, 60).
    HeaderButtonVisibility v = headerButtonVisibility(bottom(60, 4));
    EXPECT_TRUE(v.m_tooShortForButtons);
    EXPECT_FALSE(v.m_searchShown);
    EXPECT_FALSE(v.m_toolbarShown);
    EXPECT_TRUE(v.m_modeCycleButtonHidden);
    EXPECT_TRUE(v.m_clearShown);

    v = headerButtonVisibility(bottom(80, 4));
    EXPECT_TRUE(v.m_searchShown && v.m_clearShown && v.m_toolbarShown);
    EXPECT_FALSE(v.m_refreshShown);
    EXPECT_FALSE(v.m_addShown.has_value());
    EXPECT_FALSE(v.m_expandShown);

    // An empty shelf never shows the clear button; one item hides the search
    // button unless its popover is open or a search runs.
    EXPECT_FALSE(headerButtonVisibility(bottom(80, 0)).m_clearShown);
    HeaderButtonInputs one = bottom(80, 1);
    EXPECT_FALSE(headerButtonVisibility(one).m_searchShown);
    one.m_searchPopoverShown = true;
    EXPECT_TRUE(headerButtonVisibility(one).m_searchShown);
    one.m_searchPopoverShown = false;
    one.m_searchActive = true;
    EXPECT_TRUE(headerButtonVisibility(one).m_searchShown);

    // Hidden icons or the expanded window show the expand button.
    HeaderButtonInputs overflow = bottom(80, 4);
    overflow.m_shownIconCount = 2;
    EXPECT_TRUE(headerButtonVisibility(overflow).m_expandShown);
    HeaderButtonInputs expanded = bottom(80, 0);
    expanded.m_expandedWindowActive = true;
    EXPECT_TRUE(headerButtonVisibility(expanded).m_expandShown);

    // A side shelf 70 wide: max(69 + 4, 66) > 70.
    HeaderButtonInputs side = bottom(400, 4);
    side.m_vertical = true;
    side.m_span = 70;
    v = headerButtonVisibility(side);
    EXPECT_TRUE(v.m_sideButtonsDontFit);
    EXPECT_FALSE(v.m_searchShown || v.m_toolbarShown);
    EXPECT_TRUE(v.m_modeCycleButtonHidden);

    // Beside the Dock with no room for an icon: add, search and clear go.
    side.m_span = 120;
    side.m_aroundDock = true;
    side.m_capacity = 0;
    v = headerButtonVisibility(side);
    EXPECT_EQ(v.m_addShown, false);
    EXPECT_FALSE(v.m_searchShown || v.m_clearShown);
    EXPECT_TRUE(v.m_forceHideAddButton);
    EXPECT_TRUE(v.m_expandShown);

    EXPECT_EQ(expandButtonSymbol(true, false, false, false), "chevron.down");
    EXPECT_EQ(expandButtonSymbol(false, false, true, false), "chevron.right");
    EXPECT_EQ(expandButtonSymbol(true, true, true, false), "chevron.up");
    EXPECT_EQ(expandButtonSymbol(false, true, true, false), "chevron.left");
    EXPECT_EQ(expandButtonSymbol(false, true, true, true), "chevron.right");
}

} // namespace
} // namespace kestrup
