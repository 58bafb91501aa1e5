#pragma once

// The painted glass that stands in for the system glass view, and the layer
// parts the adaptive glass view is made of. None of them is a widget: the
// adaptive glass view paints them in its own painter, back to front, so that
// its alpha and scale cover them all and none of them can take a mouse event.
// The painted glass has none of the system glass view's private members and
// no layer tree of filters: the passes that tune those find nothing to do.

#include "platform/appearance/appearance.h"

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

namespace kestrup {

// A rectangle of the adaptive glass view with a hidden flag, an alpha, a
// background colour and a corner radius, like a layer-backed subview.
class GlassViewLayer {
public:
    virtual ~GlassViewLayer() = default;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }

private:
    QRectF m_frame;
    bool m_hidden = false;
    double m_alpha = 1;
    QColor m_backgroundColor = Qt::transparent;
    double m_cornerRadius = 0;
};

// The glass styles: regular is frosted and denser, clear lets more through.
enum class GlassEffectStyle { regular = 0, clear = 1 };

class KestrupGlassEffectView : public GlassViewLayer {
public:
    GlassEffectStyle style() const { return m_style; }
    void setStyle(GlassEffectStyle style) { m_style = style; }
    // The colour washed over the glass; none leaves the glass untinted.
    std::optional<QColor> tintColor() const { return m_tintColor; }
    void setTintColor(const std::optional<QColor>& color) { m_tintColor = color; }

    // Paints the glass into its frame (in the painter's coordinates): a
    // translucent body by style and appearance, the tint over it, and a soft
    // light falling from the top edge.
    virtual void paint(QPainter& painter, appearance::Appearance appearance) const;

private:
    GlassEffectStyle m_style = GlassEffectStyle::regular;
    std::optional<QColor> m_tintColor;
};

} // namespace kestrup
