#include "platform/capabilities/capabilities.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>

namespace kestrup::capabilities {
namespace {

// Stands in for a compositing manager: a client of its own that owns the
// _NET_WM_CM_S<n> selection of the default screen while it lives.
class FakeCompositor {
public:
    FakeCompositor() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        m_atom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
    }
    ~FakeCompositor() {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    bool valid() const { return m_atom != XCB_ATOM_NONE; }
    xcb_window_t owner() {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_atom), nullptr);
        const xcb_window_t window = reply ? reply->owner : XCB_NONE;
        std::free(reply);
        return window;
    }
    void own(bool owning) {
        xcb_set_selection_owner(m_connection, owning ? m_window : XCB_NONE, m_atom, XCB_CURRENT_TIME);
        owner(); // a round trip: the server has handled the request
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
};

class CapabilitiesX11Test : public test::KestrupTest {};

TEST_F(CapabilitiesX11Test, GlassViewFollowsTheCompositingManagerSelection) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    FakeCompositor compositor;
    ASSERT_TRUE(compositor.valid());
    if (compositor.owner() != XCB_NONE)
        GTEST_SKIP() << "a compositing manager already runs on the test display";

    EXPECT_FALSE(glassViewAvailable());
    compositor.own(true);
    EXPECT_TRUE(glassViewAvailable());
    // Forcing still wins over what the server says.
    setOverride(Capability::glassView, false);
    EXPECT_FALSE(glassViewAvailable());
    setOverride(Capability::glassView, std::nullopt);
    compositor.own(false);
    EXPECT_FALSE(glassViewAvailable());
}

} // namespace
} // namespace kestrup::capabilities
