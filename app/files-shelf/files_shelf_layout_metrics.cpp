#include "app/files-shelf/files_shelf_layout_metrics.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// No area holds more cells than this; it also keeps a zero-sized cell from
// asking for an endless grid.
constexpr double kMaximumCellCount = 100000;

// floor(length / step) as a count: 0 for anything that is no finite,
// positive number.
int fittingCount(double length, double step) {
    const double count = std::floor(length / step);
    if (!std::isfinite(count) || !(count > 0))
        return 0;
    return static_cast<int>(std::min(count, kMaximumCellCount));
}

double notBelowZero(double value) {
    return value > 0 ? value : 0;
}

} // namespace

double filesShelfUtilitySize(double scalePercent) {
    if (std::isnan(scalePercent))
        return 8;
    return std::clamp(scalePercent, 50.0, 150.0) / 100 * 8;
}

int filesShelfAreaColumnCount(bool vertical, bool expanded, const QRectF& area, double cellSize,
                              double spacing) {
    const double available = notBelowZero(area.width());
    if (!vertical && available < cellSize)
        return 0;
    const int fitting = std::max(1, fittingCount(available + spacing, cellSize + spacing));
    if (vertical)
        return expanded ? std::min(3, fitting) : 1;
    return fitting;
}

int filesShelfAreaRowCount(bool vertical, const FilesShelfAreaRowInputs& inputs) {
    if (vertical) {
        const double available = notBelowZero(inputs.m_availableLength - inputs.m_inset1 - inputs.m_inset2);
        return fittingCount(available + inputs.m_lengthSpacing, inputs.m_lengthSpacing + inputs.m_cellSize);
    }
    if (!inputs.m_expanded || inputs.m_columns <= 0)
        return inputs.m_columns >= 1 ? 1 : 0;
    const double available = notBelowZero(inputs.m_area.height() - inputs.m_topReserve);
    return std::clamp(fittingCount(available + inputs.m_rowSpacing, inputs.m_rowSpacing + inputs.m_cellSize),
                      1, 3);
}

bool filesShelfAreaFitsContent(bool vertical, const QRectF& area, double mainSize, double textA,
                               double textB) {
    if (vertical) {
        const double minimumWidth = std::clamp(0.55 * mainSize, 12.0, 22.0);
        return area.height() >= std::max(24.0, 8 + mainSize) && area.width() >= minimumWidth;
    }
    return area.width() >= std::max(24.0, mainSize + 6) && area.height() >= std::max(24.0, textA + textB + 6);
}

QRectF filesShelfNotesPagingBaseRect(bool vertical, const QList<QUrl>& notes,
                                     const FilesShelfNotesPagingInputs& inputs) {
    if (vertical) {
        const double column = filesShelfUtilitySize(inputs.m_utilityScalePercent) + 30;
        const double offset =
            notes.isEmpty() ? inputs.m_reserve : inputs.m_listExtent + inputs.m_headerHeight + 6;
        return QRectF(inputs.m_edgeInset, column,
                      notBelowZero(inputs.m_contentWidth - 2 * inputs.m_edgeInset),
                      notBelowZero(inputs.m_contentHeight - offset - column));
    }
    return QRectF(inputs.m_offsetX + 30, inputs.m_insetY, notBelowZero(inputs.m_width),
                  notBelowZero(inputs.m_contentHeight - 2 * inputs.m_insetY));
}

bool isRectNearerRightSide(const QString& shelfEdge, const std::optional<QRectF>& referenceFrame,
                           const QRectF& rect) {
    if (referenceFrame) {
        const double toRight = std::abs(referenceFrame->right() - rect.right());
        const double toLeft = std::abs(rect.left() - referenceFrame->left());
        if (toLeft != toRight)
            return toLeft > toRight;
    }
    return shelfEdge == QLatin1String("Right");
}

} // namespace kestrup
