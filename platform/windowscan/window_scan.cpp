#include "platform/windowscan/window_scan.h"

#include "platform/windowscan/xcb_window_scanner.h"

namespace kestrup {

namespace {

WindowScanner* installedScanner = nullptr;

} // namespace

WindowScanner& WindowScanner::shared() {
    if (installedScanner)
        return *installedScanner;
    static XcbWindowScanner* scanner = new XcbWindowScanner; // used until the process ends
    return *scanner;
}

void WindowScanner::setSharedForTesting(WindowScanner* scanner) {
    installedScanner = scanner;
}

} // namespace kestrup
