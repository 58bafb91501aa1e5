#include "app/preferences/appearance_provider.h"

#include "app/foundation/installable_provider.h"

namespace kestrup {

namespace {

class LightAppearance final : public AppearanceProvider {
public:
    bool effectiveAppearanceIsDark() const override { return false; }
};

const LightAppearance lightAppearance;
InstallableProvider<AppearanceProvider> installedProvider(lightAppearance);

} // namespace

const AppearanceProvider& AppearanceProvider::instance() {
    return installedProvider.current();
}

void AppearanceProvider::setInstance(const AppearanceProvider* provider) {
    installedProvider.install(provider);
}

} // namespace kestrup
