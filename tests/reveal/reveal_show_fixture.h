#pragma once

// Shelf hosts whose window frame can be animated and whose controller calls
// are recorded, over the reveal fixture's world; both shelves rest on the
// bottom edge of screen A and start hidden below it. Animations go to the
// recording animator; the desktop never asks for less motion here.

#include "app/reveal/reveal_values.h"
#include "platform/appearance/appearance.h"
#include "tests/reveal/reveal_fixture.h"
#include "tests/support/recording_animator.h"

#include <QEvent>
#include <QObject>
#include <QRectF>
#include <QStringList>

#include <memory>

namespace kestrup::test {

// A shelf window as the slides see it: its frame is the animatable property
// "frame" (a dynamic one, mirrored in `m_frame`).
class ShelfWindowDouble : public QObject {
public:
    void setFrame(const QRectF& frame) { setProperty("frame", frame); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange)
            m_frame = property("frame").toRectF();
        return QObject::event(event);
    }

    QRectF m_frame;
};

class ShowShelfHost : public RevealShelfHost {
public:
    const QObject* window() const override { return m_window.get(); }
    bool isWindowVisible() const override { return m_visible; }
    QRectF windowFrame() const override { return m_window ? m_window->m_frame : QRectF(); }
    std::optional<Screen> windowScreen() const override { return m_screen; }
    std::optional<Screen> targetScreenForShelf() const override { return m_screen; }
    std::optional<Screen> screenWithDock() const override { return m_screen; }

    QObject* frameAnimationTarget() override { return m_window.get(); }
    void setWindowFrame(const QRectF& frame, bool) override { m_window->setFrame(frame); }
    void setWindowVisible(bool visible) override {
        m_visible = visible;
        m_calls.append(visible ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    void orderFrontRegardless() override {
        m_visible = true;
        m_calls.append(QStringLiteral("orderFrontRegardless"));
    }
    void makeKeyAndOrderFront() override {
        m_visible = true;
        m_calls.append(QStringLiteral("makeKeyAndOrderFront"));
    }
    void setRestingFrame(const QRectF& frame) override { m_restingFrame = frame; }
    bool isShelfWindow() const override { return true; }
    bool allowsOffscreenAutoHideFrame() const override { return m_allowsOffscreen; }
    void setAllowsOffscreenAutoHideFrame(bool allows) override { m_allowsOffscreen = allows; }
    void dropPendingAutoHideFrameLayout() override { m_calls.append(QStringLiteral("dropPendingLayout")); }
    std::optional<QRectF> positionRect() const override { return m_positionRect; }

    void resetInactivityTimer() override { m_calls.append(QStringLiteral("resetInactivityTimer")); }
    // The real controllers relayout from each of these steps.
    void resetShelfSize(const std::optional<QSizeF>&) override {
        updateIcons(QStringLiteral("resetShelfSize"));
    }
    void addTrackingAreaToTheWindow() override { updateIcons(QStringLiteral("addTrackingArea")); }
    void updateIcons(const QString& reason) override {
        if (m_batch.m_depth > 0) {
            m_batch.m_needsUpdate = true;
            return;
        }
        m_relayouts.append(reason);
    }
    void openIconUpdateBatch() override { m_batch.open(); }
    bool closeIconUpdateBatch() override { return m_batch.close(); }
    std::optional<bool> usesAutoHideRevealReadability() const override { return m_readability; }
    void setUsesAutoHideRevealReadability(bool uses) override { m_readability = uses; }
    void restoreElementsFromPeekMode() override {
        m_calls.append(QStringLiteral("restoreElementsFromPeekMode"));
    }
    void hideShelfElements() override { m_calls.append(QStringLiteral("hideShelfElements")); }
    void closeSearchAndPreviews() override { m_calls.append(QStringLiteral("closeSearchAndPreviews")); }
    void prepareForHide() override { m_calls.append(QStringLiteral("prepareForHide")); }
    void applyZoomWindowEffect() override { m_calls.append(QStringLiteral("applyZoomWindowEffect")); }
    void showHints(const QStringList& hints, bool, bool, double) override { m_hints += hints; }
    void resyncIconHover(const QPointF&) override { m_calls.append(QStringLiteral("resyncIconHover")); }

    std::unique_ptr<ShelfWindowDouble> m_window = std::make_unique<ShelfWindowDouble>();
    bool m_visible = false;
    std::optional<Screen> m_screen;
    std::optional<QRectF> m_positionRect;
    std::optional<QRectF> m_restingFrame;
    bool m_allowsOffscreen = false;
    std::optional<bool> m_readability = false;
    struct Batch {
        int m_depth = 0;
        bool m_needsUpdate = false;
        void open() { ++m_depth; }
        bool close() {
            --m_depth;
            if (m_depth > 0 || !m_needsUpdate)
                return false;
            m_needsUpdate = false;
            return true;
        }
    } m_batch;
    QStringList m_calls;
    QStringList m_relayouts;
    QStringList m_hints;
};

class RevealShowFixture : public RevealFixture {
public:
    void SetUp() override {
        RevealFixture::SetUp();
        appearance::setReduceMotionOverrideForTesting(false);
        markFilesWindowLaunchComplete();
        for (ShowShelfHost* host : {&m_filesShelf, &m_screenshotsShelf}) {
            host->m_screen = m_screenA;
            host->m_window->setFrame(host == &m_filesShelf ? hiddenFiles : hiddenScreenshots);
        }
        m_filesShelf.m_positionRect = restingFiles;
        m_screenshotsShelf.m_positionRect = restingScreenshots;
        revealModuleValues().m_isKestrupHidden = true;
        m_withFiles = false;
    }
    void TearDown() override {
        m_engine.reset();
        appearance::setReduceMotionOverrideForTesting(std::nullopt);
        resetFilesWindowLaunchCompleteForTesting();
        RevealFixture::TearDown();
    }

    RevealEngine& shows() {
        RevealEngine& e = engine();
        e.setFilesHost(&m_filesShelf);
        e.setScreenshotsHost(m_withScreenshotsShelf ? &m_screenshotsShelf : nullptr);
        return e;
    }
    RevealShowRequest request(const QString& caller = QStringLiteral("test")) const {
        RevealShowRequest r;
        r.m_caller = caller;
        return r;
    }
    // Both shelves shown at rest.
    void restShelves() {
        revealModuleValues().m_isKestrupHidden = false;
        m_filesShelf.m_visible = true;
        m_filesShelf.m_window->setFrame(restingFiles);
        m_screenshotsShelf.m_visible = true;
        m_screenshotsShelf.m_window->setFrame(restingScreenshots);
    }
    // Both shelves hidden below the screen.
    void hideAgain() {
        revealModuleValues().m_isKestrupHidden = true;
        revealModuleValues().m_unhidingInProgress = false;
        m_filesShelf.m_visible = false;
        m_filesShelf.m_window->setFrame(hiddenFiles);
        m_screenshotsShelf.m_visible = false;
        m_screenshotsShelf.m_window->setFrame(hiddenScreenshots);
    }
    // Runs the work that a zero delay put on the main queue, and the
    // completions of the animation groups.
    void settle() {
        virtualClock().runDue();
        for (int turn = 0; turn < 4; ++turn)
            processEvents();
    }
    QList<Animation> slidesOf(const ShowShelfHost& host) const {
        return m_animator.animationsOf(host.m_window.get(), QStringLiteral("kestrup.shelf.slide"));
    }

    static constexpr QRectF restingFiles{300, 0, 400, 80};
    static constexpr QRectF hiddenFiles{300, -90, 400, 80};
    static constexpr QRectF restingScreenshots{1100, 0, 500, 80};
    static constexpr QRectF hiddenScreenshots{1100, -90, 500, 80};

    RecordingAnimator m_animator;
    ShowShelfHost m_filesShelf;
    ShowShelfHost m_screenshotsShelf;
    bool m_withScreenshotsShelf = true;
};

} // namespace kestrup::test
