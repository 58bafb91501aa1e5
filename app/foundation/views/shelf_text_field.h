#pragma once

// A one-line text as the shelves draw it: a label without bezel or
// background, its text 2 points in from either side and at the top, centred
// or aligned, truncated at the tail or clipped. The item-name label and the
// section label build on it; the text may carry the item names' soft shadow.

#include "app/foundation/views/shelf_view.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

namespace kestrup {

// A blurred copy of what is drawn, laid under it.
struct TextShadow {
    QColor m_color;
    double m_blurRadius = 0; // points
    QPointF m_offset;        // points, y down
};

// The item names' shadow: black at 0.7, blurred by 2 points, one point
// upwards (the offset (0, 1) of a y-up drawing space).
TextShadow filenameTextShadow();
// "shelfFilenameShadowEnabledPref".
bool filenameShadowEnabled();

// Paints the shadow of whatever `draw` paints inside `area` (the painter's
// coordinates), blurred and tinted as `shadow` says; `draw` paints opaque.
void paintTextShadow(QPainter& painter, const QRectF& area, const TextShadow& shadow,
                     const std::function<void(QPainter&)>& draw);

// The product of the alphas of the shelf views that contain `view` (not
// counting itself): a child widget is not painted through its parent's
// opacity, so the shelves' own children apply it themselves.
double ancestorsAlpha(const QWidget* view);

class ShelfTextField : public ShelfView {
    Q_OBJECT

public:
    enum class LineBreakMode { truncatingTail, clipping };

    explicit ShelfTextField(QWidget* parent = nullptr);

    QString stringValue() const { return m_stringValue; }
    virtual void setStringValue(const QString& value);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    // The height of one line in the field's font, its natural height.
    double lineHeight() const;

protected:
    // Draws the text in `textColor`.
    void paintContent(QPainter& painter) override;
    // Draws the text into `bounds` as the field lays it out, in `color`, with
    // `shadow` under it when given.
    void drawText(QPainter& painter, const QRectF& bounds, const QColor& color,
                  const TextShadow* shadow = nullptr) const;

private:
    QString m_stringValue;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    LineBreakMode m_lineBreakMode = LineBreakMode::clipping;
    QColor m_textColor = Qt::black;
};

} // namespace kestrup
