#pragma once

// File operations that never lose a user's file: the one exact path
// comparison, moves and copies that never replace what is already there,
// free names for new items, and an explicit replace for callers whose user
// chose to replace.

#include <QByteArray>
#include <QString>

namespace kestrup::files {

// --- comparing paths ----------------------------------------------------------

enum class Symlinks {
    keep,    // compare the paths as written (cleaned): a link and its target differ
    resolve, // resolve symbolic links of the part of each path that exists
};

// The absolute form of `path` with "." and ".." segments, repeated and
// trailing slashes removed; relative paths are taken from the current folder.
// Purely textual: "link/.." becomes the folder holding "link". Empty for an
// empty path.
QString cleanPath(const QString& path);
// The cleaned path with the symbolic links of its longest existing leading part
// resolved; the rest is appended as written.
QString resolvedPath(const QString& path);

// Exact, case-sensitive comparison of two paths after cleanPath (or
// resolvedPath). An empty path equals nothing.
bool samePath(const QString& a, const QString& b, Symlinks symlinks = Symlinks::keep);
// True when `path` is `folder` itself or lies anywhere below it.
bool isWithin(const QString& path, const QString& folder, Symlinks symlinks = Symlinks::keep);

// --- results ------------------------------------------------------------------

struct Result {
    bool ok = false;
    int error = 0;     // errno of the step that failed; 0 on success
    QString errorText; // a sentence naming the operation, the paths and the cause
    QString path;      // where the item is now (the destination), on success
    explicit operator bool() const { return ok; }
};

// --- moving and copying without replacing -------------------------------------
// The destination is the full path of the new item. When something is already
// there the operation fails with EEXIST and changes nothing. Symbolic links are
// moved and copied as links, never followed; a folder is copied with its whole
// contents, modes, times and "user." extended attributes. A folder is never
// moved or copied into itself (EINVAL). A copy that fails half-way removes what
// it made.

// Renames in place (renameat2 with RENAME_NOREPLACE); across file systems, or
// where the file system cannot rename without replacing, copies and then
// deletes the original. After such a copy, only the entries that were copied
// are deleted: whatever appeared in the source meanwhile stays, and the result
// reports that the original could not be removed entirely.
Result moveItem(const QString& source, const QString& destination);
Result copyItem(const QString& source, const QString& destination);

// --- free names -----------------------------------------------------------------

// How alternatives to a taken name are formed. The name splits into stem and
// extension (the part after the last dot, when that dot is neither the first
// nor the last character; "a.tar.gz" has the extension "gz", ".bashrc" none;
// folders never have one). %1 stands for the stem, %2 for the number; the
// extension follows. `unnumbered`, when set, is tried before the numbers.
struct NamePattern {
    QString numbered = QStringLiteral("%1 %2");
    QString unnumbered;
    int firstNumber = 2;

    // "name.ext", "name 2.ext", "name 3.ext", ...
    static NamePattern numberedPattern() { return {}; }
    // "name.ext", "name Copy.ext", "name Copy 2.ext", ...
    static NamePattern copyPattern() { return {QStringLiteral("%1 Copy %2"), QStringLiteral("%1 Copy"), 2}; }
};

enum class ItemKind { file, folder };

// The index-th name to try: 0 is the name itself, then the unnumbered form
// (when the pattern has one), then the numbers from firstNumber.
QString candidateName(const QString& name, int index, const NamePattern& pattern = {},
                      ItemKind kind = ItemKind::file);

// The first candidate that names nothing in `folder` (a dangling symbolic link
// counts as taken). Only a hint: another process may take it before it is
// used, so the operations below create exclusively and move on to the next
// candidate when they lose that race. Empty when no candidate is free.
QString freeName(const QString& folder, const QString& name, const NamePattern& pattern = {},
                 ItemKind kind = ItemKind::file);

// Move or copy `source` into `folder` under its own name (or `name` when
// given), taking the first free candidate. Result::path is the new item. A
// move of an item that is already in `folder` under that name does nothing and
// succeeds.
Result moveToFolder(const QString& source, const QString& folder, const NamePattern& pattern = {},
                    const QString& name = {});
Result copyToFolder(const QString& source, const QString& folder, const NamePattern& pattern = {},
                    const QString& name = {});
// Creates a new file holding `contents` (or an empty folder) in `folder` under
// the first free candidate, exclusively.
Result createFile(const QString& folder, const QString& name, const QByteArray& contents,
                  const NamePattern& pattern = {});
Result createFolder(const QString& folder, const QString& name, const NamePattern& pattern = {});

// --- replacing, when the user chose it ------------------------------------------

enum class Transfer { copy, move };

// Puts `source` (copied or moved) at `target`, replacing what is there. The
// source first goes to a hidden temporary name in the target's folder; only
// when that succeeded does it take the target's place (atomically where the
// file system can exchange two names), and then the previous item is deleted.
// On failure the target is untouched and a moved source is back where it was.
Result replaceItem(const QString& source, const QString& target, Transfer transfer);

namespace detail {
// The fallback of moveItem across file systems, callable directly so that it
// can be exercised on a single file system.
Result moveByCopying(const QString& source, const QString& destination);
} // namespace detail

} // namespace kestrup::files
