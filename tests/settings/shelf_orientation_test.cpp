// The shelf side, the per-orientation keys of the shelf sizes and their
// reload, and the screen of a shelf's window.

#include "app/preferences/dock_position_provider.h"
#include "app/settings/shelf_orientation.h"
#include "tests/settings/settings_test_support.h"

namespace kestrup::test {
namespace {

class FixedDock : public DockPositionProvider {
public:
    explicit FixedDock(DockPosition position) : m_position(position) {}
    DockPosition dockPosition() const override { return m_position; }

private:
    DockPosition m_position;
};

class ShelfOrientationTest : public SettingsStoreTest {
protected:
    void TearDown() override {
        DockPositionProvider::setInstance(nullptr);
        SettingsStoreTest::TearDown();
    }
    static void setEdge(const QString& mode, const QString& edge) {
        values().kestrupShelfEdgeModePref.set(mode);
        values().kestrupShelfEdgePref.set(edge);
    }
    static SettingsScreen screen(const QString& name, qreal width, qreal height) {
        return {name, QRectF(0, 0, width, height), QRectF(0, 0, width, height), std::nullopt};
    }
};

TEST_F(ShelfOrientationTest, TheSideFollowsTheDockOrTheManualEdge) {
    setEdge(QStringLiteral("Automatic"), QStringLiteral("Left"));
    EXPECT_EQ(currentShelfSide(), QStringLiteral("Bottom"));
    defaults().set(QStringLiteral("lastKnownDockPositionPref"), QStringLiteral("right"));
    EXPECT_EQ(currentShelfSide(), QStringLiteral("Right"));
    defaults().set(QStringLiteral("lastKnownDockPositionPref"), QStringLiteral("unknown"));
    EXPECT_EQ(currentShelfSide(), QStringLiteral("Bottom"));

    FixedDock left(DockPosition::left);
    DockPositionProvider::setInstance(&left);
    EXPECT_EQ(currentShelfSide(), QStringLiteral("Left"));

    setEdge(QStringLiteral("Manual"), QStringLiteral("Top"));
    EXPECT_EQ(currentShelfSide(), QStringLiteral("Top"));
    EXPECT_EQ(orientationGroup(currentShelfSide()), QStringLiteral("Bottom"));
    // Only "Automatic" exactly follows the Dock.
    setEdge(QStringLiteral("automatic"), QStringLiteral("Right"));
    EXPECT_EQ(currentShelfSide(), QStringLiteral("Right"));
}

TEST_F(ShelfOrientationTest, ThePlainKeyServesOnlyTheCurrentOrientation) {
    setEdge(QStringLiteral("Manual"), QStringLiteral("Bottom"));
    const QString base = QStringLiteral("filesShelfWidthMode");
    const QString plain = QStringLiteral("filesShelfWidthModePref");
    defaults().set(plain, QStringLiteral("manual"));
    EXPECT_EQ(readOrientationDependentStringPref(defaults(), base, plain, QStringLiteral("automatic"),
                                                 QStringLiteral("Bottom")),
              QStringLiteral("manual"));
    EXPECT_EQ(readOrientationDependentStringPref(defaults(), base, plain, QStringLiteral("automatic"),
                                                 QStringLiteral("Left")),
              QStringLiteral("automatic"));
    defaults().set(QStringLiteral("filesShelfWidthModeVerticalPref"), QStringLiteral("side"));
    EXPECT_EQ(readOrientationDependentStringPref(defaults(), base, plain, QStringLiteral("automatic"),
                                                 QStringLiteral("Right")),
              QStringLiteral("side"));
}

TEST_F(ShelfOrientationTest, AnIntegerKeyHoldingTextOrAFractionCountsAsAbsent) {
    setEdge(QStringLiteral("Manual"), QStringLiteral("Bottom"));
    const QString base = QStringLiteral("filesShelfDockGap");
    const QString plain = QStringLiteral("filesShelfDockGapPref");
    defaults().set(plain, 12);
    for (const QVariant& stored : {QVariant(QStringLiteral("30")), QVariant(30.5)}) {
        defaults().set(QStringLiteral("filesShelfDockGapBottomPref"), stored);
        EXPECT_EQ(readOrientationDependentIntegerPref(defaults(), base, plain, 7, QStringLiteral("Bottom")),
                  12);
    }
    defaults().set(QStringLiteral("filesShelfDockGapBottomPref"), 30.0);
    EXPECT_EQ(readOrientationDependentIntegerPref(defaults(), base, plain, 7, QStringLiteral("Bottom")), 30);
    EXPECT_EQ(readOrientationDependentIntegerPref(defaults(), base, plain, 7, QStringLiteral("Left")), 7);
}

TEST_F(ShelfOrientationTest, TheScreenOfAShelfWindow) {
    const SettingsScreen first = screen(QStringLiteral("First"), 1920, 1080);
    const SettingsScreen second = screen(QStringLiteral("Second"), 1280, 800);
    m_screens->m_screens = {first, second};
    const SettingsServices s = services();

    // No window and no stored screen: the main screen, else the first.
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::files), first);
    m_screens->m_mainIndex = 1;
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::files), second);
    // A stored screen name comes before the main screen.
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("First"));
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::files), first);

    // The first visible window decides, even when it is on no screen.
    m_windows->m_files = {{false, first, {}}, {true, second, {}}};
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::files), second);
    m_windows->m_files = {{false, first, {}}, {true, std::nullopt, {}}};
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::files), std::nullopt);
    // Without a visible one, the first window's screen.
    m_windows->m_files = {{false, second, {}}};
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::files), second);
    // The other shelf has its own windows.
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::screenshotsDownloads), first);

    m_screens->m_screens.clear();
    m_screens->m_mainIndex.reset();
    EXPECT_EQ(screenOfVisibleShelfWindow(s, ShelfWindowKind::screenshotsDownloads), std::nullopt);
}

TEST_F(ShelfOrientationTest, TheReloadReadsTheSidesKeysAndLimitsThem) {
    PreferencesStore& store = makeStore();
    setEdge(QStringLiteral("Manual"), QStringLiteral("Left"));
    m_windows->m_files = {{true, screen(QStringLiteral("Narrow"), 1000, 700), {}}};
    defaults().set(QStringLiteral("filesShelfWidthModeVerticalPref"), QStringLiteral("Manual"));
    defaults().set(QStringLiteral("filesShelfHeightModeVerticalPref"), QStringLiteral("MANUALLY"));
    defaults().set(QStringLiteral("filesShelfManualWidthVerticalPref"), 400);
    defaults().set(QStringLiteral("screenshotsDownloadsShelfManualWidthVerticalPref"), 10);
    defaults().set(QStringLiteral("filesShelfDockGapVerticalPref"), 500);
    const QVariantMap before = defaults().dictionaryRepresentation();
    PreferencesChangedCounter counter;

    store.reloadOrientationDependentShelfSizes(QStringLiteral("Left"));

    EXPECT_EQ(values().filesShelfWidthModePref.get(), QStringLiteral("manual"));
    EXPECT_EQ(values().filesShelfHeightModePref.get(), QStringLiteral("automatic"));
    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 150); // 15 % of 1000
    EXPECT_EQ(values().screenshotsDownloadsShelfManualWidthPref.get(), 48);
    EXPECT_EQ(values().filesShelfDockGapPref.get(), 175); // a quarter of 700 along a side edge
    EXPECT_EQ(store.publishedString(storeproperties::filesShelfWidthModeValue), QStringLiteral("manual"));
    EXPECT_EQ(store.publishedInt(storeproperties::filesShelfManualWidthValue), 150);
    EXPECT_EQ(store.publishedInt(storeproperties::screenshotsDownloadsShelfManualWidthValue), 48);
    EXPECT_EQ(defaults().dictionaryRepresentation(), before);
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(ShelfOrientationTest, ASideWithoutKeysFallsBackByOrientation) {
    PreferencesStore& store = makeStore();
    setEdge(QStringLiteral("Manual"), QStringLiteral("Bottom"));
    defaults().set(QStringLiteral("filesShelfDockGapPref"), 30);
    defaults().set(QStringLiteral("filesShelfOuterEdgeOffsetPref"), 40);
    store.reloadOrientationDependentShelfSizes(QStringLiteral("Bottom"));
    EXPECT_EQ(values().filesShelfDockGapPref.get(), 30);
    EXPECT_EQ(values().filesShelfOuterEdgeOffsetPref.get(), 40);

    // For the other orientation the plain keys do not count: the gap keeps
    // its current value and the outer-edge offset starts at 0.
    values().filesShelfDockGapPref.set(12);
    setEdge(QStringLiteral("Manual"), QStringLiteral("Left"));
    store.reloadOrientationDependentShelfSizes(QStringLiteral("Bottom"));
    EXPECT_EQ(values().filesShelfDockGapPref.get(), 12);
    EXPECT_EQ(values().filesShelfOuterEdgeOffsetPref.get(), 0);
}

} // namespace
} // namespace kestrup::test
