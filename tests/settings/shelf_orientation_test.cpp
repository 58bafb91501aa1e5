// The shelf side, the per-orientation keys of the shelf sizes and their
// reload, and the screen of a shelf's window.

#include "app/preferences/dock_position_provider.h"
#include "app/settings/shelf_orientation.h"
#include "platform/dispatch/dispatch.h"
#include "tests/settings/settings_test_support.h"

#include <atomic>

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

TEST_F(ShelfOrientationTest, WritesGoToTheCurrentOrientationAndThePlainKey) {
    const QString base = QStringLiteral("filesShelfDockGap");
    const QString plain = QStringLiteral("filesShelfDockGapPref");
    defaults().set(QStringLiteral("filesShelfDockGapBottomPref"), 9);
    setEdge(QStringLiteral("Manual"), QStringLiteral("Left"));
    setOrientationDependentIntegerPref(defaults(), 30, base, plain);
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfDockGapVerticalPref")), QVariant(qint64(30)));
    EXPECT_EQ(defaults().object(plain), QVariant(qint64(30)));
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfDockGapBottomPref")), QVariant(qint64(9)));

    // An unexpected side word belongs to the bottom.
    setEdge(QStringLiteral("Manual"), QStringLiteral("Top"));
    setOrientationDependentStringPref(defaults(), QStringLiteral("manual"),
                                      QStringLiteral("filesShelfWidthMode"),
                                      QStringLiteral("filesShelfWidthModePref"));
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfWidthModeBottomPref")),
              QVariant(QStringLiteral("manual")));
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfWidthModePref")),
              QVariant(QStringLiteral("manual")));
    EXPECT_FALSE(defaults().object(QStringLiteral("filesShelfWidthModeVerticalPref")).isValid());
}

TEST_F(ShelfOrientationTest, TheFrameOfAShelfWindowAndTheScreenOfTheShelves) {
    const SettingsScreen first = screen(QStringLiteral("First"), 1920, 1080);
    const SettingsScreen second = screen(QStringLiteral("Second"), 1280, 800);
    const SettingsScreen third = screen(QStringLiteral("Third"), 800, 600);
    const SettingsServices s = services();
    EXPECT_EQ(frameOfVisibleShelfWindow(s, ShelfWindowKind::files), std::nullopt);
    EXPECT_EQ(currentShelfScreen(s), std::nullopt) << "no screens at all";

    m_screens->m_screens = {first, second, third};
    EXPECT_EQ(currentShelfScreen(s), first) << "the first screen without a main display number";
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Third"));
    EXPECT_EQ(currentShelfScreen(s), third);

    // Any shelf window with a screen, the Files shelf's first; a visible one
    // first, and one on no screen passes on.
    m_windows->m_screenshots = {{false, second, QRectF(1, 1, 10, 10)}};
    EXPECT_EQ(currentShelfScreen(s), second);
    m_windows->m_files = {{false, std::nullopt, QRectF(2, 2, 20, 20)}, {false, first, QRectF(3, 3, 30, 30)}};
    EXPECT_EQ(currentShelfScreen(s), first);
    EXPECT_EQ(frameOfVisibleShelfWindow(s, ShelfWindowKind::files), QRectF(2, 2, 20, 20))
        << "the first window";
    m_windows->m_files.append({true, std::nullopt, QRectF(4, 4, 40, 40)});
    m_windows->m_screenshots.append({true, third, QRectF(5, 5, 50, 50)});
    EXPECT_EQ(currentShelfScreen(s), third);
    EXPECT_EQ(frameOfVisibleShelfWindow(s, ShelfWindowKind::files), QRectF(4, 4, 40, 40))
        << "the visible window";

    // The controllers' choice comes before every window.
    m_shelfControllers->m_screenshotsTarget = second;
    EXPECT_EQ(currentShelfScreen(s), second);
    m_shelfControllers->m_filesTarget = first;
    EXPECT_EQ(currentShelfScreen(s), first);
}

TEST_F(ShelfOrientationTest, TheLabelsNameTheSideOrEndTheyReferTo) {
    struct Case {
        const char* side;
        DockPosition dock;
        const char* filesGap;
        const char* screenshotsGap;
        const char* edgeOffset;
        const char* filesOuter;
        const char* screenshotsOuter;
    };
    const Case cases[] = {
        {"Left", DockPosition::left, "Dock Gap (Top):", "Dock Gap (Bottom):", "Screen Edge Offset (Left):",
         "Screen Edge Offset (Top):", "Screen Edge Offset (Bottom):"},
        {"Right", DockPosition::right, "Dock Gap (Top):", "Dock Gap (Bottom):", "Screen Edge Offset (Right):",
         "Screen Edge Offset (Top):", "Screen Edge Offset (Bottom):"},
        {"Bottom", DockPosition::bottom, "Dock Gap (Left):", "Dock Gap (Right):",
         "Screen Edge Offset (Bottom):", "Screen Edge Offset (Left):", "Screen Edge Offset (Right):"},
        {"Top", DockPosition::bottom, "Dock Gap (Left):", "Dock Gap (Right):", "Screen Edge Offset (Bottom):",
         "Screen Edge Offset (Left):", "Screen Edge Offset (Right):"},
        // Shelves away from the Dock's edge have a shelf gap.
        {"Bottom", DockPosition::left, "Shelf Gap:", "Shelf Gap:", "Screen Edge Offset (Bottom):",
         "Screen Edge Offset (Left):", "Screen Edge Offset (Right):"},
        {"Left", DockPosition::right, "Shelf Gap:", "Shelf Gap:", "Screen Edge Offset (Left):",
         "Screen Edge Offset (Top):", "Screen Edge Offset (Bottom):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " with the Dock at " + std::to_string(int(c.dock)));
        FixedDock dock(c.dock);
        DockPositionProvider::setInstance(&dock);
        setEdge(QStringLiteral("Manual"), QString::fromLatin1(c.side));
        EXPECT_EQ(dockGapSettingLabel(true), QString::fromLatin1(c.filesGap));
        EXPECT_EQ(dockGapSettingLabel(false), QString::fromLatin1(c.screenshotsGap));
        EXPECT_EQ(screenEdgeOffsetSettingLabel(), QString::fromLatin1(c.edgeOffset));
        EXPECT_EQ(outerEdgeOffsetSettingLabel(true), QString::fromLatin1(c.filesOuter));
        EXPECT_EQ(outerEdgeOffsetSettingLabel(false), QString::fromLatin1(c.screenshotsOuter));
        DockPositionProvider::setInstance(nullptr);
    }
    // An unknown Dock falls back to the edge it was last seen at.
    FixedDock unknown(DockPosition::unknown);
    DockPositionProvider::setInstance(&unknown);
    defaults().set(QStringLiteral("lastKnownDockPositionPref"), QStringLiteral("Right"));
    setEdge(QStringLiteral("Manual"), QStringLiteral("Right"));
    EXPECT_EQ(dockGapSettingLabel(true), QStringLiteral("Dock Gap (Top):"));
}

TEST_F(ShelfOrientationTest, TheMainThreadRunsAtOnceAndOtherThreadsGoThroughTheMainQueue) {
    bool ran = false;
    performOnMainThread([&ran] { ran = true; });
    EXPECT_TRUE(ran) << "before returning";

    std::atomic<bool> onMain{false};
    std::atomic<bool> done{false};
    const SettingsServices s = services();
    dispatch::concurrent([&s, &onMain, &done] {
        refreshScreenshotsDownloadsShelfSizingOnMainThread(s);
        performOnMainThread([&onMain, &done] {
            onMain = dispatch::isMainThread();
            done = true;
        });
    });
    ASSERT_TRUE(waitUntil([&done] { return done.load(); }));
    EXPECT_TRUE(onMain.load());
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              QStringList{QStringLiteral("applyLiveShelfSizingChange:screenshotsDownloads")});

    refreshFilesShelfSizingOnMainThread(s);
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              QStringList{QStringLiteral("applyLiveShelfSizingChange:files")});
}

} // namespace
} // namespace kestrup::test
