#include "app/settings/window_scan_full_screen_applications.h"

#include "app/dock/window_scans.h"
#include "app/settings/settings_services.h"
#include "platform/screens/screens.h"

namespace kestrup {

namespace {

class WindowScanFullScreenApplications : public FullScreenApplications {
public:
    QStringList fullScreenAppNames() const override {
        const std::optional<Screen> screen = Screens::shared().mainScreen();
        return screen ? WindowScans::fullScreenAppNames(*screen) : QStringList();
    }
};

} // namespace

void installWindowScanFullScreenApplications() {
    static const WindowScanFullScreenApplications applications; // used until the process ends
    installFullScreenApplications(&applications);
}

} // namespace kestrup
