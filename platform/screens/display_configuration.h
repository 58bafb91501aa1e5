#pragma once

// A snapshot of the attached displays, in a fixed order, so that two
// snapshots are equal exactly when nothing physical changed: a reordered
// screen list or a changed usable area alone does not make them differ.

#include "platform/screens/screens.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace kestrup {

struct KestrupPhysicalScreenConfiguration {
    struct Display {
        std::optional<quint32> m_id; // the screen's number
        QRectF m_frame;              // in the program's screen space
        qreal m_backingScaleFactor = 1.0;
        int m_pixelWidth = 0; // 0 without a number
        int m_pixelHeight = 0;
        bool m_isMainDisplay = false; // never without a number

        // Frames compare exactly (QRectF's own == allows a small error) and
        // a NaN scale equals nothing.
        bool operator==(const Display& other) const;
    };

    QList<Display> m_displays;

    bool operator==(const KestrupPhysicalScreenConfiguration& other) const = default;
};

// The display records of `screens`: the main display's number is read once,
// and the records are sorted stably, a before b when their numbers are equal
// (both absent, or both present and equal) and a's frame has the smaller
// minimum x, or the same minimum x and the smaller minimum y; otherwise when
// a's number is smaller, an absent number counting as 0.
QList<KestrupPhysicalScreenConfiguration::Display> currentDisplayConfiguration(const QList<Screen>& screens);

} // namespace kestrup
