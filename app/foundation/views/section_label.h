#pragma once

// The title of a section or area of a shelf, drawn in the chrome tint, and
// turned by a quarter turn on shelves that run up a side of the screen.

#include "app/foundation/views/shelf_text_field.h"

namespace kestrup {

class SectionLabel : public ShelfTextField {
    Q_OBJECT

public:
    explicit SectionLabel(QWidget* parent = nullptr);

    // The alpha of the text colour: the chrome tint alpha when the label is
    // made; a later change of that setting shows when the owner sets it here.
    double textAlpha() const { return m_textAlpha; }
    void setTextAlpha(double alpha);
    // Draws the text turned by a quarter turn, reading upwards.
    bool isVerticalText() const { return m_isVerticalText; }
    void setIsVerticalText(bool vertical);

    // The area the text is laid out in, in the coordinates the painter has
    // after `textTransform`: the bounds, or with a vertical text the bounds
    // with width and height exchanged.
    QRectF textArea() const;
    // Turns the widget's space into the text's: none for a horizontal text.
    QTransform textTransform() const;

    void viewDidChangeEffectiveAppearance();

protected:
    void paintContent(QPainter& painter) override;

private:
    double m_textAlpha;
    bool m_isVerticalText = false;
};

} // namespace kestrup
