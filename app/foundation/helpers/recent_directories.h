#pragma once

// The folders the user chose last for copying or moving items, which the
// destination-folder menus and the path prompts offer again. They are kept in
// the user defaults under "recentDirectories": absolute, standardised paths,
// oldest first, at most ten, each once. Main thread.

#include <QUrl>

namespace kestrup {

inline constexpr qsizetype kMaximumRecentDirectories = 10;

// Records the folder as the most recent one: an earlier entry of the same path
// (compared exactly) moves to the end, and the oldest entries are dropped
// beyond ten. A stored value that is not a list of strings counts as empty; it
// is first set aside in ".Kestrup/Recovered" so the user's data is not lost.
void recordRecentDirectory(const QUrl& folderURL);

} // namespace kestrup
