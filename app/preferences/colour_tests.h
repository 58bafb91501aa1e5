#pragma once

// Whether an appearance is the dark one, the colour question of the shelf
// theme that needs no Qt GUI types (the brightness of a colour is in
// app/preferences/gui/shelf_theme.h).

#include "platform/appearance/appearance.h"

#include <optional>

namespace kestrup {

// True exactly for the dark appearance; false for the light one and for none.
bool appearanceIsDark(const std::optional<appearance::Appearance>& appearance);

} // namespace kestrup
