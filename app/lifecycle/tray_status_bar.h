#pragma once

// The status item on this desktop: an icon in the system tray, where the
// desktop has one.

#include "app/lifecycle/app_delegate_services.h"

namespace kestrup {

class TrayStatusBar : public StatusBar {
public:
    // None, with one log line, when the desktop has no tray.
    std::shared_ptr<StatusItem> makeStatusItem() override;
    void removeStatusItem(StatusItem& item) override;
};

} // namespace kestrup
