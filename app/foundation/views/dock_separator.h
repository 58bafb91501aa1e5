#pragma once

// A thin line like the one between the Dock's sections, drawn between areas
// of a shelf. It never takes the mouse: clicks and drags reach what lies
// below.

#include "app/foundation/views/shelf_view.h"

namespace kestrup {

// The line's alpha: the chrome tint alpha times
// "shelfEmptyStateAlphaMultiplierPercentPref" (limited to 0...100) / 100.
double dockSeparatorAlpha();

class DockSeparatorView : public ShelfView {
    Q_OBJECT

public:
    explicit DockSeparatorView(QWidget* parent = nullptr);

    // A horizontal line across the middle when true, a vertical one when false.
    bool isHorizontal() const { return m_isHorizontal; }
    void setIsHorizontal(bool horizontal);

    void viewDidChangeEffectiveAppearance();

protected:
    bool takesMouseWhenShown() const override { return false; }
    void paintContent(QPainter& painter) override;

private:
    bool m_isHorizontal = false;
};

} // namespace kestrup
