#pragma once

// Stand-ins the reveal benchmarks share: a Dock at the bottom that does not
// auto-hide, and one 1920 x 1080 screen.

#include "app/dock/dock_utilities.h"
#include "platform/screens/screens.h"

namespace kestrup::bench {

class QuietBottomDock : public DockUtilities {
public:
    bool isAutoHideEnabled() override { return false; }
    QStringList runningDockReplacementAppNames() override { return {}; }
    double autoHideDelay() override { return kNoDockValue; }
    double autoHideTimeModifier() override { return kNoDockValue; }
    DockPosition dockPosition() override { return DockPosition::bottom; }
};

class OneScreen : public Screens {
public:
    OneScreen() {
        m_screen.m_localizedName = QStringLiteral("Built-in");
        m_screen.m_frame = QRectF(0, 0, 1920, 1080);
        m_screen.m_visibleFrame = m_screen.m_frame;
        m_screen.m_number = 1;
    }
    QList<Screen> screens() const override { return {m_screen}; }
    std::optional<Screen> mainScreen() const override { return m_screen; }
    std::optional<quint32> mainDisplayNumber() const override { return 1; }
    QRectF primaryQtGeometry() const override { return m_screen.m_frame; }
    Screen m_screen;
};

} // namespace kestrup::bench
