#include "app/foundation/helpers/path_prompt.h"

#include "app/foundation/helpers/recent_directories.h"
#include "app/foundation/localized.h"
#include "platform/files/files.h"
#include "platform/paths/paths.h"
#include "platform/prompter/prompter.h"

#include <QFileInfo>

namespace kestrup {

namespace {

bool isQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

Alert pathPromptAlert(const QString& title) {
    Alert alert;
    alert.m_messageText = title;
    alert.m_informativeText = localized(QStringLiteral(
        "Enter the path to a file or folder. If it is a file, Kestrup will use its containing folder."));
    alert.m_buttonTitles = {localized(QStringLiteral("Choose")), localized(QStringLiteral("Cancel"))};
    alert.m_textField = AlertTextField{QStringLiteral("~/Downloads"), QString(), QSizeF(440, 24)};
    return alert;
}

// Shows the prompt and hands its answer to handlePathPromptResponse.
void runPathPrompt(const QString& title, const PathPromptCompletion& completion) {
    const AlertResult result = Prompter::shared().runModal(pathPromptAlert(title));
    handlePathPromptResponse(result.m_response, result.m_text, completion);
}

} // namespace

QString pathPromptTitle() {
    return localized(QStringLiteral("Choose a Path..."));
}

std::optional<QUrl> normalizedPathEntryURL(const QString& text) {
    QString path = text.trimmed();
    if (path.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    qsizetype end = path.size();
    while (start < end && isQuote(path.at(start)))
        ++start;
    while (end > start && isQuote(path.at(end - 1)))
        --end;
    path = path.mid(start, end - start);
    path.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    if (path == QLatin1String("~"))
        path = paths::home();
    else if (path.startsWith(QLatin1String("~/")))
        path = paths::home() + path.mid(1);
    // Nothing but quotes names no path at all, not the current folder.
    path = files::cleanPath(path);
    if (path.isEmpty())
        return std::nullopt;

    const QFileInfo item(path);
    if (!item.exists())
        return std::nullopt;
    const QString folder = item.isDir() ? path : item.path();
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return QUrl::fromLocalFile(folder);
}

void handlePathPromptResponse(int response, const QString& fieldText,
                              const PathPromptCompletion& completion) {
    if (response != kAlertFirstButtonReturn)
        return;
    const std::optional<QUrl> folder = normalizedPathEntryURL(fieldText);
    if (!folder) {
        Prompter::shared().beep();
        return;
    }
    recordRecentDirectory(*folder);
    if (completion)
        completion(*folder);
}

void promptForPath(const QString& title, const PathPromptCompletion& completion) {
    runPathPrompt(title, completion);
}

void promptForPath(const QString& title, const PathPromptAction& action, const QVariant& first,
                   const QVariant& second) {
    runPathPrompt(title, [&action, &first, &second](const QUrl& folder) {
        if (action)
            action(folder, first, second);
    });
}

void promptForPath(const QString& title, const QPointer<QObject>& controller, bool move,
                   const PathPromptTransfer& transfer, const PathPromptFollowUp& followUp) {
    // The controller may close while the prompt is up; it is looked at only
    // after the answer.
    QPointer<QObject> weakController = controller;
    runPathPrompt(title, [&weakController, move, &transfer, &followUp](const QUrl& folder) {
        if (!weakController)
            return;
        if (transfer)
            transfer(folder, move);
        if (followUp)
            followUp();
    });
}

} // namespace kestrup
