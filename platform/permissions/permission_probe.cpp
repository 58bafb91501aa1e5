#include "platform/permissions/permission_probe.h"

#include <QGuiApplication>

#include <atomic>

namespace kestrup {

namespace {

const SystemPermissionProbe systemProbe;
std::atomic<const PermissionProbe*> installedProbe{nullptr};

} // namespace

const PermissionProbe& PermissionProbe::shared() {
    const PermissionProbe* probe = installedProbe.load(std::memory_order_acquire);
    return probe ? *probe : systemProbe;
}

void PermissionProbe::setSharedForTesting(const PermissionProbe* probe) {
    installedProbe.store(probe, std::memory_order_release);
}

bool SystemPermissionProbe::isAccessibilityTrusted() const {
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace kestrup
