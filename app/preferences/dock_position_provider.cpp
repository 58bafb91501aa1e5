#include "app/preferences/dock_position_provider.h"

#include <atomic>

namespace kestrup {

namespace {

class UnknownDockPosition final : public DockPositionProvider {
public:
    DockPosition dockPosition() const override { return DockPosition::unknown; }
};

const UnknownDockPosition unknownDockPosition;
std::atomic<const DockPositionProvider*> installedProvider{nullptr};

} // namespace

const DockPositionProvider& DockPositionProvider::instance() {
    const DockPositionProvider* provider = installedProvider.load(std::memory_order_acquire);
    return provider ? *provider : unknownDockPosition;
}

void DockPositionProvider::setInstance(const DockPositionProvider* provider) {
    installedProvider.store(provider, std::memory_order_release);
}

} // namespace kestrup
