#include "app/foundation/views/marquee_text_view.h"

#include "app/foundation/views/shelf_text_field.h"
#include "app/foundation/views/shelf_view.h"
#include "platform/text/text_measurer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrup {

MarqueeTextView::MarqueeTextView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarqueeTextView::setFullText(const QString& text) {
    m_fullText = text;
    update();
}

void MarqueeTextView::setTextAttributes(const MarqueeTextAttributes& attributes) {
    m_textAttributes = attributes;
    update();
}

void MarqueeTextView::setRepeatOffset(double offset) {
    m_repeatOffset = offset;
    update();
}

void MarqueeTextView::setCenterTextWhenStatic(bool center) {
    m_centerTextWhenStatic = center;
    update();
}

void MarqueeTextView::setVerticalOffset(double offset) {
    m_verticalOffset = offset;
    update();
}

void MarqueeTextView::setOriginX(double x) {
    m_originX = x;
    const int whole = static_cast<int>(std::floor(x));
    if (whole != pos().x())
        move(whole, pos().y());
    else
        update();
}

std::optional<QPointF> MarqueeTextView::textOrigin() const {
    if (m_fullText.isEmpty())
        return std::nullopt;
    const QSizeF size = TextMeasurer::shared().size(m_fullText, m_textAttributes.m_font);
    const double y = (height() - size.height()) / 2.0 + m_verticalOffset;
    double x = 0;
    if (m_repeatOffset <= 0 && m_centerTextWhenStatic)
        x = std::max(0.0, std::floor((width() - size.width()) / 2.0));
    return QPointF(x, y);
}

void MarqueeTextView::paintEvent(QPaintEvent*) {
    const std::optional<QPointF> origin = textOrigin();
    if (!origin)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The label this view lives in fades and scales as one piece with it.
    painter.setOpacity(ancestorsAlpha(this));
    for (const QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        const auto* shelfView = qobject_cast<const ShelfView*>(ancestor);
        if (!shelfView || shelfView->scale() == 1.0)
            continue;
        const QPointF centre = mapFrom(ancestor, QRectF(ancestor->rect()).center());
        painter.translate(centre);
        painter.scale(shelfView->scale(), shelfView->scale());
        painter.translate(-centre);
        break;
    }
    painter.translate(m_originX - std::floor(m_originX), 0);

    const QFontMetricsF metrics(m_textAttributes.m_font);
    const auto drawCopies = [&](QPainter& target, const QColor& color) {
        target.setFont(m_textAttributes.m_font);
        target.setPen(color);
        const QPointF baseline = *origin + QPointF(0, metrics.ascent());
        target.drawText(baseline, m_fullText);
        if (m_repeatOffset > 0)
            target.drawText(baseline + QPointF(m_repeatOffset, 0), m_fullText);
    };
    if (m_textAttributes.m_shadow)
        paintTextShadow(painter, rect(), filenameTextShadow(),
                        [&](QPainter& target) { drawCopies(target, Qt::black); });
    drawCopies(painter, m_textAttributes.m_foregroundColor);
}

} // namespace kestrup
