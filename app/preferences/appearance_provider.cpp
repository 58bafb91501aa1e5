#include "app/preferences/appearance_provider.h"

#include <atomic>

namespace kestrup {

namespace {

class LightAppearance final : public AppearanceProvider {
public:
    bool effectiveAppearanceIsDark() const override { return false; }
};

const LightAppearance lightAppearance;
std::atomic<const AppearanceProvider*> installedProvider{nullptr};

} // namespace

const AppearanceProvider& AppearanceProvider::instance() {
    const AppearanceProvider* provider = installedProvider.load(std::memory_order_acquire);
    return provider ? *provider : lightAppearance;
}

void AppearanceProvider::setInstance(const AppearanceProvider* provider) {
    installedProvider.store(provider, std::memory_order_release);
}

} // namespace kestrup
