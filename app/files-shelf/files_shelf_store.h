#pragma once

// The model behind the Files shelf: the ordered items, the App Drawer list,
// the file areas of each item, the moment each item was first seen and the
// bookkeeping of which items are new since the last look. The window
// controller owns the fields; the store works on them, so the relayout and
// every other topic of the controller keep reading the same lists.
//
// Persisted in the user defaults under "KestrupFiles" and "KestrupApps"
// (file URL strings, fully encoded), "KestrupFileAreaAssignments" (path key
// to area list) and "KestrupFilesShelfAddedDates" (URL string to seconds
// since 1970). A stored value of the wrong shape is copied to
// ".Kestrup/Recovered" first and that key is not written again until its list
// changes, so a damaged list is never silently replaced by an empty one.
// Main thread only.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace kestrup {

inline constexpr const char* filesShelfStoredFilesKey = "KestrupFiles";
inline constexpr const char* filesShelfStoredAppsKey = "KestrupApps";
inline constexpr const char* filesShelfAreaAssignmentsKey = "KestrupFileAreaAssignments";
inline constexpr const char* filesShelfAddedDatesKey = "KestrupFilesShelfAddedDates";

// The key of an item's area entry: the URL's path cleaned of "." and ".."
// segments, then with its symbolic links resolved; letter case kept.
QString filesShelfPathKey(const QUrl& url);
// The stored text of a URL: its fully encoded form.
QString filesShelfURLString(const QUrl& url);

// The base folder of the shelf's own things ("<filesDirectory>/.Kestrup").
QString filesShelfKestrupFolderPath();
// Whether the URL lies in the storage folder or is that folder, comparing
// whole path components exactly (".Kestrup/Files-old" is outside).
bool isInShelfStorageFolder(const QUrl& url);

// The stored assignments made usable: keys that are file URL texts or
// absolute paths become path keys (others stay as they are); an integer, a
// real, or a list of these becomes a list of integers, any other value drops
// its entry; entries meeting at one key are joined and normalised with the
// active area count.
QHash<QString, QList<int>> normalizedStoredAreaAssignments(const QVariantMap& raw);

// Whether the URL's encoded path decodes to valid UTF-8: a name that does not
// cannot be stored and found again.
bool hasValidUTF8Path(const QUrl& url);

// An area list as the log lines write it: "[1, 2]".
QString filesShelfAreaListText(const QList<int>& areas);

// Deletes the file when it is one of the shelf's own stack files (directly in
// ".Kestrup/Stacks" with the stack extension); any other file stays.
void removeFilesShelfOwnStackFile(const QUrl& url);

class FilesShelfStore {
public:
    // The controller's fields the store works on.
    struct Fields {
        QList<QUrl>& m_storedFiles;
        QHash<QString, QList<int>>& m_assignments;
        QHash<QString, double>& m_addedDates;
        bool& m_hasBootstrappedAddedDates;
        QSet<QString>& m_existingIconsURLs;
        QList<QUrl>& m_lastAddedFiles;
        QSet<QUrl>& m_animatedLastAddedFileURLs;
        QSet<QUrl>& m_pendingLastAddedFileBounceURLs;
        QSet<QUrl>& m_activeLastAddedFileBounceURLs;
    };

    explicit FilesShelfStore(Fields fields);

    // Deletes a stack file of the shelf's own as its item is forgotten; none
    // keeps every file.
    std::function<void(const QUrl&)> m_removeStackFile;

    // The App Drawer list, process-wide (one list for every shelf).
    static QList<QUrl> storedApps();
    static void setStoredApps(const QList<QUrl>& apps);

    // Prunes, then writes the four keys in order (a set-aside key only once
    // its list changed). Empty lists are written as empty values.
    void save();
    // Replaces the store from the four keys and prunes.
    void load();

    // The item's areas, normalised; {0} for notes and items without an
    // entry. An entry under the item's URL text (older data) moves to its
    // path key.
    QList<int> areaIndicesForFile(const QUrl& url);
    void assignFileToArea(int area, const QUrl& url);
    void addFileToArea(int area, const QUrl& url);
    // The areas that remain; {0} for a note; empty when the item left its
    // last area.
    QList<int> removeFileFromArea(int area, const QUrl& url);
    // Drops entries of items that are gone, re-keys and re-normalises; writes
    // the assignments at once when that changed them.
    void pruneFileAreaAssignments();
    // Drops the local tag colours of items that are gone from an area.
    void pruneLocalTagColors();

    void loadAddedDates();
    // True when entries were dropped.
    bool pruneAddedDates();
    // Called by every relayout: prunes and stamps items without a date
    // (except at the first look after a load that found no dates).
    void syncAddedDates();
    // Finds the items new since the last call.
    void reconcileExistingIconURLs();
    // Forgets one item everywhere in the store (first occurrence); neither
    // saves nor deletes the file, a stack file of the shelf's own excepted.
    void removeStoredFile(const QUrl& url);

    // Whether a key was set aside and is held back from writing.
    bool isHeldBack(const QString& key) const { return m_heldBack.contains(key); }

private:
    // Keeps a stored value of the wrong shape in ".Kestrup/Recovered" and
    // holds its key back until the list differs from `loaded`.
    void setAside(const QString& key, const QVariant& value, const QVariant& loaded);
    // Writes the key unless it is held back with an unchanged list.
    void write(const QString& key, const QVariant& value);
    QSet<QString> livePathKeys() const;

    Fields m_f;
    // Held-back keys with the list they held when set aside.
    QHash<QString, QVariant> m_heldBack;
};

} // namespace kestrup
