#pragma once

// A popover: a small frameless bubble window that shows one content widget,
// sized to it, until it is closed. It never takes the keyboard focus from the
// user's window and stays above other windows. Its frame is kept in the
// program's screen space (bottom-left origin, y up), exactly as it was set;
// the window gets the nearest whole-pixel position in Qt's space.
//
// Main thread only.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QWidget;

namespace kestrup {

class Popover : public QObject {
    Q_OBJECT
public:
    explicit Popover(QObject* parent = nullptr);
    ~Popover() override;
    Popover(const Popover&) = delete;
    Popover& operator=(const Popover&) = delete;

    // The content; the popover takes it over. The window takes the content's
    // size (its size hint when it has none), keeping its frame's origin.
    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const;
    bool hasContent() const { return contentWidget() != nullptr; }

    // Draws the bubble and its content in the dark appearance whatever the
    // desktop's, for messages that must stand out over any window.
    void setDarkAppearance(bool dark);
    bool hasDarkAppearance() const { return m_dark; }

    // Shows the window at its frame; nothing when it has no content.
    void show();
    // Hides the window; the popover keeps its content and can show again.
    void close();
    bool isShown() const { return m_shown; }

    // The window's frame in the program's screen space.
    QRectF frame() const { return m_frame; }
    // Moves the window so its bottom-left corner is `origin`, keeping its
    // size.
    void setFrameOrigin(const QPointF& origin);

    // The window itself (for grabs); null before it has content.
    QWidget* window() const;

private:
    void applyFrame();

    class Window;
    std::unique_ptr<Window> m_window;
    QRectF m_frame;
    bool m_shown = false;
    bool m_dark = false;
};

} // namespace kestrup
