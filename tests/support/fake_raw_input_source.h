#pragma once

// A raw input source that tests drive: they move the pointer and press and
// release buttons, and every registered handler sees the events at once, as
// the real source's handlers see them on the main thread. Install it with
// `install()`; the destructor puts the system's source back.

#include "platform/input/raw_input_source.h"

#include <QPointF>

#include <map>
#include <optional>

namespace kestrup::test {

class FakeRawInputSource : public input::RawInputSource {
public:
    ~FakeRawInputSource() override;
    void install();
    void uninstall();

    // Where `pointerLocation` says the pointer is (program space); none makes
    // it unreadable. Setting it sends no event.
    void setPointerLocation(std::optional<QPointF> location) { m_location = location; }
    void setAvailable(bool available) { m_available = available; }

    // Each moves the pointer to `location` first, then sends the event with
    // the buttons held after it.
    void move(const QPointF& location);
    void press(quint32 button, const QPointF& location);
    void release(quint32 button, const QPointF& location);
    void key(quint32 keyCode, bool pressed);
    // Sends `event` as it is, to the handlers of its category.
    void send(const input::RawInputEvent& event);

    int handlerCount() const { return int(m_handlers.size()); }
    Qt::MouseButtons buttons() const { return m_buttons; }

    bool isAvailable() const override { return m_available; }
    Token addHandler(input::RawEventCategories categories, Handler handler) override;
    void removeHandler(Token token) override;
    std::optional<QPointF> pointerLocation() const override { return m_location; }

private:
    bool m_installed = false;
    bool m_available = true;
    std::optional<QPointF> m_location = QPointF();
    Qt::MouseButtons m_buttons;
    std::map<Token, std::pair<input::RawEventCategories, Handler>> m_handlers;
    Token m_lastToken = 0;
};

} // namespace kestrup::test
