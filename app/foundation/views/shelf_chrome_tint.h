#pragma once

// The colour and alpha the shelves' chrome (item names, section titles,
// separators) is drawn in, from the appearance settings.

// The colour itself is `shelfChromeTintColor` of list_card_operations.h.
#include "app/foundation/views/list_card_operations.h"

namespace kestrup {

// "shelfChromeTintAlphaPercentPref" limited to 5...100, as a fraction.
double shelfChromeTintAlphaPercentFraction();

} // namespace kestrup
