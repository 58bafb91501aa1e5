#pragma once

// What the end-to-end tests of a running instance on the test display share:
// its settings written before it starts, and the pointer moved as another
// program's input would move it.

#include "platform/defaults/property_list.h"
#include "platform/x11/xcb_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <cstdlib>

#include <xcb/xtest.h>

namespace kestrup::test {

// How long the window manager may take to show a new instance's windows.
inline constexpr double windowManagerSeconds = 30;
// The test display's screen.
inline const QRect testDisplayRoot(0, 0, 1920, 1080);

// Writes `values` as the settings domain `domain` under `home`; false when
// the file cannot be written.
inline bool writeDefaultsDomain(const QString& home, const QString& domain, const QVariantMap& values) {
    const QString path = home + QStringLiteral("/.config/kestrup/") + domain + QStringLiteral(".plist");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(plist::toXml(values).value_or(QByteArray())) > 0;
}

// Moves the pointer through XTest and waits until the X server has done it.
inline bool movePointer(int x, int y) {
    const std::optional<xcb::OwnConnection> x11 = xcb::openOwnConnection();
    if (!x11)
        return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x11->connection));
    xcb_test_fake_input(x11->connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, it.data->root, qint16(x),
                        qint16(y), 0);
    std::free(xcb_get_input_focus_reply(x11->connection, xcb_get_input_focus(x11->connection), nullptr));
    xcb_disconnect(x11->connection);
    return true;
}

} // namespace kestrup::test
