#include "app/settings/preferences_window_controller.h"

#include "app/foundation/debug_log_file.h"
#include "platform/application/relaunch.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"

#include <QFile>
#include <QVariantList>

#include <cstdio>
#include <unistd.h>

namespace kestrup {

namespace {

std::optional<PreferencesWindowController::ProcessControl>& processControlOverride() {
    static std::optional<PreferencesWindowController::ProcessControl> control;
    return control;
}

// Seconds since 1970 on the platform clock.
double secondsSince1970() {
    return dispatch::now() + dispatch::kReferenceDateOffset;
}

QDateTime dateFromSeconds(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
}

double secondsFromDate(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

// What the new process reads must be on disk first.
void flushEverything() {
    relaunch::flushBeforeRestart();
    flushDebugLogWriter();
}

void endProcess(int status) {
    if (const auto& control = processControlOverride(); control && control->m_exit) {
        control->m_exit(status);
        return;
    }
    flushEverything();
    std::fflush(stdout);
    std::fflush(stderr);
    // A relaunch and its guard run no termination work.
    ::_exit(status);
}

void startNewInstance(const QString& executable) {
    if (const auto& control = processControlOverride(); control && control->m_relaunch) {
        control->m_relaunch(executable);
        return;
    }
    flushDebugLogWriter();
    // Returns only when the new process could not be started: this one runs
    // on rather than leave the user with none.
    relaunch::relaunchAndExit(executable);
}

} // namespace

void PreferencesWindowController::setProcessControlForTesting(std::optional<ProcessControl> control) {
    processControlOverride() = std::move(control);
}

QList<QDateTime> PreferencesWindowController::loadRestartTimestamps() const {
    const QVariant stored = Defaults::standard().object(QString::fromLatin1(kRestartTimestampsKey));
    if (stored.typeId() != QMetaType::QVariantList)
        return {};
    QList<QDateTime> timestamps;
    for (const QVariant& entry : stored.toList()) {
        const std::optional<double> seconds = takeAsDouble(entry);
        // One entry that is no number makes the list unreadable as a whole.
        if (!seconds)
            return {};
        timestamps.append(dateFromSeconds(*seconds));
    }
    return timestamps;
}

void PreferencesWindowController::saveRestartTimestamps(const QList<QDateTime>& timestamps) {
    QVariantList stored;
    for (const QDateTime& date : timestamps)
        stored.append(secondsFromDate(date));
    Defaults::standard().set(QString::fromLatin1(kRestartTimestampsKey), stored);
}

bool PreferencesWindowController::recordRestart(const QString& reason) {
    Defaults& defaults = Defaults::standard();
    const double now = secondsSince1970();

    QList<QDateTime> timestamps = loadRestartTimestamps();
    if (!timestamps.isEmpty() && now - secondsFromDate(timestamps.first()) > kRestartWindowSeconds) {
        log(QStringLiteral("Info: Time interval exceeded. Resetting restart counter."));
        saveRestartTimestamps({});
    }
    timestamps = loadRestartTimestamps();
    timestamps.removeIf(
        [&](const QDateTime& date) { return now - secondsFromDate(date) > kRestartWindowSeconds; });
    saveRestartTimestamps(timestamps);
    const qsizetype count = timestamps.size();

    if (reason == QLatin1String("none")) {
        log(QStringLiteral("Warning: Kestrup app was restarted, reason: ") + reason);
        return true;
    }
    log(QStringLiteral("Error: Kestrup app was restarted after an error, reason: ") + reason);
    defaults.set(QString::fromLatin1(kLastRestartReasonKey),
                 reason + QStringLiteral(" recovery attempt ") + QString::number(count + 1));

    timestamps = loadRestartTimestamps();
    if (timestamps.size() >= kRestartLimit) {
        log(QStringLiteral("Error: Kestrup app restart limit reached (%1). Exiting without restarting.")
                .arg(kRestartLimit));
        defaults.set(QString::fromLatin1(kLastRestartReasonKey), QString());
        return false;
    }
    timestamps.append(dateFromSeconds(now));
    saveRestartTimestamps(timestamps);
    return true;
}

void PreferencesWindowController::restartApp(const QString& reason) {
    if (!recordRestart(reason)) {
        endProcess(1);
        return;
    }

    // The program is one executable: the new instance is this file again.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (executable.isEmpty()) {
        log(QStringLiteral("Error: Failed to get resource path."));
        endProcess(1);
        return;
    }
    log(QStringLiteral("Checks complete, restarting app now at: ") + executable + QStringLiteral("..."));
    if (m_clearThumbnailCache)
        m_clearThumbnailCache();
    if (reason == QLatin1String("preferences"))
        Defaults::standard().set(QString::fromLatin1(kOpenSettingsAfterRestartKey), true);
    startNewInstance(executable);
}

} // namespace kestrup
