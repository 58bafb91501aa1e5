#pragma once

// The rounded banner in which the shelves show a short message, with a round
// Dismiss button at its trailing end that shows only while the pointer is over
// the banner. The banner never closes itself: the Dismiss button asks its
// owner to, and the owner sets the message, the background colour and the
// corner radius.

#include "app/foundation/views/shelf_view.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <utility>

namespace kestrup {

class ShelfTextField;

// The Dismiss button: the symbol "xmark.circle.fill" in its content tint, at
// its own alpha. Unlike the shelf views it still takes clicks when fully
// transparent, as a faded-out button does.
class MessageBannerDismissButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    static const QString kSymbolName;

    explicit MessageBannerDismissButton(QWidget* parent = nullptr);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    QColor contentTintColor() const { return m_contentTintColor; }
    void setContentTintColor(const QColor& color);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_alpha = 1.0;
    QColor m_contentTintColor = Qt::white;
};

class HoverDismissMessageBannerView : public ShelfView {
    Q_OBJECT

public:
    // The close button fades in or out over this time.
    static constexpr double kCloseButtonFadeDuration = 0.14;

    explicit HoverDismissMessageBannerView(QWidget* parent = nullptr);

    ShelfTextField* messageLabel() const { return m_messageLabel; }
    MessageBannerDismissButton* closeButton() const { return m_closeButton; }

    // Called when the Dismiss button is pressed.
    void setOnDismissRequested(std::function<void()> handler) { m_onDismissRequested = std::move(handler); }
    // Called with true when the pointer enters the banner, false when it leaves.
    void setOnHoverChanged(std::function<void(bool)> handler) { m_onHoverChanged = std::move(handler); }

    // Centres the message over the whole width, 42 points clear of either
    // edge, instead of beside the button; applied at once.
    bool centersMessageInFullWidth() const { return m_centersMessageInFullWidth; }
    void setCentersMessageInFullWidth(bool centers);

    // The banner's fill (none at first) and the radius of its corners.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    // Fades the close button in or out; a later call wins over a fade still
    // running.
    void setCloseButtonVisible(bool visible);
    void mouseEntered();
    void mouseExited();
    void handleDismissButton();

protected:
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void configureBannerView();
    // Places the message and the button as the banner's layout rules say.
    void updateMessageLayout();

    ShelfTextField* m_messageLabel = nullptr;
    MessageBannerDismissButton* m_closeButton = nullptr;
    std::function<void()> m_onDismissRequested;
    std::function<void(bool)> m_onHoverChanged;
    bool m_centersMessageInFullWidth = false;
    QColor m_backgroundColor;
    double m_cornerRadius = 10;
};

} // namespace kestrup
