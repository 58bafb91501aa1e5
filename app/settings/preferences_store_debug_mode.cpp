// Advanced logging: switching it on and off, and when it was switched on.

#include "app/foundation/debug_log_file.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/foundation/views/filename_label.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/prompter/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace kestrup {

namespace {

double secondsSince1970Now() {
    return dispatch::now() + dispatch::kReferenceDateOffset;
}

QDateTime dateFromSecondsSince1970(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

double secondsSince1970(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

// Advanced logging has been on this long before the user is reminded, and
// again this long after each reminder.
constexpr double kAdvancedLoggingReminderThreshold = 172800;

} // namespace

void PreferencesStore::setDebugMode(bool enabled) {
    Defaults& defaults = Defaults::standard();
    const QString debugModeKey(settingkeys::debugModeKey);
    const bool previous = defaults.boolObject(debugModeKey).value_or(debugModeEnabled.load());
    if (enabled != previous) {
        logMessage(QStringLiteral("Debug mode is now: ") +
                       (enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled")),
                   LogMessageType::debug);
    }

    setPublishedValue(storeproperties::advancedLoggingModeValue, enabled);
    settingValues().debugModeKey.set(enabled);
    debugModeEnabled.store(enabled);
    defaults.set(debugModeKey, enabled);

    const QString enabledAtKey(settingkeys::debugModeEnabledAtPref);
    const QString warningShownKey(settingkeys::debugModeLongRunningWarningLastShownAtPref);
    if (enabled) {
        if (!previous) {
            defaults.set(enabledAtKey, secondsSince1970Now());
            defaults.remove(warningShownKey);
        } else if (!defaults.object(enabledAtKey).isValid()) {
            debugModeEnabledAt(); // records the start time
        }
    } else {
        defaults.remove(enabledAtKey);
        defaults.remove(warningShownKey);
    }
    postPreferencesChanged();
}

std::optional<QDateTime> PreferencesStore::debugModeEnabledAt() {
    Defaults& defaults = Defaults::standard();
    const bool on = publishedBool(storeproperties::advancedLoggingModeValue) || debugModeEnabled.load() ||
                    defaults.boolObject(QString(settingkeys::debugModeKey)).value_or(false);
    if (!on)
        return std::nullopt;

    const QString enabledAtKey(settingkeys::debugModeEnabledAtPref);
    if (const std::optional<double> stored = defaults.doubleObject(enabledAtKey);
        stored && std::isfinite(*stored))
        return dateFromSecondsSince1970(*stored);

    // A start time that was lost (or never written) is filled in once and
    // kept: the log's own age is the best guess of it.
    const QDateTime start = debugLogFileDate().value_or(dateFromSecondsSince1970(secondsSince1970Now()));
    defaults.set(enabledAtKey, secondsSince1970(start));
    return start;
}

std::optional<QDateTime> PreferencesStore::debugLogFileDate() {
    QFileInfo info(debugLogFileURL());
    if (!info.exists())
        return std::nullopt;
    std::optional<QDateTime> earliest;
    for (const QDateTime& date : {info.birthTime(), info.lastModified()}) {
        if (date.isValid() && (!earliest || date < *earliest))
            earliest = date.toUTC();
    }
    return earliest;
}

bool PreferencesStore::isAdvancedLoggingReminderDue(const QDateTime& now) {
    const std::optional<QDateTime> enabledAt = debugModeEnabledAt(); // none while logging is off
    if (!enabledAt)
        return false;
    const double start = secondsSince1970(*enabledAt);
    const double current = secondsSince1970(now);
    if (current - start < kAdvancedLoggingReminderThreshold)
        return false;
    const std::optional<double> lastShown =
        Defaults::standard().doubleObject(QString(settingkeys::debugModeLongRunningWarningLastShownAtPref));
    if (!lastShown || !std::isfinite(*lastShown))
        return true;
    // A reminder of an earlier period of advanced logging does not count.
    if (*lastShown < start)
        return true;
    return current - *lastShown >= kAdvancedLoggingReminderThreshold;
}

bool PreferencesStore::disableAndDeleteLogs(bool showAlertOnFailure) {
    logMessage(QStringLiteral("DEBUG_LOG_MAINTENANCE | disableAndDeleteLogs begin"), LogMessageType::debug);
    const QDir folder(debugLogFolderURL());
    QStringList failures;
    for (const QString& path :
         {debugLogFileURL(), folder.filePath(QString::fromLatin1(debugLogArchiveFileName)),
          folder.filePath(QString::fromLatin1(debugLogSettingsCSVFileName))}) {
        QFile file(path);
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            continue;
        if (!file.remove())
            failures.append(QFileInfo(path).fileName() + QStringLiteral(": ") + file.errorString());
    }
    if (folder.exists() && folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        QDir().rmdir(folder.path());

    setDebugMode(false);

    if (!failures.isEmpty() && showAlertOnFailure) {
        Alert alert;
        alert.m_style = AlertStyle::warning;
        alert.m_messageText = localized(QStringLiteral("Some Debug Logs Could Not Be Removed"));
        alert.m_informativeText =
            localized(QStringLiteral("Kestrup disabled advanced logging, but some debug files could not be "
                                     "deleted:\n%@"),
                      failures.join(QLatin1Char('\n')));
        Prompter::shared().runModal(alert);
    }
    return failures.isEmpty();
}

void PreferencesStore::setPreviewNeighbourIconDimming(bool enabled) {
    setPublishedValue(storeproperties::previewNeighbourIconDimmingValue, enabled);
    settingValues().previewNeighbourIconDimmingPref.set(enabled);
    Defaults::standard().set(QString(settingkeys::previewNeighbourIconDimmingPref), enabled);
    if (!enabled) {
        FilenameLabel::restoreDimmedNeighbours();
        FilenameLabel::setActivePreviewLabel(nullptr);
    }
    postPreferencesChanged();
}

} // namespace kestrup
