#include "app/foundation/views/dock_separator.h"

#include "app/foundation/views/shelf_chrome_tint.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/appearance/appearance.h"

#include <QPainter>

namespace kestrup {

double dockSeparatorAlpha() {
    const double multiplier = clampedShelfEmptyStateAlphaMultiplierPercent(
        settingValues().shelfEmptyStateAlphaMultiplierPercentPref.get());
    return shelfChromeTintAlphaPercentFraction() * (multiplier / 100.0);
}

DockSeparatorView::DockSeparatorView(QWidget* parent) : ShelfView(parent) {
    updateMouseTransparency();
    connect(&appearance::AppearanceCenter::shared(), &appearance::AppearanceCenter::appearanceChanged, this,
            &DockSeparatorView::viewDidChangeEffectiveAppearance);
}

void DockSeparatorView::setIsHorizontal(bool horizontal) {
    m_isHorizontal = horizontal;
    update();
}

void DockSeparatorView::paintContent(QPainter& painter) {
    QColor color = shelfChromeTintColor();
    color.setAlphaF(static_cast<float>(dockSeparatorAlpha()));
    painter.setPen(QPen(color, 1.0));
    const QRectF bounds(rect());
    if (m_isHorizontal)
        painter.drawLine(QPointF(bounds.left(), bounds.center().y()),
                         QPointF(bounds.right(), bounds.center().y()));
    else
        painter.drawLine(QPointF(bounds.center().x(), bounds.top()),
                         QPointF(bounds.center().x(), bounds.bottom()));
}

void DockSeparatorView::viewDidChangeEffectiveAppearance() {
    update();
}

} // namespace kestrup
