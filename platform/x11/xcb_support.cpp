#include "platform/x11/xcb_support.h"

#include <QGuiApplication>

#include <cstring>

namespace kestrup::xcb {

std::optional<OwnConnection> openOwnConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    return OwnConnection{connection, screens.data->root,
                         QSize(screens.data->width_in_pixels, screens.data->height_in_pixels)};
}

void internAtoms(xcb_connection_t* connection, const char* const* names, int count, xcb_atom_t* atoms) {
    std::vector<xcb_intern_atom_cookie_t> cookies(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        cookies[static_cast<std::size_t>(i)] =
            xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    for (int i = 0; i < count; ++i) {
        const auto atom = reply<xcb_intern_atom_reply_t>(connection, xcb_intern_atom_reply,
                                                         cookies[static_cast<std::size_t>(i)]);
        atoms[i] = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
}

std::vector<quint32> cardinals(const xcb_get_property_reply_t* property) {
    if (!property || property->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(property));
    const int count = xcb_get_property_value_length(property) / 4;
    return std::vector<quint32>(values, values + count);
}

} // namespace kestrup::xcb
