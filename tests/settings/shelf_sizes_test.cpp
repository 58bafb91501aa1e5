// The shelves' size and offset operations: the length along the edge, the
// edge-offset range, the commits that re-clamp a value, the mode setters and
// the refresh of the shelf windows. None of them announces.

#include "app/settings/shelf_orientation.h"
#include "tests/settings/settings_test_support.h"

#include <QSet>

namespace kestrup::test {
namespace {

class ShelfSizesTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        makeStore();
        m_counter = std::make_unique<PreferencesChangedCounter>();
    }
    void TearDown() override {
        EXPECT_EQ(m_counter->count(), 0) << "a size or offset operation announced";
        m_counter.reset();
        SettingsStoreTest::TearDown();
    }

    PreferencesStore& store() { return *m_store; }
    static void setSide(const QString& side) {
        values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
        values().kestrupShelfEdgePref.set(side);
    }
    static SettingsScreen screen(const QString& name, qreal width, qreal height) {
        return {name, QRectF(0, 0, width, height), QRectF(0, 0, width, height), std::nullopt};
    }
    // One visible Files shelf window of `frame` on `on`.
    void showFilesWindow(const QRectF& frame, const std::optional<SettingsScreen>& on) {
        m_windows->m_files = {{true, on, frame}};
    }
    // The keys whose stored values differ from `before`.
    static QStringList changedKeys(const QVariantMap& before) {
        const QVariantMap after = defaults().dictionaryRepresentation();
        QSet<QString> keys(before.keyBegin(), before.keyEnd());
        keys.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
        QStringList changed;
        for (const QString& key : std::as_const(keys)) {
            if (before.value(key) != after.value(key))
                changed.append(key);
        }
        changed.sort();
        return changed;
    }

    std::unique_ptr<PreferencesChangedCounter> m_counter;
};

TEST_F(ShelfSizesTest, TheLengthAlongTheEdgeFollowsTheSideTheModeAndTheWindow) {
    setSide(QStringLiteral("Bottom"));
    store().setPublishedValue(storeproperties::filesShelfManualWidthValue, 500);
    store().setPublishedValue(storeproperties::filesShelfManualHeightValue, 90);

    // Automatic without a window: unknown, so the range falls back to 1400.
    EXPECT_EQ(store().filesShelfLengthAlongEdge(), std::nullopt);
    EXPECT_EQ(store().filesShelfEdgeOffsetRange(), (ShelfEdgeOffsetRange{-4, 1400})) << "no screen either";
    EXPECT_EQ(store().filesShelfLengthAlongEdge(640, 70), 640.0) << "the width override at the bottom";

    showFilesWindow(QRectF(0, 0, 812.5, 120), std::nullopt);
    EXPECT_EQ(store().filesShelfLengthAlongEdge(), 812.5);
    EXPECT_EQ(store().filesShelfEdgeOffsetRange(), (ShelfEdgeOffsetRange{-4, 203})) << "a quarter of 812.5";
    // A stored "Manual" in another case counts as manual.
    store().setPublishedValue(storeproperties::filesShelfWidthModeValue, QStringLiteral("Manual"));
    EXPECT_EQ(store().filesShelfLengthAlongEdge(), 500.0);

    // At a side the height counts, and the override of the width does not.
    setSide(QStringLiteral("Right"));
    EXPECT_EQ(store().filesShelfLengthAlongEdge(640, std::nullopt), 120.0);
    EXPECT_EQ(store().filesShelfLengthAlongEdge(std::nullopt, 70), 70.0);
    store().setPublishedValue(storeproperties::filesShelfHeightModeValue, QStringLiteral("manual"));
    EXPECT_EQ(store().filesShelfLengthAlongEdge(), 90.0);

    // The other shelf has its own windows and modes; with a screen the range
    // follows the screen's width at a side.
    EXPECT_EQ(store().screenshotsDownloadsShelfLengthAlongEdge(), std::nullopt);
    m_windows->m_screenshots = {{false, screen(QStringLiteral("Wide"), 2000, 1000), QRectF(0, 0, 300, 400)}};
    EXPECT_EQ(store().screenshotsDownloadsShelfLengthAlongEdge(), 400.0);
    EXPECT_EQ(store().screenshotsDownloadsShelfEdgeOffsetRange(), (ShelfEdgeOffsetRange{-4, 500}));
}

TEST_F(ShelfSizesTest, TheEdgeOffsetCommitReclampsAndWritesOnlyThePlainKeyOnce) {
    setSide(QStringLiteral("Bottom"));
    // A quarter of a 1000-point-high screen at the bottom.
    showFilesWindow(QRectF(0, 0, 600, 80), screen(QStringLiteral("Office"), 1600, 1000));
    store().setPublishedValue(storeproperties::filesShelfEdgeOffsetValue, 300);
    values().filesShelfEdgeOffsetPref.set(300);
    const QVariantMap before = defaults().dictionaryRepresentation();

    store().setFilesShelfEdgeOffset(std::nullopt, std::nullopt, true);

    EXPECT_EQ(store().publishedInt(storeproperties::filesShelfEdgeOffsetValue), 250);
    EXPECT_EQ(values().filesShelfEdgeOffsetPref.get(), 250);
    EXPECT_EQ(changedKeys(before), QStringList{QStringLiteral("filesShelfEdgeOffsetPref")});
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfEdgeOffsetPref")), QVariant(qint64(250)));
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              QStringList{QStringLiteral("applyLiveShelfSizingChange:files")});

    // Nothing changes the second time: no write and no refresh.
    defaults().remove(QStringLiteral("filesShelfEdgeOffsetPref"));
    store().setFilesShelfEdgeOffset(std::nullopt, std::nullopt, true);
    EXPECT_FALSE(defaults().object(QStringLiteral("filesShelfEdgeOffsetPref")).isValid());
    EXPECT_TRUE(m_shelfControllers->takeCalls().isEmpty());

    // A negative offset below the minimum comes back as -4, without a
    // refresh when none is asked for.
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfEdgeOffsetValue, -40);
    store().setScreenshotsDownloadsShelfEdgeOffset(std::nullopt, std::nullopt, false);
    EXPECT_EQ(values().screenshotsDownloadsShelfEdgeOffsetPref.get(), -4);
    EXPECT_EQ(defaults().object(QStringLiteral("screenshotsDownloadsShelfEdgeOffsetPref")),
              QVariant(qint64(-4)));
    EXPECT_TRUE(m_shelfControllers->takeCalls().isEmpty());
}

TEST_F(ShelfSizesTest, TheEdgeOffsetCommitMeasuresWithTheOverridesWithoutAScreen) {
    setSide(QStringLiteral("Left"));
    store().setPublishedValue(storeproperties::filesShelfEdgeOffsetValue, 300);
    // No screen and no window: a quarter of the overriding height.
    m_screens->m_screens.clear();
    store().setFilesShelfEdgeOffset(std::nullopt, 400, false);
    EXPECT_EQ(values().filesShelfEdgeOffsetPref.get(), 100);
}

TEST_F(ShelfSizesTest, UpdatingTheEdgeOffsetClampsAndAlwaysRefreshes) {
    setSide(QStringLiteral("Bottom"));
    showFilesWindow(QRectF(0, 0, 600, 80), screen(QStringLiteral("Office"), 1600, 1000));
    for (const qint64 requested : {qint64(-10), qint64(-10), qint64(100000), qint64(120)}) {
        store().updateFilesShelfEdgeOffset(requested);
        const qint64 expected = std::clamp<qint64>(requested, -4, 250);
        EXPECT_EQ(store().publishedInt(storeproperties::filesShelfEdgeOffsetValue), expected) << requested;
        EXPECT_EQ(values().filesShelfEdgeOffsetPref.get(), expected);
        EXPECT_EQ(defaults().object(QStringLiteral("filesShelfEdgeOffsetPref")), QVariant(expected));
        EXPECT_EQ(m_shelfControllers->takeCalls(),
                  QStringList{QStringLiteral("applyLiveShelfSizingChange:files")})
            << "refreshed even when the value was already " << expected;
    }
}

TEST_F(ShelfSizesTest, GapAndOuterOffsetWriteTheSidesKeyAndThePlainKey) {
    setSide(QStringLiteral("Left"));
    // A quarter of the 700-point height along a side edge.
    showFilesWindow(QRectF(0, 0, 100, 500), screen(QStringLiteral("Narrow"), 1000, 700));
    defaults().set(QStringLiteral("filesShelfDockGapBottomPref"), 9);
    store().setPublishedValue(storeproperties::filesShelfDockGapValue, 500);
    const QVariantMap before = defaults().dictionaryRepresentation();

    store().setFilesShelfDockGap(true);

    EXPECT_EQ(values().filesShelfDockGapPref.get(), 175);
    EXPECT_EQ(store().publishedInt(storeproperties::filesShelfDockGapValue), 175);
    EXPECT_EQ(changedKeys(before), (QStringList{QStringLiteral("filesShelfDockGapPref"),
                                                QStringLiteral("filesShelfDockGapVerticalPref")}));
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfDockGapVerticalPref")), QVariant(qint64(175)));
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfDockGapBottomPref")), QVariant(qint64(9)));
    // A gap moves both shelves, the Files shelf first, whichever gap changed.
    const QStringList both{QStringLiteral("applyLiveShelfSizingChange:files"),
                           QStringLiteral("applyLiveShelfSizingChange:screenshotsDownloads")};
    EXPECT_EQ(m_shelfControllers->takeCalls(), both);
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfDockGapValue, -8);
    values().screenshotsDownloadsShelfDockGapPref.set(5);
    store().setScreenshotsDownloadsShelfDockGap(true);
    EXPECT_EQ(values().screenshotsDownloadsShelfDockGapPref.get(), 0) << "a negative gap is 0";
    EXPECT_EQ(defaults().object(QStringLiteral("screenshotsDownloadsShelfDockGapVerticalPref")),
              QVariant(qint64(0)));
    EXPECT_EQ(m_shelfControllers->takeCalls(), both);

    // The outer-edge offset refreshes its own shelf only, and an unchanged
    // value writes nothing.
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfOuterEdgeOffsetValue, 40);
    store().setScreenshotsDownloadsShelfOuterEdgeOffset(true);
    EXPECT_EQ(defaults().object(QStringLiteral("screenshotsDownloadsShelfOuterEdgeOffsetVerticalPref")),
              QVariant(qint64(40)));
    EXPECT_EQ(defaults().object(QStringLiteral("screenshotsDownloadsShelfOuterEdgeOffsetPref")),
              QVariant(qint64(40)));
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              QStringList{QStringLiteral("applyLiveShelfSizingChange:screenshotsDownloads")});
    const QVariantMap unchanged = defaults().dictionaryRepresentation();
    store().setScreenshotsDownloadsShelfOuterEdgeOffset(true);
    store().setFilesShelfOuterEdgeOffset(true);
    EXPECT_TRUE(changedKeys(unchanged).isEmpty());
    EXPECT_TRUE(m_shelfControllers->takeCalls().isEmpty());
}

TEST_F(ShelfSizesTest, SwitchingToManualSeedsTheSizeFromTheWindow) {
    setSide(QStringLiteral("Left"));
    showFilesWindow(QRectF(0, 0, 112.5, 600.4), screen(QStringLiteral("Office"), 1600, 1000));
    const QVariantMap before = defaults().dictionaryRepresentation();

    store().setFilesShelfWidthMode(QStringLiteral("MANUAL"));

    // Halves away from zero.
    EXPECT_EQ(store().publishedInt(storeproperties::filesShelfManualWidthValue), 113);
    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 113);
    EXPECT_EQ(store().publishedString(storeproperties::filesShelfWidthModeValue), QStringLiteral("manual"));
    EXPECT_EQ(values().filesShelfWidthModePref.get(), QStringLiteral("manual"));
    EXPECT_EQ(changedKeys(before), (QStringList{QStringLiteral("filesShelfManualWidthPref"),
                                                QStringLiteral("filesShelfManualWidthVerticalPref"),
                                                QStringLiteral("filesShelfWidthModePref"),
                                                QStringLiteral("filesShelfWidthModeVerticalPref")}));
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfWidthModeVerticalPref")),
              QVariant(QStringLiteral("manual")));
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              QStringList{QStringLiteral("applyLiveShelfSizingChange:files")});

    // Already manual: the window does not seed the size again.
    m_windows->m_files = {{true, screen(QStringLiteral("Office"), 1600, 1000), QRectF(0, 0, 200, 600)}};
    store().setFilesShelfWidthMode(QStringLiteral("manual"));
    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 113);

    // A height mode refreshes both shelves; the seeded height is limited by
    // the screen only at the bottom, so 600 stays.
    store().setFilesShelfHeightMode(QStringLiteral("manual"));
    EXPECT_EQ(values().filesShelfManualHeightPref.get(), 600);
    EXPECT_EQ(defaults().object(QStringLiteral("filesShelfManualHeightVerticalPref")), QVariant(qint64(600)));
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              (QStringList{QStringLiteral("applyLiveShelfSizingChange:files"),
                           QStringLiteral("applyLiveShelfSizingChange:files"),
                           QStringLiteral("applyLiveShelfSizingChange:screenshotsDownloads")}));
}

TEST_F(ShelfSizesTest, AModeChangeReclampsTheOffsetsAgainstTheNewLength) {
    setSide(QStringLiteral("Bottom"));
    // No screen: the edge offset's bound is a quarter of the length.
    m_screens->m_screens.clear();
    m_screens->m_mainIndex.reset();
    m_windows->m_screenshots = {{true, std::nullopt, QRectF(0, 0, 1000, 80)}};
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfEdgeOffsetValue, 240);
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfManualWidthValue, 400);
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfWidthModeValue,
                              QStringLiteral("manual"));
    store().setPublishedValue(storeproperties::screenshotsDownloadsShelfDockGapValue, -3);

    // Manual stays manual (no seed), and the manual width of 400 is the
    // length the offset is clamped against.
    store().setScreenshotsDownloadsShelfWidthMode(QStringLiteral("manual"));
    EXPECT_EQ(values().screenshotsDownloadsShelfManualWidthPref.get(), 320) << "the value was not seeded";
    EXPECT_EQ(values().screenshotsDownloadsShelfEdgeOffsetPref.get(), 100);
    EXPECT_EQ(values().screenshotsDownloadsShelfDockGapPref.get(), 0);
    EXPECT_EQ(defaults().object(QStringLiteral("screenshotsDownloadsShelfDockGapBottomPref")),
              QVariant(qint64(0)));
    EXPECT_EQ(m_shelfControllers->takeCalls(),
              QStringList{QStringLiteral("applyLiveShelfSizingChange:screenshotsDownloads")});

    // Any other text is automatic.
    store().setScreenshotsDownloadsShelfHeightMode(QStringLiteral("by hand"));
    EXPECT_EQ(values().screenshotsDownloadsShelfHeightModePref.get(), QStringLiteral("automatic"));
    EXPECT_EQ(defaults().object(QStringLiteral("screenshotsDownloadsShelfHeightModeBottomPref")),
              QVariant(QStringLiteral("automatic")));
}

} // namespace
} // namespace kestrup::test
