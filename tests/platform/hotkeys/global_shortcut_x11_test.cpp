// Global shortcuts on the test display (Xvfb, openbox): another client types
// the keys through XTest, with and without lock keys on, holds a key until
// the server repeats it, and holds a grab of its own.

#include "platform/hotkeys/global_shortcut_registry.h"
#include "platform/hotkeys/x11_key_grabber.h"

#include "platform/defaults/defaults.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QGuiApplication>
#include <QList>

#include <cstdlib>

#include "platform/x11/xcb_support.h"
#include <X11/keysym.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace kestrup {
namespace {

// Another X client that types through XTest. Whatever it holds or locks is
// let go when it goes, so no other test finds a key down or a lock on.
class Typist {
public:
    Typist() {
        const std::optional<xcb::OwnConnection> own = xcb::openOwnConnection();
        if (!own)
            return;
        m_connection = own->connection;
        m_root = own->root;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_minKeyCode = setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                     quint8(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        if (mapping) {
            const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
            m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping));
            m_perKeyCode = mapping->keysyms_per_keycode;
            std::free(mapping);
        }
    }
    ~Typist() {
        if (!valid())
            return;
        while (!m_held.isEmpty())
            up(m_held.last());
        for (const xcb_keysym_t lock : std::as_const(m_locked))
            tap(lock);
        xcb_ungrab_key(m_connection, XCB_GRAB_ANY, m_root, XCB_MOD_MASK_ANY);
        sync();
        xcb_disconnect(m_connection);
    }
    bool valid() const { return m_root != XCB_NONE && m_perKeyCode > 0; }

    xcb_keycode_t keyCode(xcb_keysym_t keysym) const {
        for (std::size_t i = 0; i < m_keysyms.size(); ++i) {
            if (m_keysyms[i] == keysym)
                return xcb_keycode_t(m_minKeyCode + i / m_perKeyCode);
        }
        return 0;
    }
    void down(xcb_keysym_t keysym) {
        m_held.append(keysym);
        fake(XCB_KEY_PRESS, keyCode(keysym));
    }
    void up(xcb_keysym_t keysym) {
        m_held.removeAll(keysym);
        fake(XCB_KEY_RELEASE, keyCode(keysym));
    }
    void tap(xcb_keysym_t keysym) {
        fake(XCB_KEY_PRESS, keyCode(keysym));
        fake(XCB_KEY_RELEASE, keyCode(keysym));
    }
    // Caps Lock or Num Lock switched on until the typist goes.
    void lock(xcb_keysym_t keysym) {
        m_locked.append(keysym);
        tap(keysym);
    }
    void holdModifiers() {
        down(XK_Control_L);
        down(XK_Alt_L);
        down(XK_Super_L);
    }
    void releaseModifiers() {
        up(XK_Super_L);
        up(XK_Alt_L);
        up(XK_Control_L);
    }
    // Takes Ctrl+Alt+Super+`keysym` first, as another program would.
    bool grab(xcb_keysym_t keysym, quint16 modifiers) {
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, modifiers, keyCode(keysym),
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }
    // The server's key repeat, on and fast.
    void repeatKeys() {
        const quint32 on = XCB_AUTO_REPEAT_MODE_ON;
        xcb_change_keyboard_control(m_connection, XCB_KB_AUTO_REPEAT_MODE, &on);
        sync();
    }

private:
    void fake(quint8 type, xcb_keycode_t keyCode) {
        xcb_test_fake_input(m_connection, type, keyCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    std::vector<xcb_keysym_t> m_keysyms;
    quint8 m_perKeyCode = 0;
    xcb_keycode_t m_minKeyCode = 0;
    QList<xcb_keysym_t> m_held;
    QList<xcb_keysym_t> m_locked;
};

class GlobalShortcutsX11 : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        Defaults::resetForTesting();
        ASSERT_TRUE(m_typist.valid());
    }
    QStringList shortcutLines() const { return m_log.linesContaining(QStringLiteral("[shortcuts]")); }

    test::SyslogCapture m_log;
    Typist m_typist;
};

TEST_F(GlobalShortcutsX11, TheDefaultShowHideShortcutActsOnReleaseWhateverLocksAreOn) {
    const std::unique_ptr<GlobalShortcutRegistry> registry = createSystemGlobalShortcutRegistry();
    int calls = 0;
    registry->setHandler("appKsShowHideKestrup", [&] { ++calls; });
    ASSERT_EQ(shortcutLines(), QStringList());

    const QList<QList<xcb_keysym_t>> lockSets = {
        {}, {XK_Num_Lock}, {XK_Caps_Lock}, {XK_Num_Lock, XK_Caps_Lock}};
    for (const QList<xcb_keysym_t>& locks : lockSets) {
        SCOPED_TRACE(locks.size());
        Typist typist;
        for (const xcb_keysym_t lock : locks)
            typist.lock(lock);
        const int before = calls;
        typist.holdModifiers();
        typist.down(XK_x);
        // A round trip through the other client's events: the press has
        // reached the grab by the time a key of the typist's own comes back.
        test::processEvents();
        EXPECT_EQ(calls, before) << "nothing happens on the press";
        typist.up(XK_x);
        ASSERT_TRUE(test::waitUntil([&] { return calls == before + 1; }));
        typist.releaseModifiers();
    }
    // Letting go of the modifiers before the key still ends the shortcut.
    m_typist.holdModifiers();
    m_typist.down(XK_x);
    m_typist.releaseModifiers();
    m_typist.up(XK_x);
    ASSERT_TRUE(test::waitUntil([&] { return calls == 5; }));

    // X alone, or another key with the modifiers, is not the shortcut; the
    // disabled shortcut is let go.
    m_typist.tap(XK_x);
    registry->setEnabled("appKsShowHideKestrup", false);
    EXPECT_TRUE(m_typist.grab(XK_x, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4))
        << "disabling the shortcut ungrabs its keys";
    test::processEvents();
    EXPECT_EQ(calls, 5);
}

TEST_F(GlobalShortcutsX11, AKeyHeldUntilItRepeatsActsOnce) {
    int released = 0;
    const std::unique_ptr<hotkeys::X11KeyGrabber> grabber =
        hotkeys::X11KeyGrabber::create([&](int id) { released += id == 3 ? 1 : 100; });
    ASSERT_TRUE(grabber);
    ASSERT_EQ(grabber->grab(3, XK_e, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
              hotkeys::X11KeyGrabber::GrabResult::grabbed);
    m_typist.repeatKeys();
    m_typist.holdModifiers();
    m_typist.down(XK_e);
    ASSERT_TRUE(test::waitUntil([&] { return grabber->pressesReceived() >= 4; }, 10))
        << "the server repeats the held key";
    EXPECT_EQ(released, 0);
    m_typist.up(XK_e);
    ASSERT_TRUE(test::waitUntil([&] { return released > 0; }));
    m_typist.releaseModifiers();
    test::processEvents();
    EXPECT_EQ(released, 1);
}

TEST_F(GlobalShortcutsX11, AShortcutAnotherProgramHoldsIsNotAvailableOnce) {
    ASSERT_TRUE(m_typist.grab(XK_e, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4));
    const std::unique_ptr<GlobalShortcutRegistry> registry = createSystemGlobalShortcutRegistry();
    int calls = 0;
    registry->setHandler("appKsExpandCollapseKestrup", [&] { ++calls; });
    registry->setHandler("appKsShowHideKestrup", [] {});
    registry->reload();
    const QStringList lines = shortcutLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith("Global shortcut appKsExpandCollapseKestrup (Ctrl+Alt+Meta+E) is not "
                                  "available: another program holds it"));

    // None of its lock-key variants was kept: the key is still the other program's.
    Typist other;
    other.lock(XK_Num_Lock);
    other.holdModifiers();
    other.tap(XK_e);
    other.releaseModifiers();
    test::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace kestrup
