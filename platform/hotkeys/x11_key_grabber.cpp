#include "platform/hotkeys/x11_key_grabber.h"

#include "platform/dispatch/dispatch.h"
#include "platform/x11/xcb_support.h"

#include <QHash>
#include <QList>
#include <QSocketNotifier>

#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace kestrup::hotkeys {

namespace {

using xcb::reply;
using xcb::ReplyPtr;

struct KeyEvent {
    bool m_press = false;
    xcb_keycode_t m_keyCode = 0;
    quint16 m_state = 0;
    xcb_timestamp_t m_time = 0;
};

class SystemX11KeyGrabber final : public X11KeyGrabber {
public:
    SystemX11KeyGrabber(const xcb::OwnConnection& connection, Released released)
        : m_connection(connection.connection), m_root(connection.root), m_released(std::move(released)) {
        m_notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readEvents(); });
    }

    ~SystemX11KeyGrabber() override {
        m_pendingReleaseCheck.cancel();
        m_notifier.reset();
        std::vector<int> ids;
        for (const auto& [id, grab] : m_grabs)
            ids.push_back(id);
        for (const int id : ids)
            ungrab(id);
        xcb_disconnect(m_connection);
    }

    SystemX11KeyGrabber(const SystemX11KeyGrabber&) = delete;
    SystemX11KeyGrabber& operator=(const SystemX11KeyGrabber&) = delete;

    GrabResult grab(int id, quint32 keysym, Qt::KeyboardModifiers modifiers) override {
        ungrab(id);
        if (xcb_connection_has_error(m_connection))
            return GrabResult::noConnection;
        readKeyboard();
        const QList<xcb_keycode_t> keyCodes = keyCodesOf(keysym);
        if (keyCodes.isEmpty())
            return GrabResult::noSuchKey;
        Grab grab{keyCodes, modifierMask(modifiers)};
        std::vector<xcb_void_cookie_t> cookies;
        for (const xcb_keycode_t keyCode : keyCodes) {
            for (const quint16 variant : lockVariants()) {
                cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root,
                                                       quint16(grab.m_modifiers | variant), keyCode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
        bool refused = false;
        for (const xcb_void_cookie_t cookie : cookies) {
            // BadAccess: another client holds the combination.
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                refused = true;
                std::free(error);
            }
        }
        m_grabs.emplace(id, grab);
        if (refused) {
            // The variants the server did accept go too: half a shortcut
            // would act only with some lock keys on.
            ungrab(id);
            return GrabResult::heldElsewhere;
        }
        return GrabResult::grabbed;
    }

    void ungrab(int id) override {
        const auto found = m_grabs.find(id);
        if (found == m_grabs.end())
            return;
        for (const xcb_keycode_t keyCode : found->second.m_keyCodes) {
            for (const quint16 variant : lockVariants())
                xcb_ungrab_key(m_connection, keyCode, m_root, quint16(found->second.m_modifiers | variant));
            if (m_active.value(keyCode, -1) == id)
                m_active.remove(keyCode);
        }
        m_grabs.erase(found);
        // A round trip: once it returns, other programs can take the keys.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    quint64 pressesReceived() const override { return m_presses; }

private:
    struct Grab {
        QList<xcb_keycode_t> m_keyCodes;
        quint16 m_modifiers = 0;
    };

    // The keyboard's key codes and modifier bits, read again at each grab so
    // that a changed keyboard layout is followed.
    void readKeyboard() {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_minKeyCode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto mapping = reply<xcb_get_keyboard_mapping_reply_t>(
            m_connection, xcb_get_keyboard_mapping_reply,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)));
        m_keysyms.clear();
        m_keysymsPerKeyCode = 0;
        if (mapping) {
            const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
            m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
            m_keysymsPerKeyCode = mapping->keysyms_per_keycode;
        }
        m_altMask = modifierBitOf({XK_Alt_L, XK_Alt_R}, XCB_MOD_MASK_1);
        m_superMask = modifierBitOf({XK_Super_L, XK_Super_R}, XCB_MOD_MASK_4);
        m_numLockMask = modifierBitOf({XK_Num_Lock}, 0);
    }

    QList<xcb_keycode_t> keyCodesOf(xcb_keysym_t keysym) const {
        QList<xcb_keycode_t> keyCodes;
        if (m_keysymsPerKeyCode == 0)
            return keyCodes;
        for (std::size_t i = 0; i < m_keysyms.size(); ++i) {
            if (m_keysyms[i] != keysym)
                continue;
            const auto keyCode = xcb_keycode_t(m_minKeyCode + i / m_keysymsPerKeyCode);
            if (!keyCodes.contains(keyCode))
                keyCodes.append(keyCode);
        }
        return keyCodes;
    }

    // The modifier bit whose keys include one of `keysyms`.
    quint16 modifierBitOf(std::initializer_list<xcb_keysym_t> keysyms, quint16 fallback) const {
        const auto mapping = reply<xcb_get_modifier_mapping_reply_t>(
            m_connection, xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(m_connection));
        if (!mapping)
            return fallback;
        QList<xcb_keycode_t> wanted;
        for (const xcb_keysym_t keysym : keysyms)
            wanted += keyCodesOf(keysym);
        const xcb_keycode_t* keyCodes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t keyCode = keyCodes[modifier * perModifier + i];
                if (keyCode != 0 && wanted.contains(keyCode))
                    return quint16(1u << modifier);
            }
        }
        return fallback;
    }

    quint16 modifierMask(Qt::KeyboardModifiers modifiers) const {
        quint16 mask = 0;
        if (modifiers & Qt::ShiftModifier)
            mask |= XCB_MOD_MASK_SHIFT;
        if (modifiers & Qt::ControlModifier)
            mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers & Qt::AltModifier)
            mask |= m_altMask;
        if (modifiers & Qt::MetaModifier)
            mask |= m_superMask;
        return mask;
    }

    QList<quint16> lockVariants() const {
        QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
        if (m_numLockMask != 0)
            variants << m_numLockMask << quint16(m_numLockMask | XCB_MOD_MASK_LOCK);
        return variants;
    }

    void readEvents() {
        if (xcb_connection_has_error(m_connection)) {
            m_notifier.reset();
            return;
        }
        std::vector<KeyEvent> events;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const quint8 type = event->response_type & 0x7f;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                events.push_back({type == XCB_KEY_PRESS, key->detail, key->state, key->time});
            }
            std::free(event);
        }
        for (std::size_t i = 0; i < events.size(); ++i) {
            const KeyEvent& event = events[i];
            if (m_pendingRelease) {
                const KeyEvent pending = *std::exchange(m_pendingRelease, std::nullopt);
                m_pendingReleaseCheck.cancel();
                if (isRepeatOf(event, pending)) {
                    ++m_presses;
                    continue;
                }
                release(pending);
            }
            if (event.m_press) {
                ++m_presses;
                press(event);
                continue;
            }
            if (i + 1 < events.size() && isRepeatOf(events[i + 1], event)) {
                // The server repeating a held key: the key stays down.
                ++m_presses;
                ++i;
                continue;
            }
            if (i + 1 == events.size() && m_active.contains(event.m_keyCode)) {
                // The press of a repeat may come in the next read: wait a
                // moment for it before the release counts.
                m_pendingRelease = event;
                m_pendingReleaseCheck = dispatch::runAfter(kRepeatPairWait, [this] {
                    if (const std::optional<KeyEvent> pending = std::exchange(m_pendingRelease, std::nullopt))
                        release(*pending);
                });
                continue;
            }
            release(event);
        }
    }

    // A press at the very time of a release of the same key: the server
    // repeating a held key.
    static bool isRepeatOf(const KeyEvent& press, const KeyEvent& release) {
        return press.m_press && press.m_keyCode == release.m_keyCode && press.m_time == release.m_time;
    }

    void press(const KeyEvent& event) {
        const quint16 locks = quint16(XCB_MOD_MASK_LOCK | m_numLockMask);
        const quint16 modifiers = quint16(event.m_state & ~locks);
        for (const auto& [id, grab] : m_grabs) {
            if (grab.m_modifiers == modifiers && grab.m_keyCodes.contains(event.m_keyCode)) {
                m_active.insert(event.m_keyCode, id);
                return;
            }
        }
    }

    void release(const KeyEvent& event) {
        const auto found = m_active.constFind(event.m_keyCode);
        if (found == m_active.cend())
            return;
        const int id = found.value();
        m_active.erase(found);
        if (m_released)
            m_released(id);
    }

    static constexpr double kRepeatPairWait = 0.05;

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::optional<KeyEvent> m_pendingRelease;
    dispatch::WorkItem m_pendingReleaseCheck;
    Released m_released;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Grab> m_grabs;
    // The keys pressed with a grab's modifiers and not yet released.
    QHash<xcb_keycode_t, int> m_active;
    std::vector<xcb_keysym_t> m_keysyms;
    quint8 m_keysymsPerKeyCode = 0;
    xcb_keycode_t m_minKeyCode = 0;
    quint16 m_altMask = XCB_MOD_MASK_1;
    quint16 m_superMask = XCB_MOD_MASK_4;
    quint16 m_numLockMask = 0;
    quint64 m_presses = 0;
};

} // namespace

std::unique_ptr<X11KeyGrabber> X11KeyGrabber::create(Released released) {
    const std::optional<xcb::OwnConnection> connection = xcb::openOwnConnection();
    if (!connection)
        return nullptr;
    return std::make_unique<SystemX11KeyGrabber>(*connection, std::move(released));
}

} // namespace kestrup::hotkeys
