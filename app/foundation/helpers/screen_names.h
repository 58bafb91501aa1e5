#pragma once

// The names under which screens are shown and stored, finding a screen again
// from a stored name (older "Screen <n>" names included), and the one-line
// screen descriptions of the trace output. Main thread.

#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"

#include <QList>
#include <QString>

#include <optional>

namespace kestrup {

// "Screen" for no screen; else the screen's name, trimmed; for a screen
// without a name, "Screen <ordinal> - No name".
QString screenDisplayName(const std::optional<Screen>& screen);

// The current screen that a stored name stands for: the first whose display
// name is the trimmed name, else the one whose position the older
// "Screen <n>" form names. None for no name or a blank one, and when nothing
// matches. Each outcome but the blank name is traced at debug level.
std::optional<Screen> resolveStoredScreen(const std::optional<QString>& storedName);

// "nil" for no screen; else the display name followed by
// "{raw:... id:... frame:... visible:... scale:... main:...}".
QString screenDebugDescription(const std::optional<Screen>& screen);

// "[0] <description> | [1] ..." of the current screens; "<no-screens>".
QString screenInventoryDescription();

// The display records of the current screens.
QList<KestrupPhysicalScreenConfiguration::Display> currentScreenConfiguration();

} // namespace kestrup
