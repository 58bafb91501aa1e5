#pragma once

// The X server's window scanner, on an xcb connection of its own. Internal to
// platform/windowscan: code uses WindowScanner::shared().

#include "platform/windowscan/window_scan.h"

#include <memory>

namespace kestrup {

class XcbWindowScanner final : public WindowScanner {
public:
    XcbWindowScanner();
    ~XcbWindowScanner() override;

    bool isAvailable() override;
    std::optional<WindowScan> scan() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup
