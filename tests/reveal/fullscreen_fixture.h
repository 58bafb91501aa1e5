#pragma once

// The full-screen detection's world: a window list a test writes as records,
// a window manager that confirms full screen for chosen processes and counts
// the questions, a status item that records explanations and notices, and
// the reveal, hide and pointer actions recorded as lines. The engine's own
// silent scan answers, not a fake.

#include "app/preferences/runtime_values.h"
#include "platform/defaults/defaults.h"
#include "tests/reveal/reveal_fixture.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace kestrup::test {

class FakeWindowList : public RevealWindowList {
public:
    QList<WindowInfo> onScreenWindows() override { return m_onScreen.value_or(m_windows); }
    QList<WindowInfo> fullscreenScanWindows() override { return m_windows; }
    bool isFullScreenConfirmed(qint32 processId, const Screen& screen,
                               FullscreenConfirmationCache&) override {
        m_questions.append(processId);
        return m_confirmed.contains(processId) && screenNumber(screen) == m_confirmed.value(processId);
    }

    QList<WindowInfo> m_windows;
    // None: the same as the check's list.
    std::optional<QList<WindowInfo>> m_onScreen;
    // Process → the display number its full-screen window is on.
    QHash<qint32, quint32> m_confirmed;
    QList<qint32> m_questions;
};

class RecordingStatusUi : public FakeStatusUi {
public:
    struct Notice {
        QString m_text;
        double m_showDelay = 0;
        double m_displayTime = 0;
    };
    void updateFullScreenExplanation(const QMap<QString, bool>& evidence,
                                     const std::optional<Screen>&) override {
        m_explanations.append(evidence);
    }
    void showStatusPopover(const QString& text, double showDelay, double displayTime) override {
        m_notices.append({text, showDelay, displayTime});
    }
    QList<QMap<QString, bool>> m_explanations;
    QList<Notice> m_notices;
};

// A shelf host that records what the full-screen handling asks of it.
class RecordingShelfHost : public FakeShelfHost {
public:
    void applyFullScreenTheme(const QString& name) override {
        m_calls.append(QStringLiteral("theme:") + name);
    }
    void restoreOriginalTheme() override { m_calls.append(QStringLiteral("restoreTheme")); }
    void moveToActiveSpaceBehaviour() override { m_calls.append(QStringLiteral("followDesktop")); }
    void placeNextToDock(const std::optional<Screen>& screen, const QString& reason) override {
        m_calls.append(QStringLiteral("place:") +
                       (screen ? screen->m_localizedName : QStringLiteral("none")) + QLatin1Char(':') +
                       reason);
    }
    void orderFrontRegardless() override { m_calls.append(QStringLiteral("front")); }
    QStringList m_calls;
};

class FullScreenFixture : public RevealFixture {
public:
    void SetUp() override {
        RevealFixture::SetUp();
        // The engine's own silent scan, over the fake list.
        m_scan.reset();
        m_windowList = m_list;
        m_statusUi = m_status;
        // A 24-point panel at the top of the screen.
        m_panelScreen.m_visibleFrame = QRectF(0, 0, 1920, 1056);
        m_screens.setScreens({m_panelScreen});
        m_shelf.m_screen = m_panelScreen;
        m_shelf.m_frame = QRectF(560, 0, 800, 100);
        m_shelf.m_number = 900;
        RuntimeValues::shared().setFullScreenAppsIgnorePopoverList({});
    }
    void TearDown() override {
        RuntimeValues::shared().setFullScreenAppsIgnorePopoverList({});
        Defaults::standard().remove(QStringLiteral("systemAppNames"));
        Defaults::standard().remove(QStringLiteral("fullScreenAppsIgnorePopoverList"));
        RevealFixture::TearDown();
    }

    RevealEngine& engine() {
        RevealEngine& result = RevealFixture::engine();
        if (!m_actionsInstalled) {
            m_actionsInstalled = true;
            result.setFilesHost(&m_shelf);
            RevealFullScreenActions actions;
            actions.m_showKestrup = [this](const RevealShowRequest& show) {
                m_actions.append(QStringLiteral("show:") + show.m_caller);
            };
            actions.m_hideKestrupWindows = [this](bool force, std::optional<double>) {
                m_actions.append(force ? QStringLiteral("hide:forced") : QStringLiteral("hide"));
            };
            actions.m_monitorMouseMovement = [this](const std::optional<Screen>& screen, bool checkNow) {
                m_actions.append(QStringLiteral("monitor:") +
                                 (screen ? screen->m_localizedName : QStringLiteral("none")) +
                                 (checkNow ? QStringLiteral(":now") : QString()));
            };
            actions.m_disableHideModeMotionMonitoring = [this] {
                m_actions.append(QStringLiteral("disable"));
            };
            actions.m_closeSettingsWindow = [this] { m_actions.append(QStringLiteral("closeSettings")); };
            result.setFullScreenActions(std::move(actions));
        }
        return result;
    }

    // A window record; `frame` in the program's space (y up) on screen A.
    static WindowInfo window(const std::optional<QString>& owner, const QRectF& frame,
                             std::optional<qint32> processId = std::nullopt) {
        WindowInfo info;
        info.insert(windowinfokeys::layer, 0);
        info.insert(windowinfokeys::alpha, 1.0);
        info.insert(windowinfokeys::bounds,
                    QVariantMap{{QStringLiteral("X"), frame.x()},
                                {QStringLiteral("Y"), 1080 - frame.y() - frame.height()},
                                {QStringLiteral("Width"), frame.width()},
                                {QStringLiteral("Height"), frame.height()}});
        if (owner)
            info.insert(windowinfokeys::ownerName, *owner);
        if (processId)
            info.insert(windowinfokeys::ownerPID, *processId);
        return info;
    }
    static WindowInfo fullScreen(const QString& owner, std::optional<qint32> processId = std::nullopt) {
        return window(owner, QRectF(0, 0, 1920, 1080), processId);
    }

    bool found() const { return revealModuleValues().m_fullScreenWindowFound; }
    void pass(const QString& caller = QStringLiteral("handleKestrupHideMenuAction")) {
        engine().checkIfAnyWindowOccupiesEntireScreen(caller);
    }
    QStringList filesMoves() const { return m_shelf.m_calls.filter(QStringLiteral("place:")); }

    Screen m_panelScreen = FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), 1);
    std::shared_ptr<FakeWindowList> m_list = std::make_shared<FakeWindowList>();
    std::shared_ptr<RecordingStatusUi> m_status = std::make_shared<RecordingStatusUi>();
    RecordingShelfHost m_shelf;
    QStringList m_actions;
    bool m_actionsInstalled = false;
};

} // namespace kestrup::test
