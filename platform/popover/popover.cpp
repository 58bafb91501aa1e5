#include "platform/popover/popover.h"

#include "platform/screens/screens.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace kestrup {

namespace {

// The bubble's corner radius; the arrow keeps clear of the corners.
constexpr double kCornerRadius = 6;
// The property of a popover's window that names its popover.
constexpr const char* kPopoverProperty = "kestrup.popover";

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

PopoverEdge opposite(PopoverEdge edge) {
    switch (edge) {
    case PopoverEdge::top:
        return PopoverEdge::bottom;
    case PopoverEdge::bottom:
        return PopoverEdge::top;
    case PopoverEdge::left:
        return PopoverEdge::right;
    case PopoverEdge::right:
        return PopoverEdge::left;
    }
    return edge;
}

bool isVertical(PopoverEdge edge) {
    return edge == PopoverEdge::top || edge == PopoverEdge::bottom;
}

// The window's frame on `edge` of `anchor`, centred on it along the edge.
QRectF frameOnEdge(const QSizeF& content, const QRectF& anchor, PopoverEdge edge) {
    const double depth = Popover::kArrowDepth;
    const double gap = Popover::kAnchorGap;
    // QRectF's top()/bottom() are its least and greatest y: in the program's
    // space the lower and the upper side.
    switch (edge) {
    case PopoverEdge::top:
        return {anchor.center().x() - content.width() / 2, anchor.bottom() + gap, content.width(),
                content.height() + depth};
    case PopoverEdge::bottom:
        return {anchor.center().x() - content.width() / 2, anchor.top() - gap - content.height() - depth,
                content.width(), content.height() + depth};
    case PopoverEdge::right:
        return {anchor.right() + gap, anchor.center().y() - content.height() / 2, content.width() + depth,
                content.height()};
    case PopoverEdge::left:
        return {anchor.left() - gap - content.width() - depth, anchor.center().y() - content.height() / 2,
                content.width() + depth, content.height()};
    }
    return {};
}

// Whether `frame` lies inside `visible` across the edge's direction (along
// it the bubble can still slide).
bool fitsAcross(const QRectF& frame, const QRectF& visible, PopoverEdge edge) {
    if (isVertical(edge))
        return frame.top() >= visible.top() && frame.bottom() <= visible.bottom();
    return frame.left() >= visible.left() && frame.right() <= visible.right();
}

double clampedStart(double start, double length, double low, double high) {
    if (high - low < length)
        return low;
    return std::clamp(start, low, high - length);
}

std::optional<QRectF> visibleFrameHolding(const QPointF& point) {
    const Screens& screens = Screens::shared();
    for (const Screen& screen : screens.screens())
        if (screen.m_frame.contains(point))
            return screen.m_visibleFrame;
    if (const std::optional<Screen> main = screens.mainScreen())
        return main->m_visibleFrame;
    return std::nullopt;
}

} // namespace

PopoverPlacement Popover::placement(const QSizeF& contentSize, const QRectF& anchor,
                                    const std::optional<QRectF>& visibleFrame, PopoverEdge preferredEdge) {
    PopoverPlacement result;
    result.m_edge = preferredEdge;
    result.m_frame = frameOnEdge(contentSize, anchor, preferredEdge);
    if (visibleFrame && !fitsAcross(result.m_frame, *visibleFrame, preferredEdge)) {
        const PopoverEdge flipped = opposite(preferredEdge);
        const QRectF other = frameOnEdge(contentSize, anchor, flipped);
        if (fitsAcross(other, *visibleFrame, flipped)) {
            result.m_edge = flipped;
            result.m_frame = other;
        }
    }
    QRectF& frame = result.m_frame;
    if (visibleFrame) {
        const QRectF inner =
            visibleFrame->adjusted(kScreenMargin, kScreenMargin, -kScreenMargin, -kScreenMargin);
        if (isVertical(result.m_edge))
            frame.moveLeft(clampedStart(frame.left(), frame.width(), inner.left(), inner.right()));
        else
            frame.moveTop(clampedStart(frame.top(), frame.height(), inner.top(), inner.bottom()));
    }
    // The tip points at the anchor's centre, clear of the bubble's corners.
    const double low = kCornerRadius + kArrowHalfWidth;
    if (isVertical(result.m_edge)) {
        const double high = std::max(low, frame.width() - low);
        result.m_arrowOffset = std::clamp(anchor.center().x() - frame.left(), low, high);
    } else {
        const double high = std::max(low, frame.height() - low);
        result.m_arrowOffset = std::clamp(anchor.center().y() - frame.top(), low, high);
    }
    return result;
}

// The window: a borderless bubble with a one-pixel edge around the content
// and, beside an anchor, an arrow on the side that faces it.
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

    // The arrow's side in Qt's space (top is the window's upper side) and
    // its tip's distance from the window's left or top; none: no arrow.
    void setArrow(std::optional<Qt::Edge> side, double offset) {
        m_side = side;
        m_offset = offset;
        const int depth = int(kArrowDepth);
        layout()->setContentsMargins(side == Qt::LeftEdge ? depth : 0, side == Qt::TopEdge ? depth : 0,
                                     side == Qt::RightEdge ? depth : 0, side == Qt::BottomEdge ? depth : 0);
        updateShape();
        update();
    }

    // Called when the window is hidden by other means than the popover's
    // own close (a shelf closing its popovers closes their windows).
    std::function<void()> m_hiddenElsewhere;

protected:
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (m_hiddenElsewhere && !event->spontaneous())
            m_hiddenElsewhere();
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        updateShape();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_side) {
            painter.fillRect(rect(), palette().color(QPalette::Window));
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawPath(outline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }

private:
    // The bubble with its arrow inside `bounds`.
    QPainterPath outline(const QRectF& bounds) const {
        const double depth = kArrowDepth;
        QRectF bubble = bounds;
        QPolygonF arrow;
        const double half = kArrowHalfWidth;
        switch (*m_side) {
        case Qt::BottomEdge:
            bubble.setBottom(bounds.bottom() - depth);
            arrow << QPointF(m_offset - half, bubble.bottom()) << QPointF(m_offset, bounds.bottom())
                  << QPointF(m_offset + half, bubble.bottom());
            break;
        case Qt::TopEdge:
            bubble.setTop(bounds.top() + depth);
            arrow << QPointF(m_offset - half, bubble.top()) << QPointF(m_offset, bounds.top())
                  << QPointF(m_offset + half, bubble.top());
            break;
        case Qt::LeftEdge:
            bubble.setLeft(bounds.left() + depth);
            arrow << QPointF(bubble.left(), m_offset - half) << QPointF(bounds.left(), m_offset)
                  << QPointF(bubble.left(), m_offset + half);
            break;
        case Qt::RightEdge:
            bubble.setRight(bounds.right() - depth);
            arrow << QPointF(bubble.right(), m_offset - half) << QPointF(bounds.right(), m_offset)
                  << QPointF(bubble.right(), m_offset + half);
            break;
        }
        QPainterPath path;
        path.addRoundedRect(bubble, kCornerRadius, kCornerRadius);
        QPainterPath tip;
        tip.addPolygon(arrow);
        tip.closeSubpath();
        return path.united(tip);
    }

    // Without a compositor a window has no transparent pixels: its shape is
    // the bubble and the arrow.
    void updateShape() {
        if (!m_side) {
            clearMask();
            return;
        }
        setMask(QRegion(outline(QRectF(rect())).toFillPolygon().toPolygon(), Qt::WindingFill));
    }

    std::optional<Qt::Edge> m_side;
    double m_offset = 0;
};

Popover::Popover(QObject* parent) : QObject(parent) {}

Popover::~Popover() {
    stopWatchingForDismissal();
    if (m_window)
        m_window->m_hiddenElsewhere = nullptr;
}

void Popover::setContentWidget(QWidget* content) {
    if (!m_window) {
        m_window = std::make_unique<Window>();
        m_window->setProperty(kPopoverProperty, QVariant::fromValue<QObject*>(this));
        m_window->m_hiddenElsewhere = [this] {
            if (m_shown)
                close();
        };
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
    m_contentSize = QSizeF(size);
    m_arrowEdge.reset();
    m_window->setArrow(std::nullopt, 0);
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
    if (m_arrowEdge) {
        m_arrowEdge.reset();
        m_frame.setSize(m_contentSize);
        applyArrow();
    }
    showWindow();
}

void Popover::showRelativeTo(const QRectF& anchor, PopoverEdge preferredEdge) {
    if (!hasContent())
        return;
    const PopoverPlacement placed =
        placement(m_contentSize, anchor, visibleFrameHolding(anchor.center()), preferredEdge);
    m_frame = placed.m_frame;
    m_arrowEdge = placed.m_edge;
    m_arrowOffset = placed.m_arrowOffset;
    applyArrow();
    showWindow();
}

void Popover::showRelativeTo(const QRectF& rect, const QWidget& view, PopoverEdge preferredEdge) {
    if (!hasContent())
        return;
    const QPointF topLeft = view.mapToGlobal(rect.topLeft());
    const QRectF anchor = Screens::shared().fromQt(QRectF(topLeft, rect.size()));
    // A child window of the view's window, never one of its own in the task
    // bar or for the window manager's focus.
    m_window->winId();
    if (QWindow* parent = view.window()->windowHandle(); parent && m_window->windowHandle())
        m_window->windowHandle()->setTransientParent(parent);
    showRelativeTo(anchor, preferredEdge);
}

void Popover::showWindow() {
    const bool wasShown = m_shown;
    if (!wasShown)
        Q_EMIT willShow();
    applyFrame();
    // A fade still running from an earlier showing ends where it is.
    for (QPropertyAnimation* running :
         m_window->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        running->stop();
    // Windows drawn offscreen have no opacity to fade.
    static const bool canFade = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (!wasShown && m_animates && canFade) {
        m_window->setWindowOpacity(0);
        auto* fade = new QPropertyAnimation(m_window.get(), "windowOpacity", m_window.get());
        fade->setDuration(int(kFadeInDuration * 1000));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else if (!wasShown && m_window->windowOpacity() < 1) {
        m_window->setWindowOpacity(1);
    }
    m_window->show();
    m_window->raise();
    m_shown = true;
    if (m_behaviour == PopoverBehaviour::semitransient)
        startWatchingForDismissal();
    if (!wasShown)
        Q_EMIT didShow();
}

void Popover::close() {
    stopWatchingForDismissal();
    const bool wasShown = m_shown;
    if (wasShown)
        Q_EMIT willClose();
    m_shown = false;
    if (m_window)
        m_window->hide();
    if (wasShown)
        Q_EMIT didClose();
}

void Popover::setFrameOrigin(const QPointF& origin) {
    m_frame.moveTopLeft(origin);
    applyFrame();
}

QWidget* Popover::window() const {
    return m_window.get();
}

Popover* Popover::ofWindow(const QWidget* window) {
    if (!window)
        return nullptr;
    return qobject_cast<Popover*>(window->property(kPopoverProperty).value<QObject*>());
}

PopoverEdge Popover::edgeFromQt(Qt::Edge edge) {
    switch (edge) {
    case Qt::TopEdge:
        return PopoverEdge::top;
    case Qt::BottomEdge:
        return PopoverEdge::bottom;
    case Qt::LeftEdge:
        return PopoverEdge::left;
    case Qt::RightEdge:
        return PopoverEdge::right;
    }
    return PopoverEdge::top;
}

void Popover::applyFrame() {
    if (!m_window)
        return;
    // The frame stays as set; only the window's position is rounded.
    const QRectF qtFrame = Screens::shared().toQt(m_frame);
    m_window->move(qRound(qtFrame.x()), qRound(qtFrame.y()));
}

void Popover::applyArrow() {
    if (!m_window)
        return;
    const QSize size(qRound(m_frame.width()), qRound(m_frame.height()));
    if (!m_arrowEdge) {
        m_window->setArrow(std::nullopt, 0);
        m_window->setFixedSize(size);
        return;
    }
    // The program's space has y up: a bubble above its anchor has its arrow
    // at the window's lower side, and offsets along y count from the bottom.
    switch (*m_arrowEdge) {
    case PopoverEdge::top:
        m_window->setArrow(Qt::BottomEdge, m_arrowOffset);
        break;
    case PopoverEdge::bottom:
        m_window->setArrow(Qt::TopEdge, m_arrowOffset);
        break;
    case PopoverEdge::left:
        m_window->setArrow(Qt::RightEdge, m_frame.height() - m_arrowOffset);
        break;
    case PopoverEdge::right:
        m_window->setArrow(Qt::LeftEdge, m_frame.height() - m_arrowOffset);
        break;
    }
    m_window->setFixedSize(size);
}

// --- semitransient closing ------------------------------------------------------------

void Popover::startWatchingForDismissal() {
    if (m_watching)
        return;
    m_watching = true;
    qApp->installEventFilter(this);
    auto lastState = std::make_shared<Qt::ApplicationState>(qGuiApp->applicationState());
    m_stateConnection = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                [this, lastState](Qt::ApplicationState state) {
                                    const Qt::ApplicationState before = *lastState;
                                    *lastState = state;
                                    if (before == Qt::ApplicationActive && state != Qt::ApplicationActive)
                                        close();
                                });
}

void Popover::stopWatchingForDismissal() {
    if (!m_watching)
        return;
    m_watching = false;
    if (qApp)
        qApp->removeEventFilter(this);
    disconnect(m_stateConnection);
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_shown) {
        // Qt hands a press to the window first and then to the widget: the
        // widget's window tells where it happened.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != m_window.get())
            close();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrup
