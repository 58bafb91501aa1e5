#include "app/foundation/views/visual_effect_view.h"

#include "app/foundation/views/theme_colours.h"
#include "platform/capabilities/capabilities.h"

#include <QPainter>

namespace kestrup {

namespace {

// How much of the material covers what lies behind the window when a
// compositing manager can show it.
constexpr double kTranslucentMaterialAlpha = 0.86;

} // namespace

QColor visualEffectMaterialColor(VisualEffectMaterial material, appearance::Appearance appearance,
                                 bool translucent) {
    const bool dark = appearance == appearance::Appearance::dark;
    QColor color;
    switch (material) {
    case VisualEffectMaterial::headerView:
        color = dark ? QColor(42, 42, 44) : QColor(245, 245, 247);
        break;
    case VisualEffectMaterial::windowBackground:
        color = systemColor(SystemColor::windowBackground, appearance);
        break;
    case VisualEffectMaterial::hudWindow:
        color = dark ? QColor(31, 31, 33) : QColor(236, 236, 238);
        break;
    }
    if (translucent)
        color.setAlphaF(float(kTranslucentMaterialAlpha));
    return color;
}

void paintVisualEffectMaterial(QPainter& painter, const QPainterPath& shape, VisualEffectMaterial material,
                               appearance::Appearance appearance, bool translucent,
                               const QColor& backgroundColor) {
    painter.fillPath(shape, visualEffectMaterialColor(material, appearance, translucent));
    if (backgroundColor.alpha() > 0)
        painter.fillPath(shape, backgroundColor);
}

VisualEffectView::VisualEffectView(QWidget* parent) : ShelfView(parent) {
    m_translucent = capabilities::glassViewAvailable();
    // The material is painted for the appearance of the moment.
    connect(&appearance::AppearanceCenter::shared(), &appearance::AppearanceCenter::appearanceChanged, this,
            qOverload<>(&QWidget::update));
}

void VisualEffectView::setMaterial(VisualEffectMaterial material) {
    m_material = material;
    m_translucent = capabilities::glassViewAvailable();
    update();
}

void VisualEffectView::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void VisualEffectView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void VisualEffectView::paintContent(QPainter& painter) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    paintVisualEffectMaterial(painter, shape, m_material, effectiveAppearance(this), m_translucent,
                              m_backgroundColor);
}

} // namespace kestrup
