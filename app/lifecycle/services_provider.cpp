#include "app/lifecycle/services_provider.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "platform/syslog/system_log.h"

#include <QDir>
#include <QSet>

namespace kestrup {

namespace {

const QString kDragOperation = QStringLiteral("dragOperation");

void traceInDebugMode(const QString& message) {
    if (settingValues().debugModeKey.get())
        syslog::write(syslog::programSubsystem, QStringLiteral("requests"), message);
}

QStringList stringList(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return {value.toString()};
    QStringList list;
    for (const QVariant& entry : value.toList()) {
        if (entry.typeId() == QMetaType::QString)
            list.append(entry.toString());
    }
    return list;
}

} // namespace

ServicePasteboard ServicePasteboard::fromParameters(const QVariantMap& parameters) {
    ServicePasteboard pasteboard;
    QStringList names;
    for (const QString& entry : stringList(parameters.value(QStringLiteral("files")))) {
        // A path never has a scheme; anything with one is a URL object.
        if (entry.startsWith(QLatin1Char('/')))
            names.append(entry);
        else
            pasteboard.urls.append(QUrl(entry));
    }
    if (!pasteboard.urls.isEmpty())
        pasteboard.types.append(QStringLiteral("text/uri-list"));
    if (!names.isEmpty()) {
        pasteboard.fileNames = names;
        pasteboard.types.append(QStringLiteral("x-file-names"));
    }
    const QVariant text = parameters.value(QStringLiteral("text"));
    if (text.typeId() == QMetaType::QString) {
        pasteboard.string = text.toString();
        pasteboard.types.append(QStringLiteral("text/plain;charset=utf-8"));
    }
    return pasteboard;
}

QList<QUrl> fileURLsFromServicePasteboard(const ServicePasteboard& pasteboard) {
    QList<QUrl> candidates;
    for (const QUrl& url : pasteboard.urls) {
        if (url.isValid() && url.isLocalFile())
            candidates.append(url);
    }
    if (candidates.isEmpty() && pasteboard.fileNames) {
        for (const QString& name : *pasteboard.fileNames)
            candidates.append(QUrl::fromLocalFile(name));
    }
    if (candidates.isEmpty() && !pasteboard.fileUrlString.isEmpty()) {
        const QUrl url(pasteboard.fileUrlString, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            candidates.append(url);
    }
    QList<QUrl> files;
    QSet<QString> seen;
    for (const QUrl& candidate : candidates) {
        const QString local = candidate.toLocalFile();
        // A request has no working folder of its own, so a relative path
        // names nothing.
        if (local.isEmpty() || !local.startsWith(QLatin1Char('/')))
            continue;
        const QString path = QDir::cleanPath(local);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        files.append(QUrl::fromLocalFile(path));
    }
    return files;
}

ServicesProvider::ServicesProvider(RequestTargets targets) : m_targets(std::move(targets)) {}

void ServicesProvider::handleAddToFilesShelfService(const ServicePasteboard& pasteboard) {
    const QList<QUrl> files = fileURLsFromServicePasteboard(pasteboard);
    traceInDebugMode(
        QStringLiteral("KESTRUP_QUICK_ACTION_DEBUG | service.addToKestrup invoked files:%1 types:%2")
            .arg(files.size())
            .arg(pasteboard.types.join(QLatin1Char(','))));
    const QList<std::shared_ptr<FilesShelfController>> shelves = m_targets.filesShelves();
    if (!files.isEmpty()) {
        for (const std::shared_ptr<FilesShelfController>& shelf : shelves) {
            for (const QUrl& file : files)
                shelf->addFileToShelf(file, kDragOperation, std::nullopt);
        }
        return;
    }
    if (pasteboard.string && !pasteboard.string->isEmpty()) {
        for (const std::shared_ptr<FilesShelfController>& shelf : shelves)
            shelf->addTextItem(*pasteboard.string);
        return;
    }
    logMessage(QStringLiteral("Error: No supported types found on pasteboard."), LogMessageType::error);
}

void ServicesProvider::handleAddToDropShelfService(const ServicePasteboard& pasteboard) {
    const QList<QUrl> files = fileURLsFromServicePasteboard(pasteboard);
    traceInDebugMode(
        QStringLiteral("KESTRUP_QUICK_ACTION_DEBUG | service.addToDropShelf invoked files:%1 types:%2")
            .arg(files.size())
            .arg(pasteboard.types.join(QLatin1Char(','))));
    if (files.isEmpty()) {
        logMessage(QStringLiteral("Error: No supported files found on pasteboard for Drop Shelf service."),
                   LogMessageType::error);
        return;
    }
    m_targets.dropShelves()->openShelfWithFiles(files);
}

void ServicesProvider::newDropShelf() {
    m_targets.dropShelves()->openDefaultDropShelf();
}

void ServicesProvider::clearDropShelves() {
    m_targets.dropShelves()->clearAllShelves();
}

} // namespace kestrup
