#include "app/foundation/views/shelf_chrome_tint.h"

#include "app/preferences/setting_values.h"

namespace kestrup {

double shelfChromeTintAlphaPercentFraction() {
    const auto& percent = settingValues().shelfChromeTintAlphaPercentPref;
    return percent.normalized(percent.get()) / 100.0;
}

} // namespace kestrup
