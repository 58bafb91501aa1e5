#pragma once

// The one place that reads the Dock's settings, decides on which screen edge
// the Dock stands, estimates the Dock's frame from its settings, and does the
// few things the program does to the Dock. The settings are the Dock's suite
// "com.apple.dock" as platform/dock answers it (the simulated domain, else
// what a dock window implies, else none); every call reads it again.
//
// Rectangles are in the program's screen space (origin at the bottom-left of
// the primary screen, y up). Main thread, except `runShellCommand`.

#include "app/preferences/dock_position_provider.h"
#include "platform/screens/screens.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrup {

// The case name of a position, as trace lines print it.
QString dockPositionName(DockPosition position);

struct DockTileCount {
    qint64 m_count = 0;
    bool m_hasRecentsSeparator = false;
    bool operator==(const DockTileCount& other) const = default;
};

struct DockDigDurations {
    double m_duration = 0.25;
    double m_perFrame = 0.1;
    double m_angle = 25;
    bool operator==(const DockDigDurations& other) const = default;
};

// A shell command of the program's own. Only a text known when the program
// is compiled makes one, so nothing from outside ever reaches the shell.
class ConstantShellCommand {
public:
    consteval ConstantShellCommand(const char* text) : m_text(text) {}
    const char* text() const { return m_text; }

private:
    const char* m_text;
};

class DockUtilities {
public:
    // The value the timing reads give when the Dock has none of its own, so
    // that its default timing applies.
    static constexpr double kNoDockValue = 999;
    // How long a shell command may run.
    static constexpr double kShellCommandTimeout = 5.0;

    static DockUtilities& shared();

    DockUtilities() = default;
    virtual ~DockUtilities() = default;
    DockUtilities(const DockUtilities&) = delete;
    DockUtilities& operator=(const DockUtilities&) = delete;

    // "autohide" as a Boolean; false without it.
    virtual bool isAutoHideEnabled();
    // The running Dock replacements of other makers, by name, sorted; empty
    // when none runs. A Linux dock is the Dock here, never a replacement.
    virtual QStringList runningDockReplacementAppNames();
    // "autohide-delay" and "autohide-time-modifier" when they hold numbers,
    // else kNoDockValue.
    virtual double autoHideDelay();
    virtual double autoHideTimeModifier();
    // Logs the new value and stores it in the Dock's settings when they are
    // the simulated domain's file.
    virtual void setAutoHideTimeModifier(double modifier);
    // The persistent and recent applications kept in the Dock plus the
    // visible applications; a separator when there are kept and recent ones.
    virtual DockTileCount estimatedTileCount();
    // The Dock's length along its edge in points; 0 without Dock settings.
    virtual double estimatedDockLength();
    virtual DockDigDurations digDurations();
    // "tilesize" as a number; 0 without it.
    virtual double tileSize();
    // The part of the screen the Dock takes across its edge, from the
    // screen's usable area; without a position, the Dock's.
    virtual double dockThickness(const Screen& screen, std::optional<DockPosition> position = std::nullopt);
    // The rectangle the Dock takes on the screen, estimated from its
    // settings; none for an unknown edge.
    virtual std::optional<QRectF> estimatedDockFrame(const Screen& screen,
                                                     std::optional<DockPosition> position = std::nullopt);
    // The Dock's edge: the "orientation" setting, else the rule of the main
    // screen's usable area. Also records the shelves' edge name
    // (`currentShelfEdgeName`) for it.
    virtual DockPosition dockPosition();

    // Runs `/bin/bash -c command` with a time-out and returns its standard
    // output as UTF-8 without surrounding white space, "0" when that output
    // is not UTF-8. Any thread.
    static QString runShellCommand(ConstantShellCommand command);
    // Switches the Dock's auto-hide: writes "autohide" into the Dock's
    // settings when they are the simulated domain's file, and logs the
    // outcome.
    void hideOrUnhideDock(bool hide);
    // The number of distinct processes with a window that is not hidden.
    int visibleApplicationCount();
};

// Makes `DockUtilities::shared()` the answer to where the Dock stands for the
// shelf-edge functions (DockPositionProvider). Main thread.
void installDockPositionProvider();

} // namespace kestrup
