#include "app/preferences/dock_position_provider.h"

#include "app/foundation/installable_provider.h"

namespace kestrup {

namespace {

class UnknownDockPosition final : public DockPositionProvider {
public:
    DockPosition dockPosition() const override { return DockPosition::unknown; }
};

const UnknownDockPosition unknownDockPosition;
InstallableProvider<DockPositionProvider> installedProvider(unknownDockPosition);

} // namespace

const DockPositionProvider& DockPositionProvider::instance() {
    return installedProvider.current();
}

void DockPositionProvider::setInstance(const DockPositionProvider* provider) {
    installedProvider.install(provider);
}

} // namespace kestrup
