#include "app/foundation/views/refraction_border.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/shelf_view.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrup {

std::array<double, 9> refractionBorderAlphas(bool dark, bool dockLook, bool swapBands) {
    const double base = dark ? (dockLook ? 0.34 : 0.25) : (dockLook ? 0.38 : 0.40);
    const double high = 0.85 * base;
    const double low = (dark ? 0.18 : 0.12) * base;
    const double a = swapBands ? low : high;
    const double b = swapBands ? high : low;
    const double m1 = base * (dark ? 0.28 : 0.22);
    const double m2 = base * (dark ? 0.52 : 0.44);
    return {base, a, m2, b, m1, a, m2, b, base};
}

RefractionBorderGeometry refractionBorderGeometry(const QSizeF& hostSize, double cornerRadius,
                                                  double lineWidth) {
    const double inset = std::max(lineWidth, 1.0) * 0.5;
    const QRectF outline = QRectF(QPointF(0, 0), hostSize).adjusted(inset, inset, -inset, -inset);
    const double halfSide = std::max(std::min(outline.width(), outline.height()) / 2, 0.0);
    return {outline, std::min(halfSide, std::max(cornerRadius - inset, 0.0))};
}

KestrupShelfRefractionBorder::KestrupShelfRefractionBorder(QWidget* host) : QWidget(host) {
    setObjectName(kRefractionBorderName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void KestrupShelfRefractionBorder::setColors(const QList<QColor>& colors) {
    m_colors = colors;
    update();
}

void KestrupShelfRefractionBorder::setGeometryInHost(const RefractionBorderGeometry& geometry) {
    m_geometry = geometry;
    update();
}

void KestrupShelfRefractionBorder::paintEvent(QPaintEvent*) {
    if (m_colors.size() != qsizetype(kRefractionBorderLocations.size()) || m_geometry.m_outline.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A border over one of the shelves' own views fades and scales with it.
    if (const auto* host = qobject_cast<const ShelfView*>(parentWidget())) {
        if (host->alpha() <= 0)
            return;
        painter.setOpacity(host->alpha());
        if (host->scale() != 1.0) {
            const QPointF centre = QRectF(rect()).center();
            painter.translate(centre);
            painter.scale(host->scale(), host->scale());
            painter.translate(-centre);
        }
    }
    QConicalGradient gradient(QRectF(rect()).center(), kRefractionBorderStartAngle);
    for (size_t i = 0; i < kRefractionBorderLocations.size(); ++i)
        gradient.setColorAt(kRefractionBorderLocations[i], m_colors[qsizetype(i)]);
    QPen pen(QBrush(gradient), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.addRoundedRect(m_geometry.m_outline, m_geometry.m_radius, m_geometry.m_radius);
    painter.drawPath(path);
}

KestrupShelfRefractionBorder* installRefractionBorder(QWidget* host, bool dockLook, bool swapBands,
                                                      appearance::Appearance appearance,
                                                      double cornerRadius) {
    if (!host)
        return nullptr;
    KestrupShelfRefractionBorder* border = findRefractionBorder(host);
    if (!border) {
        border = new KestrupShelfRefractionBorder(host);
        border->show();
    }
    QList<QColor> colors;
    for (const double alpha :
         refractionBorderAlphas(appearance == appearance::Appearance::dark, dockLook, swapBands)) {
        QColor white(Qt::white);
        white.setAlphaF(float(alpha));
        colors.append(white);
    }
    border->setColors(colors);
    if (auto* glass = qobject_cast<KestrupShelfAdaptiveGlassView*>(host))
        glass->setBorder(Qt::transparent, 0);
    layoutRefractionBorder(host, cornerRadius);
    return border;
}

KestrupShelfRefractionBorder* findRefractionBorder(const QWidget* host) {
    if (!host)
        return nullptr;
    for (QObject* child : host->children()) {
        if (child->objectName() == kRefractionBorderName)
            return qobject_cast<KestrupShelfRefractionBorder*>(child);
    }
    return nullptr;
}

void layoutRefractionBorder(QWidget* host, double cornerRadius) {
    if (!host)
        return;
    for (QObject* child : host->children()) {
        auto* border = qobject_cast<KestrupShelfRefractionBorder*>(child);
        if (!border || border->objectName() != kRefractionBorderName)
            continue;
        border->setGeometry(host->rect());
        border->setGeometryInHost(refractionBorderGeometry(host->size(), cornerRadius, border->lineWidth()));
        // Above the host's other children, as it was created.
        border->raise();
    }
}

} // namespace kestrup
