// The slides of a shelf window between its resting frame beside the Dock and
// its off-screen frame, their completions, and the peek that pulls the hidden
// shelves a fifth onto the screen while a file is dragged.

#include "app/dock/shelf_placement_queries.h"
#include "app/foundation/geometry.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_slide_geometry.h"
#include "app/reveal/reveal_values.h"
#include "platform/animation/animation_group.h"
#include "platform/appearance/appearance.h"

#include <QPointer>

namespace kestrup {

namespace {

constexpr double kNotGiven = 999;

bool slidesReduced() {
    return settingValues().reduceMotionForShelvesPref.get() || appearance::reduceMotion();
}

bool dragShowsShelfAtCursor() {
    return settingValues().dropAreaActivationTriggerPref.get() ==
           QLatin1String("when dragging starts, at the cursor position...");
}

} // namespace

QRectF RevealEngine::slideScreenFrame(const RevealShelfHost* host, const QRectF& frame) const {
    const QList<Screen> screens = Screens::shared().screens();
    for (const Screen& screen : screens) {
        if (rectContains(screen.m_frame, frame.center()))
            return screen.m_frame;
    }
    if (host) {
        if (const std::optional<Screen> screen = host->windowScreen())
            return screen->m_frame;
    }
    if (const std::optional<Screen> main = Screens::shared().mainScreen())
        return main->m_frame;
    return QRectF();
}

void RevealEngine::runSlideAnimation(RevealShelfHost* host, const QRectF& destination, double duration,
                                     std::function<void()> completion) {
    QObject* target = host->frameAnimationTarget();
    runAnimationGroup(
        [&](AnimationGroup& group) {
            if (!target) {
                host->setWindowFrame(destination, true);
                return;
            }
            Animation slide;
            slide.m_key = QStringLiteral("kestrup.shelf.slide");
            slide.m_property = "frame";
            slide.m_to = destination;
            slide.m_duration = duration;
            slide.m_easing = cubicBezierCurve(double(0.3642f), 0.0, double(0.6358f), 1.0);
            group.animate(target, slide);
        },
        [guard = std::weak_ptr<int>(m_lifetime), completion = std::move(completion)] {
            if (guard.lock() && completion)
                completion();
        });
}

void RevealEngine::slideUpWindow(RevealShelfHost* host, const std::optional<QRectF>& startFrame,
                                 double mouseSpeed, double slideUpAnimationDelay) {
    RevealModuleValues& values = revealModuleValues();
    if (dragShowsShelfAtCursor() && values.m_isDragging) {
        // The shelf goes where the pointer is instead of sliding.
        if (m_ports.m_filesHost && m_ports.m_filesHost->window())
            m_ports.m_filesHost->positionWindowNextToCursor();
        return;
    }
    if (!host || !host->window())
        return;
    const QObject* window = host->window();
    if (m_isAnimatingSlideUp.value(window, false))
        return;
    if (host->isShelfWindow())
        host->setAllowsOffscreenAutoHideFrame(true);
    std::optional<QRectF> known = startFrame;
    if (!known && m_isAnimatingSlideDown.value(window, false) && host->isWindowVisible())
        known = host->windowFrame();
    m_isAnimatingSlideUp.insert(window, true);
    const std::optional<QRectF> position = host->positionRect();
    const QRectF target =
        position && position->width() > 0 && position->height() > 0 ? *position : currentShelfFrame(host);
    if (host->isShelfWindow())
        host->dropPendingAutoHideFrameLayout();
    storeRestingFrame(host, target);
    const QUuid token = m_shelfTransitionTokens.begin(window);
    m_isAnimatingSlideDown.insert(window, false);

    const QRectF screen = slideScreenFrame(host, target);
    const QString edge = resolveEdgeForDock();
    const QRectF offscreen = offscreenShelfFrame(edge, target, screen);
    logMessage(QStringLiteral("Before applying slide up animation: offscreenFrame: ") +
               standardRectDescription(offscreen) + QStringLiteral(" kestrupShelfEdge: ") + edge);
    // A reversed slide-down continues upward from where it stands.
    const QRectF start = known && isOnSlidePath(edge, *known, target, offscreen) ? *known : offscreen;
    if (host->windowFrame() != start)
        host->setWindowFrame(start, false);
    host->setWindowVisible(true);

    if (slideUpAnimationDelay == 0 || slidesReduced()) {
        m_shelfTransitionTokens.finishTransition(window, token);
        host->setWindowFrame(target, true);
        storeRestingFrame(host, target);
        m_isAnimatingSlideUp.insert(window, false);
        if (host->isShelfWindow())
            host->setAllowsOffscreenAutoHideFrame(false);
        if (host == m_ports.m_filesHost)
            host->repairSeparatorReveal(QStringLiteral("slideUpNoAnimation"));
        return;
    }
    double duration = slideUpDurationForSpeed(mouseSpeed);
    if (slideUpAnimationDelay != kNotGiven) {
        duration = slideUpAnimationDelay;
        logMessage(QStringLiteral("Slide up animation delay applied...slideUpAnimationDelay: ") +
                   decimalDescription(slideUpAnimationDelay));
    }
    logMessage(QStringLiteral("Slide up animation --> mouseSpeed: ") + decimalDescription(mouseSpeed) +
               QStringLiteral(" --> slideUpAnimationDelay: ") + decimalDescription(duration) +
               QStringLiteral(" --> fullScreenWindowFound:") +
               (values.m_fullScreenWindowFound ? QStringLiteral("true") : QStringLiteral("false")));
    QPointer<QObject> alive(host->frameAnimationTarget());
    const bool hasTarget = !alive.isNull();
    runSlideAnimation(host, target, duration, [this, host, token, target, alive, hasTarget] {
        // A window destroyed during the slide leaves nothing to finish.
        if (hasTarget && !alive)
            return;
        finishSlideUp(host, token, target);
    });
}

void RevealEngine::finishSlideUp(RevealShelfHost* host, const QUuid& token, const QRectF& target) {
    if (host != m_ports.m_filesHost && host != m_ports.m_screenshotsHost)
        return; // the controller went away during the slide
    const QObject* window = host->window();
    if (!window || !m_shelfTransitionTokens.finishTransition(window, token))
        return;
    m_isAnimatingSlideUp.insert(window, false);
    host->setWindowVisible(true);
    storeRestingFrame(host, target);
    if (host->isShelfWindow())
        host->setAllowsOffscreenAutoHideFrame(false);
    if (host == m_ports.m_filesHost)
        host->repairSeparatorReveal(QStringLiteral("slideUpCompletion"));
}

void RevealEngine::slideDownWindow(RevealShelfHost* host, const QString& name,
                                   double slideDownAnimationDelay) {
    if (!host || !host->window()) {
        logMessage(QStringLiteral("Window ") + name + QStringLiteral(" is nil, skipping..."));
        return;
    }
    const QObject* window = host->window();
    if (m_isAnimatingSlideDown.value(window, false)) {
        logMessage(QStringLiteral("Window ") + name +
                   QStringLiteral(" is already animating slide down, skipping..."));
        return;
    }
    m_isAnimatingSlideDown.insert(window, true);
    if (host->isShelfWindow())
        host->setAllowsOffscreenAutoHideFrame(true);
    const QRectF from = currentShelfFrame(host);
    storeRestingFrame(host, from);
    const QUuid token = m_shelfTransitionTokens.begin(window);
    m_isAnimatingSlideUp.insert(window, false);

    const QRectF screen = slideScreenFrame(host, from);
    const QString edge = resolveEdgeForDock();
    const QRectF offscreen = offscreenShelfFrame(edge, from, screen);
    if (isAlreadyOffscreen(edge, from, screen, offscreen)) {
        m_shelfTransitionTokens.finishTransition(window, token);
        logMessage(QStringLiteral("Window ") + name +
                   QStringLiteral(" is already offscreen, skipping animation."));
        m_isAnimatingSlideDown.insert(window, false);
        if (host->isShelfWindow())
            host->setAllowsOffscreenAutoHideFrame(false);
        return;
    }
    if (slideDownAnimationDelay == 0 || slidesReduced()) {
        m_shelfTransitionTokens.finishTransition(window, token);
        host->setWindowFrame(offscreen, true);
        host->setWindowVisible(false);
        m_isAnimatingSlideDown.insert(window, false);
        if (host->isShelfWindow())
            host->setAllowsOffscreenAutoHideFrame(false);
        return;
    }
    const double duration = slideDownAnimationDelay == kNotGiven ? 0.15 : slideDownAnimationDelay;
    logMessage(QStringLiteral("Sliding down window ") + name +
               QStringLiteral(" --> slideDownAnimationDelay: ") + decimalDescription(duration));
    QPointer<QObject> alive(host->frameAnimationTarget());
    const bool hasTarget = !alive.isNull();
    runSlideAnimation(host, offscreen, duration, [this, host, token, name, alive, hasTarget] {
        if (hasTarget && !alive)
            return;
        finishSlideDown(host, token, name);
    });
}

void RevealEngine::finishSlideDown(RevealShelfHost* host, const QUuid& token, const QString& name) {
    if (host != m_ports.m_filesHost && host != m_ports.m_screenshotsHost)
        return; // the controller went away during the slide
    const QObject* window = host->window();
    if (window && m_shelfTransitionTokens.finishTransition(window, token) &&
        m_isAnimatingSlideDown.value(window, false)) {
        host->setWindowVisible(false);
        if (host->isShelfWindow())
            host->setAllowsOffscreenAutoHideFrame(false);
        m_isAnimatingSlideDown.insert(window, false);
        logMessage(QStringLiteral("Window ") + name + QStringLiteral(" is now fully hidden."));
        return;
    }
    logMessage(QStringLiteral("Window ") + name +
               QStringLiteral(" slide-down cancelled before completion; skipping setIsVisible(false)."));
}

void RevealEngine::applyShelfPeek(RevealShelfHost* host) {
    if (!host || !host->window())
        return;
    const QRectF resting = currentShelfFrame(host);
    const QRectF screen = slideScreenFrame(host, resting);
    const QString edge = resolveEdgeForDock();
    host->setWindowFrame(shelfPeekFrame(edge, resting, screen, shelfPeekFraction), true);
    host->setWindowVisible(true);
    logMessage(QStringLiteral("Applied shelf peek (%1% from edge) for hide mode during drag.")
                   .arg(qRound(shelfPeekFraction * 100)));
}

void RevealEngine::peekShelvesOnDragStart() {
    SettingValues& settings = settingValues();
    if (!revealModuleValues().m_isKestrupHidden || !settings.enableShelfPeekOnDragStartPref.get() ||
        dragShowsShelfAtCursor() || settings.disableDragActivationPref.get() ||
        !shouldKeepShelvesHidden(false))
        return;
    const bool keepVisibleOverride = shouldKeepFilesShelfVisibleForItems();
    for (RevealShelfHost* host : shelfHosts()) {
        if (host == m_ports.m_filesHost) {
            host->closeSearchAndPreviews();
            host->hideShelfElements();
            applyShelfPeek(host);
        } else if (settings.dontShowScreenshotsShelfPref.get() && !keepVisibleOverride) {
            host->hideShelfElements();
            applyShelfPeek(host);
        }
    }
    if (keepVisibleOverride)
        hideScreenshotsShelfImmediately();
}

} // namespace kestrup
