#pragma once

// The user's folders. Everything follows HOME and the XDG variables (and the
// user-dirs file for Desktop, Documents and Downloads), read at each call, so
// tests redirect all of them through the environment.

#include <QString>
#include <QStringView>

#include <optional>

namespace kestrup::paths {

QString home();
QString desktop();
QString documents();
QString downloads();
// The folder a standard folder name stands for: "Desktop", "Documents" and
// "Downloads" (compared exactly) give desktop(), documents() and downloads()
// (empty when the system names none); any other text gives none. The settings
// that choose a folder store these names.
std::optional<QString> standardFolder(QStringView name);
QString config();  // $XDG_CONFIG_HOME or ~/.config
QString cache();   // $XDG_CACHE_HOME or ~/.cache
QString data();    // $XDG_DATA_HOME or ~/.local/share
QString state();   // $XDG_STATE_HOME or ~/.local/state
QString runtime(); // $XDG_RUNTIME_DIR, else a private folder below the cache
// The program's own folders below the ones above ("kestrup"), created 0700
// when missing.
QString appConfig();  // config()/kestrup
QString appState();   // state()/kestrup
QString appCache();   // cache()/kestrup
QString appRuntime(); // runtime()/kestrup
// A private temporary folder for this process (0700, below appRuntime()),
// created on first use and removed at exit. A new one is made when the
// runtime folder changes (tests move it). Empty when it cannot be created.
QString privateTemporary();

} // namespace kestrup::paths
