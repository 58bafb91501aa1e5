#include "app/preferences/note_opening.h"

#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"
#include "platform/workspace/workspace.h"

namespace kestrup {

void openNoteWithCustomApp(const QUrl& noteURL, const QUrl& applicationURL) {
    Workspace::shared().openURLs(
        {noteURL}, applicationURL, [noteURL, applicationURL](const Workspace::OpenResult& result) {
            handleCustomNoteAppOpenResult(result.m_application, result.m_error, applicationURL, noteURL);
        });
}

void handleCustomNoteAppOpenResult(const std::optional<QString>& openedApplication,
                                   const std::optional<QString>& error, const QUrl& applicationURL,
                                   const QUrl& noteURL) {
    Q_UNUSED(openedApplication);
    if (!error)
        return;
    fallBackToDefaultApp(applicationURL.fileName(), *error, LogMessageType::error, noteURL);
}

void fallBackToDefaultApp(const QString& subject, const QString& error, LogMessageType level,
                          const QUrl& fileURL) {
    logMessage(QStringLiteral("Error: opening Kestrup note with custom app ") + subject +
                   QStringLiteral(": ") + error,
               level);
    dispatch::concurrent([fileURL]() { openURLWithDefaultApp(fileURL); });
}

void openURLWithDefaultApp(const QUrl& url) {
    Workspace::shared().openURL(url);
}

} // namespace kestrup
