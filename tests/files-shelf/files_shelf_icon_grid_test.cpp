#include "app/files-shelf/files_shelf_icon_grid.h"

#include "app/files-shelf/files_shelf_item_images.h"

#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/filename_label.h"
#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_store.h"
#include "app/items/thumbnail_cache.h"
#include "app/preferences/setting_values.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"
#include "tests/support/thumbnail_fixtures.h"

#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class FilesShelfIconGridTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        QPalette palette = m_container.palette();
        palette.setColor(QPalette::Window, QColor(46, 48, 54));
        m_container.setPalette(palette);
        m_container.setAutoFillBackground(true);
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    QList<QUrl> files(const QStringList& names) {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(QUrl::fromLocalFile(writeFile(name, "x")));
        return urls;
    }

    // A bottom shelf 69 high whose single area's inner rectangle is
    // `filesLength` wide, from x = 30.
    FilesShelfGridInput bottomInput(const QList<QUrl>& items, double filesLength) {
        FilesShelfGridInput input;
        m_container.resize(int(filesLength) + 60, 69);
        input.m_layoutRect = QRectF(0, 0, filesLength + 60, 69);
        input.m_thickness = 69;
        input.m_span = filesLength;
        input.m_filesLength = filesLength;
        input.m_iconSize = 40;
        input.m_iconSpacing = 8;
        input.m_rowSpacing = 8;
        input.m_labelHeight = 10;
        input.m_labelGap = 2;
        input.m_labelSideSpacing = 4;
        input.m_otherItems = items;
        input.m_storedItemCount = int(items.size());
        input.m_maxNormalFilesCount = 4;
        return input;
    }

    QList<IconImageView*> icons() const {
        return m_container.findChildren<IconImageView*>(QString(), Qt::FindDirectChildrenOnly);
    }
    IconImageView* iconOf(const QUrl& url) const {
        for (IconImageView* icon : icons()) {
            if (icon->m_associatedFileURL == url)
                return icon;
        }
        return nullptr;
    }

    std::shared_ptr<test::RecordingFilesWindowServices> m_services =
        std::make_shared<test::RecordingFilesWindowServices>();
    FilesWindowController m_controller{m_services};
    QWidget m_container;
};

TEST_F(FilesShelfIconGridTest, ABottomAreaCentresItsRowFromTheInnerLeftEdge) {
    const QList<QUrl> items =
        files({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    const FilesShelfGridResult result =
        layoutFilesShelfIconGrid(m_controller, &m_container, bottomInput(items, 200));

    ASSERT_EQ(result.m_icons.size(), 3);
    const QList<double> expected{32, 80, 128};
    for (int i = 0; i < 3; ++i) {
        const QRectF frame = frameInBottomLeftSpace(result.m_icons[i]);
        EXPECT_EQ(frame.x() - 30, expected[i]) << i;
        EXPECT_EQ(frame.size(), QSizeF(40, 40));
        FilenameLabel* label = result.m_icons[i]->m_associatedFilenameLabel;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->associatedIconView(), result.m_icons[i].data());
        EXPECT_LE(frameInBottomLeftSpace(label).bottom(), frame.y() + 1);
    }
    EXPECT_EQ(m_controller.m_filesShelfAreaFrames.value(0), QRectF(30, 0, 200, 69));
    EXPECT_EQ(m_controller.m_filesAreaPagingPageCounts.value(0), 1);
    EXPECT_FALSE(m_services->m_calls.join(',').contains(QStringLiteral("applyOverflowCountIndicator")));
}

TEST_F(FilesShelfIconGridTest, SideNotesStandOneStepApartAboveTheirSeparator) {
    FilesShelfGridInput input;
    m_container.resize(64, 420);
    input.m_layoutRect = QRectF(0, 0, 64, 420);
    input.m_vertical = true;
    input.m_thickness = 420;
    input.m_span = 64;
    input.m_iconSize = 40;
    input.m_iconSpacing = 8;
    input.m_rowSpacing = 12;
    input.m_labelHeight = 10;
    input.m_labelGap = 2;
    input.m_visibleNotes = files({QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt")});
    input.m_otherItems = files({QStringLiteral("a.txt")});
    input.m_storedItemCount = 4;
    input.m_maxNormalFilesCount = 1;
    m_controller.beginSeparatorLayout(false);
    const FilesShelfGridResult result = layoutFilesShelfIconGrid(m_controller, &m_container, input);

    ASSERT_EQ(result.m_icons.size(), 4);
    const QRectF first = frameInBottomLeftSpace(iconOf(input.m_visibleNotes[0]));
    const QRectF second = frameInBottomLeftSpace(iconOf(input.m_visibleNotes[1]));
    const QRectF last = frameInBottomLeftSpace(iconOf(input.m_visibleNotes[2]));
    EXPECT_EQ(first.y() - second.y(), 52);
    EXPECT_EQ(second.y() - last.y(), 52);
    EXPECT_EQ(first.x(), 12);

    ASSERT_NE(m_controller.m_notesFilesSeparatorView, nullptr);
    const QRectF separator = frameInBottomLeftSpace(m_controller.m_notesFilesSeparatorView);
    EXPECT_EQ(separator.y(), last.y() - input.m_labelHeight - 17);
    EXPECT_EQ(separator.height(), 1);
    EXPECT_TRUE(m_controller.m_notesFilesSeparatorView->isHorizontal());
    EXPECT_TRUE(m_controller.separatorLayoutParticipants().m_notesFilesSeparator);
    // The file sits below the separator.
    EXPECT_LT(frameInBottomLeftSpace(iconOf(input.m_otherItems[0])).bottom(), separator.y());
}

TEST_F(FilesShelfIconGridTest, NewestOnTheRightReversesPlacementButTheBadgeFollowsListOrder) {
    settingValues().showNewestItemOnRightFilesShelfPref.set(true);
    // 100 points hold two columns: the third item is hidden.
    const QList<QUrl> items =
        files({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    layoutFilesShelfIconGrid(m_controller, &m_container, bottomInput(items, 100));

    ASSERT_EQ(icons().size(), 2);
    EXPECT_GT(frameInBottomLeftSpace(iconOf(items[0])).x(), frameInBottomLeftSpace(iconOf(items[1])).x());
    EXPECT_EQ(m_services->m_calls.filter(QStringLiteral("applyOverflowCountIndicator")),
              QStringList{QStringLiteral("applyOverflowCountIndicator(b.txt,1,false)")});
}

TEST_F(FilesShelfIconGridTest, AReorderPreviewDimsTheDraggedItemsAndTheirLabels) {
    const QList<QUrl> items = files({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    m_controller.m_internalReorderPreviewFiles = items;
    m_controller.m_internalReorderPreviewDraggedURLs = {items[1]};
    layoutFilesShelfIconGrid(m_controller, &m_container, bottomInput(items, 200));

    EXPECT_EQ(iconOf(items[0])->alpha(), 1);
    EXPECT_EQ(iconOf(items[1])->alpha(), 0.35);
    EXPECT_EQ(iconOf(items[1])->m_associatedFilenameLabel->alpha(), 0.35);
}

TEST_F(FilesShelfIconGridTest, AreasReuseTheirSeparatorAndAnEmptyAreaShowsItsHeader) {
    const QList<QUrl> items = files({QStringLiteral("a.txt")});
    FilesShelfGridInput input = bottomInput(items, 300);
    input.m_areaCount = 2;
    input.m_layoutAreaIndices = {0, 1};
    m_services->m_itemsPerAreaFor = [](const QList<QUrl>& all, int) { return QList<QList<QUrl>>{all, {}}; };

    m_controller.beginSeparatorLayout(false);
    layoutFilesShelfIconGrid(m_controller, &m_container, input);
    DockSeparatorView* separator = m_controller.m_filesAreaSeparatorViews.value(0);
    ASSERT_NE(separator, nullptr);
    EXPECT_FALSE(separator->isHorizontal());
    EXPECT_EQ(frameInBottomLeftSpace(separator).x(), 180);
    EXPECT_EQ(m_controller.separatorLayoutParticipants(),
              (FilesWindowController::SeparatorParticipants{false, {0}}));
    const QList<QWidget*> headers = m_container.findChildren<QWidget*>(
        QString::fromLatin1(FilesWindowController::filesAreaPlaceholderLabelIdentifier));
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(frameInBottomLeftSpace(headers[0]), QRectF(180, 0, 150, 69));

    // The next pass, with the first area's views cleared, reuses the view.
    qDeleteAll(icons());
    m_controller.beginSeparatorLayout(false);
    layoutFilesShelfIconGrid(m_controller, &m_container, input);
    EXPECT_EQ(m_controller.m_filesAreaSeparatorViews.value(0), separator);
    EXPECT_EQ(m_controller.m_filesAreaSeparatorViews.size(), 1);
}

TEST_F(FilesShelfIconGridTest, AnEmptyShelfShowsOnlyItsPlaceholderSymbol) {
    const FilesShelfGridResult result =
        layoutFilesShelfIconGrid(m_controller, &m_container, bottomInput({}, 200));
    EXPECT_TRUE(result.m_showedEmptyShelfPlaceholder);
    EXPECT_TRUE(icons().isEmpty());
    QWidget* placeholder = nullptr;
    for (QWidget* child : m_container.findChildren<QWidget*>()) {
        if (child->property("tag").toInt() == 61925)
            placeholder = child;
    }
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(frameInBottomLeftSpace(placeholder), QRectF(122, 26, 16, 16));
}

TEST(FilesShelfGridGeometry, AreaSlotsInsetsAndBoundsFollowTheShelfEdge) {
    const QRectF files(30, 0, 300, 69);
    EXPECT_EQ(areaSlotFrame(false, 1, files, 3), QRectF(130, 0, 100, 69));
    EXPECT_EQ(areaSlotFrame(true, 0, QRectF(0, 40, 64, 300), 3), QRectF(0, 240, 64, 100));
    EXPECT_EQ(areaSlotFrame(true, 2, QRectF(0, 40, 64, 300), 3), QRectF(0, 40, 64, 100));

    struct InsetCase {
        int m_position;
        double m_iconSpacing;
        QRectF m_expected;
    };
    const QRectF slot(130, 0, 100, 69);
    for (const InsetCase& c :
         {InsetCase{0, 12, QRectF(130, 0, 84, 69)}, InsetCase{1, 12, QRectF(146, 0, 68, 69)},
          InsetCase{2, 12, QRectF(146, 0, 84, 69)}, InsetCase{1, 2, QRectF(140, 0, 80, 69)},
          InsetCase{1, 8, QRectF(144, 0, 72, 69)}})
        EXPECT_EQ(insetAreaFrameForSeparators(false, 3, c.m_position, slot, c.m_iconSpacing), c.m_expected)
            << c.m_position << " spacing " << c.m_iconSpacing;
    EXPECT_EQ(insetAreaFrameForSeparators(true, 3, 1, slot, 8), slot);
    EXPECT_EQ(insetAreaFrameForSeparators(false, 1, 0, slot, 8), slot);

    const AreaVerticalBounds firstSide = areaVerticalBounds(true, 0, 2, QRectF(0, 100, 64, 200));
    EXPECT_EQ(firstSide.m_top, 294);
    EXPECT_EQ(firstSide.m_bottom, 113);
    const AreaVerticalBounds lastSide = areaVerticalBounds(true, 1, 2, QRectF(0, 100, 64, 200));
    EXPECT_EQ(lastSide.m_top, 287);
    EXPECT_EQ(lastSide.m_bottom, 106);
    EXPECT_EQ(areaHeaderFrame(true, QRectF(0, 100, 64, 200), 287, 106, 10), QRectF(0, 106, 64, 171));
    EXPECT_EQ(areaHeaderFrame(false, slot, 69, 0, 10), slot);
}

TEST(FilesShelfGridGeometry, ColumnsRowsAndDecorationRoomOfAnArea) {
    struct Case {
        const char* m_name;
        bool m_vertical;
        bool m_expanded;
        QRectF m_inner;
        double m_top;
        double m_bottom;
        AreaColumnsAndRows m_expected;
    };
    const QList<Case> cases{
        {"bottom 200 wide", false, false, QRectF(0, 0, 200, 69), 69, 0, {4, 1}},
        {"bottom narrower than an icon", false, false, QRectF(0, 0, 39, 69), 69, 0, {0, 0}},
        {"expanded bottom 160 high", false, true, QRectF(0, 0, 200, 160), 160, 0, {4, 3}},
        {"bottom 64 wide", false, false, QRectF(0, 0, 64, 69), 69, 0, {1, 1}},
        {"side rows", true, false, QRectF(0, 0, 64, 300), 294, 6, {1, 5}},
        {"expanded wide side", true, true, QRectF(0, 0, 300, 300), 294, 6, {3, 5}},
        {"side too low", true, false, QRectF(0, 0, 64, 40), 34, 6, {1, 0}},
    };
    for (const Case& c : cases) {
        const AreaColumnsAndRows result = areaColumnsAndRows(c.m_vertical, c.m_expanded, c.m_inner, c.m_inner,
                                                             c.m_top, c.m_bottom, 10, 40, 8, 12, 10);
        EXPECT_EQ(result.m_columns, c.m_expected.m_columns) << c.m_name;
        EXPECT_EQ(result.m_rows, c.m_expected.m_rows) << c.m_name;
    }

    EXPECT_TRUE(areaDecorationFits(false, QRectF(0, 0, 46, 24), 40, 10));
    EXPECT_FALSE(areaDecorationFits(false, QRectF(0, 0, 45, 24), 40, 10));
    EXPECT_FALSE(areaDecorationFits(false, QRectF(0, 0, 46, 23), 40, 10));
    EXPECT_TRUE(areaDecorationFits(true, QRectF(0, 0, 22, 48), 40, 10));
    EXPECT_FALSE(areaDecorationFits(true, QRectF(0, 0, 21, 48), 40, 10));
    EXPECT_FALSE(areaDecorationFits(true, QRectF(0, 0, 22, 47), 40, 10));
}

TEST(FilesShelfGridGeometry, TheNotesSectionFrameFollowsTheShelfEdge) {
    struct Case {
        const char* m_name;
        bool m_vertical;
        QRectF m_layoutRect;
        QRectF m_filesRect;
        double m_span;
        double m_notesLength;
        double m_bottomMargin;
        QRectF m_expected;
    };
    const QList<Case> cases{
        // A side shelf: the band above the areas, between the edge insets.
        {"side", true, QRectF(0, 0, 64, 420), QRectF(0, 40, 64, 260), 64, 0, 8, QRectF(8, 300, 48, 120)},
        {"side, moved layout", true, QRectF(5, 10, 64, 420), QRectF(5, 40, 64, 260), 64, 0, 8,
         QRectF(13, 300, 48, 130)},
        {"side narrower than its insets", true, QRectF(0, 0, 12, 420), QRectF(0, 40, 12, 260), 12, 0, 8,
         QRectF(8, 300, 0, 120)},
        {"side, areas above the top", true, QRectF(0, 0, 64, 100), QRectF(0, 40, 64, 90), 64, 0, 8,
         QRectF(8, 130, 48, 0)},
        // A bottom shelf: right of the header buttons, the margin kept free.
        {"bottom", false, QRectF(0, 0, 420, 69), QRectF(130, 0, 290, 69), 390, 100, 8,
         QRectF(30, 8, 100, 53)},
        {"bottom with a paging reserve", false, QRectF(0, 0, 420, 69), QRectF(130, 0, 290, 69), 390, 100, 24,
         QRectF(30, 24, 100, 21)},
        {"bottom, moved layout", false, QRectF(10, 5, 420, 69), QRectF(140, 5, 290, 69), 390, 100, 8,
         QRectF(40, 13, 100, 53)},
        {"bottom, margins taller than the shelf", false, QRectF(0, 0, 420, 40), QRectF(130, 0, 290, 40), 390,
         -5, 24, QRectF(30, 24, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notesSectionFrame(c.m_vertical, c.m_layoutRect, c.m_filesRect, 8, c.m_span, c.m_notesLength,
                                    c.m_bottomMargin),
                  c.m_expected)
            << c.m_name;
}

TEST_F(FilesShelfIconGridTest, APagingReserveIsTakenOnlyOnABottomShelfWithUnitsAndAlwaysForgotten) {
    struct Case {
        bool m_vertical;
        bool m_hasUnits;
        std::optional<double> m_remembered;
        double m_expected;
    };
    const QList<Case> cases{
        {false, true, 24, 24}, {false, false, 24, 0},          {true, true, 24, 0},
        {true, false, 24, 0},  {false, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        m_controller.m_pendingBottomPagingSeparatorReserveSnapshot = c.m_remembered;
        EXPECT_EQ(m_controller.consumeBottomPagingSeparatorReserve(c.m_vertical, c.m_hasUnits), c.m_expected)
            << "vertical " << c.m_vertical << " units " << c.m_hasUnits;
        EXPECT_FALSE(m_controller.m_pendingBottomPagingSeparatorReserveSnapshot.has_value());
    }
}

TEST_F(FilesShelfIconGridTest, TheRememberedPagingReserveKeepsTheNotesSectionOffTheEdgesOnce) {
    const QList<QUrl> items = files({QStringLiteral("a.txt")});
    FilesShelfGridInput input = bottomInput(items, 300);
    input.m_visibleNotes = files({QStringLiteral("Notes/idea.txt")});
    input.m_notesLength = 100;
    input.m_filesLength = 200;
    m_container.resize(420, 69);
    input.m_layoutRect = QRectF(0, 0, 420, 69);

    m_controller.m_pendingBottomPagingSeparatorReserveSnapshot = 20;
    layoutFilesShelfIconGrid(m_controller, &m_container, input);
    EXPECT_EQ(m_controller.m_notesPagingAreaFrame, QRectF(30, 20, 100, 29));
    ASSERT_NE(m_controller.m_notesFilesSeparatorView, nullptr);
    EXPECT_EQ(frameInBottomLeftSpace(m_controller.m_notesFilesSeparatorView), QRectF(130, 20, 1, 29));

    // The next pass has no reserve left.
    qDeleteAll(icons());
    layoutFilesShelfIconGrid(m_controller, &m_container, input);
    EXPECT_EQ(m_controller.m_notesPagingAreaFrame, QRectF(30, 8, 100, 53));
}

TEST_F(FilesShelfIconGridTest, ASideShelfPassForgetsTheBottomShelfsPagingReserve) {
    // A reserve left for a bottom shelf must not reach the bottom shelf that
    // follows a side-shelf pass.
    m_controller.m_pendingBottomPagingSeparatorReserveSnapshot = 20;
    FilesShelfGridInput side;
    m_container.resize(64, 420);
    side.m_layoutRect = QRectF(0, 0, 64, 420);
    side.m_vertical = true;
    side.m_span = 64;
    side.m_iconSize = 40;
    side.m_labelHeight = 10;
    side.m_otherItems = files({QStringLiteral("a.txt")});
    side.m_storedItemCount = 1;
    side.m_maxNormalFilesCount = 1;
    layoutFilesShelfIconGrid(m_controller, &m_container, side);
    EXPECT_FALSE(m_controller.m_pendingBottomPagingSeparatorReserveSnapshot.has_value());
}

TEST_F(FilesShelfIconGridTest, TheShelfsOwnStacksAndAreasReachTheGrid) {
    // The controller with the program's services: its stack files and the
    // item store's areas answer the grid.
    settingValues().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Storage"))));
    settingValues().filesShelfDragDropAreasEnabledPref.set(true);
    settingValues().filesShelfDragDropAreaActivesPref.set({true, true, false});
    settingValues().showCustomFileLabel.set(false);
    FilesWindowController controller;
    const QList<QUrl> members =
        files({QStringLiteral("m1.txt"), QStringLiteral("m2.txt"), QStringLiteral("m3.txt"),
               QStringLiteral("m4.txt"), QStringLiteral("m5.txt")});
    const std::optional<QUrl> stack = controller.createStackFile(members);
    ASSERT_TRUE(stack.has_value());
    const QList<QUrl> loose = files({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    const QList<QUrl> notes = files({QStringLiteral("Storage/.Kestrup/Notes/idea.txt")});
    controller.m_storedFiles = {*stack, loose[0], loose[1], notes[0]};
    controller.assignFileToArea(1, loose[1]);
    controller.addFileToArea(1, *stack);

    const QList<QList<QUrl>> expectedAreas{{*stack, loose[0]}, {*stack, loose[1]}};
    EXPECT_EQ(controller.services().itemsPerArea(controller), expectedAreas);

    FilesShelfGridInput input = bottomInput(controller.m_storedFiles.mid(0, 3), 400);
    input.m_areaCount = 2;
    input.m_layoutAreaIndices = {0, 1};
    layoutFilesShelfIconGrid(controller, &m_container, input);

    QHash<int, QList<QUrl>> shownByArea;
    for (IconImageView* icon : icons()) {
        ASSERT_TRUE(icon->m_associatedFilesShelfAreaIndex.has_value());
        const int area = *icon->m_associatedFilesShelfAreaIndex;
        shownByArea[area].append(icon->m_associatedFileURL);
        EXPECT_TRUE(controller.m_filesShelfAreaFrames.value(area).contains(frameInBottomLeftSpace(icon)))
            << icon->m_associatedFileURL.fileName().toStdString();
        if (icon->m_associatedFileURL != *stack)
            continue;
        // The composite of the five members, with its count, under the
        // stack's own title.
        EXPECT_EQ(icon->image(), makeStackCompositeImage(members, 40));
        EXPECT_EQ(stackCompositeLayout(members, 40).m_badgeCount, 5);
        EXPECT_EQ(icon->toolTip(), QStringLiteral("5 files"));
    }
    EXPECT_EQ(shownByArea.value(0), expectedAreas[0]);
    EXPECT_EQ(shownByArea.value(1), expectedAreas[1]);
}

TEST_F(FilesShelfIconGridTest, AreaTagFiltersKeepOnlyTheTaggedItems) {
    const QList<QUrl> items = files({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    settingValues().filesShelfAreaTagFiltersPref.set({{}, {2, 5}});
    EXPECT_EQ(areaTagFilterList(1), (QList<int>{2, 5}));
    EXPECT_TRUE(areaTagFilterList(7).isEmpty());
    EXPECT_EQ(filterAreaItemsByTags(items, 0, areaTagFilterList(0)), items);

    setShelfLocalTagNumber(5, items[1], QStringLiteral("filesShelf.area.1"));
    setShelfLocalTagNumber(5, items[0], QStringLiteral("filesShelf.area.0"));
    EXPECT_EQ(filterAreaItemsByTags(items, 1, areaTagFilterList(1)), QList<QUrl>{items[1]});
}

TEST_F(FilesShelfIconGridTest, LaidOutShelvesAreSavedForAPersonToLookAt) {
    settingValues().generateThumbnailsPref.set(true);
    QList<QUrl> pictures;
    const QList<QColor> colours{QColor(220, 80, 60), QColor(60, 140, 220), QColor(90, 180, 90)};
    for (int i = 0; i < 3; ++i)
        pictures.append(QUrl::fromLocalFile(writeFile(QStringLiteral("picture%1.png").arg(i),
                                                      test::encodedImage(QSize(160, 120), colours[i]))));
    const QList<QUrl> notes = files({QStringLiteral("Notes/idea.txt")});
    const int storedBefore = ThumbnailCache::shared().count();
    // The thumbnails arrive on later turns; the grab waits for them.
    const auto waitForThumbnails = [&] {
        test::waitUntil([&] { return ThumbnailCache::shared().count() >= storedBefore + 3; });
        test::processEvents();
    };

    FilesShelfGridInput bottom = bottomInput(pictures, 300);
    bottom.m_visibleNotes = notes;
    bottom.m_notesLength = 100;
    bottom.m_filesLength = 200;
    m_container.resize(420, 69);
    bottom.m_layoutRect = QRectF(0, 0, 420, 69);
    layoutFilesShelfIconGrid(m_controller, &m_container, bottom);
    waitForThumbnails();
    test::saveArtefact(m_container.grab().toImage(), QStringLiteral("files-shelf-grid-bottom"));

    QWidget side;
    side.setPalette(m_container.palette());
    side.setAutoFillBackground(true);
    side.resize(72, 420);
    FilesShelfGridInput vertical;
    vertical.m_layoutRect = QRectF(0, 0, 72, 420);
    vertical.m_vertical = true;
    vertical.m_span = 72;
    vertical.m_iconSize = 40;
    vertical.m_rowSpacing = 12;
    vertical.m_labelHeight = 10;
    vertical.m_labelGap = 2;
    vertical.m_visibleNotes = notes;
    vertical.m_otherItems = pictures;
    vertical.m_storedItemCount = 4;
    vertical.m_maxNormalFilesCount = 3;
    layoutFilesShelfIconGrid(m_controller, &side, vertical);
    test::processEvents();
    test::saveArtefact(side.grab().toImage(), QStringLiteral("files-shelf-grid-side"));
    EXPECT_EQ(side.findChildren<IconImageView*>().size(), 4);
}

} // namespace
} // namespace kestrup
