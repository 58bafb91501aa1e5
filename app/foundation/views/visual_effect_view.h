#pragma once

// A material background: the stand-in for a system visual-effect view. Each
// material is a fixed colour for light and dark; where a compositing manager
// runs, it is slightly translucent so that a blur behind the window (where the
// window manager offers one) shows through, and without one it is opaque
// (translucent pixels of a window without a compositor show garbage).

#include "app/foundation/views/shelf_view.h"
#include "platform/appearance/appearance.h"

#include <QColor>
#include <QPainterPath>

namespace kestrup {

// The materials the shelves use, with their raw values.
enum class VisualEffectMaterial {
    headerView = 10,
    windowBackground = 12,
    hudWindow = 13,
};

// Whether the material follows the window's activity (only `active` is used).
enum class VisualEffectState { followsWindowActiveState = 0, active = 1, inactive = 2 };
// What the material blends with (only `behindWindow` is used).
enum class VisualEffectBlendingMode { behindWindow = 0, withinWindow = 1 };

// The colour a material paints in an appearance, opaque or translucent.
QColor visualEffectMaterialColor(VisualEffectMaterial material, appearance::Appearance appearance,
                                 bool translucent);

// Paints `material` into `shape`, then `backgroundColor` (the layer's own
// background) over it.
void paintVisualEffectMaterial(QPainter& painter, const QPainterPath& shape, VisualEffectMaterial material,
                               appearance::Appearance appearance, bool translucent,
                               const QColor& backgroundColor);

class VisualEffectView : public ShelfView {
    Q_OBJECT

public:
    explicit VisualEffectView(QWidget* parent = nullptr);

    VisualEffectMaterial material() const { return m_material; }
    // Also asks again whether a compositing manager runs.
    void setMaterial(VisualEffectMaterial material);
    VisualEffectState state() const { return m_state; }
    void setState(VisualEffectState state) { m_state = state; }
    VisualEffectBlendingMode blendingMode() const { return m_blendingMode; }
    void setBlendingMode(VisualEffectBlendingMode mode) { m_blendingMode = mode; }
    // The colour over the material (its layer's background).
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool isTranslucent() const { return m_translucent; }

protected:
    void paintContent(QPainter& painter) override;

private:
    VisualEffectMaterial m_material = VisualEffectMaterial::hudWindow;
    VisualEffectState m_state = VisualEffectState::active;
    VisualEffectBlendingMode m_blendingMode = VisualEffectBlendingMode::behindWindow;
    QColor m_backgroundColor = Qt::transparent;
    double m_cornerRadius = 0;
    bool m_translucent = false;
};

} // namespace kestrup
