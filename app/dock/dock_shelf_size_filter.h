#pragma once

// Which Dock size the shelves are laid out against. While the Dock magnifies
// under the pointer, or while the user drags its divider, its live frame jumps
// about; the filter holds back sizes seen while the pointer hovers at a
// magnifying Dock and adopts a new one only after the pointer has stayed away
// for 0.65 s. `validatedDockSize` then rejects sizes that cannot belong to a
// Dock on the given edge of the given screen.

#include "app/dock/dock_geometry.h"
#include "app/preferences/dock_position_provider.h"
#include "platform/screens/screens.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace kestrup {

struct DockShelfSizeFilter {
    // How long the pointer must stay away from a magnifying Dock before its
    // size is adopted.
    static constexpr double kQuietInterval = 0.65;

    // The Dock state the settled size belongs to, and the display whose
    // bounds contain the centre of the Dock's frame.
    std::optional<DockGeometrySnapshot> m_identity;
    std::optional<quint32> m_displayID;
    std::optional<QSizeF> m_settledSize;
    // System uptime of the last time the pointer was seen at the Dock, or a
    // magnification sample changed its frame.
    std::optional<double> m_lastHoverAt;
    // System uptime at which the filter started for the current identity.
    std::optional<double> m_firstSampleAt;

    bool operator==(const DockShelfSizeFilter& other) const = default;

    // Whether two Dock states count as the same Dock for the settled size:
    // the same process, edge, auto-hide state, tile size, number of tiles,
    // recent-applications setting and display. The frame, the large size and
    // magnification do not count.
    static bool sameIdentity(const DockGeometrySnapshot& a, std::optional<quint32> aDisplay,
                             const DockGeometrySnapshot& b, std::optional<quint32> bDisplay);

    // One placement request with the Dock's current state, its display, its
    // frame's size, whether the pointer hovers at it and whether an
    // interactive resize is in progress, at `now` (system uptime): the size
    // to lay out against, or none while no size has settled. A size that is
    // not positive gives none and leaves the filter alone.
    std::optional<QSizeF> settledDockSize(const DockGeometrySnapshot& snapshot,
                                          std::optional<quint32> displayID, const QSizeF& frameSize,
                                          bool hovering, bool interactiveResizeActive, double now);

    // `size` unchanged, or the zero size after a warning naming `context`
    // when it is not a valid size, or looks horizontal for a side shelf or
    // vertical for a bottom shelf on `screen` (its full frame).
    static QSizeF validatedDockSize(const Screen& screen, DockPosition position, const QString& context,
                                    const QSizeF& size);
};

} // namespace kestrup
