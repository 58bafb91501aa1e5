#include "app/foundation/views/section_label.h"

#include "app/foundation/views/shelf_chrome_tint.h"
#include "platform/appearance/appearance.h"

#include <QPainter>
#include <QTransform>

namespace kestrup {

SectionLabel::SectionLabel(QWidget* parent)
    : ShelfTextField(parent), m_textAlpha(shelfChromeTintAlphaPercentFraction()) {
    connect(&appearance::AppearanceCenter::shared(), &appearance::AppearanceCenter::appearanceChanged, this,
            &SectionLabel::viewDidChangeEffectiveAppearance);
}

void SectionLabel::setTextAlpha(double alpha) {
    m_textAlpha = alpha;
    update();
}

void SectionLabel::setIsVerticalText(bool vertical) {
    m_isVerticalText = vertical;
    update();
}

QRectF SectionLabel::textArea() const {
    return m_isVerticalText ? QRectF(0, 0, height(), width()) : QRectF(rect());
}

// About the centre, a quarter turn against the clock: the text's x axis points
// up the screen and its top to the left. Widgets draw top-down like a text
// field does, so the turn is taken as it stands.
QTransform SectionLabel::textTransform() const {
    QTransform transform;
    if (!m_isVerticalText)
        return transform;
    transform.translate(width() / 2.0, height() / 2.0);
    transform.rotate(-90);
    transform.translate(-height() / 2.0, -width() / 2.0);
    return transform;
}

void SectionLabel::paintContent(QPainter& painter) {
    QColor color = shelfChromeTintColor();
    color.setAlphaF(static_cast<float>(m_textAlpha));
    if (!m_isVerticalText) {
        drawText(painter, rect(), color);
        return;
    }
    painter.save();
    painter.setTransform(textTransform(), true);
    drawText(painter, textArea(), color);
    painter.restore();
}

void SectionLabel::viewDidChangeEffectiveAppearance() {
    update();
}

} // namespace kestrup
