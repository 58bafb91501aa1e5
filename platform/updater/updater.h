#pragma once

// The update framework: it remembers whether to check automatically and
// answers every check with "no update available" until the program has a
// release list to compare with. It never downloads or installs anything.

#include <QString>

namespace kestrup::updater {

// The line a check writes to the system log.
inline constexpr const char* kNoUpdateLine = "No update available: Kestrup has no release list to check";

class Updater {
public:
    static Updater& shared();

    bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    void setAutomaticallyChecksForUpdates(bool enabled) { m_automaticallyChecksForUpdates = enabled; }

    // Both report that no update is available. Main thread.
    void checkForUpdatesInBackground();
    void checkForUpdates();

private:
    bool m_automaticallyChecksForUpdates = true;
};

} // namespace kestrup::updater
