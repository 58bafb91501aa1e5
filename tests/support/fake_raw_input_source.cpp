#include "tests/support/fake_raw_input_source.h"

#include "platform/dispatch/dispatch.h"

#include <vector>

namespace kestrup::test {

FakeRawInputSource::~FakeRawInputSource() {
    uninstall();
}

void FakeRawInputSource::install() {
    input::RawInputSource::setSharedForTesting(this);
    m_installed = true;
}

void FakeRawInputSource::uninstall() {
    if (m_installed)
        input::RawInputSource::setSharedForTesting(nullptr);
    m_installed = false;
}

void FakeRawInputSource::move(const QPointF& location) {
    m_location = location;
    send({input::RawEventType::motion, 0, location, m_buttons, dispatch::uptime()});
}

void FakeRawInputSource::press(quint32 button, const QPointF& location) {
    m_location = location;
    m_buttons |= input::mouseButtonFromX11(button);
    send({input::RawEventType::buttonPress, button, location, m_buttons, dispatch::uptime()});
}

void FakeRawInputSource::release(quint32 button, const QPointF& location) {
    m_location = location;
    m_buttons &= ~Qt::MouseButtons(input::mouseButtonFromX11(button));
    send({input::RawEventType::buttonRelease, button, location, m_buttons, dispatch::uptime()});
}

void FakeRawInputSource::key(quint32 keyCode, bool pressed) {
    send({pressed ? input::RawEventType::keyPress : input::RawEventType::keyRelease, keyCode,
          m_location.value_or(QPointF()), m_buttons, dispatch::uptime()});
}

void FakeRawInputSource::send(const input::RawInputEvent& event) {
    const input::RawEventCategory category = input::categoryOf(event.m_type);
    std::vector<Token> tokens;
    for (const auto& [token, entry] : m_handlers) {
        if (entry.first & category)
            tokens.push_back(token);
    }
    for (const Token token : tokens) {
        const auto found = m_handlers.find(token);
        if (found == m_handlers.end())
            continue;
        const Handler handler = found->second.second;
        handler(event);
    }
}

input::RawInputSource::Token FakeRawInputSource::addHandler(input::RawEventCategories categories,
                                                            Handler handler) {
    if (!m_available || !handler)
        return 0;
    m_handlers.emplace(++m_lastToken, std::make_pair(categories, std::move(handler)));
    return m_lastToken;
}

void FakeRawInputSource::removeHandler(Token token) {
    m_handlers.erase(token);
}

} // namespace kestrup::test
