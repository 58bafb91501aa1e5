#pragma once

// Small functions shared by both shelves, the settings and the reveal engine:
// where the notes are kept, whether a setting value means the default notes
// folder, whether dropped files include one of the Files shelf's own stack
// files, an opacity pair derived from two percent settings, the batch that
// defers icon relayouts during a reveal, the first-byte read that makes a
// cloud file download, and a bounds-checked list access.
//
// The Files shelf keeps its own things in the hidden ".Kestrup" folder of its
// base folder (the setting "filesDirectory"): stacks in "Stacks", notes in
// "Notes" unless the user chose another notes folder. The base folders are
// process-wide values of the settings, so callers pass them in.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrup {

class Defaults;

// The extension of the Files shelf's stack files.
inline constexpr char defaultStackFileExtension[] = "kestrupstack";

// The folder holding the notes: "<files base>/.Kestrup/Notes" while
// "notesDirectory" means the default, else "<notes base>/Notes". Nothing is
// created.
QUrl notesDirectoryURL(const Defaults& defaults, const QUrl& filesShelfBaseFolder,
                       const QUrl& notesBaseFolder);

// True for no value, and for a value that trimmed is empty, "Default" or
// "Same as Files" (any letter case).
bool isDefaultNotesDirectoryValue(const std::optional<QString>& value);

// True when one of the files has the stack extension (any letter case) and
// lies directly in "<files base>/.Kestrup/Stacks".
bool containsStoredStackFile(
    const QList<QUrl>& urls, const QUrl& filesShelfBaseFolder,
    const QString& stackFileExtension = QString::fromLatin1(defaultStackFileExtension));

// (tint percent / 100 × multiplier, multiplier), the multiplier being the
// empty-state percent limited to 0...100 and divided by 100.
QPair<double, double> percentSettingFraction(double tintAlphaPercent, double emptyStateMultiplierPercent);

// Defers a shelf's icon relayouts while a reveal runs. Batches nest; only the
// close of the outermost one relayouts, and only when a relayout was asked for
// meanwhile.
struct KestrupShelfIconUpdateBatch {
    int m_depth = 0;
    bool m_needsUpdate = false;

    void open() { ++m_depth; }
    // True when the caller must now run the one deferred relayout (with the
    // source "autoHideReveal").
    bool close();
};

// Called first by a relayout: true (and the relayout returns at once) while a
// batch is open; the relayout then runs when the batch closes.
bool deferIfBatching(KestrupShelfIconUpdateBatch& batch);

// Reads and discards the file's first byte, which makes the system fetch a
// file that is still in the cloud. False when the file could not be opened
// or read; callers that only want the fetch ignore that.
bool readFirstByte(const QUrl& url);

// The element at `index`, or none outside the list.
std::optional<QString> elementIfPresent(const QStringList& list, qsizetype index);

} // namespace kestrup
