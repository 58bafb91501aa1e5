#include "app/files-shelf/list_card_background_view.h"
#include "app/foundation/views/theme_colours.h"

#include "app/preferences/setting_values.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace kestrup {

namespace {

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace

// --- ListCardFillView -------------------------------------------------------------

ListCardFillView::ListCardFillView(QWidget* parent, const QColor& colour, double cornerRadius, double inset)
    : ShelfView(parent), m_colour(colour), m_cornerRadius(cornerRadius), m_inset(inset) {
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

void ListCardFillView::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ListCardFillView::paintContent(QPainter& painter) {
    const QRectF shape = QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset);
    const double radius = qMax(0.0, m_cornerRadius - m_inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(shape, radius, radius);
}

bool ListCardFillView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return ShelfView::eventFilter(watched, event);
}

// --- KestrupShelfListCardBackgroundView ---------------------------------------------

KestrupShelfListCardBackgroundView* makeListCardBackgroundView(bool isSelectedRow,
                                                               bool prefersLightForeground,
                                                               const QRectF& frame, QWidget* parent) {
    auto* view = new KestrupShelfListCardBackgroundView(isSelectedRow, prefersLightForeground, parent);
    view->setGeometry(frame.toRect());
    view->configureListCardBackground();
    view->show(); // shown with its parent, like any new view
    return view;
}

KestrupShelfListCardBackgroundView::KestrupShelfListCardBackgroundView(bool isSelectedRow,
                                                                       bool prefersLightForeground,
                                                                       QWidget* parent)
    : ShelfView(parent), m_isSelectedRow(isSelectedRow), m_prefersLightForeground(prefersLightForeground) {
    m_tintView = new ListCardFillView(this, Qt::transparent, m_corner, kBorderWidth);
}

KestrupShelfListCardBackgroundView::Look
KestrupShelfListCardBackgroundView::lookFor(bool isSelectedRow, bool prefersLightForeground,
                                            bool liquidGlassEnabled, const QColor& accentColor) {
    Look look;
    look.m_material = liquidGlassEnabled ? Material::hudWindow : Material::popover;
    look.m_appearance = prefersLightForeground ? appearance::Appearance::dark : appearance::Appearance::light;
    if (isSelectedRow) {
        look.m_tintColor = withAlpha(accentColor, liquidGlassEnabled ? 0.22 : 0.26);
        look.m_borderColor = withAlpha(accentColor, 0.42);
    } else if (prefersLightForeground) {
        look.m_tintColor = withAlpha(Qt::black, liquidGlassEnabled ? 0.22 : 0.34);
        look.m_borderColor = withAlpha(Qt::white, 0.24);
    } else {
        look.m_tintColor = withAlpha(Qt::white, liquidGlassEnabled ? 0.32 : 0.38);
        look.m_borderColor = withAlpha(Qt::black, 0.18);
    }
    return look;
}

QColor KestrupShelfListCardBackgroundView::materialColor(Material material,
                                                         appearance::Appearance appearance) {
    const bool dark = appearance == appearance::Appearance::dark;
    switch (material) {
    case Material::hudWindow:
        return dark ? QColor(30, 30, 32, 184) : QColor(232, 232, 236, 184);
    case Material::popover:
        return dark ? QColor(40, 40, 44, 224) : QColor(246, 246, 248, 224);
    }
    return {};
}

void KestrupShelfListCardBackgroundView::configureListCardBackground() {
    m_look = lookFor(m_isSelectedRow, m_prefersLightForeground, settingValues().ShelfLiquidGlassEnabled.get(),
                     accentColor());
    m_tintView->setColour(m_look.m_tintColor);
    update();
}

void KestrupShelfListCardBackgroundView::paintContent(QPainter& painter) {
    const QRectF bounds = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(materialColor(m_look.m_material, m_look.m_appearance));
    painter.drawRoundedRect(bounds, m_corner, m_corner);
    // The border is a ring inside the bounds, as a layer's border is.
    const double half = kBorderWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_look.m_borderColor, kBorderWidth));
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), m_corner - half, m_corner - half);
}

} // namespace kestrup
