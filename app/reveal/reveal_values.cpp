#include "app/reveal/reveal_values.h"

#include <atomic>

namespace kestrup {

namespace {
std::atomic<bool> g_filesWindowLaunchComplete{false};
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
