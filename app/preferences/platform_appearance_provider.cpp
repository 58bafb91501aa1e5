#include "app/preferences/platform_appearance_provider.h"

#include "app/preferences/colour_tests.h"
#include "platform/appearance/appearance.h"

namespace kestrup {

bool PlatformAppearanceProvider::effectiveAppearanceIsDark() const {
    return appearanceIsDark(appearance::AppearanceCenter::shared().applicationAppearance());
}

void installPlatformAppearanceProvider() {
    static const PlatformAppearanceProvider provider;
    appearance::AppearanceCenter::shared();
    AppearanceProvider::setInstance(&provider);
}

} // namespace kestrup
