#include "app/preferences/colour_tests.h"

namespace kestrup {

bool appearanceIsDark(const std::optional<appearance::Appearance>& appearance) {
    return appearance == appearance::Appearance::dark;
}

} // namespace kestrup
