#pragma once

// Handing shelf files to other applications: an item's folder to the
// terminal, files to WhatsApp so that they can be sent, and a file to a chosen
// application or its default one. Applications are desktop entries
// (platform/workspace/applications.h) and everything is started through the
// shared workspace, never through a shell.

#include "app/foundation/domain_error.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

// --- the terminal ---------------------------------------------------------------

// Opens the item's folder in the terminal that resolveTerminalBundleIdentifier
// (terminal_choice.h) names: the folder is the item when it is an existing
// folder, else the folder that contains it (so a path that no longer exists
// gives its parent). The terminal starts without items, with the folder as
// its working folder, and nothing waits for it. The reason when it could not
// be started, which the caller shows in its own words; nothing is retried.
// Synchronous, on the caller's thread.
std::optional<QString> openFileWithBundleIdentifier(const QUrl& itemURL);

// --- WhatsApp -------------------------------------------------------------------

inline constexpr QLatin1String whatsAppOpenWithErrorDomain("KestrupWhatsAppOpenWith");
// Error codes in that domain.
inline constexpr int whatsAppNotInstalledCode = 1;
inline constexpr int whatsAppNoValidFileURLsCode = 2;
// The domain under which the workspace's own failure to open is passed on.
inline constexpr QLatin1String workspaceOpenErrorDomain("KestrupWorkspaceOpen");

// The desktop-file ids of the WhatsApp clients for Linux, tried in this order.
const QStringList& whatsAppBundleIdentifiers();
// The launchers tried after them, in this order: "WhatsApp.desktop" in
// /usr/share/applications, then in $XDG_DATA_HOME/applications, where a user
// keeps a web-application launcher.
QStringList whatsAppApplicationLocations();

// Where WhatsApp is: the first client the workspace finds, else the first of
// the launchers that exists; none when there is neither.
std::optional<QUrl> whatsAppApplicationURL();
bool isWhatsAppAvailable();

using WhatsAppLogSink = std::function<void(const QString& message)>;
using WhatsAppCompletion = std::function<void(const std::optional<DomainError>& error)>;

// Schedules openFilesWithWhatsApp on the main queue and returns at once.
// Any thread.
void runOnMainQueue(const QList<QUrl>& urls, const QString& tracePrefix, WhatsAppLogSink logSink,
                    WhatsAppCompletion completion);

// Opens the file URLs among `urls` (cleaned, in their order) with WhatsApp.
// Every outcome is written to the log sink, each line starting with
// `tracePrefix`, and reported once to the completion on the main queue: code
// 1 when WhatsApp is not installed, code 2 when no URL is a file URL (nothing
// is opened then), the workspace's error, or none on success. Main thread.
void openFilesWithWhatsApp(const QList<QUrl>& urls, const QString& tracePrefix, WhatsAppLogSink logSink,
                           WhatsAppCompletion completion);

// --- a chosen or the default application ------------------------------------------

// Asks the workspace to open the file with the application. When that fails,
// logs "Error: opening Kestrup note with custom app <file name>: <error>" and
// opens the file with its default application from a background queue.
void openFileWithApplication(const QUrl& fileURL, const QUrl& applicationURL);

// Asks the workspace to open the address with its default application.
void openWithDefaultApplication(const QUrl& url);

} // namespace kestrup
