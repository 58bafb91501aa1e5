#pragma once

// The name test behind the shelves' search and file-pattern filters: a pattern
// with "*" (any run of characters) or "?" (one character) must match the whole
// name; a pattern without them must occur somewhere in it. Names are compared
// without regard to letter case or accents; callers fold their patterns with
// `foldedForGlobMatching` once, before testing many names.

#include <QString>

namespace kestrup {

// Trimmed of white space and line breaks, case-folded, and stripped of
// accents (decomposed, combining marks dropped, composed again).
QString foldedForGlobMatching(const QString& text);

// Whether the folded, trimmed name matches `pattern` (used as given).
// Characters other than "*" and "?" are literal.
bool matchesGlobPattern(const QString& name, const QString& pattern);

} // namespace kestrup
