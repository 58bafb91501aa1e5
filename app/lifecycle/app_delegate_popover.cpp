// The status item's popover and its drag highlight: showing, closing and
// placing a popover under the status item's button, and the button's image
// while a file is dragged over it.

#include "app/foundation/geometry.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "platform/popover/popover.h"

namespace kestrup {

namespace {

// The gap between a popover and the button, and between a popover and the
// edges of the usable area.
constexpr double kAnchorMargin = 6;
// The size of a tray button whose place the tray keeps to itself.
constexpr double kUnknownButtonSize = 24;

std::optional<Screen> screenContaining(const QPointF& point) {
    for (const Screen& screen : Screens::shared().screens())
        if (rectContains(screen.m_frame, point))
            return screen;
    return std::nullopt;
}

// The first step of the placement: centred under the button.
QPointF originBelowButton(const QRectF& buttonFrame, const QSizeF& size) {
    return {buttonFrame.center().x() - 0.5 * size.width(), buttonFrame.top() - size.height() - kAnchorMargin};
}

} // namespace

QRectF AppDelegate::unknownStatusItemButtonFrame(const QRectF& usableArea) {
    // In the program's space the rectangle's "bottom" is its greatest y.
    return {usableArea.right() - kUnknownButtonSize, usableArea.bottom() - kUnknownButtonSize,
            kUnknownButtonSize, kUnknownButtonSize};
}

QPointF AppDelegate::anchoredPopoverOrigin(const QRectF& buttonFrame, const QRectF& visibleFrame,
                                           const QSizeF& size) {
    QPointF origin = originBelowButton(buttonFrame, size);
    // QRectF's left/right are min/max x, and its top/bottom min/max y.
    if (origin.x() < visibleFrame.left() + kAnchorMargin)
        origin.setX(visibleFrame.left() + kAnchorMargin);
    if (origin.x() + size.width() > visibleFrame.right() - kAnchorMargin)
        origin.setX(visibleFrame.right() - size.width() - kAnchorMargin);
    if (origin.y() < visibleFrame.top() + kAnchorMargin)
        origin.setY(buttonFrame.bottom() + kAnchorMargin);
    return origin;
}

std::optional<QRectF> AppDelegate::statusItemButtonFrame() const {
    if (!m_statusItem || !m_statusItem->hasButton())
        return std::nullopt;
    if (const std::optional<QRectF> frame = m_statusItem->buttonFrame())
        return frame;
    const QList<Screen> screens = Screens::shared().screens();
    if (screens.isEmpty())
        return std::nullopt;
    return unknownStatusItemButtonFrame(screens.first().m_visibleFrame);
}

void AppDelegate::togglePopover() {
    if (!m_statusItem || !m_statusItem->hasButton() || !m_popover)
        return;
    if (m_popover->isShown()) {
        m_popover->close();
        return;
    }
    const std::optional<QRectF> button = statusItemButtonFrame();
    if (!button)
        return;
    // No system places the window here: it opens under the button and is
    // kept on screen at once.
    m_popover->setFrameOrigin(originBelowButton(*button, m_popover->frame().size()));
    m_popover->show();
    anchorMenuBarPopover(m_popover);
}

void AppDelegate::presentMenuBarPopover(const std::shared_ptr<Popover>& popover) {
    const std::optional<QRectF> button = statusItemButtonFrame();
    if (!popover)
        return;
    if (!button) {
        logMessage(
            QStringLiteral("Skipping menu bar popover because Kestrup status item button is unavailable."));
        return;
    }
    if (popover->isShown())
        popover->close();
    popover->setFrameOrigin(originBelowButton(*button, popover->frame().size()));
    popover->show();

    dispatch::runSoon(
        [delegate = QPointer<AppDelegate>(this), weakPopover = std::weak_ptr<Popover>(popover)] {
            const std::shared_ptr<Popover> shownPopover = weakPopover.lock();
            if (delegate && shownPopover)
                delegate->anchorMenuBarPopover(shownPopover);
        });
}

void AppDelegate::anchorMenuBarPopover(const std::shared_ptr<Popover>& popover) {
    const std::optional<QRectF> button = statusItemButtonFrame();
    if (!button || !popover || !popover->hasContent())
        return;

    const QRectF popoverFrame = popover->frame();
    std::optional<Screen> screen = screenContaining(popoverFrame.center());
    if (!screen)
        screen = screenContaining(button->center());
    if (!screen)
        screen = Screens::shared().mainScreen();
    const QRectF visibleFrame = screen ? screen->m_visibleFrame : popoverFrame;

    const QPointF origin = anchoredPopoverOrigin(*button, visibleFrame, popoverFrame.size());
    popover->setFrameOrigin(origin);
    logMessage(QStringLiteral("Anchored menu bar popover to Kestrup status item. buttonFrame: ") +
               standardRectDescription(*button) + QStringLiteral(" popoverFrame: ") +
               standardRectDescription(QRectF(origin, popoverFrame.size())));
}

void AppDelegate::setStatusItemDropHighlight(bool on) {
    if (!m_statusItem || !m_statusItem->hasButton())
        return;
    if (on) {
        m_statusItem->setButtonImage(QStringLiteral("tray.and.arrow.down.fill"));
        m_statusItem->setButtonImageDescription(QStringLiteral("Dragging a file"));
        m_statusItem->setButtonImageTemplate(false);
    } else {
        m_statusItem->setButtonImage(QStringLiteral("menuBarIcon"));
        m_statusItem->setButtonImageTemplate(true);
    }
}

void AppDelegate::showStatusPopover(QPointer<AppDelegate> delegate, std::weak_ptr<Popover> popover,
                                    std::function<bool()> check, std::function<void()> shown,
                                    double displayTime) {
    const SettingValues& values = settingValues();
    if (values.hideMenuBarIconPref.get() || values.disableMenuBarPopupsPref.get())
        return;
    const std::shared_ptr<Popover> shownPopover = popover.lock();
    if (!delegate || !shownPopover)
        return;
    if (check && !check())
        return;
    if (delegate->m_popover && delegate->m_popover != shownPopover)
        delegate->m_popover->close();
    delegate->m_popover = shownPopover;
    delegate->presentMenuBarPopover(shownPopover);
    if (!shownPopover->isShown())
        return;
    if (shown)
        shown();
    // Each popover closes on its own timer, unless it was presented again
    // meanwhile: then the later timer closes it.
    const quint64 presentation = ++delegate->m_transientPopoverPresentations;
    dispatch::runAfter(displayTime, [delegate, popover, presentation] {
        const std::shared_ptr<Popover> expired = popover.lock();
        if (!expired)
            return;
        if (delegate && delegate->m_popover == expired &&
            delegate->m_transientPopoverPresentations != presentation)
            return;
        expired->close();
    });
}

} // namespace kestrup
