// Re-evaluating the hide mode after the Files shelf's content changed from
// code: the reveal engine is asked what the hide rules say now, and the
// shelves are shown, kept or hidden accordingly. Only the order of the calls
// and their values are decided here; the engine does the showing and hiding.

#include "app/files-shelf/files_shelf_hide_mode.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The hide-mode flag the engine reads follows the value last written for
// the setting before the engine is asked.
void syncHideModeFlag() {
    SettingValues& values = settingValues();
    values.hideModeInEffect.set(values.enableKestrupHideModePref.get());
}

// The three ways of a hide rule that holds: keep the Files shelf for its
// items, keep it for the reverse hide mode, or hide both shelves.
void keepOrHide(FilesWindowController& controller, FilesShelfHideModeDelegate& delegate,
                const QString& reverseHideMessage) {
    if (controller.filesShelfHasStoredItems()) {
        delegate.applyFilesVisibleOverride(QStringLiteral("checkKestrupHideMode"));
    } else if (delegate.isReverseHideVisibleModeActive()) {
        controller.log(reverseHideMessage);
        delegate.restartMouseMonitoring(std::nullopt, false);
    } else {
        delegate.hideKestrupWindows(true, std::nullopt);
        delegate.monitorMouseMovement(std::nullopt, true);
    }
}

} // namespace

void FilesWindowController::checkKestrupHideMode() {
    FilesShelfHideModeDelegate* delegate = services().hideModeDelegate();
    if (!delegate)
        return;
    syncHideModeFlag();
    if (!delegate->shouldKeepShelvesHidden(true)) {
        ShowKestrupRequest request;
        request.m_caller = QStringLiteral("checkKestrupHideMode");
        request.m_mouseSpeed = 250;
        // Revealing one shelf at a time shows both here, hidden state or not.
        const bool revealOneByOne = !settingValues().revealAllShelvesPref.get();
        request.m_ignoreIsKestrupHidden = revealOneByOne;
        request.m_revealBothShelves = revealOneByOne;
        delegate->showKestrup(request);
        delegate->disableHideModeMotionMonitoring();
        return;
    }
    keepOrHide(
        *this, *delegate,
        QStringLiteral("Reverse hide mode is active; keeping Files shelf visible after programmatic shelf "
                       "refresh."));
}

void FilesWindowController::reevaluateHideModeAfterDrop(const QString& source) {
    FilesShelfHideModeDelegate* delegate = services().hideModeDelegate();
    if (!delegate)
        return;
    syncHideModeFlag();
    const bool hide = delegate->shouldKeepShelvesHidden(true);
    log(QStringLiteral("Post-drop hide mode reevaluation (") + source +
        QStringLiteral("): shouldUseHideModeNow=") + boolText(hide) +
        QStringLiteral(" keepUnhiddenWhenFilesShelfHasItems=") +
        boolText(settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.get()) +
        QStringLiteral(" storedFiles=") + QString::number(m_storedFiles.size()));
    if (!hide) {
        delegate->disableHideModeMotionMonitoring();
        return;
    }
    keepOrHide(*this, *delegate,
               QStringLiteral("Reverse hide mode is active; keeping Files shelf visible after external drop "
                              "reevaluation."));
}

bool FilesWindowController::filesShelfHasStoredItems() const {
    const SettingValues& values = settingValues();
    if (!values.showFilesShelfPref.get() || !values.keepUnhiddenWhenFilesShelfHasItemsPref.get())
        return false;
    const std::optional<QVariantList> saved =
        Defaults::standard().arrayForKey(QString::fromLatin1(storedFilesKey));
    return saved && !saved->isEmpty();
}

void FilesWindowController::startMonitoringDockSize() {
    if (services().hasProgramDelegate())
        services().updateDockGeometryMonitoring();
}

} // namespace kestrup
