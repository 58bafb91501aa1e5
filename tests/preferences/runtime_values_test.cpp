#include "app/preferences/runtime_values.h"

#include "app/preferences/drop_zone_config.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "tests/preferences/preferences_test_support.h"

#include <QObject>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

class RuntimeValuesTest : public test::FreshDefaultsTest {};

TEST_F(RuntimeValuesTest, PreviewSizeMultiplierReadsOnlyFiniteNumbers) {
    const struct {
        QVariant stored;
        double expected;
    } cases[] = {
        {QVariant(), 1.0},
        {QStringLiteral("1.5"), 1.0},
        {QByteArray("2"), 1.0},
        {std::nan(""), 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
        {1.25, 1.25},
        {qint64(2), 2.0},
    };
    for (const auto& c : cases) {
        defaults().set("previewSizeMultiplierPref", c.stored);
        RuntimeValues values;
        EXPECT_EQ(values.previewSizeMultiplier(), c.expected) << c.stored.toString().toStdString();
    }

    RuntimeValues values;
    values.storePreviewSizeMultiplier(1.75);
    EXPECT_EQ(values.previewSizeMultiplier(), 1.75);
    EXPECT_EQ(defaults().object("previewSizeMultiplierPref"), QVariant(1.75));
}

TEST_F(RuntimeValuesTest, ValuesComeFromTheirSourcesOnFirstUseOnly) {
    double tintPercent = 60;
    DockPosition edge = DockPosition::left;
    bool hideMode = true;
    int versionReads = 0;
    RuntimeValues::Sources sources;
    sources.shelfChromeTintAlphaPercent = [&] { return tintPercent; };
    sources.currentDockEdge = [&] { return edge; };
    sources.enableKestrupHideMode = [&] { return hideMode; };
    sources.systemMajorVersion = [&] {
        ++versionReads;
        return 12;
    };
    RuntimeValues values(sources);

    tintPercent = 80;
    EXPECT_DOUBLE_EQ(values.shelfChromeTintAlpha(), 0.8) << "the value at first use";
    tintPercent = 20;
    EXPECT_DOUBLE_EQ(values.shelfChromeTintAlpha(), 0.8);
    values.setShelfChromeTintAlphaPercent(40);
    EXPECT_DOUBLE_EQ(values.shelfChromeTintAlpha(), 0.4);

    edge = DockPosition::right;
    EXPECT_EQ(values.previousDockEdge(), DockPosition::right) << "the edge recorded when first read";
    edge = DockPosition::bottom;
    EXPECT_EQ(values.previousDockEdge(), DockPosition::right);

    EXPECT_TRUE(values.enableKestrupHideModeUserSetting());
    hideMode = false;
    EXPECT_TRUE(values.enableKestrupHideModeUserSetting());

    EXPECT_EQ(values.macOSMajorVersion(), 12);
    EXPECT_EQ(values.macOSMajorVersion(), 12);
    EXPECT_EQ(versionReads, 1);
}

TEST_F(RuntimeValuesTest, StartingValues) {
    RuntimeValues values;
    EXPECT_DOUBLE_EQ(values.shelfChromeTintAlpha(), 0.6);
    EXPECT_EQ(values.previousDockEdge(), DockPosition::bottom);
    EXPECT_FALSE(values.enableKestrupHideModeUserSetting());
    EXPECT_EQ(values.fullScreenAppsPopoverList(), QStringList{"Kestrup"});
    EXPECT_TRUE(values.fullScreenAppsIgnorePopoverList().isEmpty());
    EXPECT_TRUE(values.storedShelfApps().isEmpty());
    EXPECT_TRUE(values.cloudPlaceholderFiles().isEmpty());
    EXPECT_TRUE(values.uploadedLinksByPath().isEmpty());
    EXPECT_TRUE(values.shelfRestingFrames().isEmpty());
    EXPECT_EQ(values.lastHandledDragChangeCount(), 0);
    EXPECT_EQ(values.fileExtensionPickerExtensions(), knownFileExtensions());
    EXPECT_EQ(values.macOSMajorVersion(), capabilities::systemVersion().major);

    QObject window;
    values.shelfRestingFrames().insert(&window, QRectF(0, 0, 400, 80));
    values.uploadedLinksByPath().insert("/d/a.png", "https://example.com/a");
    values.setLastHandledDragChangeCount(7);
    EXPECT_EQ(values.shelfRestingFrames().value(&window), QRectF(0, 0, 400, 80));
    EXPECT_EQ(values.uploadedLinksByPath().value("/d/a.png"), "https://example.com/a");
    EXPECT_EQ(values.lastHandledDragChangeCount(), 7);
}

} // namespace
} // namespace kestrup
