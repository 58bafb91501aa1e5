#pragma once

// Connects the settings' dark-or-light questions to the platform's appearance
// centre. Installed once at start-up, on the main thread.

#include "app/preferences/appearance_provider.h"

namespace kestrup {

class PlatformAppearanceProvider final : public AppearanceProvider {
public:
    bool effectiveAppearanceIsDark() const override;
};

// Creates the appearance centre (on the calling, main thread) and installs the
// provider that reads it.
void installPlatformAppearanceProvider();

} // namespace kestrup
