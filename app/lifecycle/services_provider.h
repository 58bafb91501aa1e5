#pragma once

// The four services other programs offer on a selection: add the files (or
// the text) to the Files shelf, put the files on a new drop shelf, open an
// empty drop shelf, and empty the drop shelves.

#include "app/lifecycle/request_targets.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace kestrup {

// What a service request hands over, read in the order a pasteboard is:
// its URL objects, its list of file names, its one file-URL string, and its
// plain string.
struct ServicePasteboard {
    QList<QUrl> urls;
    std::optional<QStringList> fileNames;
    QString fileUrlString;
    std::optional<QString> string;
    QStringList types;

    // {"files": file URIs or absolute paths, "text": string}: the URIs are
    // the URL objects, the paths the list of file names.
    static ServicePasteboard fromParameters(const QVariantMap& parameters);
};

// The files of a service request: the first source that yields a file wins;
// each standardised, each once, in order of first appearance.
QList<QUrl> fileURLsFromServicePasteboard(const ServicePasteboard& pasteboard);

class ServicesProvider {
public:
    explicit ServicesProvider(RequestTargets targets);

    void handleAddToFilesShelfService(const ServicePasteboard& pasteboard);
    void handleAddToDropShelfService(const ServicePasteboard& pasteboard);
    void newDropShelf();
    void clearDropShelves();

private:
    RequestTargets m_targets;
};

} // namespace kestrup
