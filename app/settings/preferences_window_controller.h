#pragma once

// The owner of the settings window, made once for the whole process. The
// window itself comes later; what the rest of the program needs of it now is
// here: opening a page (through an installable presenter), the one relaunch
// operation with its guard against relaunch loops, and the controller's own
// log.

#include "app/foundation/log.h"
#include "app/settings/settings_services.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kestrup {

inline constexpr const char* kRestartTimestampsKey = "restartTimestamps";
inline constexpr const char* kLastRestartReasonKey = "lastRestartReason";
inline constexpr const char* kOpenSettingsAfterRestartKey = "openSettingsAfterRestart";

class PreferencesWindowController {
public:
    using LogMessageType = kestrup::LogMessageType;

    // The relaunch guard: at most this many relaunches for a reason within the
    // window.
    static constexpr double kRestartWindowSeconds = 30;
    static constexpr int kRestartLimit = 5;

    static PreferencesWindowController& shared();

    // --- opening the settings window ---
    // Shows the page of the tab index. Until the settings window exists the
    // installed presenter does it; without one, a line says it is not
    // available yet.
    void showPreferencesWindow(int tabIndex);
    using WindowPresenter = std::function<void(int tabIndex)>;
    void setWindowPresenter(WindowPresenter presenter) { m_windowPresenter = std::move(presenter); }

    // --- relaunching ---
    // Relaunches the program for `reason`, unless it relaunched too often for
    // reasons other than "none" in the last 30 seconds: then it ends with
    // status 1. Does not return (except where tests replace the process
    // control, or when the new process cannot be started).
    void restartApp(const QString& reason);
    // The bookkeeping part of restartApp: trims the restart times, stores the
    // reason with its attempt number and counts the relaunch. False when the
    // guard stops the relaunch (the limit line is logged and the stored reason
    // emptied). A process relaunched after a crash runs this for the crash.
    bool recordRestart(const QString& reason);

    QList<QDateTime> loadRestartTimestamps() const;
    void saveRestartTimestamps(const QList<QDateTime>& timestamps);

    // Empties the shared thumbnail cache before a relaunch, once there is one.
    void setThumbnailCacheClearer(std::function<void()> clearer) {
        m_clearThumbnailCache = std::move(clearer);
    }

    // Ending this process and starting the new one. Tests replace both so the
    // process stays; the defaults end the process.
    struct ProcessControl {
        std::function<void(int status)> m_exit;
        // Starts `executable` as the new instance and ends this process.
        std::function<void(const QString& executable)> m_relaunch;
    };
    static void setProcessControlForTesting(std::optional<ProcessControl> control);

    // --- the controller's log ---
    // "Error:" and "Warning:" beginnings raise the level. Errors always reach
    // the system log; warnings and debug lines only in debug mode and within
    // the console budget; in debug mode every line also goes to the log file.
    void log(const QString& message, LogMessageType type = LogMessageType::debug);

private:
    PreferencesWindowController() = default;

    WindowPresenter m_windowPresenter;
    std::function<void()> m_clearThumbnailCache;
};

// The relaunch the settings store asks for, through the controller.
class PreferencesWindowRestarter : public AppRestarter {
public:
    void restartApp(const QString& reason) override;
};

} // namespace kestrup
