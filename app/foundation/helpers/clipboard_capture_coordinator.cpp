#include "app/foundation/helpers/clipboard_capture_coordinator.h"

#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace kestrup {

namespace {

using Store = ShelfClipboardCaptureCoordinator::Store;
using CaptureRecord = ShelfClipboardCaptureCoordinator::CaptureRecord;

struct CoordinatorState {
    QMutex lock; // not recursive: no operation calls another while holding it
    Store store;
};

CoordinatorState& state() {
    static CoordinatorState instance;
    return instance;
}

// A file URL's path, absolute and without "." and ".." segments; other URLs
// keep their scheme with the same clean-up of their path.
QUrl standardizedURL(const QUrl& url) {
    if (url.isLocalFile())
        return QUrl::fromLocalFile(files::cleanPath(url.toLocalFile()));
    return url.adjusted(QUrl::NormalizePathSegments);
}

QString standardizedPath(const QUrl& url) {
    const QUrl standardized = standardizedURL(url);
    return standardized.isLocalFile() ? standardized.toLocalFile() : standardized.path();
}

bool fileExists(const QUrl& url) {
    const QString path = standardizedPath(url);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Keeps the records that are young enough and whose files are still there;
// the file is looked at only for young records.
void prune(Store& store) {
    const double now = dispatch::uptime();
    for (auto it = store.begin(); it != store.end();) {
        const bool live = now - it->m_rememberedAt <= ShelfClipboardCaptureCoordinator::maximumRecordAge &&
                          fileExists(it->m_url);
        it = live ? std::next(it) : store.erase(it);
    }
}

} // namespace

std::optional<CaptureRecord> ShelfClipboardCaptureCoordinator::recentCaptureRecord(const QString& signature) {
    CoordinatorState& s = state();
    QMutexLocker locker(&s.lock);
    prune(s.store);
    const auto found = s.store.find(signature);
    if (found == s.store.end())
        return std::nullopt;
    if (!fileExists(found->m_url)) {
        s.store.erase(found);
        return std::nullopt;
    }
    return *found;
}

void ShelfClipboardCaptureCoordinator::recordCapture(const QString& signature, const QUrl& url) {
    if (signature.isEmpty() || url.isEmpty())
        return;
    CoordinatorState& s = state();
    QMutexLocker locker(&s.lock);
    prune(s.store);
    s.store.insert(signature, CaptureRecord{standardizedURL(url), dispatch::uptime()});
    trimCaptureRecords(s.store);
}

void ShelfClipboardCaptureCoordinator::forgetCaptureRecords(const QSet<QUrl>& urls) {
    if (urls.isEmpty())
        return;
    QSet<QString> paths;
    for (const QUrl& url : urls) {
        const QString path = standardizedPath(url);
        if (!path.isEmpty())
            paths.insert(path);
    }
    if (paths.isEmpty())
        return;
    CoordinatorState& s = state();
    QMutexLocker locker(&s.lock);
    s.store.removeIf(
        [&paths](const Store::iterator& it) { return paths.contains(standardizedPath(it->m_url)); });
}

QList<ShelfClipboardCaptureCoordinator::Entry>
ShelfClipboardCaptureCoordinator::captureRecordsOldestFirst(const Store& store) {
    QList<Entry> entries;
    entries.reserve(store.size());
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        entries.append(Entry(it.key(), it.value()));
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.second.m_rememberedAt < b.second.m_rememberedAt;
    });
    return entries;
}

void ShelfClipboardCaptureCoordinator::trimCaptureRecords(Store& store) {
    if (store.size() <= maximumRecordCount)
        return;
    const QList<Entry> oldestFirst = captureRecordsOldestFirst(store);
    const qsizetype excess = store.size() - maximumRecordCount;
    for (qsizetype i = 0; i < excess; ++i)
        store.remove(oldestFirst[i].first);
}

ShelfClipboardCaptureCoordinator::Store ShelfClipboardCaptureCoordinator::captureRecordsForTesting() {
    CoordinatorState& s = state();
    QMutexLocker locker(&s.lock);
    return s.store;
}

void ShelfClipboardCaptureCoordinator::resetForTesting() {
    CoordinatorState& s = state();
    QMutexLocker locker(&s.lock);
    s.store.clear();
}

} // namespace kestrup
