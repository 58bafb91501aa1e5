#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "tests/lifecycle/routing_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrup {
namespace {

using test::FakeSystemScreens;

Screen withVisibleFrame(Screen screen, const QRectF& visibleFrame) {
    screen.m_visibleFrame = visibleFrame;
    return screen;
}

class DockHandoffTest : public test::RoutingFixture {
protected:
    void SetUp() override {
        RoutingFixture::SetUp();
        m_screens.setScreens({screenA(), screenB()});
        placeShelves(screenA(), screenA());
    }
    void placeShelves(const std::optional<Screen>& files, const std::optional<Screen>& screenshots) {
        m_files->m_window = {true, true, files, {}};
        m_screenshots->m_window = {true, true, screenshots, {}};
    }
    QStringList filesMoves() const { return calls(QStringLiteral("files.positionWindowNextToDock")); }
    static QString move(const QString& reason) {
        return QStringLiteral("files.positionWindowNextToDock:B:dockScreenHandoff.") + reason;
    }
};

TEST_F(DockHandoffTest, ChecksRunOnlyWithTwoScreensInAutomaticMode) {
    const struct {
        const char* name;
        QList<Screen> screens;
        QString mode;
        bool manualOnceQueued;
        QStringList expected;
    } cases[] = {
        {"one screen", {screenB()}, QStringLiteral("Automatic"), false, {}},
        {"manual mode", {screenA(), screenB()}, QStringLiteral("Manual"), false, {}},
        {"manual mode reached before the checks",
         {screenA(), screenB()},
         QStringLiteral("Automatic"),
         true,
         {}},
        {"two screens in automatic mode",
         {screenA(), screenB()},
         QStringLiteral("Automatic"),
         false,
         {move(QStringLiteral("r.settled-0.08")), move(QStringLiteral("r.settled-0.32")),
          move(QStringLiteral("r.settled-0.85")), move(QStringLiteral("r.settled-1.35"))}},
    };
    for (const auto& c : cases) {
        m_screens.setScreens(c.screens);
        settingValues().kestrupPositionModePref.set(c.mode);
        clearCalls();
        m_trace->clear();
        m_delegate->scheduleDockScreenHandoffChecks(QStringLiteral("r"));
        if (c.manualOnceQueued)
            settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
        advance(0.07);
        EXPECT_EQ(filesMoves(), QStringList{}) << c.name;
        advance(2);
        EXPECT_EQ(filesMoves(), c.expected) << c.name;
        if (c.expected.isEmpty()) {
            EXPECT_EQ(traces(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG")), QStringList{}) << c.name;
        }
    }

    // The Dock's frame changing and the screens changing start a series, and
    // a new series replaces a pending one.
    settingValues().kestrupPositionModePref.set(QStringLiteral("Automatic"));
    DockGeometryChange change;
    change.m_signals = {DockGeometrySignal::accessibilityTreeChanged};
    change.m_current.m_listFrame = QRectF(370, 830, 700, 70);
    clearCalls();
    m_delegate->handleDockGeometryChange(change);
    advance(0.05);
    m_delegate->handleScreenParametersNotification();
    advance(2);
    EXPECT_EQ(filesMoves(),
              (QStringList{move(QStringLiteral("screenParameters.notification.settled-0.08")),
                           move(QStringLiteral("screenParameters.notification.settled-0.32")),
                           move(QStringLiteral("screenParameters.notification.settled-0.85")),
                           move(QStringLiteral("screenParameters.notification.settled-1.35"))}));
    clearCalls();
    m_delegate->handleDockGeometryChange(change);
    advance(0.09);
    EXPECT_EQ(filesMoves(), QStringList{move(QStringLiteral("dockGeometry.frameChanged.settled-0.08"))});
}

TEST_F(DockHandoffTest, TheDockScreenIsTheOneWithTheClearlyLargestInset) {
    const Screen a = screenA();
    const Screen b = screenB();
    const Screen bottomDockOnBoth = withVisibleFrame(a, QRectF(0, 70, 1920, 1010));
    const struct {
        const char* name;
        QString orientation;
        QList<Screen> screens;
        std::function<void()> setUp;
        QString expected;
        QStringList traceParts; // in order, after "resolve reason:r "
    } cases[] = {
        {"a bottom Dock",
         QStringLiteral("bottom"),
         {a, b},
         {},
         QStringLiteral("B"),
         {QStringLiteral("source:visible-inset screen:B{"), QStringLiteral(" inset:70.0")}},
        {"a left Dock",
         QStringLiteral("left"),
         {a, withVisibleFrame(b, QRectF(1990, 0, 1850, 1080))},
         {},
         QStringLiteral("B"),
         {QStringLiteral("source:visible-inset screen:B{")}},
        {"a right Dock",
         QStringLiteral("right"),
         {withVisibleFrame(a, QRectF(0, 0, 1850, 1080)), b},
         {},
         QStringLiteral("A"),
         {QStringLiteral("source:visible-inset screen:A{"), QStringLiteral(" inset:70.0")}},
        {"equal insets take the Files shelf's screen",
         QStringLiteral("bottom"),
         {bottomDockOnBoth, b},
         [this, b] { m_files->m_targetScreen = b; },
         QStringLiteral("B"),
         {QStringLiteral("source:wait-for-visible-inset readings:A:70.0,B:70.0"),
          QStringLiteral("source:controller-fallback screen:B{")}},
        {"insets within half a point are ambiguous",
         QStringLiteral("bottom"),
         {withVisibleFrame(a, QRectF(0, 69.6, 1920, 1010.4)), b},
         {},
         QStringLiteral("A"),
         {QStringLiteral("source:wait-for-visible-inset readings:B:70.0,A:69.6")}},
        {"an auto-hidden Dock takes the other shelf's screen",
         QStringLiteral("bottom"),
         {a, withVisibleFrame(b, b.m_frame)},
         [this, b] { m_screenshots->m_screenWithDock = b; },
         QStringLiteral("B"),
         {QStringLiteral("readings:A:0.0,B:0.0"), QStringLiteral("screen:B{")}},
        {"a tiny inset is no Dock",
         QStringLiteral("bottom"),
         {a, withVisibleFrame(b, QRectF(1920, 0.4, 1920, 1079.6))},
         [this] { m_screens.setMainScreenIndex(1); },
         QStringLiteral("B"),
         {QStringLiteral("readings:B:0.4,A:0.0"), QStringLiteral("controller-fallback screen:B{")}},
        {"an unknown edge measures nothing",
         QStringLiteral("top"),
         {a, b},
         {},
         QStringLiteral("A"),
         {QStringLiteral("readings:A:0.0,B:0.0"), QStringLiteral("controller-fallback screen:A{")}},
    };
    for (const auto& c : cases) {
        m_files->m_targetScreen.reset();
        m_screenshots->m_screenWithDock.reset();
        m_screens.setMainScreenIndex(0);
        m_screens.setScreens(c.screens);
        setDockOrientation(c.orientation);
        if (c.setUp)
            c.setUp();
        m_trace->clear();
        const std::optional<Screen> screen = m_delegate->resolveDockScreen(QStringLiteral("r"));
        ASSERT_TRUE(screen) << c.name;
        EXPECT_EQ(screen->m_localizedName, c.expected) << c.name;
        const QString resolved =
            traces(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | resolve reason:r ")).join(QLatin1Char('\n'));
        qsizetype from = 0;
        for (const QString& part : c.traceParts) {
            const qsizetype at = resolved.indexOf(part, from);
            EXPECT_GE(at, 0) << c.name << ": " << part.toStdString() << " in " << resolved.toStdString();
            from = std::max(from, at);
        }
    }
    m_screens.setScreens({});
    EXPECT_FALSE(m_delegate->resolveDockScreen(QStringLiteral("r")));
}

TEST_F(DockHandoffTest, ACheckMovesBothShelvesWhenEitherIsOnAnotherScreen) {
    const std::optional<Screen> a = screenA();
    const std::optional<Screen> b = screenB();
    const QStringList bothMoved{
        QStringLiteral("reveal.raiseDockScreenChangedFlag"),
        QStringLiteral("files.resetPerScreenCaches"),
        QStringLiteral("files.positionWindowNextToDock:B:dockScreenHandoff.r"),
        QStringLiteral("screenshots.resetPerScreenCaches"),
        QStringLiteral("screenshots.positionWindowNextToDock:B:dockScreenHandoff.r"),
    };
    const struct {
        const char* name;
        std::optional<Screen> filesScreen;
        std::optional<Screen> screenshotsScreen;
        bool screenshotsWindowExists;
        QStringList expected;
        QString trace;
    } cases[] = {
        {"both already on the Dock's screen",
         b,
         b,
         true,
         {},
         QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | no-op reason:r target:B files:B screenshots:B")},
        {"one shelf elsewhere", b, a, true, bothMoved,
         QStringLiteral("filesNeedsMove:false screenshotsNeedsMove:true")},
        {"a shelf without a screen", std::nullopt, b, true, bothMoved,
         QStringLiteral("filesNeedsMove:true screenshotsNeedsMove:false")},
        {"a shelf without a window",
         a,
         std::nullopt,
         false,
         {bothMoved[0], bothMoved[1], bothMoved[2]},
         QStringLiteral("filesNeedsMove:true screenshotsNeedsMove:false")},
    };
    for (const auto& c : cases) {
        placeShelves(c.filesScreen, c.screenshotsScreen);
        m_screenshots->m_window.m_exists = c.screenshotsWindowExists;
        RememberedScreenHint::shared().clear();
        clearCalls();
        m_trace->clear();
        m_delegate->settleDockScreenHandoff(QStringLiteral("r"));
        EXPECT_EQ(calls(), c.expected) << c.name;
        const QStringList outcome =
            traces(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | no-op")) +
            traces(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | settle reason:r target:B{"));
        ASSERT_EQ(outcome.size(), 1) << c.name;
        EXPECT_TRUE(outcome[0].endsWith(c.trace)) << c.name << ": " << outcome[0].toStdString();
        const RememberedScreenHint& hint = RememberedScreenHint::shared();
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(hint.m_rememberedScreenName) << c.name;
        } else {
            EXPECT_EQ(hint.m_rememberedScreenName, QStringLiteral("B")) << c.name;
            EXPECT_EQ(hint.m_rememberedScreenExpiry, dispatch::uptime() + 1.25) << c.name;
        }
    }
}

TEST_F(DockHandoffTest, ACheckDuringAShelfDragSkipsAndTheSeriesGoesOn) {
    m_doubles.m_shelfDragActive = true;
    m_delegate->scheduleDockScreenHandoffChecks(QStringLiteral("r"));
    advance(0.09);
    EXPECT_EQ(
        traces(QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG")),
        QStringList{QStringLiteral("DOCK_SCREEN_HANDOFF_DEBUG | skip reason:r.settled-0.08 dragging:true")});
    EXPECT_EQ(filesMoves(), QStringList{});
    m_doubles.m_shelfDragActive = false;
    advance(0.24);
    EXPECT_EQ(filesMoves(), QStringList{move(QStringLiteral("r.settled-0.32"))});
}

TEST_F(DockHandoffTest, GlassIsRefreshedOnlyWithADockGlassVariant) {
    const QStringList refreshed{QStringLiteral("files.forceDockLiquidGlassRefresh"),
                                QStringLiteral("screenshots.forceDockLiquidGlassRefresh")};
    const struct {
        const char* name;
        bool glassOn;
        QString lightVariant;
        QString darkVariant;
        bool glassOnWhenDue;
        bool scheduled;
        QStringList expected;
    } cases[] = {
        {"Dock glass", true, QStringLiteral("dockLightGlass"), QStringLiteral("dockDarkGlass"), true, true,
         refreshed + refreshed},
        {"glass off",
         false,
         QStringLiteral("dockLightGlass"),
         QStringLiteral("dockDarkGlass"),
         false,
         false,
         {}},
        {"glass with other variants",
         true,
         QStringLiteral("deepGlass"),
         QStringLiteral("deepGlass"),
         true,
         false,
         {}},
        {"glass switched off before the refresh",
         true,
         QStringLiteral("dockLightGlass"),
         QStringLiteral("dockDarkGlass"),
         false,
         true,
         {}},
    };
    for (const auto& c : cases) {
        Defaults::standard().set(QString(settingkeys::ShelfLiquidGlassEnabled), c.glassOn);
        Defaults::standard().set(QString(settingkeys::ShelfLiquidGlassLightVariant), c.lightVariant);
        Defaults::standard().set(QString(settingkeys::ShelfLiquidGlassDarkVariant), c.darkVariant);
        clearCalls();
        m_trace->clear();
        EXPECT_EQ(m_delegate->scheduleLiquidGlassScreenRefresh(QStringLiteral("src")), c.scheduled) << c.name;
        Defaults::standard().set(QString(settingkeys::ShelfLiquidGlassEnabled), c.glassOnWhenDue);
        advance(0.17);
        EXPECT_EQ(calls(), QStringList{}) << c.name;
        advance(1);
        EXPECT_EQ(calls(), c.expected) << c.name;
    }

    // A new series replaces the pending one.
    Defaults::standard().set(QString(settingkeys::ShelfLiquidGlassEnabled), true);
    m_trace->clear();
    m_delegate->scheduleLiquidGlassScreenRefresh(QStringLiteral("first"));
    advance(0.1);
    m_delegate->scheduleLiquidGlassScreenRefresh(QStringLiteral("second"));
    advance(1);
    EXPECT_EQ(traces(QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG")),
              (QStringList{QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.refresh "
                                          "source:second.settled-0.18"),
                           QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.refresh "
                                          "source:second.settled-0.65")}));
}

} // namespace
} // namespace kestrup
