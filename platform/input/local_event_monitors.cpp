#include "platform/input/local_event_monitors.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

#include <map>

namespace kestrup::input {

namespace {

// Sees each event once: at the window the system delivers it to, before
// Qt hands it on to the widget underneath.
class ApplicationFilter final : public QObject {
public:
    explicit ApplicationFilter(LocalEventMonitors& monitors) : m_monitors(monitors) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType() || !localEventKind(*event))
            return false;
        return !m_monitors.deliver(event);
    }

private:
    LocalEventMonitors& m_monitors;
};

} // namespace

std::optional<LocalEventKind> localEventKind(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const bool press = event.type() != QEvent::MouseButtonRelease;
        const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
        if (button == Qt::LeftButton)
            return press ? LocalEventKind::leftMouseDown : LocalEventKind::leftMouseUp;
        if (button == Qt::RightButton)
            return press ? LocalEventKind::rightMouseDown : LocalEventKind::rightMouseUp;
        return press ? LocalEventKind::otherMouseDown : LocalEventKind::otherMouseUp;
    }
    case QEvent::MouseMove:
        return LocalEventKind::mouseMoved;
    case QEvent::Wheel:
        return LocalEventKind::scrollWheel;
    case QEvent::KeyPress:
        return LocalEventKind::keyDown;
    case QEvent::KeyRelease:
        return LocalEventKind::keyUp;
    default:
        return std::nullopt;
    }
}

struct LocalEventMonitors::Impl {
    struct Monitor {
        LocalEventMask m_mask;
        Handler m_handler;
    };
    std::map<Token, Monitor> m_monitors; // by token: the order they were added
    Token m_lastToken = 0;
    QPointer<QObject> m_filter;
};

LocalEventMonitors& LocalEventMonitors::shared() {
    static LocalEventMonitors monitors;
    return monitors;
}

LocalEventMonitors::LocalEventMonitors() : d(std::make_unique<Impl>()) {}

LocalEventMonitors::~LocalEventMonitors() {
    delete d->m_filter.data();
}

LocalEventMonitors::Token LocalEventMonitors::add(LocalEventMask mask, Handler handler) {
    const Token token = ++d->m_lastToken;
    d->m_monitors.emplace(token, Impl::Monitor{mask, std::move(handler)});
    if (!d->m_filter && QCoreApplication::instance()) {
        auto* filter = new ApplicationFilter(*this);
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        d->m_filter = filter;
    }
    return token;
}

void LocalEventMonitors::remove(Token token) {
    d->m_monitors.erase(token);
}

bool LocalEventMonitors::contains(Token token) const {
    return d->m_monitors.count(token) > 0;
}

int LocalEventMonitors::count() const {
    return int(d->m_monitors.size());
}

bool LocalEventMonitors::deliver(QEvent* event) {
    const std::optional<LocalEventKind> kind = localEventKind(*event);
    if (!kind)
        return true;
    // A handler may add or remove monitors: walk a snapshot of the tokens.
    QList<Token> tokens;
    for (const auto& [token, monitor] : d->m_monitors) {
        if (monitor.m_mask.testFlag(*kind))
            tokens.append(token);
    }
    for (Token token : tokens) {
        const auto found = d->m_monitors.find(token);
        if (found == d->m_monitors.end())
            continue;
        const Handler handler = found->second.m_handler;
        if (handler && !handler(event))
            return false;
    }
    return true;
}

} // namespace kestrup::input
