#pragma once

// What the Files shelf asks of an open Screenshots & Downloads shelf when it
// greets a new item: whether it may wake it, and waking it. That shelf
// implements it; until then the list the services give is empty.

namespace kestrup {

class SecondShelfFadeControl {
public:
    virtual ~SecondShelfFadeControl() = default;
    virtual bool isHideModeOn() const = 0;
    virtual bool isDockHidden() const = 0;
    virtual bool fullScreenWindowFound() const = 0;
    // Animates the window's alpha to `alpha` over `seconds`.
    virtual void animateWindowAlpha(double alpha, double seconds) = 0;
    // Stops and forgets its inactivity timer and its preview purge timer.
    virtual void cancelInactivityAndPreviewPurgeTimers() = 0;
    // A new one-shot inactivity timer; its firing runs that shelf's fade.
    virtual void startInactivityTimer(double seconds) = 0;
};

} // namespace kestrup
