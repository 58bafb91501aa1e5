#include "app/preferences/preference_enums.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using Variant = ShelfLiquidGlassVariant;

TEST(PreferenceEnums, GlassVariantsAreStoredUnderTheirOwnStrings) {
    const QList<QPair<Variant, QString>> table = {
        {Variant::automatic, "automatic"},    {Variant::clear, "clear"},
        {Variant::blur, "dockClean"},         {Variant::control, "control"},
        {Variant::tinted, "tinted"},          {Variant::clearPlus, "private11"},
        {Variant::deep, "deepGlass"},         {Variant::appleDock, "appleDockGlass"},
        {Variant::dockDark, "dockDarkGlass"}, {Variant::dockLight, "dockLightGlass"},
    };
    QList<Variant> order;
    for (const auto& [variant, raw] : table) {
        EXPECT_EQ(rawValue(variant), raw);
        EXPECT_EQ(fromRawValue<Variant>(raw), variant) << raw.toStdString();
        order.append(variant);
    }
    EXPECT_EQ(allCases<Variant>(), order);
}

TEST(PreferenceEnums, OnlyStoredStringsReadBackExactly) {
    for (const char* text : {"blur", "clearPlus", "deep", "appleDock", "dockDark", "dockLight", " clear",
                             "clear\n", "Clear", "DOCKCLEAN", ""}) {
        EXPECT_FALSE(fromRawValue<Variant>(QString::fromLatin1(text))) << text;
    }
    EXPECT_FALSE(fromRawValue<ScreenshotsShelfAreaMode>("Screenshots"));
    EXPECT_EQ(fromRawValue<ScreenshotsShelfAreaMode>("screenshots"), ScreenshotsShelfAreaMode::screenshots);
}

TEST(PreferenceEnums, GlassVariantTitlesFollowTheirRowsNotTheCaseNames) {
    EXPECT_EQ(title(Variant::automatic), "Liquid Glass Frost");
    EXPECT_EQ(title(Variant::clear), "Liquid Glass Frost Dark");
    EXPECT_EQ(title(Variant::control), "Liquid Glass Clear");
    EXPECT_EQ(title(Variant::clearPlus), "Clear+");
    EXPECT_EQ(title(Variant::dockLight), "Dock (Light)");
}

TEST(PreferenceEnums, RawValueListsKeepDeclarationOrder) {
    EXPECT_EQ(
        allRawValues<ScreenshotsShelfAreaMode>(),
        QStringList({"off", "screenshots", "images", "folderMonitoring", "smartFolder", "clipboardHistory",
                     "downloads", "recents", "applications", "calendar", "mediaControls", "systemInfo"}));
    EXPECT_EQ(allRawValues<FinderReplacementRevealMode>(),
              QStringList({"appleScriptReveal", "openParentFolder", "openFile"}));
    EXPECT_EQ(allRawValues<ShelfHoverExpandMode>(), QStringList({"normalExpand", "paginationExpand"}));
    EXPECT_EQ(allRawValues<ShelfPaginationExpansionLayout>(), QStringList({"gridPages", "listView"}));
    EXPECT_EQ(allRawValues<ShelfSwipeGestureMode>(),
              QStringList({"currentDefault", "swipeThroughVisibleItems"}));
    EXPECT_EQ(allRawValues<AIWorkflowProvider>(), QStringList({"gemini", "chatGPTShortcut"}));
    EXPECT_FALSE(fromRawValue<FinderReplacementRevealMode>("openfile"));
}

TEST(PreferenceEnums, TwoCaseEnumerationsAreTrimmedBeforeTheyAreCompared) {
    using Layout = ShelfPaginationExpansionLayout;
    const struct {
        std::optional<QString> text;
        Layout expected;
    } cases[] = {
        {std::nullopt, Layout::gridPages}, {QString(), Layout::gridPages}, {" \t\n", Layout::gridPages},
        {" listView\n", Layout::listView}, {"listView", Layout::listView}, {"ListView", Layout::gridPages},
        {"list View", Layout::gridPages},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text, Layout::gridPages), c.expected) << c.text.value_or("<none>").toStdString();
    // The caller's default decides, not the first case.
    EXPECT_EQ(parse(std::optional<QString>("other"), Layout::listView), Layout::listView);
    EXPECT_EQ(parse(std::optional<QString>(" chatGPTShortcut "), AIWorkflowProvider::gemini),
              AIWorkflowProvider::chatGPTShortcut);
    EXPECT_EQ(parse(std::optional<QString>("paginationExpand\r\n"), ShelfHoverExpandMode::normalExpand),
              ShelfHoverExpandMode::paginationExpand);
}

} // namespace
} // namespace kestrup
