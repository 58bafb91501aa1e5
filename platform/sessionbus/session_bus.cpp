#include "platform/sessionbus/session_bus.h"

#include <atomic>

namespace kestrup::sessionbus {

namespace {
std::atomic<bool> g_usable{true};
}

bool usable() {
    return g_usable.load(std::memory_order_relaxed);
}

void setUsable(bool value) {
    g_usable.store(value, std::memory_order_relaxed);
}

} // namespace kestrup::sessionbus
