#pragma once

// The view that draws an item's full name inside an enlarged item-name label:
// once, or twice a cycle apart so that moving it left by one cycle shows the
// same picture and the scrolling loops without a jump. It works top-down (y
// grows downwards), like the widget space.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

namespace kestrup {

struct TextShadow;

// How the marquee draws its text.
struct MarqueeTextAttributes {
    QFont m_font;
    QColor m_foregroundColor;
    bool m_shadow = false; // the item names' shadow under the text
};

class MarqueeTextView : public QWidget {
    Q_OBJECT

public:
    explicit MarqueeTextView(QWidget* parent = nullptr);

    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);
    MarqueeTextAttributes textAttributes() const { return m_textAttributes; }
    void setTextAttributes(const MarqueeTextAttributes& attributes);
    // The distance between the two copies of the text; 0 or less: one copy.
    double repeatOffset() const { return m_repeatOffset; }
    void setRepeatOffset(double offset);
    bool centerTextWhenStatic() const { return m_centerTextWhenStatic; }
    void setCenterTextWhenStatic(bool center);
    double verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(double offset);

    // The view's x origin in its container, in fractions of a point: the
    // widget sits at the whole point below and paints the rest as an offset,
    // so the slow scrolling stays smooth.
    double originX() const { return m_originX; }
    void setOriginX(double x);

    // Where the first copy of the text is drawn (its top-left corner), in the
    // view's own coordinates; none when there is no text.
    std::optional<QPointF> textOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fullText;
    MarqueeTextAttributes m_textAttributes;
    double m_repeatOffset = 0;
    bool m_centerTextWhenStatic = false;
    double m_verticalOffset = 0;
    double m_originX = 0;
};

} // namespace kestrup
