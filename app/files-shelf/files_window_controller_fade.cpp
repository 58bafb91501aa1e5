// The inactivity fade: three minutes left alone, the shelf fades to a ghost of
// itself, and twelve seconds later the icons' hover machinery is let go. Any
// interaction brings it back.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

namespace kestrup {

namespace {

constexpr double kFadedAlpha = 0.3;
// A purge finds the shelf still faded up to this alpha.
constexpr double kStillFadedAlpha = 0.35;

void animateWindowAlpha(QWidget* window, double alpha, double duration) {
    auto* shelf = qobject_cast<KestrupShelfWindow*>(window);
    if (!shelf)
        return;
    Animation animation;
    animation.m_key = QStringLiteral("kestrup.filesShelf.alpha");
    animation.m_property = "alphaValue";
    animation.m_to = alpha;
    animation.m_duration = duration;
    Animator::shared().animate(shelf, animation);
}

} // namespace

bool FilesWindowController::shelvesHiddenByOtherRules() {
    FilesShelfPlacementSystem& system = FilesShelfPlacementSystem::shared();
    return settingValues().enableKestrupHideModePref.get() || system.isDockHidden() ||
           system.fullScreenWindowFound();
}

double FilesWindowController::windowAlphaValue() const {
    if (auto* shelf = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        return shelf->alphaValue();
    return m_window ? m_window->windowOpacity() : 1.0;
}

void FilesWindowController::resetInactivityTimer() {
    if (shelvesHiddenByOtherRules())
        return;
    startRestoringWindowFade();
    services().restoreSeparatorVisibility(*this);
    m_inactivityTimer.cancel();
    m_previewPurgeTimer.cancel();
    m_previewPurgeTimer = {};
    if (!settingValues().enableAutoFadePref.get())
        return;
    QPointer<FilesWindowController> weak(this);
    m_inactivityTimer = dispatch::runAfter(inactivityThreshold, [weak] {
        if (weak)
            weak->startFadingWindow();
    });
}

void FilesWindowController::startFadingWindow() {
    if (shelvesHiddenByOtherRules())
        return;
    // Shown once per installation, the first time the shelf fades, whatever
    // the hints' daily interval says.
    services().showHints(
        *this,
        {localized(QStringLiteral("Tip: Fading away due to inactivity, don't worry, it will bounce "
                                  "back to life when you need it"))},
        true, true, 0);
    animateWindowAlpha(m_window, kFadedAlpha, fadeDuration);
    schedulePreviewPurge();
}

void FilesWindowController::schedulePreviewPurge() {
    m_previewPurgeTimer.cancel();
    QPointer<FilesWindowController> weak(this);
    m_previewPurgeTimer = dispatch::runAfter(idlePreviewPurgeDelay, [weak] {
        if (weak)
            weak->purgeIdlePreviewResources();
    });
}

void FilesWindowController::purgeIdlePreviewResources() {
    if (shelvesHiddenByOtherRules() || !m_window || windowAlphaValue() > kStillFadedAlpha)
        return;
    // Every icon of the window, wherever it sits.
    for (IconImageView* icon : m_window->findChildren<IconImageView*>()) {
        icon->removeContextMenuLifecycleMonitor();
        // Pending hover work sees a new token and knows itself stale.
        icon->m_hoverToken = QUuid::createUuid();
        icon->markMouseOutside(true);
        icon->restoreTemporarilyHiddenRecentIndicators();
        icon->updateSelectionControlsVisibility();
        icon->hidePreview();
        icon->closeFileNamePopover();
        icon->hideQuickLookPanelIfOwned();
        icon->applyHoverScale(false);
    }
    services().closeActivePopovers(*this, false);
    log(QStringLiteral("Purged transient preview resources after idle timeout (Files shelf)"));
}

void FilesWindowController::startRestoringWindowFade() {
    if (shelvesHiddenByOtherRules())
        return;
    animateWindowAlpha(m_window, 1.0, fadeDuration / 3);
    QPointer<FilesWindowController> weak(this);
    dispatch::runSoon([weak] {
        if (weak)
            weak->services().restoreSeparatorVisibility(*weak);
    });
}

void FilesWindowServices::restoreSeparatorVisibility(FilesWindowController& controller) {
    controller.restoreSeparatorVisibility();
}

void FilesWindowServices::resetInactivityTimer(FilesWindowController& controller) {
    controller.resetInactivityTimer();
}

} // namespace kestrup
