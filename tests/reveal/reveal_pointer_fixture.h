#pragma once

// The reveal engine's pointer logic over fakes: event monitors a test drives,
// a keyboard whose modifiers it sets, and the show and hide pipelines, edge
// sensors and shelf menus recorded instead of run. Hide mode is on and the
// shelves count as hidden unless a test says otherwise.

#include "tests/reveal/reveal_fixture.h"

#include <QList>
#include <QStringList>

#include <map>

namespace kestrup::test {

class FakePointerMonitors : public RevealPointerMonitors {
public:
    enum class Kind { globalPointer, localPointer, globalFlags, localFlags };

    std::optional<quint64> addGlobalPointerMonitor(PointerHandler handler) override {
        return add(Kind::globalPointer, std::move(handler), {});
    }
    std::optional<quint64> addLocalPointerMonitor(PointerHandler handler) override {
        return add(Kind::localPointer, std::move(handler), {});
    }
    std::optional<quint64> addGlobalFlagsMonitor(FlagsHandler handler) override {
        return add(Kind::globalFlags, {}, std::move(handler));
    }
    std::optional<quint64> addLocalFlagsMonitor(FlagsHandler handler) override {
        return add(Kind::localFlags, {}, std::move(handler));
    }
    void removeMonitor(quint64 token) override { m_monitors.erase(token); }
    Qt::KeyboardModifiers keyboardModifiers() const override { return m_modifiers; }

    int count(Kind kind) const {
        int n = 0;
        for (const auto& [token, monitor] : m_monitors)
            n += monitor.m_kind == kind ? 1 : 0;
        return n;
    }
    // Sends a pointer event to every pointer monitor of `kind`.
    void send(Kind kind, const RevealPointerEvent& event = {}) {
        const auto monitors = m_monitors;
        for (const auto& [token, monitor] : monitors) {
            if (monitor.m_kind == kind && monitor.m_pointer)
                monitor.m_pointer(event);
        }
    }
    void flagsChanged(Kind kind) {
        const auto monitors = m_monitors;
        for (const auto& [token, monitor] : monitors) {
            if (monitor.m_kind == kind && monitor.m_flags)
                monitor.m_flags();
        }
    }

    Qt::KeyboardModifiers m_modifiers;
    bool m_refuse = false;

private:
    struct Monitor {
        Kind m_kind;
        PointerHandler m_pointer;
        FlagsHandler m_flags;
    };
    std::optional<quint64> add(Kind kind, PointerHandler pointer, FlagsHandler flags) {
        if (m_refuse)
            return std::nullopt;
        m_monitors.emplace(++m_lastToken, Monitor{kind, std::move(pointer), std::move(flags)});
        return m_lastToken;
    }
    std::map<quint64, Monitor> m_monitors;
    quint64 m_lastToken = 0;
};

// What the pointer logic asked of the rest of the program.
struct PointerCalls {
    QList<RevealShowRequest> m_shows;
    QList<std::pair<bool, std::optional<double>>> m_hides;
    int m_keepVisibleOverrides = 0;
    QStringList m_sensorUpdates;
    QStringList m_sensorRemovals;
    QStringList m_collapses;
    QStringList showCallers() const {
        QStringList callers;
        for (const RevealShowRequest& show : m_shows)
            callers.append(show.m_caller);
        return callers;
    }
};

class RevealPointerFixture : public RevealFixture {
public:
    void SetUp() override {
        RevealFixture::SetUp();
        settingValues().enableKestrupHideModePref.set(true);
        revealModuleValues().m_isKestrupHidden = true;
        m_files.m_visible = false;
        m_pointer->m_location = QPointF(960, 540);
    }

    // The engine with the recording seams, made on first use.
    RevealEngine& pointerEngine() {
        RevealEngine& e = engine();
        if (!m_wired) {
            m_wired = true;
            RevealPointerSeams& s = e.m_pointerSeams;
            s.m_showKestrup = [this](const RevealShowRequest& request) { m_calls.m_shows.append(request); };
            s.m_hideKestrupWindows = [this](bool force, std::optional<double> speed) {
                m_calls.m_hides.append({force, speed});
            };
            s.m_applyFilesShelfKeepVisibleOverride = [this] { ++m_calls.m_keepVisibleOverrides; };
            s.m_updateReverseHideEdgeSensors = [this](const QString& reason) {
                m_calls.m_sensorUpdates.append(reason);
            };
            s.m_removeReverseHideEdgeSensors = [this](const QString& reason) {
                m_calls.m_sensorRemovals.append(reason);
            };
            s.m_confirmedFullScreenAppOnScreen = [this](const Screen&) { return m_confirmedFullScreen; };
            s.m_isShelfMenuOrPopoverOpen = [this] { return m_menuOpen; };
            s.m_isFilesShelfExpanded = [this] { return m_filesExpanded; };
            s.m_isScreenshotsShelfExpanded = [] { return false; };
            s.m_isFilesMultiSelectionPopoverShown = [] { return false; };
            s.m_isScreenshotsMultiSelectionPopoverShown = [] { return false; };
            s.m_removeFilesExpandedWindow = [this](const QString& caller) {
                m_calls.m_collapses.append(caller);
            };
            s.m_removeScreenshotsExpandedWindow = [] {};
            s.m_filesShelfHasStoredItems = [this] { return m_storedItems; };
            s.m_monitors = m_monitors;
        }
        return e;
    }

    // The Dock auto-hides and the shelves follow it: the Dock's timing
    // applies to the bottom edge.
    void followAutoHidingDock() {
        m_dock.m_autoHide = true;
        pointerEngine().refreshDockAutoHideCache();
    }

    std::shared_ptr<FakePointerMonitors> m_monitors = std::make_shared<FakePointerMonitors>();
    PointerCalls m_calls;
    bool m_confirmedFullScreen = false;
    bool m_menuOpen = false;
    bool m_filesExpanded = false;
    bool m_storedItems = false;
    bool m_wired = false;
};

} // namespace kestrup::test
