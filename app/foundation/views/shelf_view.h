#pragma once

// The base of the shelves' own views: a widget with an `alpha` (opacity) and a
// `scale` about its centre that its painting applies itself, so the animator
// can drive both without a graphics effect per item. A view that is hidden or
// nearly transparent (alpha at most 0.01) lets mouse events through to what
// lies below, as a transparent view does on screen.

#include <QWidget>

class QPainter;

namespace kestrup {

// At or below this alpha a view counts as invisible to the mouse.
inline constexpr double kShelfViewHitAlpha = 0.01;

class ShelfView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(double scale READ scale WRITE setScale)

public:
    explicit ShelfView(QWidget* parent = nullptr);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    double scale() const { return m_scale; }
    void setScale(double scale);

    // Whether the view takes mouse events: shown and alpha above 0.01.
    bool acceptsMouse() const;

protected:
    // Whether the mouse may hit the view while it is shown: while its alpha is
    // above 0.01. A view that is never hit answers false.
    virtual bool takesMouseWhenShown() const { return m_alpha > kShelfViewHitAlpha; }
    // Paints the view's content; the painter already carries the view's alpha
    // (as its opacity) and scale (about the centre).
    virtual void paintContent(QPainter& painter) = 0;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Applies `takesMouseWhenShown` to the mouse transparency; a subclass whose
    // answer changes calls it.
    void updateMouseTransparency();

private:
    double m_alpha = 1.0;
    double m_scale = 1.0;
};

} // namespace kestrup
