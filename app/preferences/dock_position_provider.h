#pragma once

// Where the Dock stands, for the shelf-edge functions. The Dock integration
// installs the real provider; until then every question answers `unknown`,
// which the edge functions read as the bottom edge.

namespace kestrup {

enum class DockPosition { bottom, left, right, unknown };

class DockPositionProvider {
public:
    virtual ~DockPositionProvider() = default;
    virtual DockPosition dockPosition() const = 0;

    // The installed provider, or one that answers `unknown`.
    static const DockPositionProvider& instance();
    // Installs `provider` (not owned; it must outlive its use). Null restores
    // the default. Main thread.
    static void setInstance(const DockPositionProvider* provider);
};

} // namespace kestrup
