#include "app/dock/screen_configuration.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "tests/lifecycle/routing_fixture.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FakeSystemScreens;

const QString handleHiddenState = QStringLiteral("reveal.handleDockHiddenState");
const QString glassRefresh = QStringLiteral("files.forceDockLiquidGlassRefresh");

QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> set;
    for (const char* name : list)
        set.insert(QString::fromLatin1(name));
    return set;
}

class ScreenParametersTest : public test::RoutingFixture {
protected:
    void SetUp() override {
        RoutingFixture::SetUp();
        // As the observers' registration leaves it: screen A seen and known.
        Defaults::standard().set(QString(settingkeys::ShelfLiquidGlassEnabled), true);
        settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
        m_delegate->m_lastPhysicalScreenConfiguration = currentPhysicalScreenConfiguration();
        m_delegate->m_settingsProfileKnownScreenNames = {QStringLiteral("A")};
        m_delegate->m_settingsProfileKnownScreenCount = 1;
    }
    void notify() { m_delegate->handleScreenParametersNotification(); }
    static Screen named(const QString& name, double x) {
        return FakeSystemScreens::screen(name, QRectF(x, 0, 1920, 1080), quint32(x / 1920) + 1);
    }
};

TEST_F(ScreenParametersTest, ABurstRunsOnePassAfterTheLastNotification) {
    // A display is connected, then only usable areas change.
    m_screens.setScreens({screenA(), named(QStringLiteral("B"), 1920)});
    notify();
    EXPECT_EQ(calls(), QStringList{QStringLiteral("reveal.clearOrdinaryDockRevealMeasurement")});
    advance(0.2);
    notify();
    advance(0.2);
    notify();
    advance(0.24);
    EXPECT_TRUE(calls(handleHiddenState).isEmpty());
    advance(0.02);
    // The physical change of the burst's start still counts.
    EXPECT_EQ(calls(QStringLiteral("profiles.")), QStringList{QStringLiteral("profiles.screenConnected:B")});
    EXPECT_EQ(calls(handleHiddenState).size(), 1);
    EXPECT_FALSE(m_delegate->m_pendingPhysicalScreenConfigurationChange);
    EXPECT_EQ(m_delegate->m_settingsProfileKnownScreenCount, 2);
    advance(0.2);
    EXPECT_EQ(calls(glassRefresh).size(), 1); // 0.18 s after the pass
    advance(5);
    EXPECT_EQ(calls(glassRefresh).size(), 2);
    EXPECT_EQ(calls(handleHiddenState).size(), 1);

    // Usable areas alone: the same triggers (finding nothing) and hide state,
    // no glass refresh.
    clearCalls();
    m_trace->clear();
    notify();
    advance(0.26);
    EXPECT_EQ(calls(QStringLiteral("reveal.")), QStringList{handleHiddenState});
    EXPECT_TRUE(calls(QStringLiteral("profiles.")).isEmpty());
    advance(2);
    EXPECT_TRUE(calls(glassRefresh).isEmpty());
    EXPECT_EQ(traces(QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.skip "
                                    "reason:usable-frame-only physical:"))
                  .size(),
              1);
}

TEST_F(ScreenParametersTest, AnEmptyScreenListIsRetriedSixTimesThenGivenUp) {
    m_screens.setScreens({});
    notify();
    advance(0.25 * 7 + 0.01);
    const QStringList deferred =
        traces(QStringLiteral("inventory is empty. Deferring Kestrup layout refresh."));
    ASSERT_EQ(deferred.size(), 6);
    for (int retry = 0; retry < 6; ++retry)
        EXPECT_TRUE(deferred[retry].endsWith(QStringLiteral("retry:") + QString::number(retry)))
            << deferred[retry].toStdString();
    EXPECT_EQ(
        traces(QStringLiteral("Warning: Screen parameters changed, but NSScreen inventory stayed empty after "
                              "retries. Skipping this layout refresh."))
            .size(),
        1);
    advance(5);
    EXPECT_EQ(traces(QStringLiteral("NSScreen inventory")).size(), 7);
    EXPECT_TRUE(calls(handleHiddenState).isEmpty());
    EXPECT_TRUE(m_delegate->m_pendingPhysicalScreenConfigurationChange);

    // The next pass that sees screens still takes the physical road.
    m_screens.setScreens({screenA()});
    m_delegate->scheduleScreenParametersChange(0);
    advance(1);
    EXPECT_EQ(calls(handleHiddenState).size(), 1);
    EXPECT_EQ(calls(glassRefresh).size(), 2);
}

TEST_F(ScreenParametersTest, UsableAreaChangesDuringADockResizeAreLeftToTheDockRoad) {
    resizeDockInteractively();
    clearCalls();
    notify();
    advance(0.26);
    EXPECT_TRUE(calls(handleHiddenState).isEmpty());
    EXPECT_EQ(traces(QStringLiteral(
                         "SCREEN_PARAMETERS_DEBUG | event:skip-live-dock-resize reason:usable-frame-only "
                         "handledByDockGeometryMonitor:true"))
                  .size(),
              1);
    EXPECT_EQ(traces(QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.skip "
                                    "reason:live-dock-resize physical:") +
                     screenConfigurationSignature(currentPhysicalScreenConfiguration()))
                  .size(),
              1);

    // More than 1.25 s after the resize the pass runs again.
    advance(1);
    notify();
    advance(0.26);
    EXPECT_EQ(calls(handleHiddenState).size(), 1);
}

TEST_F(ScreenParametersTest, ProfileTriggersFollowTheScreenNames) {
    const Screen a = screenA();
    const Screen b = named(QStringLiteral("B"), 1920);
    const Screen screenC = named(QStringLiteral("C"), 1920);
    const Screen twin = named(QStringLiteral("A"), 1920);
    const struct {
        const char* name;
        QSet<QString> knownNames;
        int knownCount;
        QList<Screen> screens;
        QStringList expected;
    } cases[] = {
        {"no baseline only records it", names({}), 0, {a, b}, {}},
        {"a connected screen is named",
         names({"A"}),
         1,
         {a, b},
         {QStringLiteral("profiles.screenConnected:B")}},
        {"a disconnected screen", names({"A", "B"}), 2, {a}, {QStringLiteral("profiles.screenDisconnected")}},
        {"a swap fires only the connected trigger",
         names({"A", "B"}),
         2,
         {a, screenC},
         {QStringLiteral("profiles.screenConnected:C")}},
        {"more screens under known names name them all",
         names({"A"}),
         1,
         {a, twin},
         {QStringLiteral("profiles.screenConnected:A")}},
        {"the same screens fire nothing", names({"A", "B"}), 2, {a, b}, {}},
    };
    for (const auto& c : cases) {
        m_screens.setScreens(c.screens);
        m_delegate->m_settingsProfileKnownScreenNames = c.knownNames;
        m_delegate->m_settingsProfileKnownScreenCount = c.knownCount;
        clearCalls();
        EXPECT_EQ(m_delegate->evaluateSettingsProfileScreenTriggers(), c.screens.size()) << c.name;
        EXPECT_EQ(calls(), c.expected) << c.name;
        EXPECT_EQ(m_delegate->m_settingsProfileKnownScreenCount, c.screens.size()) << c.name;
        EXPECT_EQ(m_delegate->m_settingsProfileKnownScreenNames, m_delegate->knownScreenNames()) << c.name;
    }

    m_trace->clear();
    m_screens.setScreens({a, screenC});
    m_delegate->m_settingsProfileKnownScreenNames = {QStringLiteral("A"), QStringLiteral("B")};
    m_delegate->m_settingsProfileKnownScreenCount = 2;
    m_delegate->evaluateSettingsProfileScreenTriggers();
    EXPECT_EQ(traces(QStringLiteral("SCREEN_PARAMETERS_DEBUG | event:settings-profile.")),
              QStringList{QStringLiteral(
                  "SCREEN_PARAMETERS_DEBUG | event:settings-profile.diff knownCount:2 currentCount:2 "
                  "connected:C disconnected:B countIncreased:false countDecreased:false")});
    m_trace->clear();
    m_delegate->m_settingsProfileKnownScreenCount = 0;
    m_delegate->evaluateSettingsProfileScreenTriggers();
    EXPECT_EQ(traces(QStringLiteral("SCREEN_PARAMETERS_DEBUG | event:settings-profile.")),
              QStringList{QStringLiteral(
                  "SCREEN_PARAMETERS_DEBUG | event:settings-profile.skip reason:no-known-baseline "
                  "currentCount:2 currentNames:A,C")});
}

} // namespace
} // namespace kestrup
