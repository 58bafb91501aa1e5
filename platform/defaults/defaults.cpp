#include "platform/defaults/defaults.h"

#include "platform/defaults/number_conversion.h"
#include "platform/defaults/property_list.h"
#include "platform/notifications/notification_center.h"
#include "platform/paths/paths.h"
#include "platform/syslog/system_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrup {

namespace {

const QString kCategory = QStringLiteral("defaults");

void logError(const QString& message) {
    syslog::write(syslog::programSubsystem, kCategory, message, syslog::Type::error);
}

QString currentFolder() {
    return paths::config() + QLatin1String("/kestrup");
}

// Creates the folder and its missing parents, 0700 as the program's own
// folders are. False when it is not a folder afterwards.
bool makeFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i == native.size() || native.at(i) == '/')
            ::mkdir(native.left(i).constData(), 0700);
    }
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<QVariantMap> parseDomain(const QByteArray& bytes) {
    const std::optional<QVariant> value = plist::fromData(bytes);
    if (!value || value->metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

// The leading integer of a string, as the original platform's string-to-number
// accessors read it: white space, a sign, digits; the rest is ignored, and a
// string without digits gives 0. Held to the qint64 range.
qint64 leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        magnitude = (magnitude > (limit - digit) / 10) ? limit : magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

// The leading decimal number of a string in the C locale (white space, sign,
// digits, a point, an exponent); 0 without one, infinity on overflow.
double leadingDouble(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const auto isDigit = [&](qsizetype at) {
        return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray number = text.mid(start, i - start).toLatin1();
    return ::strtod_l(number.constData(), nullptr, cLocale);
}

// The YES/NO/true/false words of the original bool accessor; nothing for any
// other string.
std::optional<bool> boolWord(const QString& text) {
    if (text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// A rename is durable only once its folder is on disk too.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString utcStamp() {
    const double unixSeconds = dispatch::now() + dispatch::kReferenceDateOffset;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unixSeconds * 1000.0)), Qt::UTC)
        .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

} // namespace

// --- take as ------------------------------------------------------------------

std::optional<bool> takeAsBool(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    default:
        return std::nullopt;
    }
}

std::optional<qint64> takeAsInteger(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return doubleToInteger(value.toDouble());
    default:
        return std::nullopt;
    }
}

std::optional<double> takeAsDouble(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// --- the instances ------------------------------------------------------------

// One instance per domain, a shared watcher on the defaults folder, and the
// saves at quit and at exit.
struct DefaultsRegistry {
    struct Deleter {
        void operator()(Defaults* d) const { delete d; }
    };
    // Every instance made, live or retired. A retired instance (replaced by a
    // fresh one) no longer saves or watches, but stays until exit so that a
    // reference someone still holds stays valid. Declared first so that the
    // instances outlive the rest of the registry at exit.
    std::vector<std::unique_ptr<Defaults, Deleter>> owned;
    QMutex mutex;
    QHash<QString, Defaults*> live;
    QPointer<QCoreApplication> hookedApplication;
    QPointer<QFileSystemWatcher> watcher; // main thread only
    bool checkScheduled = false;          // main thread only
    static inline std::atomic<bool> exiting{false};

    static DefaultsRegistry& instance() {
        static DefaultsRegistry registry;
        return registry;
    }

    // At exit: whatever the quit hook did not write yet. Nothing is watched
    // or announced any more: the event loop and the other services may
    // already be gone.
    ~DefaultsRegistry() {
        exiting = true;
        flushAll();
    }

    QList<Defaults*> liveInstances() {
        QMutexLocker lock(&mutex);
        return live.values();
    }

    void flushAll() {
        for (Defaults* d : liveInstances())
            d->flush();
    }

    void retireLocked(Defaults* d) {
        live.remove(d->m_domain);
        d->retire();
    }

    Defaults& get(const QString& domain) {
        const QString folder = currentFolder();
        Defaults* result = nullptr;
        bool created = false;
        {
            QMutexLocker lock(&mutex);
            hookQuitLocked();
            Defaults* existing = live.value(domain);
            if (existing && existing->m_folder == folder) {
                result = existing;
            } else {
                if (existing)
                    retireLocked(existing);
                owned.emplace_back(new Defaults(domain, folder));
                result = owned.back().get();
                live.insert(domain, result);
                created = true;
            }
        }
        // Outside the lock: a file that is slow to read holds up only those
        // who ask for its own domain.
        result->ensureLoaded();
        if (created)
            requestWatch();
        return *result;
    }

    void reset() {
        QMutexLocker lock(&mutex);
        const QList<Defaults*> all = live.values();
        for (Defaults* d : all)
            retireLocked(d);
    }

    void hookQuitLocked() {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || hookedApplication == app)
            return;
        hookedApplication = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { instance().flushAll(); });
    }

    // Brings the watched paths in line with the live instances: their folders,
    // and their files where they exist (a write in place changes the file but
    // not the folder's entries).
    void requestWatch() {
        if (exiting || !QCoreApplication::instance())
            return;
        if (!dispatch::isMainThread()) {
            dispatch::runSoon([] { instance().updateWatchedPaths(); });
            return;
        }
        updateWatchedPaths();
    }

    void updateWatchedPaths() {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        if (!watcher) {
            watcher = new QFileSystemWatcher(app);
            QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher,
                             [](const QString&) { instance().scheduleCheck(); });
            QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher,
                             [](const QString&) { instance().scheduleCheck(); });
        }
        QStringList wanted;
        for (Defaults* d : liveInstances()) {
            if (!wanted.contains(d->m_folder) && QFileInfo(d->m_folder).isDir())
                wanted.append(d->m_folder);
            if (QFileInfo(d->m_filePath).isFile())
                wanted.append(d->m_filePath);
        }
        const QStringList watched = watcher->files() + watcher->directories();
        QStringList stale;
        for (const QString& path : watched) {
            if (!wanted.contains(path))
                stale.append(path);
        }
        if (!stale.isEmpty())
            watcher->removePaths(stale);
        QStringList missing;
        for (const QString& path : std::as_const(wanted)) {
            if (!watched.contains(path))
                missing.append(path);
        }
        if (!missing.isEmpty())
            watcher->addPaths(missing);
    }

    // Several events of one change arrive together; they make one check.
    void scheduleCheck() {
        if (checkScheduled)
            return;
        checkScheduled = true;
        dispatch::runSoon([] { instance().checkAll(); });
    }

    void checkAll() {
        checkScheduled = false;
        const QString folder = currentFolder();
        QList<Defaults*> toCheck;
        {
            QMutexLocker lock(&mutex);
            const QList<Defaults*> all = live.values();
            for (Defaults* d : all) {
                // The config folder moved (tests give each test a new HOME):
                // the old instance must not react to its old folder going away.
                if (d->m_folder != folder)
                    retireLocked(d);
                else
                    toCheck.append(d);
            }
        }
        for (Defaults* d : std::as_const(toCheck))
            d->checkForOutsideChange();
        updateWatchedPaths();
    }
};

Defaults& Defaults::standard() {
    return suite(QString::fromLatin1(kStandardDefaultsDomain));
}

Defaults& Defaults::suite(const QString& domain) {
    return DefaultsRegistry::instance().get(domain);
}

void Defaults::resetForTesting() {
    DefaultsRegistry::instance().reset();
}

Defaults::Defaults(const QString& domain, const QString& folder)
    : m_domain(domain), m_folder(folder),
      m_filePath(folder + QLatin1Char('/') + domain + QLatin1String(".plist")) {}

Defaults::~Defaults() {
    // The scheduled save holds this instance; it must not outlive it.
    m_saveItem.cancel();
}

void Defaults::ensureLoaded() {
    std::call_once(m_loadOnce, [this] {
        load();
        m_loaded = true;
    });
}

void Defaults::load() {
    QMutexLocker disk(&m_diskMutex);
    // Made now so that the folder can be watched before the first save.
    makeFolder(m_folder);
    const plist::FileRead file = plist::readFile(m_filePath);
    if (file.status == plist::FileRead::failed) {
        logError(QStringLiteral("Error: cannot read the defaults file %1 (%2); the domain \"%3\" starts "
                                "empty and the file is left as it is.")
                     .arg(m_filePath, file.error, m_domain));
        m_blocked = true;
        return;
    }
    if (file.status == plist::FileRead::absent)
        return;
    const std::optional<QVariantMap> values =
        file.status == plist::FileRead::read ? parseDomain(file.bytes) : std::nullopt;
    if (!values) {
        moveAsideLocked(QStringLiteral("the domain starts empty"));
        return;
    }
    m_lastBytes = file.bytes;
    QMutexLocker lock(&m_mutex);
    m_values = *values;
}

// Never overwrites: the unreadable file keeps its content under a new name
// beside the old one.
bool Defaults::moveAsideLocked(const QString& consequence) {
    const QString base = m_filePath + QLatin1String(".unreadable-") + utcStamp();
    QString target = base;
    for (int n = 2;; ++n) {
        if (::renameat2(AT_FDCWD, QFile::encodeName(m_filePath).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
            break;
        if (errno != EEXIST || n > 1000) {
            logError(QStringLiteral("Error: the defaults file %1 is not a readable property list and cannot "
                                    "be moved aside (%2); it is left as it is and not overwritten.")
                         .arg(m_filePath, QString::fromLocal8Bit(std::strerror(errno))));
            m_blocked = true;
            return false;
        }
        target = base + QLatin1Char('-') + QString::number(n);
    }
    m_lastBytes.reset();
    m_blocked = false;
    logError(QStringLiteral("Error: the defaults file %1 is not a readable property list; moved it aside as "
                            "%2, %3.")
                 .arg(m_filePath, target, consequence));
    return true;
}

// Takes in what another process wrote since this one last read or wrote the
// file; the keys changed here and not yet written keep their values. Returns
// false when the file must not be written over (it could not be read, or an
// unreadable file could not be moved aside). A watcher's check leaves an
// unreadable file alone: it may be half-way through a write in place, and the
// rest of that write brings another event.
bool Defaults::mergeDiskLocked(bool moveUnreadableAside, bool* changedExternally, QString* error) {
    *changedExternally = false;
    const plist::FileRead file = plist::readFile(m_filePath);
    if (file.status == plist::FileRead::failed) {
        *error =
            QStringLiteral("Error: cannot read the defaults file %1 (%2); it is not written over and the "
                           "changes stay in memory.")
                .arg(m_filePath, file.error);
        return false;
    }
    const std::optional<QByteArray> bytes =
        file.status == plist::FileRead::read ? std::optional<QByteArray>(file.bytes) : std::nullopt;
    const bool unreadable = file.status == plist::FileRead::unreadable;
    if (!unreadable && bytes == m_lastBytes && !m_blocked)
        return true;
    QVariantMap onDisk;
    if (file.status != plist::FileRead::absent) {
        const std::optional<QVariantMap> values = unreadable ? std::nullopt : parseDomain(*bytes);
        if (!values) {
            if (!moveUnreadableAside)
                return false;
            if (!moveAsideLocked(QStringLiteral("keeping the values in memory"))) {
                *error = QStringLiteral("Error: the defaults \"%1\" are not saved while %2 is unreadable; "
                                        "the changes stay in memory.")
                             .arg(m_domain, m_filePath);
                return false;
            }
            // The file is gone now; what is in memory is written back.
            QMutexLocker lock(&m_mutex);
            m_rewrite = true;
            return true;
        }
        onDisk = *values;
    }
    m_lastBytes = bytes;
    m_blocked = false;
    QMutexLocker lock(&m_mutex);
    for (const QString& key : std::as_const(m_pendingKeys)) {
        const auto it = m_values.constFind(key);
        if (it != m_values.constEnd())
            onDisk.insert(key, it.value());
        else
            onDisk.remove(key);
    }
    m_values = onDisk;
    *changedExternally = true;
    return true;
}

bool Defaults::writeLocked(const QByteArray& bytes, QString* error) {
    if (!makeFolder(m_folder)) {
        *error = QStringLiteral("it cannot be created");
        return false;
    }
    const QByteArray native = QFile::encodeName(m_filePath);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(native.constData(), &st) != 0)
        return replaceDanglingLinkLocked(bytes, error);
    // A link to an existing file is written through, as before.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    const QString written = QFileInfo(m_filePath).canonicalFilePath();
    syncFolder(QFileInfo(written.isEmpty() ? m_filePath : written).absolutePath());
    return true;
}

// Writing through a link whose target is gone fails at every save, so the
// link gives way to a regular file, renamed over it once it is complete.
bool Defaults::replaceDanglingLinkLocked(const QByteArray& bytes, QString* error) {
    const QString target = QFile::symLinkTarget(m_filePath);
    QTemporaryFile file(m_folder + QLatin1String("/.") + QFileInfo(m_filePath).fileName() +
                        QLatin1String(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        *error = file.errorString();
        return false;
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(m_filePath).constData()) !=
        0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    file.setAutoRemove(false);
    syncFolder(m_folder);
    syslog::write(syslog::programSubsystem, kCategory,
                  QStringLiteral("The defaults file %1 was a link to %2, which does not exist; saved it as a "
                                 "regular file in place of the link.")
                      .arg(m_filePath, target));
    return true;
}

bool Defaults::save(bool readBack) {
    // Nothing to write need not wait for the disk: a quit must not wait for
    // another domain's slow read.
    if (!readBack && !hasUnsavedChanges())
        return true;
    bool changed = false;
    bool ok = true;
    {
        QMutexLocker disk(&m_diskMutex);
        {
            QMutexLocker lock(&m_mutex);
            if (m_retired || (!readBack && m_pendingKeys.isEmpty() && !m_rewrite))
                return true;
        }
        QString error;
        const bool mayWrite = mergeDiskLocked(true, &changed, &error);
        QVariantMap snapshot;
        QSet<QString> keys;
        bool rewrite = false;
        {
            QMutexLocker lock(&m_mutex);
            if (m_pendingKeys.isEmpty() && !m_rewrite) {
                // Nothing of ours to write.
                disk.unlock();
                lock.unlock();
                if (changed)
                    announce();
                return true;
            }
            snapshot = m_values;
            keys.swap(m_pendingKeys);
            std::swap(rewrite, m_rewrite);
        }
        const std::optional<QByteArray> bytes = plist::toXml(snapshot);
        if (mayWrite && bytes && writeLocked(*bytes, &error)) {
            m_lastBytes = bytes;
            m_writeErrorLogged = false;
            QMutexLocker lock(&m_mutex);
            ++m_writeCount;
        } else {
            ok = false;
            if (mayWrite)
                error =
                    QStringLiteral("Error: cannot save the defaults \"%1\": the folder %2 cannot be written "
                                   "(%3); the changes stay in memory.")
                        .arg(m_domain, m_folder, error);
            // One line per failure, not one per attempted save.
            if (!m_writeErrorLogged) {
                m_writeErrorLogged = true;
                logError(error);
            }
        }
        if (!ok) {
            QMutexLocker lock(&m_mutex);
            m_pendingKeys.unite(keys);
            m_rewrite = m_rewrite || rewrite;
        }
    }
    if (changed)
        announce();
    if (!DefaultsRegistry::exiting)
        DefaultsRegistry::instance().requestWatch();
    return ok;
}

void Defaults::scheduleSave() {
    QMutexLocker lock(&m_mutex);
    if (m_saveScheduled || m_retired)
        return;
    m_saveScheduled = true;
    m_saveItem = dispatch::runSoon([this] {
        {
            QMutexLocker runLock(&m_mutex);
            m_saveScheduled = false;
        }
        save(false);
    });
}

void Defaults::checkForOutsideChange() {
    // Not read yet: the first read takes in the file as it is then.
    if (!m_loaded)
        return;
    bool changed = false;
    {
        QMutexLocker disk(&m_diskMutex);
        {
            QMutexLocker lock(&m_mutex);
            if (m_retired)
                return;
        }
        QString error;
        mergeDiskLocked(false, &changed, &error);
    }
    if (hasUnsavedChanges())
        scheduleSave();
    if (changed)
        announce();
}

void Defaults::retire() {
    QMutexLocker lock(&m_mutex);
    m_retired = true;
    m_saveScheduled = false;
    m_saveItem.cancel();
}

void Defaults::announce() {
    if (DefaultsRegistry::exiting)
        return;
    const auto post = [this] {
        NotificationCenter::defaultCenter().post(
            QString::fromLatin1(kDefaultsDidChangeExternally), this,
            QVariantMap{{QString::fromLatin1(kDefaultsDomainKey), m_domain}});
    };
    if (dispatch::isMainThread())
        post();
    else
        dispatch::runSoon(post);
}

// --- values -------------------------------------------------------------------

QVariant Defaults::object(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

QVariantMap Defaults::dictionaryRepresentation() const {
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void Defaults::set(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // The value sits one level below the file's root dictionary.
    const std::optional<QVariant> stored = plist::normalized(value, plist::kMaximumDepth - 1);
    if (!stored) {
        logError(QStringLiteral("Error: the value for the key \"%1\" of the defaults \"%2\" is not a "
                                "property-list value (%3); it is not stored.")
                     .arg(key, m_domain, QString::fromLatin1(value.typeName())));
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        // Writing back what is already there (the settings loader does so on
        // every pass) changes nothing and is not worth a save.
        const auto existing = m_values.constFind(key);
        if (existing != m_values.cend() && existing->metaType() == stored->metaType() && *existing == *stored)
            return;
        m_values.insert(key, *stored);
        m_pendingKeys.insert(key);
    }
    scheduleSave();
}

void Defaults::remove(const QString& key) {
    {
        QMutexLocker lock(&m_mutex);
        m_values.remove(key);
        m_pendingKeys.insert(key);
    }
    scheduleSave();
}

bool Defaults::boolForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        if (const std::optional<bool> word = boolWord(text))
            return *word;
        return leadingInteger(text) != 0;
    }
    return takeAsBool(value).value_or(false);
}

qint64 Defaults::integerForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() == QMetaType::QString)
        return leadingInteger(value.toString());
    return takeAsInteger(value).value_or(0);
}

double Defaults::doubleForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() == QMetaType::QString)
        return leadingDouble(value.toString());
    return takeAsDouble(value).value_or(0.0);
}

std::optional<QString> Defaults::stringForKey(const QString& key) const {
    const QVariant value = object(key);
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return QString(value.toBool() ? QLatin1Char('1') : QLatin1Char('0'));
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

std::optional<QStringList> Defaults::stringArrayForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList strings;
    for (const QVariant& item : value.toList()) {
        if (item.metaType().id() != QMetaType::QString)
            return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

std::optional<QVariantList> Defaults::arrayForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> Defaults::dictionaryForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QByteArray> Defaults::dataForKey(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

// --- saving ---------------------------------------------------------------------

bool Defaults::flush() {
    return save(false);
}

bool Defaults::synchronize() {
    return save(true);
}

bool Defaults::hasUnsavedChanges() const {
    QMutexLocker lock(&m_mutex);
    return !m_pendingKeys.isEmpty() || m_rewrite;
}

quint64 Defaults::writeCount() const {
    QMutexLocker lock(&m_mutex);
    return m_writeCount;
}

} // namespace kestrup
