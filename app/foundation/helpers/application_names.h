#pragma once

// The names of applications as the settings pages show them.

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

// The name of the application at `applicationURL`. For a desktop entry: its
// Name for the desktop's locale when that is not empty after trimming white
// space (the text is returned as it stands), else its Name by the same rule.
// Otherwise, and for anything that is not a desktop entry: the file name
// without its extension, trimmed (".../Preview.app" gives "Preview"). None
// without a URL.
std::optional<QString> applicationDisplayName(const std::optional<QUrl>& applicationURL);

} // namespace kestrup
