#pragma once

// The arguments of one reveal of the shelves, as every trigger passes them to
// the reveal engine.

#include <QString>

namespace kestrup {

// The arguments of one reveal of the shelves.
struct RevealShowRequest {
    // A negligible delay, whatever the Dock's settings.
    bool m_superInstantShow = false;
    // Mirrors the Dock's delay; otherwise the fixed 0.2 s.
    bool m_instantShow = false;
    // The pointer at the edge asked; the hover selection applies.
    bool m_mouseHoverCall = false;
    // Reveals even when the shelves count as shown.
    bool m_ignoreIsKestrupHidden = false;
    QString m_caller;
    // Points per second; callers without one pass 250.
    double m_mouseSpeed = 250;
    // Both shelves, whatever the hover selection.
    bool m_resetBoth = false;

    bool operator==(const RevealShowRequest& other) const = default;
};

} // namespace kestrup
