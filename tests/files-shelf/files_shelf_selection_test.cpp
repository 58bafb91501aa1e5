#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/filename_label.h"
#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/files_shelf_selection_fixture.h"
#include "tests/support/kestrup_test.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FilesShelfSelectionFixture;

class FilesShelfSelectionTest : public FilesShelfSelectionFixture {
protected:
    void select(IconImageView* view, bool selected = true) {
        view->m_isSelected = selected;
        c().toggleIconSelection(view);
    }
    bool key(int code, Qt::KeyboardModifiers modifiers) {
        const QKeyEvent event(QEvent::KeyPress, code, modifiers);
        return c().performKeyEquivalent(event);
    }
    bool popoverShown() const { return m_popover && m_popover->isVisible(); }
};

TEST_F(FilesShelfSelectionTest, TogglingKeepsTheListAndRefreshesThePopoverOnce) {
    const QList<QUrl> f = files({"a.txt", "b.txt"});
    IconImageView* a = icon(f[0]);
    IconImageView* b = icon(f[1], std::nullopt, nullptr, 50);

    select(a);
    select(b);
    select(a); // already listed: still one entry, still a refresh
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({a, b}));
    settle();
    EXPECT_EQ(m_selection->m_popoverShows, 1);

    m_popover->show();
    select(a, false);
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({b}));
    settle();
    EXPECT_FALSE(popoverShown());
    EXPECT_EQ(m_selection->m_popoverShows, 1);

    // An icon the shelf made reports its own toggles.
    IconImageView* made = c().makeFilesShelfIconView(f[0], false, false, std::nullopt, 40, 100, 4);
    made->setParent(m_theme);
    made->toggleSelection();
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({b, made}));
    made->toggleSelection();
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({b}));
}

TEST_F(FilesShelfSelectionTest, ARelayoutSelectsEachFileOnItsFirstIconAgain) {
    const QList<QUrl> f = files({"a.txt", "b.txt", "B.TXT"});
    QWidget* stackView = new QWidget(m_theme);
    IconImageView* firstA = icon(f[0], 0);
    IconImageView* b = icon(f[1], 0, stackView, 50);
    IconImageView* secondA = icon(f[0], 1, nullptr, 100);
    IconImageView* upperB = icon(f[2], 1, nullptr, 150);
    b->setSuppressSelectionAndDeleteButtons(true);

    // Two files: both selected, the popover refreshed.
    c().restoreIconSelection(m_theme, {f[0], f[1]});
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({firstA, b}));
    EXPECT_TRUE(firstA->m_isSelected && b->m_isSelected);
    EXPECT_FALSE(secondA->m_isSelected || upperB->m_isSelected);
    ASSERT_TRUE(firstA->selectionCheckbox() && b->selectionCheckbox());
    EXPECT_FALSE(firstA->selectionCheckbox()->isHidden());
    EXPECT_TRUE(b->selectionCheckbox()->isHidden());
    EXPECT_EQ(c().selectedFilePathKeys(), QStringList({f[0].toLocalFile(), f[1].toLocalFile()}));
    settle();
    EXPECT_EQ(m_selection->m_popoverShows, 1);

    // One icon: the popover is neither opened nor closed.
    m_popover->show();
    c().restoreIconSelection(m_theme, {f[2]});
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({upperB}));
    settle();
    EXPECT_TRUE(popoverShown());
    EXPECT_EQ(m_selection->m_popoverShows, 1);

    // Nothing to restore leaves the list; nothing matched empties it and
    // closes the popover.
    c().restoreIconSelection(m_theme, {});
    EXPECT_EQ(c().selectedIcons().size(), 1);
    c().restoreIconSelection(m_theme, {QUrl::fromLocalFile(home() + "/Work/A.TXT")});
    EXPECT_TRUE(c().selectedIcons().isEmpty());
    EXPECT_FALSE(popoverShown());
}

TEST_F(FilesShelfSelectionTest, ClearingDeselectsEveryIconAndClosesThePopover) {
    const QList<QUrl> f = files({"a.txt", "b.txt"});
    c().restoreIconSelection(m_theme, {});
    IconImageView* a = icon(f[0]);
    IconImageView* b = icon(f[1], std::nullopt, nullptr, 50);
    c().restoreIconSelection(m_theme, {f[0], f[1]});
    m_popover->show();

    c().clearSelectedIcons();
    EXPECT_TRUE(c().selectedIcons().isEmpty());
    EXPECT_FALSE(a->m_isSelected || b->m_isSelected);
    EXPECT_TRUE(a->selectionCheckbox()->isHidden());
    EXPECT_EQ(a->selectionCheckbox()->text(), QString::fromUtf8("\u2713"));
    EXPECT_FALSE(popoverShown());

    // Clearing an empty selection still closes an open popover.
    m_popover->show();
    c().clearSelectedIcons();
    EXPECT_FALSE(popoverShown());
}

TEST_F(FilesShelfSelectionTest, SelectingAllTouchesOnlyTheVisibleThemeViewsOwnIcons) {
    const QList<QUrl> f = files({"a.txt", "b.txt", "c.txt"});
    IconImageView* a = icon(f[0], 0);
    IconImageView* b = icon(f[1], 1, nullptr, 50);
    QWidget* nested = new QWidget(m_theme);
    IconImageView* inner = icon(f[2], 0, nested);
    auto* opaque = new QWidget(c().window());
    IconImageView* elsewhere = icon(f[2], 0, opaque);

    c().selectAllFiles();
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({a, b}));
    EXPECT_FALSE(inner->m_isSelected || elsewhere->m_isSelected);
    c().deSelectAllFiles();
    EXPECT_TRUE(c().selectedIcons().isEmpty());

    // By area: every shown icon of the area, nested ones too; hidden ones not.
    b->hide();
    menus::MenuEntry sender;
    sender.m_representedObject = 0;
    c().selectAllFilesInArea(sender);
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({a, inner}));
    EXPECT_EQ(c().visibleIconViewsInArea(0), QList<IconImageView*>({a, inner}));
    sender.m_representedObject = QStringLiteral("1");
    c().selectAllFilesInArea(sender);
    EXPECT_EQ(c().selectedIcons().size(), 2);
}

TEST_F(FilesShelfSelectionTest, CtrlBackspacePressesTheDeleteOverlays) {
    const QList<QUrl> f = files({"a.txt", "b.txt"});
    IconImageView* a = icon(f[0]);
    IconImageView* b = icon(f[1], std::nullopt, nullptr, 50);
    QWidget* window = c().window();
    window->show();

    select(a);
    select(b);
    EXPECT_TRUE(key(Qt::Key_Backspace, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(m_selection->m_pressedOverlays, QList<IconImageView*>({a, b}));
    // The window's own key presses reach the same command.
    c().installKeyEquivalentHandling();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier);
    QCoreApplication::sendEvent(window, &press);
    EXPECT_EQ(m_selection->m_pressedOverlays.size(), 4);

    // Nothing selected: the icon under the pointer, else a beep.
    c().clearSelectedIcons();
    m_selection->m_pressedOverlays.clear();
    QPoint pointer = window->mapToGlobal(QPoint(10 + 60, 20 + 20));
    c().m_selectionPointerLocationProvider = [&pointer] { return pointer; };
    EXPECT_TRUE(key(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(m_selection->m_pressedOverlays, QList<IconImageView*>({b}));
    pointer = window->mapToGlobal(QPoint(-5, 50));
    EXPECT_TRUE(key(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(m_selection->m_pressedOverlays.size(), 1);
    EXPECT_EQ(m_prompter.m_beeps, 1);

    // Without Ctrl, or while the search holds the keys, the event goes on.
    EXPECT_FALSE(key(Qt::Key_Backspace, Qt::NoModifier));
    m_selection->m_searchHasKeys = true;
    EXPECT_FALSE(key(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(m_prompter.m_beeps, 1);
}

TEST_F(FilesShelfSelectionTest, CtrlCCopiesTheSelectedFilesWithStacksExpanded) {
    recordRelayoutsAndMessages();
    const QList<QUrl> f = files({"a.txt", "b.txt", "c.txt"});
    const std::optional<QUrl> stack = c().createStackFile(f);
    ASSERT_TRUE(stack);
    QClipboard* clipboard = QGuiApplication::clipboard();

    clipboard->setText(QStringLiteral("before"));
    EXPECT_TRUE(key(Qt::Key_C, Qt::ControlModifier));
    const QMimeData* emptied = clipboard->mimeData();
    EXPECT_TRUE(!emptied || (!emptied->hasText() && !emptied->hasUrls()));
    EXPECT_TRUE(m_messages.isEmpty());

    select(icon(*stack));
    EXPECT_FALSE(key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(key(Qt::Key_C, Qt::ControlModifier));
    const QMimeData* data = clipboard->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), f);
    const QByteArray expected =
        "copy\n" + f[0].toEncoded() + "\n" + f[1].toEncoded() + "\n" + f[2].toEncoded();
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")), expected);
    EXPECT_EQ(m_messages, QStringList({"Copied 3 files to Clipboard"}));

    // Each selected file asks its own icon to move it to the Bin.
    IconImageView* other = icon(f[0], std::nullopt, nullptr, 50);
    select(other);
    c().deleteSelectedFiles();
    EXPECT_EQ(m_selection->m_deletedIcons.size(), 2);
    EXPECT_EQ(m_selection->m_deletedIcons.last(), other);
}

TEST_F(FilesShelfSelectionTest, ItemViewsAreFoundClearedAndHiddenOnARealTree) {
    const QList<QUrl> f = files({"a.txt", "b.txt"});
    IconImageView* a = icon(f[0]);
    auto* stackView = new QWidget(m_theme);
    IconImageView* nested = icon(f[1], std::nullopt, stackView);
    icon(f[1], std::nullopt, a); // an icon inside an icon is not searched
    EXPECT_EQ(FilesWindowController::collectIconViews(m_theme), QList<IconImageView*>({a, nested}));

    auto* header = new QToolButton(m_theme);
    c().m_addButton = header;
    auto* settings = new QToolButton(m_theme);
    settings->setProperty("tag", 61926);
    auto* indicator = new QLabel(m_theme);
    indicator->setObjectName(FilesWindowController::filesHiddenItemsIndicatorIdentifier);
    auto* placeholder = new QLabel(m_theme);
    placeholder->setObjectName(FilesWindowController::filesAreaPlaceholderLabelIdentifier);
    auto* tagged = new QLabel(m_theme);
    tagged->setProperty("tag", 61927);
    auto* separator = new DockSeparatorView(m_theme);
    auto* other = new QLabel(m_theme);

    QPointer<QWidget> removed[] = {a, placeholder, tagged, separator};
    c().removeShelfItemViews(m_theme);
    for (QWidget* kept :
         {static_cast<QWidget*>(header), static_cast<QWidget*>(settings), static_cast<QWidget*>(indicator),
          static_cast<QWidget*>(stackView), static_cast<QWidget*>(other)})
        EXPECT_EQ(kept->parentWidget(), m_theme.data()) << kept->metaObject()->className();
    for (const QPointer<QWidget>& view : removed)
        EXPECT_TRUE(!view || view->parentWidget() != m_theme.data());

    // Hiding for the drag zoom remembers the state seen the first time.
    IconImageView* shown = icon(f[0]);
    IconImageView* hiddenBefore = icon(f[1]);
    hiddenBefore->hide();
    c().hideThemeViewContent(true);
    shown->show();
    c().hideThemeViewContent(true);
    EXPECT_TRUE(shown->isHidden());
    ASSERT_TRUE(c().m_zoomDragHiddenViewStates.contains(shown));
    EXPECT_FALSE(c().m_zoomDragHiddenViewStates.value(shown).m_wasHidden);
    EXPECT_TRUE(c().m_zoomDragHiddenViewStates.value(hiddenBefore).m_wasHidden);
    c().unhideThemeViewContent();
    EXPECT_FALSE(shown->isHidden() || hiddenBefore->isHidden());

    // The whole shelf goes for the drop zones, unless they use the areas.
    c().m_dropZonesContainerView = new QWidget(c().window());
    c().m_lastDropZoneInternalAreaStyleMode = true;
    EXPECT_FALSE(c().shouldHideShelfElementsForDropZones());
    c().m_lastDropZoneInternalAreaStyleMode = false;
    EXPECT_TRUE(c().shouldHideShelfElementsForDropZones());
    c().hideShelfElementsForDropZones();
    EXPECT_TRUE(shown->isHidden() && header->isHidden() && settings->isHidden());
    EXPECT_TRUE(m_services->m_calls.contains("setZoomDragViewsHidden(true,false)"));
}

TEST_F(FilesShelfSelectionTest, TheLastHoveredZoneKeepsItsFrameAfterItsViewGoes) {
    virtualClock().advance(7);
    const double now = dispatch::uptime();
    auto* loose = new QWidget;
    c().recordLastHoveredDropZone(2, loose);
    EXPECT_EQ(c().m_lastHoveredDropZoneIndex, 2);
    EXPECT_FALSE(c().m_lastHoveredDropZoneScreenFrame);
    EXPECT_EQ(c().m_lastHoveredDropZoneTimestamp, now);
    delete loose;

    c().window()->move(100, 200);
    auto* zone = new QWidget(m_theme);
    zone->setGeometry(5, 6, 30, 20);
    c().recordLastHoveredDropZone(4, zone);
    ASSERT_TRUE(c().m_lastHoveredDropZoneScreenFrame);
    const QRectF frame = *c().m_lastHoveredDropZoneScreenFrame;
    EXPECT_EQ(frame.size(), QSizeF(30, 20));
    delete zone;
    EXPECT_FALSE(c().m_lastHoveredDropZoneAnchorView);
    EXPECT_EQ(c().m_lastHoveredDropZoneIndex, 4);
    EXPECT_EQ(c().m_lastHoveredDropZoneScreenFrame, frame);
}

TEST_F(FilesShelfSelectionTest, AShelfWithTwoSelectedIconsIsDrawn) {
    QWidget* window = c().window();
    window->setStyleSheet(QStringLiteral("background: #2b2b30;"));
    const QList<QUrl> f = files({"a.txt", "b.txt", "c.txt"});
    QList<IconImageView*> icons;
    for (int i = 0; i < 3; ++i) {
        IconImageView* view = icon(f[i], std::nullopt, nullptr, 10 + i * 60);
        QImage image(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(90, 140, 220));
        view->setImage(image);
        icons.append(view);
    }
    c().restoreIconSelection(m_theme, {f[0], f[2]});
    window->show();
    settle();
    EXPECT_EQ(c().selectedIcons(), QList<IconImageView*>({icons[0], icons[2]}));
    EXPECT_TRUE(icons[0]->selectionCheckbox()->isVisible());
    EXPECT_FALSE(icons[1]->selectionCheckbox() && icons[1]->selectionCheckbox()->isVisible());
    test::saveArtefact(window->grab().toImage(), QStringLiteral("files-shelf-two-selected-icons"));
}

} // namespace
} // namespace kestrup
