#pragma once

// The user defaults: one property list per domain, kept as
// $XDG_CONFIG_HOME/kestrup/<domain>.plist. The program's own domain is
// "com.wrenfold.Kestrup"; other programs' settings that the program reads or
// writes ("com.apple.dock", ...) are other domains in the same folder.
//
// Values keep their exact property-list type (see property_list.h): bool,
// qint64, double, QString, QByteArray, QDateTime, QVariantList, QVariantMap.
//
// Every method may be called from any thread. Changes are saved atomically
// and coalesced: a burst of changes is written once, on the next turn of the
// main loop, and at the latest at `flush`, `synchronize` or quit. The folder is
// watched: when another process changes a domain, the domain is re-read and
// kDefaultsDidChangeExternally is posted (the program's own saves are not
// announced). A file that is not a readable property list (this includes
// anything but a regular file, a file over 16 MiB, and data that fails
// plist::preScan) is never written over: it is moved aside as
// "<domain>.plist.unreadable-<UTC time>", an "Error:" line says so, and the
// domain starts empty.

#include "platform/dispatch/dispatch.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <optional>

namespace kestrup {

inline constexpr const char* kStandardDefaultsDomain = "com.wrenfold.Kestrup";

// Posted on the main thread after a domain was re-read because another
// process changed it. The object is the Defaults instance; the user info holds
// the domain's name under kDefaultsDomainKey.
inline constexpr const char* kDefaultsDidChangeExternally = "KestrupDefaultsDidChangeExternally";
inline constexpr const char* kDefaultsDomainKey = "domain";

// The one "take as" test for numbers: a stored bool, integer or real can be
// taken as a Bool, an Int or a Double; a string, data, a date, an array or a
// dictionary never can. A real taken as an Int is cut toward zero and held to
// the qint64 range (NaN gives 0).
std::optional<bool> takeAsBool(const QVariant& value);
std::optional<qint64> takeAsInteger(const QVariant& value);
std::optional<double> takeAsDouble(const QVariant& value);

class Defaults {
public:
    // The program's own domain, and any other domain by name. There is one
    // instance per domain, shared by the whole process; it stays valid for the
    // life of the process.
    static Defaults& standard();
    static Defaults& suite(const QString& domain);

    // Tests: forgets every instance without saving, so that the next call
    // reads the domain afresh (as another process would). An instance whose
    // config folder has changed (a new HOME in the next test) is replaced the
    // same way on its own.
    static void resetForTesting();

    QString domain() const { return m_domain; }
    QString filePath() const { return m_filePath; }

    // --- values as stored --------------------------------------------------
    // The value exactly as stored; an invalid QVariant when absent.
    QVariant object(const QString& key) const;
    QVariantMap dictionaryRepresentation() const;

    // Stores the value under the key (converted as plist::normalized says);
    // an invalid QVariant removes the key. A value that a property list cannot
    // hold, or that holds plist::kMaximumDepth levels of arrays and dictionaries or
    // more (the file's root is one more), is refused with an "Error:" line and
    // changes nothing.
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // The "take as" test on the stored value.
    std::optional<bool> boolObject(const QString& key) const { return takeAsBool(object(key)); }
    std::optional<qint64> integerObject(const QString& key) const { return takeAsInteger(object(key)); }
    std::optional<double> doubleObject(const QString& key) const { return takeAsDouble(object(key)); }

    // --- typed conveniences ------------------------------------------------
    // The bool and number accessors also take a string: "YES"/"true" and
    // "NO"/"false" (any case) as a bool, otherwise its leading number in the C
    // locale; anything else, or nothing, gives false or 0.
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // A string, or a number as its decimal text in the C locale (a bool as
    // "1" or "0"); nothing for any other type.
    std::optional<QString> stringForKey(const QString& key) const;
    // Nothing unless the value is an array of strings only.
    std::optional<QStringList> stringArrayForKey(const QString& key) const;
    std::optional<QVariantList> arrayForKey(const QString& key) const;
    std::optional<QVariantMap> dictionaryForKey(const QString& key) const;
    std::optional<QByteArray> dataForKey(const QString& key) const;

    // --- saving --------------------------------------------------------------
    // Writes the pending changes now. False when the folder cannot be written
    // (the values stay in memory and are tried again at the next save).
    bool flush();
    // Writes this process's pending changes, then takes in what another
    // process wrote; keys changed here win over the file.
    bool synchronize();
    // Whether changes are waiting to be written.
    bool hasUnsavedChanges() const;
    // How many times this instance has written its file.
    quint64 writeCount() const;

    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

private:
    friend struct DefaultsRegistry;
    Defaults(const QString& domain, const QString& folder);
    ~Defaults();

    void ensureLoaded();
    void load();
    void scheduleSave();
    bool save(bool readBack);
    bool mergeDiskLocked(bool moveUnreadableAside, bool* changedExternally, QString* error);
    bool moveAsideLocked(const QString& consequence);
    bool writeLocked(const QByteArray& bytes, QString* error);
    bool replaceDanglingLinkLocked(const QByteArray& bytes, QString* error);
    void checkForOutsideChange();
    void retire();
    void announce();

    const QString m_domain;
    const QString m_folder;
    const QString m_filePath;

    // Guards the values and the bookkeeping below; never held across disk work.
    mutable QMutex m_mutex;
    QVariantMap m_values;
    QSet<QString> m_pendingKeys; // changed here and not yet written
    bool m_rewrite = false;      // the file must be written even without changes
    bool m_saveScheduled = false;
    bool m_retired = false;
    quint64 m_writeCount = 0;

    // The file is read once, by the first who asks for the domain, outside
    // the registry's lock.
    std::once_flag m_loadOnce;
    std::atomic<bool> m_loaded{false};

    // Serialises the disk work (reads, writes, the watcher's checks).
    QMutex m_diskMutex;
    // The file's content as this process last read or wrote it; nothing when
    // there was no file.
    std::optional<QByteArray> m_lastBytes;
    // The file could not be read, or was unreadable and could not be moved
    // aside: it is not written over.
    bool m_blocked = false;
    bool m_writeErrorLogged = false;

    dispatch::WorkItem m_saveItem;
};

} // namespace kestrup
