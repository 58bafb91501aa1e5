#pragma once

// The small round symbol buttons of a list card ("Open", "Quick Look",
// "Copy", ...), hidden until the card is hovered. Each has an accent whose
// colour fills it while the pointer is over it.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

namespace kestrup {

class ShelfListActionButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    enum class Accent { open, quickLook, copy, share, finder };
    Q_ENUM(Accent)

    // The accent's colour: the system colours indigo, purple, orange, blue and
    // green, in the variants of the dark appearance the buttons use.
    static QColor accentColor(Accent accent);

    // The symbol is drawn at 13 points; an unknown symbol name leaves the
    // button without an image, and it still works. `title` is its tool tip.
    ShelfListActionButton(const QString& symbolName, const QString& title, Accent accent,
                          std::function<void()> actionHandler, QWidget* parent = nullptr);
    ~ShelfListActionButton() override;

    Accent accent() const { return m_accent; }
    QString symbolName() const { return m_symbolName; }
    bool hasImage() const { return m_hasImage; }

    // Told of every hover change (true on entry).
    void setHoverChanged(std::function<void(bool)> hoverChanged) { m_hoverChanged = std::move(hoverChanged); }

    // The view alpha: painting applies it, and at 0.01 or below the button
    // lets the mouse through.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

    // The look the hover sets.
    QColor layerBackgroundColor() const { return m_layerBackgroundColor; }
    QColor contentTintColor() const { return m_contentTintColor; }
    // Half the smaller side: a square button is a circle.
    double cornerRadius() const;

    // Hover entry and exit.
    void mouseEntered();
    void mouseExited();
    // Runs the action handler, when there is one.
    void performAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateMouseTransparency();

    std::function<void()> m_actionHandler;
    std::function<void(bool)> m_hoverChanged;
    const Accent m_accent;
    const QString m_symbolName;
    bool m_hasImage = false;
    double m_alpha = 1.0;
    QColor m_layerBackgroundColor;
    QColor m_contentTintColor;
};

} // namespace kestrup
