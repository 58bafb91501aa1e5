#include "platform/popover/popover.h"

#include "platform/screens/screens.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrup {

namespace {

// The bubble's colours in the dark appearance.
QPalette darkPalette() {
    QPalette palette;
    const QColor ground(40, 40, 42);
    const QColor text(245, 245, 247);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, ground);
        palette.setColor(group, QPalette::Base, ground);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Mid, QColor(90, 90, 94));
    }
    return palette;
}

} // namespace

// The window: a borderless bubble with a one-pixel edge around the content.
class Popover::Window : public QWidget {
public:
    Window()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
        // Bypassing the window manager keeps the frame exactly where it is
        // set, next to a tray that the manager would push windows away from.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

Popover::Popover(QObject* parent) : QObject(parent) {}

Popover::~Popover() = default;

void Popover::setContentWidget(QWidget* content) {
    if (!m_window) {
        m_window = std::make_unique<Window>();
        if (m_dark)
            m_window->setPalette(darkPalette());
    }
    auto* layout = m_window->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (!content)
        return;
    const QSize size = (content->testAttribute(Qt::WA_Resized) ? content->size() : content->sizeHint())
                           .expandedTo(QSize(0, 0));
    layout->addWidget(content);
    m_window->setFixedSize(size);
    m_frame.setSize(QSizeF(size));
    applyFrame();
}

QWidget* Popover::contentWidget() const {
    if (!m_window || m_window->layout()->count() == 0)
        return nullptr;
    return m_window->layout()->itemAt(0)->widget();
}

void Popover::setDarkAppearance(bool dark) {
    m_dark = dark;
    if (m_window)
        m_window->setPalette(dark ? darkPalette() : QPalette());
}

void Popover::show() {
    if (!hasContent())
        return;
    applyFrame();
    m_window->show();
    m_window->raise();
    m_shown = true;
}

void Popover::close() {
    if (m_window)
        m_window->hide();
    m_shown = false;
}

void Popover::setFrameOrigin(const QPointF& origin) {
    m_frame.moveTopLeft(origin);
    applyFrame();
}

QWidget* Popover::window() const {
    return m_window.get();
}

void Popover::applyFrame() {
    if (!m_window)
        return;
    // The frame stays as set; only the window's position is rounded.
    const QRectF qtFrame = Screens::shared().toQt(m_frame);
    m_window->move(qRound(qtFrame.x()), qRound(qtFrame.y()));
}

} // namespace kestrup
