#pragma once

// Cloud values answered from a table, installed while it lives: a path the
// table does not hold cannot be read.

#include "app/items/cloud_placeholder_state.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace kestrup::test {

class FakeCloudResourceValues : public CloudResourceValuesProvider {
public:
    FakeCloudResourceValues() { CloudResourceValuesProvider::setShared(this); }
    ~FakeCloudResourceValues() override { CloudResourceValuesProvider::setShared(nullptr); }

    std::optional<CloudResourceValues> resourceValues(const QUrl& fileURL) const override {
        QMutexLocker lock(&m_mutex);
        const auto found = m_values.constFind(cloud::standardizedPath(fileURL));
        if (found == m_values.constEnd())
            return std::nullopt;
        return *found;
    }

    // A cloud item: `downloaded` gives it the current status, else none.
    void setCloudFile(const QString& path, bool downloaded, std::optional<qint64> size = 0) {
        CloudResourceValues values;
        values.m_isUbiquitous = true;
        if (downloaded)
            values.m_downloadingStatus = CloudDownloadingStatus::current;
        else
            values.m_downloadingStatus = CloudDownloadingStatus::notDownloaded;
        values.m_fileSize = size;
        set(path, values);
    }
    void set(const QString& path, const CloudResourceValues& values) {
        QMutexLocker lock(&m_mutex);
        m_values.insert(path, values);
    }
    void forget(const QString& path) {
        QMutexLocker lock(&m_mutex);
        m_values.remove(path);
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, CloudResourceValues> m_values;
};

} // namespace kestrup::test
