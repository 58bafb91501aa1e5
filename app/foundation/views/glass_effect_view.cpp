#include "app/foundation/views/glass_effect_view.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kestrup {

void KestrupGlassEffectView::paint(QPainter& painter, appearance::Appearance appearance) const {
    if (isHidden() || frame().isEmpty())
        return;
    const bool dark = appearance == appearance::Appearance::dark;
    const bool clear = m_style == GlassEffectStyle::clear;
    QPainterPath shape;
    shape.addRoundedRect(frame(), cornerRadius(), cornerRadius());

    // The body: what the system glass adds to the (blurred) desktop behind it.
    QColor body = dark ? QColor(28, 28, 31) : QColor(250, 250, 252);
    body.setAlphaF(clear ? (dark ? 0.34f : 0.30f) : (dark ? 0.62f : 0.60f));
    painter.fillPath(shape, body);
    if (m_tintColor && m_tintColor->alpha() > 0)
        painter.fillPath(shape, *m_tintColor);

    // Light caught by the upper part of the glass.
    QLinearGradient sheen(frame().topLeft(), frame().bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, dark ? 26 : 46));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    painter.fillPath(shape, sheen);
}

} // namespace kestrup
