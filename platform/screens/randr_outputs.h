#pragma once

// What RandR says of the outputs that Qt's xcb screens stand for. Internal to
// platform/screens.

#include <QHash>
#include <QString>

#include <optional>

namespace kestrup::randr {

struct Output {
    quint32 m_id = 0;
    // The size of the current mode as shown (rotation applied); 0 when the
    // output has no mode.
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
};

struct Outputs {
    // False when the platform is not xcb or the server has no RandR: then no
    // screen has a number.
    bool m_known = false;
    // By the name Qt gives the screen: the RandR 1.5 monitor's name (the
    // output's own name for the monitors the server makes), else the
    // output's name. A monitor of several outputs stands for its first.
    QHash<QString, Output> m_byName;
    // The primary output; none when the server names none.
    std::optional<quint32> m_primary;
};

// Reads the outputs on the connection of Qt's xcb platform.
Outputs readOutputs();

} // namespace kestrup::randr
