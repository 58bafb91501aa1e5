#include "app/preferences/shelf_kinds.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(ShelfKinds, RawIdentifiersInDeclarationOrder) {
    EXPECT_EQ(allRawValues<ShelfSystemInfoKind>(),
              QStringList({"cpuUsage", "memoryUsage", "diskFree", "networkRate", "battery", "clock", "uptime",
                           "thermalState"}));
    const QStringList toggles = allRawValues<ShelfQuickToggleKind>();
    ASSERT_EQ(toggles.size(), 29);
    EXPECT_EQ(toggles.first(), "darkMode");
    EXPECT_EQ(toggles[15], "stageManagerWidgets");
    EXPECT_EQ(toggles[19], "kestrupHideMode");
    EXPECT_EQ(toggles.last(), "launchAtLogin");
    EXPECT_EQ(rawValue(ShelfQuickToggleKind::perDisplayShelves), "perDisplayShelves");
    EXPECT_EQ(title(ShelfSystemInfoKind::thermalState), "Thermal State");
    EXPECT_EQ(title(ShelfSystemInfoKind::cpuUsage), "CPU");
}

TEST(ShelfKinds, AreaKindsOutsideTheirShelfSetFallBack) {
    const struct {
        QString stored;
        QString files;
        QString screenshots;
    } cases[] = {
        {"mediaControls", "mediaControls", "mediaControls"},
        {"systemInfo", "systemInfo", "systemInfo"},
        {"calendar", "files", "calendar"},
        {"systemToggles", "files", "screenshotsDownloads"},
        {"files", "files", "screenshotsDownloads"},
        {"MediaControls", "files", "screenshotsDownloads"},
        {" systemInfo", "files", "screenshotsDownloads"},
        {"", "files", "screenshotsDownloads"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizedFilesShelfAreaKind(c.stored), c.files) << c.stored.toStdString();
        EXPECT_EQ(normalizedScreenshotsShelfAreaKind(c.stored), c.screenshots) << c.stored.toStdString();
    }
}

TEST(ShelfKinds, SystemInfoIdentifiersAreKnownUniqueAndAtMostEight) {
    EXPECT_EQ(normalizedShelfSystemInfoKindIDs({"clock", "CPUUSAGE", "clock", "battery"}),
              QStringList({"clock", "battery"}));
    EXPECT_EQ(normalizedShelfSystemInfoKindIDs({}), QStringList());
    // Repeats do not use up places: all eight kinds survive behind them.
    QStringList many = {"uptime", "uptime", "uptime"};
    many += allRawValues<ShelfSystemInfoKind>();
    const QStringList normalized = normalizedShelfSystemInfoKindIDs(many);
    ASSERT_EQ(normalized.size(), 8);
    EXPECT_EQ(normalized.first(), "uptime");
    EXPECT_EQ(normalized.last(), "thermalState");
}

TEST(ShelfKinds, QuickTogglesKeepTheFirstSixteen) {
    const QStringList all = allRawValues<ShelfQuickToggleKind>();
    const QStringList twenty = all.mid(0, 20);
    EXPECT_EQ(normalizedQuickToggleKindIDs(twenty), all.mid(0, 16));
    EXPECT_EQ(normalizedQuickToggleKindIDs({"wifi", "bluetooth", "wifi", "darkMode", " wifi"}),
              QStringList({"wifi", "darkMode"}));
}

} // namespace
} // namespace kestrup
