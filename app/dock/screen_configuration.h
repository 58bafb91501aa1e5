#pragma once

// The snapshot of the attached displays (platform/screens) as the
// application compares and logs it: two snapshots are equal exactly when no
// physical screen changed, and the signature is its one-line description.

#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"

#include <QList>
#include <QString>

namespace kestrup {

// The snapshot of `screens` (by default the current ones).
KestrupPhysicalScreenConfiguration physicalScreenConfiguration(const QList<Screen>& screens);
KestrupPhysicalScreenConfiguration currentPhysicalScreenConfiguration();

// Each display as "id:1 frame:(0.0, 0.0, 1440.0, 900.0) scale:2.0
// pixels:2880x1800 main:true" ("nil" for a display without a number), in
// snapshot order, joined with " | "; "<no-displays>" for none.
QString screenConfigurationSignature(const KestrupPhysicalScreenConfiguration& configuration);

} // namespace kestrup
