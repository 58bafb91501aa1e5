#include "app/files-shelf/files_shelf_store.h"

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/log.h"
#include "app/items/shelf_tag_store.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_support.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace kestrup {

namespace {

QString key(const char* text) {
    return QString::fromLatin1(text);
}

// The integers of a stored area value: none when it is not an integer, a
// real or a list of these.
std::optional<QList<int>> storedAreaIndices(const QVariant& value) {
    if (std::optional<qint64> single =
            value.typeId() == QMetaType::Bool ? std::nullopt : takeAsInteger(value))
        return QList<int>{static_cast<int>(std::clamp<qint64>(*single, -1, 1000))};
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> indices;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() == QMetaType::Bool)
            return std::nullopt;
        const std::optional<qint64> index = takeAsInteger(element);
        if (!index)
            return std::nullopt;
        indices.append(static_cast<int>(std::clamp<qint64>(*index, -1, 1000)));
    }
    return indices;
}

// The stored key turned into a path key when it names a file.
QString convertedAssignmentKey(const QString& stored) {
    const QUrl url(stored, QUrl::StrictMode);
    if (url.isValid() && url.isLocalFile())
        return filesShelfPathKey(url);
    if (stored.startsWith(QLatin1Char('/')))
        return filesShelfPathKey(QUrl::fromLocalFile(stored));
    return stored;
}

QVariantList urlStrings(const QList<QUrl>& urls) {
    QVariantList list;
    list.reserve(urls.size());
    for (const QUrl& url : urls)
        list.append(filesShelfURLString(url));
    return list;
}

QVariantMap assignmentsValue(const QHash<QString, QList<int>>& assignments) {
    QVariantMap map;
    for (auto it = assignments.cbegin(); it != assignments.cend(); ++it) {
        QVariantList areas;
        for (int area : it.value())
            areas.append(qint64(area));
        map.insert(it.key(), areas);
    }
    return map;
}

QVariantMap datesValue(const QHash<QString, double>& dates) {
    QVariantMap map;
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// The URLs of a stored list when it is an array of strings only; a string
// that is no URL is skipped.
std::optional<QList<QUrl>> storedURLList(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QUrl> urls;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        const QUrl url(element.toString(), QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            urls.append(url);
    }
    return urls;
}

} // namespace

QString filesShelfPathKey(const QUrl& url) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    return files::resolvedPath(files::cleanPath(path));
}

QString filesShelfURLString(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QString filesShelfKestrupFolderPath() {
    const QUrl base = settingValues().filesFolderURL.get();
    return QDir(base.toLocalFile()).filePath(QStringLiteral(".Kestrup"));
}

bool isInShelfStorageFolder(const QUrl& url) {
    return url.isLocalFile() && isInsideFilesShelfStorageFolder(url);
}

QHash<QString, QList<int>> normalizedStoredAreaAssignments(const QVariantMap& raw) {
    QHash<QString, QList<int>> result;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        const std::optional<QList<int>> indices = storedAreaIndices(it.value());
        if (!indices)
            continue;
        const QString pathKey = convertedAssignmentKey(it.key());
        result[pathKey] = normalizedFilesShelfAreaIndices(result.value(pathKey) + *indices, 0, true);
    }
    return result;
}

bool hasValidUTF8Path(const QUrl& url) {
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

QString filesShelfAreaListText(const QList<int>& areas) {
    QStringList parts;
    for (int area : areas)
        parts.append(QString::number(area));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void removeFilesShelfOwnStackFile(const QUrl& url) {
    if (!containsStoredStackFile({url}, settingValues().filesFolderURL.get()))
        return;
    QFile file(url.toLocalFile());
    if (file.exists() && !file.remove())
        logMessage(QStringLiteral("Warning: failed to remove stack metadata file ") +
                       QFileInfo(file).fileName() + QStringLiteral(": ") + file.errorString(),
                   LogMessageType::warning);
}

FilesShelfStore::FilesShelfStore(Fields fields) : m_f(fields) {}

QList<QUrl> FilesShelfStore::storedApps() {
    return RuntimeValues::shared().storedShelfApps();
}

void FilesShelfStore::setStoredApps(const QList<QUrl>& apps) {
    RuntimeValues::shared().setStoredShelfApps(apps);
}

// --- saving and loading -------------------------------------------------------

void FilesShelfStore::save() {
    pruneFileAreaAssignments();
    pruneLocalTagColors();
    pruneAddedDates();
    // The four keys are set in one turn, so the defaults write them in one
    // atomic save.
    write(key(filesShelfStoredFilesKey), urlStrings(m_f.m_storedFiles));
    write(key(filesShelfStoredAppsKey), urlStrings(storedApps()));
    write(key(filesShelfAreaAssignmentsKey), assignmentsValue(m_f.m_assignments));
    write(key(filesShelfAddedDatesKey), datesValue(m_f.m_addedDates));
}

void FilesShelfStore::load() {
    Defaults& defaults = Defaults::standard();

    const QVariant files = defaults.object(key(filesShelfStoredFilesKey));
    if (files.isValid()) {
        if (std::optional<QList<QUrl>> urls = storedURLList(files))
            m_f.m_storedFiles = *urls;
        else
            setAside(key(filesShelfStoredFilesKey), files, urlStrings(m_f.m_storedFiles));
    }

    const QVariant apps = defaults.object(key(filesShelfStoredAppsKey));
    if (apps.isValid()) {
        if (std::optional<QList<QUrl>> urls = storedURLList(apps))
            setStoredApps(*urls);
        else
            setAside(key(filesShelfStoredAppsKey), apps, urlStrings(storedApps()));
    }

    const QVariant assignments = defaults.object(key(filesShelfAreaAssignmentsKey));
    if (assignments.typeId() == QMetaType::QVariantMap) {
        m_f.m_assignments = normalizedStoredAreaAssignments(assignments.toMap());
    } else {
        m_f.m_assignments.clear();
        if (assignments.isValid())
            setAside(key(filesShelfAreaAssignmentsKey), assignments, QVariantMap());
    }

    loadAddedDates();
    pruneAddedDates();
    m_f.m_hasBootstrappedAddedDates = false;
    pruneFileAreaAssignments();
    pruneLocalTagColors();
}

void FilesShelfStore::setAside(const QString& storedKey, const QVariant& value, const QVariant& loaded) {
    m_heldBack.insert(storedKey, loaded);
    const std::optional<QByteArray> bytes = plist::toXml(value);
    const QString folder = QDir(filesShelfKestrupFolderPath()).filePath(QStringLiteral("Recovered"));
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString name = storedKey + QLatin1Char('-') + stamp + QStringLiteral(".plist");
    if (bytes && QDir().mkpath(folder)) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QFile file(QDir(folder).filePath(files::candidateName(name, attempt)));
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                if (file.exists())
                    continue;
                break;
            }
            if (file.write(*bytes) == bytes->size() && file.flush()) {
                logMessage(QStringLiteral("Error: the stored \"") + storedKey +
                               QStringLiteral("\" has the wrong shape; kept as ") + file.fileName() +
                               QStringLiteral(" and left unwritten until the list changes"),
                           LogMessageType::error);
                return;
            }
            file.remove();
            break;
        }
    }
    logMessage(QStringLiteral("Error: the stored \"") + storedKey +
                   QStringLiteral("\" has the wrong shape and could not be kept in ") + folder +
                   QStringLiteral("; left unwritten until the list changes"),
               LogMessageType::error);
}

void FilesShelfStore::write(const QString& storedKey, const QVariant& value) {
    auto held = m_heldBack.constFind(storedKey);
    if (held != m_heldBack.cend()) {
        if (held.value() == value)
            return;
        m_heldBack.erase(held);
    }
    Defaults::standard().set(storedKey, value);
}

// --- areas ----------------------------------------------------------------------

QList<int> FilesShelfStore::areaIndicesForFile(const QUrl& url) {
    if (isNoteFile(url))
        return {0};
    const QString pathKey = filesShelfPathKey(url);
    auto found = m_f.m_assignments.constFind(pathKey);
    if (found != m_f.m_assignments.cend())
        return normalizedFilesShelfAreaIndices(found.value(), 0, true);
    const QString legacyKey = filesShelfURLString(url);
    auto legacy = m_f.m_assignments.constFind(legacyKey);
    if (legacy != m_f.m_assignments.cend()) {
        const QList<int> areas = normalizedFilesShelfAreaIndices(legacy.value(), 0, true);
        m_f.m_assignments.erase(legacy);
        m_f.m_assignments.insert(pathKey, areas);
        return areas;
    }
    return {0};
}

void FilesShelfStore::assignFileToArea(int area, const QUrl& url) {
    if (isNoteFile(url))
        return;
    m_f.m_assignments.insert(filesShelfPathKey(url), normalizedFilesShelfAreaIndices({area}, 0, true));
}

void FilesShelfStore::addFileToArea(int area, const QUrl& url) {
    if (isNoteFile(url))
        return;
    const QString pathKey = filesShelfPathKey(url);
    const QList<int> current = m_f.m_assignments.value(pathKey, QList<int>{0});
    m_f.m_assignments.insert(pathKey, normalizedFilesShelfAreaIndices(QList<int>{area} + current, 0, true));
}

QList<int> FilesShelfStore::removeFileFromArea(int area, const QUrl& url) {
    if (isNoteFile(url))
        return {0};
    const int count = filesShelfActiveAreaCount();
    const int clamped = std::clamp(area, 0, std::max(count, 1) - 1);
    const QString pathKey = filesShelfPathKey(url);
    auto found = m_f.m_assignments.constFind(pathKey);
    QList<int> remaining = found != m_f.m_assignments.cend()
                               ? normalizedFilesShelfAreaIndices(found.value(), count, false)
                               : QList<int>{0};
    remaining.removeAll(clamped);
    if (remaining.isEmpty())
        m_f.m_assignments.remove(pathKey);
    else
        m_f.m_assignments.insert(pathKey, remaining);
    return remaining;
}

QSet<QString> FilesShelfStore::livePathKeys() const {
    QSet<QString> keys;
    for (const QUrl& url : m_f.m_storedFiles)
        if (!isNoteFile(url))
            keys.insert(filesShelfPathKey(url));
    return keys;
}

void FilesShelfStore::pruneFileAreaAssignments() {
    const int count = filesShelfActiveAreaCount();
    const QSet<QString> live = livePathKeys();
    QHash<QString, QList<int>> pruned;
    for (auto it = m_f.m_assignments.cbegin(); it != m_f.m_assignments.cend(); ++it) {
        const QString pathKey = convertedAssignmentKey(it.key());
        if (!live.contains(pathKey))
            continue;
        pruned[pathKey] = normalizedFilesShelfAreaIndices(pruned.value(pathKey) + it.value(), count, false);
    }
    if (pruned == m_f.m_assignments)
        return;
    m_f.m_assignments = pruned;
    write(key(filesShelfAreaAssignmentsKey), assignmentsValue(m_f.m_assignments));
}

void FilesShelfStore::pruneLocalTagColors() {
    const int areas = std::max(filesShelfActiveAreaCount(), 1);
    QStringList scopes;
    for (int area = 0; area < areas; ++area)
        scopes.append(QStringLiteral("filesShelf.area.") + QString::number(area));
    QSet<QString> live;
    for (const QUrl& url : m_f.m_storedFiles) {
        if (isNoteFile(url))
            continue;
        for (int area : areaIndicesForFile(url))
            live.insert(shelfTagEntryKey(url, scopes.at(std::clamp(area, 0, areas - 1))));
    }
    removeShelfLocalTagColors(live, scopes);
}

// --- added dates ------------------------------------------------------------------

void FilesShelfStore::loadAddedDates() {
    m_f.m_addedDates.clear();
    const QVariant stored = Defaults::standard().object(key(filesShelfAddedDatesKey));
    if (!stored.isValid())
        return;
    if (stored.typeId() != QMetaType::QVariantMap) {
        setAside(key(filesShelfAddedDatesKey), stored, QVariantMap());
        return;
    }
    const QVariantMap map = stored.toMap();
    QHash<QString, double> dates;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int type = it.value().typeId();
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int) {
            setAside(key(filesShelfAddedDatesKey), stored, QVariantMap());
            return;
        }
        dates.insert(it.key(), it.value().toDouble());
    }
    m_f.m_addedDates = dates;
}

bool FilesShelfStore::pruneAddedDates() {
    QSet<QString> live;
    for (const QUrl& url : m_f.m_storedFiles)
        live.insert(filesShelfURLString(url));
    const qsizetype before = m_f.m_addedDates.size();
    m_f.m_addedDates.removeIf([&live](const auto& entry) { return !live.contains(entry.key()); });
    return m_f.m_addedDates.size() != before;
}

void FilesShelfStore::syncAddedDates() {
    bool changed = pruneAddedDates();
    if (m_f.m_hasBootstrappedAddedDates || !m_f.m_addedDates.isEmpty()) {
        // The platform clock counts from 2001; the stored dates from 1970.
        const double now = dispatch::now() + dispatch::kReferenceDateOffset;
        for (const QUrl& url : m_f.m_storedFiles) {
            const QString text = filesShelfURLString(url);
            if (!m_f.m_addedDates.contains(text)) {
                m_f.m_addedDates.insert(text, now);
                changed = true;
            }
        }
    }
    if (changed)
        write(key(filesShelfAddedDatesKey), datesValue(m_f.m_addedDates));
    m_f.m_hasBootstrappedAddedDates = true;
}

// --- new items and forgetting ---------------------------------------------------

void FilesShelfStore::reconcileExistingIconURLs() {
    QList<QUrl> found;
    QSet<QString> current;
    for (const QUrl& url : m_f.m_storedFiles) {
        const QString text = filesShelfURLString(url);
        current.insert(text);
        if (isNoteFile(url) || m_f.m_existingIconsURLs.contains(text))
            continue;
        m_f.m_existingIconsURLs.insert(text);
        found.append(url);
    }
    m_f.m_existingIconsURLs.removeIf([&current](const QString& text) { return !current.contains(text); });
    const QSet<QUrl> onShelf(m_f.m_storedFiles.cbegin(), m_f.m_storedFiles.cend());
    m_f.m_animatedLastAddedFileURLs.removeIf([&onShelf](const QUrl& url) { return !onShelf.contains(url); });
    if (found.isEmpty())
        return;
    for (const QUrl& url : found)
        m_f.m_animatedLastAddedFileURLs.remove(url);
    m_f.m_lastAddedFiles = found;
}

void FilesShelfStore::removeStoredFile(const QUrl& url) {
    m_f.m_storedFiles.removeOne(url);
    QList<QUrl> apps = storedApps();
    if (apps.removeOne(url))
        setStoredApps(apps);
    m_f.m_assignments.remove(filesShelfPathKey(url));
    if (m_removeStackFile)
        m_removeStackFile(url);
    if (!isNoteFile(url))
        m_f.m_existingIconsURLs.remove(filesShelfURLString(url));
    m_f.m_pendingLastAddedFileBounceURLs.remove(url);
    m_f.m_activeLastAddedFileBounceURLs.remove(url);
    m_f.m_animatedLastAddedFileURLs.remove(url);
}

} // namespace kestrup
