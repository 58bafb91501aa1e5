#include "app/files-shelf/files_shelf_icon_metrics.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// How many icons of `iconSize` fit in `length` with `spacing` between them.
int fittingCount(double length, double spacing, double iconSize) {
    const double step = spacing + iconSize;
    if (!(step > 0))
        return 0;
    return std::max(0, static_cast<int>(std::floor((length + spacing) / step)));
}

} // namespace

double roundedMetric(double value) {
    return std::round(value);
}

double sizeDependentAdjustment(double percent) {
    const double p = std::clamp(std::isnan(percent) ? 100.0 : percent, 50.0, 260.0);
    return p < 100 ? (p - 100) * 0.22 : (p - 100) * 0.35;
}

double adjustedShelfThickness(bool vertical, double height, const QString& heightMode, double baseHeight) {
    if (vertical)
        return height;
    if (heightMode.toLower() == QLatin1String("manual") && height > baseHeight)
        return (height - baseHeight) * 0.4 + baseHeight;
    return height;
}

int bottomRowCount(bool vertical, double height, double labelHeight, double iconSize, double iconSpacing) {
    if (vertical)
        return 1;
    return std::max(1, fittingCount(std::max(0.0, height - labelHeight), iconSpacing, iconSize));
}

int sideColumnCount(bool vertical, bool expanded, double span, double edgeInset, double iconSize,
                    double iconSpacing) {
    if (!vertical || !expanded)
        return 1;
    const int fitting = fittingCount(std::max(0.0, span - 2 * edgeInset), iconSpacing, iconSize);
    return fitting > 2 ? 3 : std::max(1, fitting);
}

int notesColumnCount(bool vertical, double span, double edgeInset, double iconSize, int columns,
                     double iconSpacing, double notesLength) {
    if (vertical) {
        const int fitting =
            std::max(1, fittingCount(std::max(0.0, span - 2 * edgeInset), iconSpacing, iconSize));
        return columns <= 0 ? 1 : std::min(fitting, columns);
    }
    return std::max(1, fittingCount(notesLength, iconSpacing, iconSize));
}

QList<int> layoutAreaIndices(int areaCount, bool expanded, bool dropPresentationActive,
                             const QList<QList<QUrl>>& itemsPerArea) {
    QList<int> all;
    for (int index = 0; index < areaCount; ++index)
        all.append(index);
    if (!expanded || dropPresentationActive || areaCount <= 1)
        return all;
    QList<int> filled;
    for (int index : std::as_const(all)) {
        if (index < itemsPerArea.size() && !itemsPerArea.at(index).isEmpty())
            filled.append(index);
    }
    return filled.isEmpty() || filled.size() == all.size() ? all : filled;
}

int layoutUnitCount(int notesCount, int otherItemsCount, int areaCount, int assignedAreaSlots) {
    int fileUnits = areaCount >= 2 ? assignedAreaSlots : otherItemsCount;
    if (fileUnits == 0 && areaCount >= 2)
        fileUnits = 1;
    return notesCount + fileUnits;
}

SectionLimits sideShelfSectionLimits(int capacity, int notesCount, int otherItemsCount, bool aroundDock) {
    SectionLimits limits;
    if (notesCount == 0) {
        limits.m_files = std::min(otherItemsCount, capacity);
    } else if (otherItemsCount == 0) {
        limits.m_notes = std::min(notesCount, capacity);
    } else {
        int notes = notesCount;
        while (notes >= 2 && capacity < notes + otherItemsCount)
            --notes;
        limits.m_notes = notes;
        limits.m_files = std::min(capacity - notes, otherItemsCount);
    }
    limits.m_notes = std::max(0, limits.m_notes);
    limits.m_files = std::max(0, limits.m_files);
    if (!aroundDock || capacity < 1)
        return limits;
    // Beside the Dock every present kind keeps at least one icon.
    if (notesCount == 0 || otherItemsCount == 0 || capacity < 2) {
        if (limits.m_notes == 0 && limits.m_files == 0) {
            if (otherItemsCount > 0)
                limits.m_files = 1;
            else if (notesCount > 0)
                limits.m_notes = 1;
        }
        return limits;
    }
    limits.m_notes = std::max(1, limits.m_notes);
    limits.m_files = std::max(1, limits.m_files);
    while (limits.m_notes + limits.m_files > capacity) {
        if (limits.m_files < limits.m_notes && limits.m_notes >= 2)
            --limits.m_notes;
        else if (limits.m_files >= 2)
            --limits.m_files;
        else
            break;
    }
    return limits;
}

FilesShelfIconMetrics computeFilesShelfIconMetrics(const FilesShelfMetricsInput& in) {
    FilesShelfIconMetrics m;
    const bool vertical = in.m_vertical;
    const double width = in.m_rect.width();
    const double height = in.m_rect.height();

    // Labels.
    m.m_labels = in.m_labelsWanted && in.m_showLabels;
    if (m.m_labels) {
        m.m_labelHeight = std::max(10.0, std::clamp(in.m_fontSize, 7.0, 14.0) + 2);
        m.m_labelGap = 2;
        m.m_iconFraction = in.m_iconSizeSlider;
    } else {
        m.m_iconFraction = 0.73;
    }

    // Span and spacing.
    m.m_span = vertical ? width : width - 60;
    const double adjustment = sizeDependentAdjustment(in.m_spacingPercent);
    m.m_iconSpacing = std::max(1.0, adjustment + 8);
    if (vertical) {
        m.m_rowSpacing = std::max(1.0, adjustment + 12);
        m.m_labelSideSpacing = 0.85 * std::max(0.0, m.m_iconSpacing - 8);
    } else {
        m.m_rowSpacing = m.m_iconSpacing;
        m.m_labelSideSpacing =
            std::min(std::max(4.0, m.m_iconSpacing * 0.25 + 2), std::max(0.0, m.m_iconSpacing * 0.5 + 2));
    }
    m.m_thickness = adjustedShelfThickness(vertical, height, in.m_heightMode, in.m_baseHeight);

    // Edge inset.
    if (in.m_aroundDock)
        m.m_edgeInset = std::min(std::max(1.0, (width - 8) * 0.5), 3.0);
    if (in.m_expanded)
        m.m_edgeInset = std::max(m.m_edgeInset, vertical ? 24.0 : 20.0);

    // Icon size.
    if (!vertical) {
        // A shelf thinner than its label has no room for an icon, not a negative one.
        m.m_iconSize = std::max(0.0, m.m_iconFraction * (m.m_thickness - m.m_labelHeight));
    } else if (in.m_aroundDock) {
        const double room = std::max(8.0, width - 2 * m.m_edgeInset);
        m.m_iconSize =
            std::max(8.0, std::min(std::max(8.0, room - 3), m.m_iconFraction * (height - m.m_labelHeight)));
    } else {
        const double room = std::max(24.0, width - 2 * m.m_edgeInset);
        m.m_iconSize = std::max(24.0, 0.7 * std::min(room, m.m_iconFraction * (height - m.m_labelHeight)));
    }
    if (in.m_expanded && in.m_lockedIconSize && *in.m_lockedIconSize > 0)
        m.m_iconSize = *in.m_lockedIconSize;
    m.m_tooNarrow = m.m_span < 2 * m.m_edgeInset + m.m_iconSize;

    // Rows and columns.
    m.m_rows = bottomRowCount(vertical, height, m.m_labelHeight, m.m_iconSize, m.m_iconSpacing);
    m.m_maxRows = !vertical && in.m_expanded ? std::min(3, m.m_rows) : 1;
    m.m_columns =
        sideColumnCount(vertical, in.m_expanded, m.m_span, m.m_edgeInset, m.m_iconSize, m.m_iconSpacing);

    // Capacity.
    if (!vertical) {
        m.m_capacity = fittingCount(m.m_span, m.m_iconSpacing, m.m_iconSize) * std::max(1, m.m_maxRows);
    } else if (m.m_tooNarrow) {
        m.m_capacity = 0;
    } else {
        const double header = 36 + 8 * in.m_buttonScale;
        const bool bothKinds = in.m_notesCount > 0 && in.m_otherItemsCount > 0;
        const double separatorRoom = bothKinds ? m.m_labelHeight + 22 : 0;
        const double labelRoom = 6 + (in.m_showLabels ? m.m_labelHeight : 0);
        const double step = m.m_rowSpacing + m.m_iconSize;
        int slots =
            step > 0
                ? std::max(0, static_cast<int>(std::floor(
                                  (height - m.m_labelHeight - header - separatorRoom - labelRoom) / step)))
                : 0;
        // One slot goes to the overflow badge when not everything fits.
        if (slots < in.m_units)
            slots = slots >= 1 ? std::max(1, slots - 1) : 0;
        m.m_capacity = slots * std::max(1, m.m_columns);
    }

    // Section lengths of a bottom shelf: one share for the notes, one per area.
    if (in.m_notesCount == 0) {
        m.m_filesLength = m.m_span;
    } else {
        const int areas = std::max(1, in.m_areaCount);
        m.m_notesLength = m.m_span / (areas + 1);
        m.m_filesLength = m.m_span * areas / (areas + 1);
    }

    // Section limits.
    if (!vertical) {
        const int rows = std::max(1, m.m_maxRows);
        m.m_maxNormalNotesCount = fittingCount(m.m_notesLength, m.m_iconSpacing, m.m_iconSize) * rows;
        m.m_maxNormalFilesCount = fittingCount(m.m_filesLength, m.m_iconSpacing, m.m_iconSize) * rows;
    } else {
        const SectionLimits limits =
            sideShelfSectionLimits(m.m_capacity, in.m_notesCount, in.m_otherItemsCount, in.m_aroundDock);
        m.m_maxNormalNotesCount = limits.m_notes;
        m.m_maxNormalFilesCount = limits.m_files;
    }
    return m;
}

SectionPage sectionPage(int itemCount, int perPage, int requestedIndex, bool paged) {
    SectionPage page;
    const int pageSize = std::max(1, perPage);
    if (itemCount > 0 && perPage > 0)
        page.m_pageCount = std::max(1, (itemCount + pageSize - 1) / pageSize);
    page.m_pageIndex = std::min(std::max(0, requestedIndex), std::max(0, page.m_pageCount - 1));
    page.m_start = paged ? page.m_pageIndex * pageSize : 0;
    if (perPage > 0)
        page.m_visibleCount = std::clamp(itemCount - page.m_start, 0, perPage);
    page.m_hiddenCount = itemCount - std::min(itemCount, page.m_start + page.m_visibleCount);
    return page;
}

} // namespace kestrup
