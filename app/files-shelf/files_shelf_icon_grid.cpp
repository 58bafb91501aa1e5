#include "app/files-shelf/files_shelf_icon_grid.h"

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_item_images.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/filename_label.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/foundation/views/section_label.h"
#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_store.h"
#include "app/preferences/setting_values.h"
#include "platform/symbols/symbols.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr int kEmptyShelfPlaceholderTag = 61925;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString rectText(const QRectF& rect) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

int ceilDiv(qsizetype count, int per) {
    return int((count + per - 1) / per);
}

} // namespace

void setFrameInBottomLeftSpace(QWidget* child, const QRectF& frame) {
    if (!child)
        return;
    const double parentHeight = child->parentWidget() ? child->parentWidget()->height() : frame.bottom();
    const QRectF flipped(frame.x(), parentHeight - frame.y() - frame.height(), frame.width(), frame.height());
    child->setGeometry(flipped.toRect());
}

QRectF frameInBottomLeftSpace(const QWidget* child) {
    const QRectF geometry(child->geometry());
    const double parentHeight = child->parentWidget() ? child->parentWidget()->height() : geometry.bottom();
    return QRectF(geometry.x(), parentHeight - geometry.y() - geometry.height(), geometry.width(),
                  geometry.height());
}

// --- geometry -------------------------------------------------------------------------

QRectF filesRectForAreas(bool vertical, const QRectF& layoutRect, double notesLength, double filesLength,
                         double topMargin, double bottomMargin, std::optional<double> notesBottom) {
    if (!vertical)
        return QRectF(layoutRect.x() + 30 + notesLength, layoutRect.y(), std::max(0.0, filesLength),
                      layoutRect.height());
    const double bottom = layoutRect.y() + bottomMargin;
    const double top = notesBottom ? *notesBottom : layoutRect.y() + layoutRect.height() - topMargin;
    return QRectF(layoutRect.x(), bottom, layoutRect.width(), std::max(0.0, top - bottom));
}

QRectF areaSlotFrame(bool vertical, int position, const QRectF& filesRect, int layoutAreaCount) {
    const int count = std::max(1, layoutAreaCount);
    if (vertical) {
        const double length = filesRect.height() / count;
        return QRectF(filesRect.x(), filesRect.y() + filesRect.height() - (position + 1) * length,
                      filesRect.width(), length);
    }
    const double length = filesRect.width() / count;
    return QRectF(filesRect.x() + position * length, filesRect.y(), length, filesRect.height());
}

QRectF insetAreaFrameForSeparators(bool vertical, int layoutAreaCount, int position, const QRectF& slot,
                                   double iconSpacing) {
    if (vertical || layoutAreaCount < 2)
        return slot;
    const double gap = iconSpacing + 6 < 16 ? std::max(iconSpacing + 6, 10.0) : 16.0;
    double left = slot.left();
    double right = slot.left() + slot.width();
    if (position > 0)
        left += gap;
    if (position < layoutAreaCount - 1)
        right -= gap;
    return QRectF(left, slot.y(), std::max(0.0, right - left), slot.height());
}

AreaVerticalBounds areaVerticalBounds(bool vertical, int position, int layoutAreaCount, const QRectF& slot) {
    const double maxY = slot.y() + slot.height();
    if (!vertical)
        return {maxY, slot.y()};
    const double separatorThickness = 1;
    const bool last = position >= layoutAreaCount - 1;
    return {maxY - (position > 0 ? separatorThickness + 12 : 6),
            slot.y() + (last ? 6 : separatorThickness + 12)};
}

QRectF areaHeaderFrame(bool vertical, const QRectF& slot, double top, double bottom, double labelRoom) {
    if (!vertical)
        return slot;
    return QRectF(slot.x(), bottom, slot.width(), std::max(0.0, top - bottom - labelRoom));
}

QRectF notesSectionFrame(bool vertical, const QRectF& layoutRect, const QRectF& filesRect, double edgeInset,
                         double span, double notesLength, double bottomMargin) {
    if (vertical) {
        const double filesTop = filesRect.y() + filesRect.height();
        return QRectF(layoutRect.x() + edgeInset, filesTop, std::max(0.0, span - 2 * edgeInset),
                      std::max(0.0, layoutRect.y() + layoutRect.height() - filesTop));
    }
    return QRectF(layoutRect.x() + 30, layoutRect.y() + bottomMargin, std::max(0.0, notesLength),
                  std::max(0.0, layoutRect.height() - 2 * bottomMargin));
}

bool areaDecorationFits(bool vertical, const QRectF& slot, double iconSize, double labelHeight) {
    if (vertical)
        return slot.height() >= std::max(iconSize + 8, 24.0) &&
               slot.width() >= std::min(std::max(0.55 * iconSize, 12.0), 22.0);
    return slot.width() >= std::max(iconSize + 6, 24.0) && slot.height() >= std::max(labelHeight + 6, 24.0);
}

AreaColumnsAndRows areaColumnsAndRows(bool vertical, bool expanded, const QRectF& inner, const QRectF& slot,
                                      double top, double bottom, double labelRoom, double iconSize,
                                      double iconSpacing, double rowSpacing, double labelHeight) {
    const int raw = int(std::floor((std::max(0.0, inner.width()) + iconSpacing) / (iconSize + iconSpacing)));
    AreaColumnsAndRows result;
    if (vertical) {
        result.m_columns = expanded ? std::min(3, std::max(1, raw)) : 1;
        const int rows =
            int(std::floor((std::max(0.0, top - bottom - labelRoom) + rowSpacing) / (rowSpacing + iconSize)));
        result.m_rows = rows < 1 ? 0 : rows;
        return result;
    }
    result.m_columns = inner.width() < iconSize ? 0 : std::max(1, raw);
    if (result.m_columns == 0)
        result.m_rows = 0;
    else if (expanded)
        result.m_rows = std::clamp(int(std::floor((std::max(0.0, slot.height() - labelHeight) + iconSpacing) /
                                                  (iconSpacing + iconSize))),
                                   1, 3);
    else
        result.m_rows = 1;
    return result;
}

QList<int> areaTagFilterList(int areaIndex) {
    const QList<QList<int>> filters = settingValues().filesShelfAreaTagFiltersPref.get();
    return areaIndex >= 0 && areaIndex < filters.size() ? filters[areaIndex] : QList<int>();
}

QList<QUrl> filterAreaItemsByTags(const QList<QUrl>& items, int areaIndex, const QList<int>& filter) {
    if (filter.isEmpty())
        return items;
    const QString scope = QStringLiteral("filesShelf.area.") + QString::number(areaIndex);
    QList<QUrl> kept;
    for (const QUrl& url : items) {
        const std::optional<int> tag = shelfLocalTagNumber(url, scope);
        if (tag && filter.contains(*tag))
            kept.append(url);
    }
    return kept;
}

// --- the pass ------------------------------------------------------------------------------

namespace {

class GridPass {
public:
    GridPass(FilesWindowController& controller, QWidget* container, const FilesShelfGridInput& input)
        : c(controller), m_container(container), in(input), m_values(settingValues()),
          m_rect(input.m_layoutRect), m_newestOnRight(m_values.showNewestItemOnRightFilesShelfPref.get()),
          m_labelsOn(m_values.showLabelFilesShelfPref.get()) {}

    FilesShelfGridResult run();

private:
    double H() const { return m_rect.height(); }
    double W() const { return m_rect.width(); }
    double labelRoom() const { return m_labelsOn ? in.m_labelHeight : 0; }
    double decorationMin() const {
        if (!in.m_pagingDecorationsShown)
            return 0;
        return in.m_expanded ? 22 : 17;
    }
    bool tight() const { return in.m_aroundDock && in.m_span <= 64; }

    IconImageView* placeItem(const QUrl& url, double x, double y, std::optional<int> areaIndex,
                             std::optional<double> relativeAge, double availableLabelWidth, bool hinted);
    void layOutNotes();
    void placeNotesFilesSeparator();
    void layOutAreas();
    void afterAreas();
    void drawEmptyShelf();
    void drawPlaceholderHeader(int position, int area, const QRectF& slot, const AreaVerticalBounds& bounds,
                               bool filteredEmpty, const QList<int>& filter);
    double bottomReserve() const { return m_bottomReserve; }
    // The y of the notes/files separator's base on a side shelf, relative to
    // the layout rectangle: one label height below the last note's label.
    double sideNotesSeparatorBase() const;
    static QHash<QUrl, double> relativeAges(const QList<QUrl>& urls);

    FilesWindowController& c;
    QWidget* m_container;
    const FilesShelfGridInput& in;
    SettingValues& m_values;
    const QRectF m_rect;
    const bool m_newestOnRight;
    const bool m_labelsOn;
    double m_topOffset = 0;
    double m_bottomReserve = 0;
    std::optional<double> m_notesBottom;
    QRectF m_filesRect;
    int m_layoutAreaCount = 1;
    int m_shownFileItems = 0;
    FilesShelfGridResult m_result;
};

QHash<QUrl, double> GridPass::relativeAges(const QList<QUrl>& urls) {
    // Each distinct URL by its first position; a hash keeps this linear for
    // long areas.
    QList<QUrl> unique;
    QSet<QUrl> seen;
    seen.reserve(urls.size());
    for (const QUrl& url : urls) {
        if (!seen.contains(url)) {
            seen.insert(url);
            unique.append(url);
        }
    }
    QHash<QUrl, double> ages;
    ages.reserve(unique.size());
    const qsizetype n = unique.size();
    for (qsizetype i = 0; i < n; ++i)
        ages.insert(unique[i], n > 1 ? double(i) / double(n - 1) : 0.0);
    return ages;
}

double GridPass::sideNotesSeparatorBase() const {
    return H() - in.m_rowSpacing - in.m_labelHeight - in.m_iconSize - 6 - m_topOffset -
           double(in.m_visibleNotes.size() - 1) * (in.m_rowSpacing + in.m_iconSize) - in.m_labelHeight;
}

IconImageView* GridPass::placeItem(const QUrl& url, double x, double y, std::optional<int> areaIndex,
                                   std::optional<double> relativeAge, double availableLabelWidth,
                                   bool hinted) {
    const double size = in.m_iconSize;
    IconImageView* icon = c.makeFilesShelfIconView(url, false, in.m_aroundDock, areaIndex, size, x, y);
    icon->setParent(m_container);
    const QRectF frame(x, y, size, size);
    setFrameInBottomLeftSpace(icon, frame);
    c.slideIconFromPreviousFrame(icon, url, in.m_previousIconFrames, in.m_isInternalReorder, frame);
    const bool dimmed =
        c.m_internalReorderPreviewFiles.has_value() && c.m_internalReorderPreviewDraggedURLs.contains(url);
    if (dimmed)
        icon->setAlpha(0.35);
    const bool ages =
        m_values.showFilesShelfIconDecoratorPref.get() && m_values.showFilesShelfAgeBarDecoratorPref.get();
    icon->setShelfRelativeAgeProgress(ages ? relativeAge : std::nullopt);
    icon->show();
    // A new item is greeted once: its pop-in and its recently-added dot.
    if (c.m_lastAddedFiles.contains(url) && !c.m_animatedLastAddedFileURLs.contains(url)) {
        c.m_animatedLastAddedFileURLs.insert(url);
        c.presentNewItem(icon, c.removePendingBounceURL(url), size / 4);
    }
    if (hinted && in.m_slideHint)
        c.services().animatePagingIconSlide(c, icon, in.m_slideHint->m_keyPath,
                                            in.m_slideHint->m_startOffset);

    if (in.m_labelHeight > 0) {
        const double labelY = y - in.m_labelHeight;
        QRectF labelFrame;
        if (in.m_vertical) {
            const QRectF room(m_rect.x() + in.m_edgeInset, labelY, std::max(0.0, W() - 2 * in.m_edgeInset),
                              in.m_labelHeight);
            labelFrame =
                sideEdgeItemLabelFrame(x, size, labelY, in.m_labelHeight, in.m_labelSideSpacing, room, 3);
        } else {
            const double width = std::max(size, availableLabelWidth);
            const QRectF room(x + size / 2 - width / 2, labelY, width, in.m_labelHeight);
            labelFrame = bottomEdgeItemLabelFrame(x, size, labelY, in.m_labelHeight, 0, room, 2,
                                                  in.m_labelSideSpacing);
        }
        auto* label = new FilenameLabel(m_container);
        setFrameInBottomLeftSpace(label, labelFrame);
        if (!in.m_vertical) {
            label->setHoverPreferredMaximumWidthOverride(112);
            label->setHoverMinimumExtraWidthOverride(18);
        }
        label->setLineBreakMode(ShelfTextField::LineBreakMode::truncatingTail);
        label->setStringValue(QFileInfo(url.path()).fileName());
        if (dimmed)
            label->setAlpha(0.35);
        label->setAssociatedIconView(icon);
        icon->m_associatedFilenameLabel = label;
        label->show();
    }
    m_result.m_icons.append(icon);
    return icon;
}

void GridPass::layOutNotes() {
    const QList<QUrl>& notes = in.m_visibleNotes;
    const qsizetype count = notes.size();
    const int columns = std::max(1, in.m_notesColumns);
    const double size = in.m_iconSize;
    const QHash<QUrl, double> ages = relativeAges(notes);
    const bool hinted = in.m_slideHint &&
                        in.m_slideHint->m_section == FilesWindowController::FilesShelfPagingSection::notes();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype index = m_newestOnRight ? count - 1 - i : i;
        const int row = int(index / columns);
        const int column = int(index % columns);
        const int inRow = int(std::min<qsizetype>(columns, count - qsizetype(row) * columns));
        const double rowWidth = inRow * size + std::max(inRow - 1, 0) * in.m_iconSpacing;
        double x = 0;
        double y = 0;
        if (in.m_vertical) {
            x = in.m_edgeInset + std::max(0.0, (in.m_span - 2 * in.m_edgeInset - rowWidth) * 0.5) +
                column * (size + in.m_iconSpacing);
            y = H() - in.m_rowSpacing - in.m_labelHeight - size - 6 - m_topOffset -
                row * (size + in.m_rowSpacing);
        } else {
            const int rows = std::max(1, ceilDiv(count, columns));
            const double blockHeight = rows * size + (rows - 1) * in.m_iconSpacing;
            x = 30 + std::max(0.0, (in.m_notesLength - rowWidth) * 0.5) + column * (size + in.m_iconSpacing);
            y = in.m_labelHeight + (H() - in.m_labelHeight) * 0.5 + blockHeight * 0.5 - size - in.m_labelGap -
                row * (size + in.m_iconSpacing);
        }
        IconImageView* icon = placeItem(notes[i], m_rect.x() + x, m_rect.y() + y, std::nullopt,
                                        ages.value(notes[i]), size + in.m_iconSpacing, hinted);
        if (i == count - 1 && in.m_hiddenNotes >= 1)
            c.services().applyOverflowCountIndicator(c, icon, in.m_hiddenNotes, !m_newestOnRight);
    }
}

void GridPass::placeNotesFilesSeparator() {
    const qsizetype notes = in.m_visibleNotes.size();
    const double filesLength = in.m_vertical ? H() : in.m_filesLength;
    if (notes == 0 || filesLength <= 0)
        return;
    QRectF frame;
    if (in.m_vertical) {
        const double base = sideNotesSeparatorBase();
        const bool decorations = in.m_pagingDecorationsShown;
        const double inset = in.m_edgeInset + (decorations ? 7 : 3) + (decorations ? 2 : 0) +
                             (tight() ? (decorations ? 3 : 1) : 0);
        const double sideRoom =
            std::max(0.0, (in.m_span - std::min(32.0, std::max(16.0, in.m_span * 0.42))) * 0.5);
        const double x = std::min(std::max(std::max(2.0, inset), decorationMin()), sideRoom);
        frame = QRectF(x, base - 17, std::max(0.0, in.m_span - 2 * x), 1);
    } else {
        const double v = std::max(8.0, bottomReserve());
        frame = QRectF(30 + in.m_notesLength, v, 1, std::max(0.0, H() - 2 * v));
    }
    frame.translate(m_rect.topLeft());
    DockSeparatorView* separator = c.placeNotesFilesSeparator(m_container, in.m_vertical);
    setFrameInBottomLeftSpace(separator, frame);
    separator->raise();
    c.log(QStringLiteral("FILES_PAGING_CHROME_DEBUG | event:separator.created vertical:") +
          boolText(in.m_vertical) + QStringLiteral(" frame:") + rectText(frame) +
          QStringLiteral(" notesCount:") + QString::number(notes) + QStringLiteral(" normalWidth:") +
          QString::number(filesLength));
}

void GridPass::drawPlaceholderHeader(int position, int area, const QRectF& slot,
                                     const AreaVerticalBounds& bounds, bool filteredEmpty,
                                     const QList<int>& filter) {
    QString title;
    if (in.m_areaCount >= 2) {
        const QStringList titles = filesShelfAreaTitles();
        title = position < titles.size() ? titles[position] : localized(QStringLiteral("Area %d"), area + 1);
    } else {
        title = localized(QStringLiteral("Files"));
    }
    QString text = title;
    if (filteredEmpty) {
        QStringList names;
        for (const int tag : filter)
            names.append(shelfTagColorName(tag));
        text +=
            QLatin1Char('\n') + localized(QStringLiteral("Filtered by %@"), names.join(QStringLiteral(", ")));
    }
    const double fontSize = in.m_vertical ? std::max(9.0, m_values.sectionLabelFontSize.get())
                                          : std::max(10.0, m_values.sectionLabelFontSize.get() + 1);
    auto* label = new SectionLabel(m_container);
    label->setObjectName(QString::fromLatin1(FilesWindowController::filesAreaPlaceholderLabelIdentifier));
    QFont font = label->font();
    font.setPointSizeF(fontSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStringValue(text);
    setFrameInBottomLeftSpace(
        label, areaHeaderFrame(in.m_vertical, slot, bounds.m_top, bounds.m_bottom, labelRoom()));
    label->show();
}

void GridPass::layOutAreas() {
    const QRectF& filesRect = m_filesRect;
    c.m_filesAreaInfoPillShouldShowByArea.clear();
    const QList<QList<QUrl>> itemsPerArea = c.services().itemsPerArea(c, in.m_otherItems, in.m_areaCount);
    const bool pagesByIndex = in.m_expanded || in.m_swipeThroughVisibleItems;
    QMap<int, int> pageCounts;
    QMap<int, int> pageIndices;

    for (int position = 0; position < in.m_layoutAreaIndices.size(); ++position) {
        const int area = in.m_layoutAreaIndices[position];
        const QRectF slot = areaSlotFrame(in.m_vertical, position, filesRect, m_layoutAreaCount);
        const QRectF inner =
            insetAreaFrameForSeparators(in.m_vertical, m_layoutAreaCount, position, slot, in.m_iconSpacing);
        c.m_filesShelfAreaFrames[area] = slot;
        const bool decorationFits = areaDecorationFits(in.m_vertical, slot, in.m_iconSize, in.m_labelHeight);

        const QList<QUrl> unfiltered = area < itemsPerArea.size() ? itemsPerArea[area] : QList<QUrl>();
        const QList<int> filter = areaTagFilterList(area);
        const QList<QUrl> items = filterAreaItemsByTags(unfiltered, area, filter);
        if (!filter.isEmpty())
            c.services().drawAreaFilterMarkers(c, m_container, filter, in.m_vertical, slot);
        const bool filteredEmpty = !filter.isEmpty() && items.isEmpty() && !unfiltered.isEmpty();

        const AreaVerticalBounds bounds =
            areaVerticalBounds(in.m_vertical, position, m_layoutAreaCount, slot);
        const AreaColumnsAndRows grid = areaColumnsAndRows(
            in.m_vertical, in.m_expanded, inner, slot, bounds.m_top, bounds.m_bottom, labelRoom(),
            in.m_iconSize, in.m_iconSpacing, in.m_rowSpacing, in.m_labelHeight);
        const int areaCapacity = std::max(0, grid.m_columns * grid.m_rows);
        const bool placeholder = m_layoutAreaCount >= 2 && items.isEmpty() && grid.m_columns >= 1 &&
                                 !in.m_searchActive && !in.m_expanded && !in.m_dropPresentationActive &&
                                 decorationFits;

        if (m_layoutAreaCount >= 2 && position < m_layoutAreaCount - 1) {
            if (!in.m_vertical) {
                if ((areaCapacity >= 1 && decorationFits) || (slot.width() >= 18 && slot.height() >= 20)) {
                    const double inset = std::max(0.0, bottomReserve() - 8);
                    const QRectF frame(slot.x() + slot.width(), slot.y() + inset, 1,
                                       std::max(0.0, slot.height() - 2 * inset));
                    DockSeparatorView* separator = c.placeFilesAreaSeparator(m_container, area, false);
                    setFrameInBottomLeftSpace(separator, frame);
                    separator->raise();
                    c.log(QStringLiteral(
                              "FILES_PAGING_CHROME_DEBUG | event:areaSeparator.created vertical:false "
                              "areaIndex:") +
                          QString::number(area) + QStringLiteral(" layoutPosition:") +
                          QString::number(position) + QStringLiteral(" frame:") + rectText(frame));
                }
            } else if (decorationFits && slot.height() >= 16 && slot.width() >= 12) {
                const double room = std::max(2.0, in.m_pagingDecorationsShown ? 7.0 + (tight() ? 5 : 2)
                                                                              : 3.0 + (tight() ? 1 : 0));
                const double inset = std::min(
                    std::max(room, std::max(0.0, decorationMin() - slot.x())),
                    std::max(0.0,
                             (slot.width() - std::min(32.0, std::max(16.0, slot.width() * 0.42))) * 0.5));
                const QRectF frame(slot.x() + inset, slot.y(), std::max(0.0, slot.width() - 2 * inset), 1);
                DockSeparatorView* separator = c.placeFilesAreaSeparator(m_container, area, true);
                setFrameInBottomLeftSpace(separator, frame);
                separator->raise();
                c.log(QStringLiteral("FILES_PAGING_CHROME_DEBUG | event:areaSeparator.created vertical:true "
                                     "areaIndex:") +
                      QString::number(area) + QStringLiteral(" layoutPosition:") + QString::number(position) +
                      QStringLiteral(" frame:") + rectText(frame));
            }
        }

        // Pages of the area.
        const int perArea = std::max(1, areaCapacity);
        const int pages =
            items.isEmpty() || areaCapacity < 1 ? 1 : std::max(1, ceilDiv(items.size(), perArea));
        int current = 0;
        if (in.m_expanded)
            current = c.m_filesAreaPagingPageIndices.value(area, 0);
        else if (in.m_swipeThroughVisibleItems)
            current = c.m_filesAreaVisiblePageIndices.value(area, 0);
        const int pageIndex = std::min(std::max(0, current), std::max(0, pages - 1));
        pageCounts[area] = pages;
        pageIndices[area] = pageIndex;
        const qsizetype start = pagesByIndex ? qsizetype(pageIndex) * perArea : 0;
        const QList<QUrl> visible = areaCapacity < 1 ? QList<QUrl>() : items.mid(start, areaCapacity);
        const int hiddenInArea = int(items.size() - std::min(items.size(), start + visible.size()));
        m_result.m_hiddenItemCount += hiddenInArea;
        m_shownFileItems += int(visible.size());

        bool hiddenItemsIndicator = hiddenInArea >= 1 && visible.isEmpty() && !in.m_dropPresentationActive;
        if (!in.m_vertical)
            hiddenItemsIndicator = hiddenItemsIndicator && areaCapacity < 1 && H() >= 20 && in.m_span >= 20;

        // Information pill.
        const QString title = filesShelfAreaTitles().value(position);
        const bool widthOK = !in.m_vertical &&
                             inner.width() - 8 >= std::max(110.0, c.services().shelfAreaInfoPillWidth(title));
        const bool toggle = m_values.showShelfOrnamentFilesShelfPref.get();
        const bool pill = m_layoutAreaCount >= 2 && toggle && !in.m_expandedWindow && !in.m_expanded &&
                          !in.m_dragging && !in.m_searchActive && !in.m_dropPresentationActive &&
                          decorationFits && widthOK && !placeholder && !hiddenItemsIndicator;
        c.m_filesAreaInfoPillShouldShowByArea[area] = pill;
        c.logShelfOrnamentEvent(
            QStringLiteral("eligibility"),
            QStringLiteral("areaIndex:") + QString::number(area) + QStringLiteral(" toggle:") +
                boolText(toggle) + QStringLiteral(" vertical:") + boolText(in.m_vertical) +
                QStringLiteral(" layoutAreaCount:") + QString::number(m_layoutAreaCount) +
                QStringLiteral(" expanded:") + boolText(in.m_expandedWindow) +
                QStringLiteral(" pagingExpanded:") + boolText(in.m_expanded) + QStringLiteral(" dragging:") +
                boolText(in.m_dragging) + QStringLiteral(" suppressDuringDrag:") +
                boolText(in.m_dragging || in.m_dropPresentationActive) +
                QStringLiteral(" renderDecorations:") + boolText(decorationFits) +
                QStringLiteral(" placeholder:") + boolText(placeholder) +
                QStringLiteral(" hiddenItemsIndicator:") + boolText(hiddenItemsIndicator) +
                QStringLiteral(" widthOK:") + boolText(widthOK) + QStringLiteral(" result:") +
                boolText(pill));

        if (placeholder)
            drawPlaceholderHeader(position, area, slot, bounds, filteredEmpty, filter);
        if (hiddenItemsIndicator)
            c.services().showHiddenItemsIndicator(c, m_container, in.m_vertical ? slot : inner, hiddenInArea);

        // Items.
        const qsizetype n = visible.size();
        const int perRow = std::max(1, grid.m_columns);
        const int rows = std::max(1, ceilDiv(n, perRow));
        const QHash<QUrl, double> ages = relativeAges(items);
        const bool hinted = in.m_slideHint && in.m_slideHint->m_section ==
                                                  FilesWindowController::FilesShelfPagingSection::area(area);
        for (qsizetype i = 0; i < n; ++i) {
            const QUrl& url = visible[i];
            const qsizetype index = m_newestOnRight ? n - 1 - i : i;
            const int row = int(index / perRow);
            const int column = int(index % perRow);
            const int inRow = int(std::min<qsizetype>(perRow, n - qsizetype(row) * perRow));
            const bool application = isApplicationEntryURL(url) && m_labelsOn;
            const double cell = application ? in.m_iconSize + in.m_labelHeight : in.m_iconSize;
            const double rowWidth = inRow * cell + std::max(0, inRow - 1) * in.m_iconSpacing;
            const double step = in.m_iconSpacing + cell;
            double x = 0;
            double y = 0;
            if (in.m_vertical) {
                x = slot.x() + std::max(0.0, (slot.width() - rowWidth) * 0.5) + column * step;
                const double blockHeight = rows * cell + (rows - 1) * in.m_rowSpacing;
                const double avail = std::max(0.0, bounds.m_top - bounds.m_bottom - labelRoom());
                y = bounds.m_top - std::max(0.0, (avail - blockHeight) * 0.5) - cell -
                    row * (cell + in.m_rowSpacing);
            } else {
                x = inner.x() + std::max(0.0, (inner.width() - rowWidth) * 0.5) + column * step;
                const double blockHeight = rows * cell + (rows - 1) * in.m_iconSpacing;
                const double appShift = application ? -0.25 * in.m_labelHeight : 0;
                const double labelGap = m_labelsOn && in.m_labelHeight > 0 ? 2 : 0;
                y = slot.center().y() + 0.5 * in.m_labelHeight + appShift + 0.5 * blockHeight - cell -
                    labelGap - row * step;
            }
            IconImageView* icon = placeItem(url, x, y, area, ages.value(url), step, hinted);
            // The badge follows list order, not placement order.
            if (i == n - 1 && hiddenInArea >= 1)
                c.services().applyOverflowCountIndicator(c, icon, hiddenInArea, !m_newestOnRight);
            c.services().applyCloudPlaceholderState(c, icon, url);
        }
    }
    c.m_filesAreaPagingPageCounts = pageCounts;
    c.m_filesAreaVisiblePageCounts = pageCounts;
    c.m_filesAreaPagingPageIndices = pageIndices;
    c.m_filesAreaVisiblePageIndices = pageIndices;
}

void GridPass::afterAreas() {
    if (m_layoutAreaCount < 2 || m_shownFileItems > 0 || m_result.m_hiddenItemCount < 1 ||
        in.m_dropPresentationActive)
        return;
    if (in.m_vertical && !(H() > std::max(in.m_baseHeight, 56.0)))
        return;
    QRectF frame = m_rect;
    if (in.m_vertical && !in.m_aroundDock && !c.m_notesPagingAreaFrame.isEmpty())
        frame = c.m_notesPagingAreaFrame;
    if (frame.width() < 20 || frame.height() < 20)
        frame = m_rect;
    c.services().showHiddenItemsIndicator(c, m_container, frame, m_result.m_hiddenItemCount);
    m_result.m_showedHiddenItemsIndicator = true;

    // The indicator stands alone: the items and ornaments drawn so far go.
    for (QWidget* child : m_container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool item = qobject_cast<IconImageView*>(child) || qobject_cast<FilenameLabel*>(child) ||
                          child->objectName() ==
                              QLatin1String(FilesWindowController::filesAreaPlaceholderLabelIdentifier) ||
                          child->property("tag").toInt() == 61927 ||
                          child->property("tag").toInt() == kEmptyShelfPlaceholderTag;
        if (item) {
            child->hide();
            child->deleteLater();
        }
    }
    m_result.m_icons.clear();
    c.beginSeparatorLayout(true);
    for (auto it = c.m_filesAreaInfoPillShouldShowByArea.begin();
         it != c.m_filesAreaInfoPillShouldShowByArea.end(); ++it)
        it.value() = false;
}

void GridPass::drawEmptyShelf() {
    m_result.m_showedEmptyShelfPlaceholder = true;
    if (in.m_storedItemCount == 0) {
        const double tintAlpha = m_values.shelfChromeTintAlphaPercentPref.get() / 100;
        const double multiplier =
            std::clamp(m_values.shelfEmptyStateAlphaMultiplierPercentPref.get(), 0.0, 100.0) / 100;
        QColor tint = shelfChromeTintColor();
        tint.setAlphaF(float(std::clamp(tintAlpha * multiplier, 0.0, 1.0)));
        auto* image = new QLabel(m_container);
        image->setProperty("tag", kEmptyShelfPlaceholderTag);
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(
            QPixmap::fromImage(symbols::symbolImage(QStringLiteral("doc.on.doc"), QSize(16, 16), tint)));
        const bool roomy = in.m_vertical ? !in.m_tooNarrow : in.m_span >= 90 && !in.m_firstLaunchLabelShowing;
        setFrameInBottomLeftSpace(image, QRectF(m_rect.center().x() - 8, m_rect.center().y() - 8, 16, 16));
        image->setVisible(m_labelsOn && roomy);
        return;
    }
    // Stored items but none shown: only a side shelf beside the Dock counts
    // them, over the whole shelf.
    if (!in.m_vertical || !in.m_aroundDock || H() < 24 || in.m_span < 24)
        return;
    c.services().showHiddenItemsIndicator(c, m_container, QRectF(0, 0, in.m_span, H()), in.m_storedItemCount);
    m_result.m_showedHiddenItemsIndicator = true;
}

FilesShelfGridResult GridPass::run() {
    m_layoutAreaCount = std::max(1, int(in.m_layoutAreaIndices.size()));
    const bool hasNotes = !in.m_visibleNotes.isEmpty();
    // Every pass takes the reserve the paging chrome left behind, used or not,
    // so an old one never reaches a later pass.
    const double remembered =
        c.consumeBottomPagingSeparatorReserve(in.m_vertical, hasNotes || !in.m_otherItems.isEmpty());
    m_bottomReserve =
        std::max({remembered, in.m_pagingLineShown ? 22.0 : 0.0, in.m_pagingButtonsShown ? 24.0 : 0.0,
                  !in.m_vertical && in.m_pagingButtonsShown ? 12.0 : 0.0});
    const bool filesCanShow =
        !in.m_otherItems.isEmpty() && !(in.m_areaCount < 2 && in.m_maxNormalFilesCount == 0);
    if (!hasNotes && !filesCanShow &&
        !(in.m_searchActive || (in.m_storedItemCount == 0 && in.m_areaCount >= 2))) {
        c.m_notesPagingAreaFrame = QRectF();
        drawEmptyShelf();
        return m_result;
    }

    if (in.m_vertical && m_layoutAreaCount < 2 && (hasNotes || filesCanShow)) {
        const int columns = std::max(1, in.m_notesColumns);
        const int noteRows = ceilDiv(in.m_visibleNotes.size(), columns);
        const int fileRows =
            ceilDiv(std::min<qsizetype>(in.m_otherItems.size(), in.m_maxNormalFilesCount), columns);
        const auto block = [&](int rows) {
            return rows > 0 ? rows * in.m_iconSize + (rows - 1) * in.m_rowSpacing : 0.0;
        };
        const double header = 36 + 8 * in.m_buttonScale;
        const double separatorRoom = hasNotes && fileRows > 0 ? in.m_labelHeight + 22 : 0;
        const double labelRoomTotal = 6 + (m_labelsOn ? in.m_labelHeight : 0);
        m_topOffset = std::max(
            0.0, (H() - block(noteRows) - block(fileRows) - header - separatorRoom - labelRoomTotal) * 0.5);
    }

    layOutNotes();
    // On a side shelf the file areas start below the notes' separator.
    if (in.m_vertical && hasNotes)
        m_notesBottom = m_rect.y() + sideNotesSeparatorBase() - 17;
    // A centred stack keeps its offset below the files; a full side shelf
    // keeps half the header room there for its lower row of buttons.
    const double topMargin = in.m_rowSpacing + in.m_labelHeight + m_topOffset;
    const double bottomMargin = std::max(m_topOffset, (36 + 8 * in.m_buttonScale) / 2);
    m_filesRect = filesRectForAreas(in.m_vertical, m_rect, in.m_notesLength, in.m_filesLength, topMargin,
                                    bottomMargin, m_notesBottom);
    c.m_notesPagingAreaFrame =
        hasNotes ? notesSectionFrame(in.m_vertical, m_rect, m_filesRect, in.m_edgeInset, in.m_span,
                                     in.m_notesLength, std::max(8.0, bottomReserve()))
                 : QRectF();
    placeNotesFilesSeparator();
    layOutAreas();
    afterAreas();
    return m_result;
}

} // namespace

FilesShelfGridResult layoutFilesShelfIconGrid(FilesWindowController& controller, QWidget* container,
                                              const FilesShelfGridInput& input) {
    if (!container)
        return {};
    return GridPass(controller, container, input).run();
}

} // namespace kestrup
