#pragma once

// The application's effective appearance, for the settings functions that
// decide between dark and light. The appearance stand-in installs the real
// provider; until then the application counts as light.

namespace kestrup {

class AppearanceProvider {
public:
    virtual ~AppearanceProvider() = default;
    // True when the application's effective appearance matches dark rather
    // than light.
    virtual bool effectiveAppearanceIsDark() const = 0;

    // The installed provider, or one that answers light.
    static const AppearanceProvider& instance();
    // Installs `provider` (not owned; it must outlive its use). Null restores
    // the default. Main thread.
    static void setInstance(const AppearanceProvider* provider);
};

} // namespace kestrup
