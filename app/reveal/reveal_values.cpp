#include "app/reveal/reveal_values.h"

#include "app/preferences/runtime_values.h"

#include <atomic>

namespace kestrup {

namespace {
std::atomic<bool> g_filesWindowLaunchComplete{false};
}

RevealModuleValues& revealModuleValues() {
    static RevealModuleValues values;
    return values;
}

void resetRevealModuleValuesForTesting() {
    revealModuleValues() = RevealModuleValues();
}

QHash<const QObject*, QRectF>& shelfRestingFrames() {
    // The preference model's run-time values already hold the table; this is
    // the engine's name for the same one.
    return RuntimeValues::shared().shelfRestingFrames();
}

bool filesWindowLaunchComplete() {
    return g_filesWindowLaunchComplete.load();
}

void markFilesWindowLaunchComplete() {
    g_filesWindowLaunchComplete.store(true);
}

void resetFilesWindowLaunchCompleteForTesting() {
    g_filesWindowLaunchComplete.store(false);
}

} // namespace kestrup
