#include "app/foundation/helpers/open_with_applications.h"

#include "app/foundation/helpers/terminal_choice.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/preferences/note_opening.h"
#include "platform/dispatch/dispatch.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace kestrup {

namespace {

DomainError whatsAppError(int code) {
    const QString description = code == whatsAppNotInstalledCode
                                    ? localized(QStringLiteral("WhatsApp is not installed"))
                                    : localized(QStringLiteral("No valid file URLs"));
    return {whatsAppOpenWithErrorDomain, code, description};
}

} // namespace

std::optional<QString> openFileWithBundleIdentifier(const QUrl& itemURL) {
    if (!itemURL.isLocalFile())
        return QStringLiteral("“%1” is not a file.").arg(itemURL.toDisplayString());
    const QFileInfo item(QDir::cleanPath(itemURL.toLocalFile()));
    const QString folder = item.isDir() ? item.absoluteFilePath() : item.absolutePath();

    const QString terminal = resolveTerminalBundleIdentifier();
    const std::optional<QUrl> application =
        Workspace::shared().urlForApplicationWithBundleIdentifier(terminal);
    if (!application)
        return QStringLiteral("The terminal application “%1” is not installed.").arg(terminal);
    return Workspace::shared().launchApplication(*application, folder);
}

const QStringList& whatsAppBundleIdentifiers() {
    static const QStringList identifiers{
        QStringLiteral("com.github.eneshecan.WhatsAppForLinux"),
        QStringLiteral("com.rtosta.zapzap"),
    };
    return identifiers;
}

QStringList whatsAppApplicationLocations() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return {QStringLiteral("/usr/share/applications/WhatsApp.desktop"),
            QDir::cleanPath(dataHome + QStringLiteral("/applications/WhatsApp.desktop"))};
}

std::optional<QUrl> whatsAppApplicationURL() {
    for (const QString& identifier : whatsAppBundleIdentifiers()) {
        if (std::optional<QUrl> found = Workspace::shared().urlForApplicationWithBundleIdentifier(identifier))
            return found;
    }
    for (const QString& location : whatsAppApplicationLocations()) {
        if (QFileInfo::exists(location))
            return QUrl::fromLocalFile(location);
    }
    return std::nullopt;
}

bool isWhatsAppAvailable() {
    return whatsAppApplicationURL().has_value();
}

void runOnMainQueue(const QList<QUrl>& urls, const QString& tracePrefix, WhatsAppLogSink logSink,
                    WhatsAppCompletion completion) {
    dispatch::runSoon(
        [urls, tracePrefix, logSink = std::move(logSink), completion = std::move(completion)]() mutable {
            openFilesWithWhatsApp(urls, tracePrefix, std::move(logSink), std::move(completion));
        });
}

void openFilesWithWhatsApp(const QList<QUrl>& urls, const QString& tracePrefix, WhatsAppLogSink logSink,
                           WhatsAppCompletion completion) {
    const auto log = [&logSink](const QString& message) {
        if (logSink)
            logSink(message);
    };
    const auto finish = [&completion](const std::optional<DomainError>& error) {
        if (completion)
            completion(error);
    };

    const std::optional<QUrl> application = whatsAppApplicationURL();
    if (!application) {
        log(tracePrefix + QStringLiteral(" open-with unavailable reason:not-installed"));
        finish(whatsAppError(whatsAppNotInstalledCode));
        return;
    }

    QList<QUrl> files;
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        files.append(QUrl::fromLocalFile(path));
        paths.append(path);
    }
    if (files.isEmpty()) {
        log(tracePrefix + QStringLiteral(" open-with unavailable reason:no-valid-file-urls"));
        finish(whatsAppError(whatsAppNoValidFileURLsCode));
        return;
    }

    log(tracePrefix + QStringLiteral(" open-with app:") + application->toLocalFile() +
        QStringLiteral(" urls:") + paths.join(QStringLiteral(" | ")));
    // The workspace answers on a thread of its choosing; the sink and the
    // completion belong to the main queue.
    auto shared = std::make_shared<std::pair<WhatsAppLogSink, WhatsAppCompletion>>(std::move(logSink),
                                                                                   std::move(completion));
    Workspace::shared().openURLs(
        files, *application, [shared, tracePrefix](const Workspace::OpenResult& result) {
            dispatch::runSoon([shared, tracePrefix, result]() {
                auto& [sink, done] = *shared;
                std::optional<DomainError> error;
                if (result.m_error)
                    error = DomainError{workspaceOpenErrorDomain, 0, *result.m_error};
                if (sink) {
                    sink(error ? tracePrefix + QStringLiteral(" open-with failed error:") +
                                     error->m_localizedDescription
                               : tracePrefix + QStringLiteral(" open-with succeeded"));
                }
                if (done)
                    done(error);
            });
        });
}

void openFileWithApplication(const QUrl& fileURL, const QUrl& applicationURL) {
    Workspace::shared().openURLs({fileURL}, applicationURL, [fileURL](const Workspace::OpenResult& result) {
        if (!result.m_error)
            return;
        fallBackToDefaultApp(fileURL.fileName(), *result.m_error, LogMessageType::debug, fileURL);
    });
}

void openWithDefaultApplication(const QUrl& url) {
    openURLWithDefaultApp(url);
}

} // namespace kestrup
