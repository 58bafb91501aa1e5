#include "app/foundation/helpers/screen_hint.h"

#include "app/foundation/helpers/screen_names.h"
#include "platform/dispatch/dispatch.h"

namespace kestrup {

RememberedScreenHint& RememberedScreenHint::shared() {
    static RememberedScreenHint hint;
    return hint;
}

void RememberedScreenHint::remember(const QString& screenName, double seconds) {
    m_rememberedScreenName = screenName;
    m_rememberedScreenExpiry = dispatch::uptime() + seconds;
}

void RememberedScreenHint::clear() {
    m_rememberedScreenName.reset();
    m_rememberedScreenExpiry.reset();
}

std::optional<Screen> savedSelectedScreen() {
    RememberedScreenHint& hint = RememberedScreenHint::shared();
    if (!hint.m_rememberedScreenExpiry)
        return std::nullopt;
    if (!hint.m_rememberedScreenName)
        return std::nullopt;
    if (*hint.m_rememberedScreenExpiry > dispatch::uptime()) {
        if (std::optional<Screen> screen = resolveStoredScreen(hint.m_rememberedScreenName))
            return screen;
    }
    // Expired, or its screen was unplugged: a stale hint must not steer a
    // later placement.
    hint.clear();
    return std::nullopt;
}

} // namespace kestrup
