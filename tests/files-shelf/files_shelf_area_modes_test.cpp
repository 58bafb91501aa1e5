// The Files shelf's configuration facts: each read afresh from the setting
// values, with the defaults and repairs of malformed values.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QPushButton>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

class FilesShelfAreaModes : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
    SettingValues& values() { return settingValues(); }
};

struct FlagsCase {
    const char* name;
    QList<bool> stored;
    qint64 count;
    QList<bool> expected;
};

class AreaFlags : public FilesShelfAreaModes, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(AreaFlags, AreRepairedToThreeWithTheFirstAlwaysOn) {
    values().filesShelfDragDropAreaActivesPref.set(GetParam().stored);
    values().filesShelfDragDropAreaCountPref.set(GetParam().count);
    EXPECT_EQ(filesShelfAreaEnabledFlags(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FilesShelfAreaModes, AreaFlags,
    ::testing::Values(FlagsCase{"none on count 2", {false, false, false}, 2, {true, true, false}},
                      FlagsCase{"none on count 0", {false, false, false}, 0, {true, false, false}},
                      FlagsCase{"none on count 7", {false, false, false}, 7, {true, true, true}},
                      FlagsCase{"first off others on", {false, true, true}, 1, {true, true, true}},
                      FlagsCase{"one entry", {true}, 3, {true, false, false}},
                      FlagsCase{"five entries", {false, false, true, true, true}, 1, {true, false, true}},
                      FlagsCase{"empty list", {}, 2, {true, true, false}}),
    test::namedByLabel);

TEST_F(FilesShelfAreaModes, ActiveCountIsOneWhileAreasAreSwitchedOff) {
    values().filesShelfDragDropAreaActivesPref.set({true, true, true});
    EXPECT_EQ(filesShelfActiveAreaCount(), 3);
    values().filesShelfDragDropAreasEnabledPref.set(false);
    EXPECT_EQ(filesShelfActiveAreaCount(), 1);
}

TEST_F(FilesShelfAreaModes, AreaIndicesAreClampedUniqueAndSorted) {
    EXPECT_EQ(normalizedFilesShelfAreaIndices({5, -1, 2, 2}, 2, false), (QList<int>{0, 1}));
    EXPECT_EQ(normalizedFilesShelfAreaIndices({}, 3, false), (QList<int>{0}));
    EXPECT_EQ(normalizedFilesShelfAreaIndices({2, 1}, 0, false), (QList<int>{0}));
    values().filesShelfDragDropAreaActivesPref.set({true, true, true});
    EXPECT_EQ(normalizedFilesShelfAreaIndices({2, 0}, 1, true), (QList<int>{0, 2}))
        << "the active count replaces the given one";
}

TEST_F(FilesShelfAreaModes, TitlesFollowTheEnabledAreasAndPadWithDefaults) {
    values().filesShelfDragDropAreaNamesPref.set(
        {QStringLiteral("  "), QStringLiteral("Work"), QStringLiteral(" Inbox\n")});
    values().filesShelfDragDropAreaActivesPref.set({true, false, true});
    EXPECT_EQ(filesShelfAreaTitles(), (QStringList{"Files", "Inbox", "Area 3"}));

    values().filesShelfDragDropAreaNamesPref.set({QStringLiteral("Desk")});
    values().filesShelfDragDropAreaActivesPref.set({true, false, false});
    EXPECT_EQ(filesShelfAreaTitles(), (QStringList{"Desk", "Area 2", "Area 3"}));
}

struct ModeCase {
    const char* name;
    QString stored;
    QString mode;
    bool widget;
};

class ContentMode : public FilesShelfAreaModes, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ContentMode, IsExactAndCaseSensitive) {
    values().filesShelfContentModePref.set(GetParam().stored);
    EXPECT_EQ(normalizedFilesShelfContentMode(), GetParam().mode);
    EXPECT_EQ(isFilesShelfWidgetContentMode(), GetParam().widget);
    EXPECT_EQ(isFilesShelfMediaControlsContentMode(), GetParam().mode == "mediaControls");
    EXPECT_EQ(isFilesShelfSystemInfoContentMode(), GetParam().mode == "systemInfo");
}

INSTANTIATE_TEST_SUITE_P(FilesShelfAreaModes, ContentMode,
                         ::testing::Values(ModeCase{"media", "mediaControls", "mediaControls", true},
                                           ModeCase{"system", "systemInfo", "systemInfo", true},
                                           ModeCase{"other capitals", "MediaControls", "files", false},
                                           ModeCase{"padded", " systemInfo", "files", false},
                                           ModeCase{"unknown", "clock", "files", false}),
                         test::namedByLabel);

TEST_F(FilesShelfAreaModes, PagingLayoutIsGridOnlyForTrimmedExactGridPages) {
    const QList<std::pair<QString, bool>> cases{
        {"gridPages", false}, {"  gridPages\n", false}, {"GridPages", true}, {"listView", true}, {"", true}};
    for (const auto& [stored, list] : cases) {
        values().filesShelfPaginationExpansionLayoutPref.set(stored);
        EXPECT_EQ(isFilesShelfPagingListLayout(), list) << stored.toStdString();
    }
}

TEST_F(FilesShelfAreaModes, UtilityButtonSizeFollowsTheHeldScaleAndRecordsTheEdge) {
    values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    values().kestrupShelfEdgePref.set(QStringLiteral("Right"));
    setCurrentShelfEdgeName(QStringLiteral("Bottom"));
    const QList<std::pair<double, double>> cases{{20, 4}, {40, 4}, {100, 8}, {150, 12}, {200, 12}, {400, 12}};
    for (const auto& [percent, size] : cases) {
        values().shelfUtilityButtonScalePercentPref.set(percent);
        EXPECT_DOUBLE_EQ(filesShelfUtilityButtonSymbolPointSize(), size) << percent;
    }
    EXPECT_EQ(currentShelfEdgeName(), "Right");
}

TEST_F(FilesShelfAreaModes, CycleButtonFitsByWidthOnASideAndByHeightAtTheBottom) {
    struct Case {
        double percent;
        bool side;
        QSizeF size;
        bool tooSmall;
    };
    const QList<Case> cases{
        {100, true, {72, 500}, true},   {100, true, {73, 500}, false}, {150, true, {77.9, 500}, true},
        {150, true, {78, 500}, false},  {100, false, {500, 65}, true}, {100, false, {500, 65.5}, false},
        {50, false, {500, 57.5}, true}, {150, false, {500, 90}, true}, {150, false, {500, 90.5}, false},
        {125, true, {73, 10}, false},
    };
    for (const Case& c : cases) {
        values().shelfUtilityButtonScalePercentPref.set(c.percent);
        EXPECT_EQ(isFilesShelfTooSmallForModeCycleButton(c.side, QRectF(QPointF(), c.size)), c.tooSmall)
            << c.percent << " " << c.side << " " << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(FilesShelfAreaModes, CycleButtonGetsItsTextsAndIconSize) {
    QPushButton button;
    configureFilesShelfContentModeCycleButton(button, Qt::white, 12);
    EXPECT_EQ(button.toolTip(), "Cycle shelf mode. Press and hold to choose a mode.");
    EXPECT_EQ(button.accessibleName(), "Cycle Shelf Mode");
    EXPECT_EQ(button.accessibleDescription(), button.toolTip());
    EXPECT_EQ(button.iconSize(), QSize(12, 12));
}

TEST_F(FilesShelfAreaModes, WidgetFramesWithNonFiniteMembersBecomeZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(sanitizedWidgetFrame(QRectF(3, 4, -5, 10)), QRectF(3, 4, 0, 10));
    EXPECT_EQ(sanitizedWidgetFrame(QRectF(3, 4, 5, nan)), QRectF());
    EXPECT_EQ(sanitizedWidgetFrame(QRectF(inf, 4, 5, 6)), QRectF());
    EXPECT_EQ(sanitizedWidgetFrame(QRectF(-3, -4, 5, 6)), QRectF(-3, -4, 5, 6));
}

TEST_F(FilesShelfAreaModes, PositionModeAndDefaultScreenComeFromTheStoredStrings) {
    test::FakeSystemScreens screens;
    screens.setScreens({test::FakeSystemScreens::screen("Studio", QRectF(0, 0, 1440, 900)),
                        test::FakeSystemScreens::screen("Side", QRectF(1440, 0, 1920, 1080))});
    screens.install();
    values().kestrupPositionModePref.set(QStringLiteral("Manual"));
    EXPECT_EQ(storedFilesShelfPositionMode(), "Manual") << "nothing stored: the setting's value";
    EXPECT_FALSE(storedDefaultScreen());

    Defaults::standard().set(QStringLiteral("kestrupPositionModePref"), QStringLiteral("Automatic"));
    Defaults::standard().set(QStringLiteral("defaultScreenName"), QStringLiteral("Side"));
    EXPECT_EQ(storedFilesShelfPositionMode(), "Automatic");
    ASSERT_TRUE(storedDefaultScreen());
    EXPECT_EQ(storedDefaultScreen()->m_localizedName, "Side");

    Defaults::standard().set(QStringLiteral("kestrupPositionModePref"), 3);
    Defaults::standard().set(QStringLiteral("defaultScreenName"), QStringLiteral("Gone"));
    EXPECT_EQ(storedFilesShelfPositionMode(), "Manual") << "a number is no stored string";
    EXPECT_FALSE(storedDefaultScreen());
}

TEST_F(FilesShelfAreaModes, PointerScreenIsTheFirstContainingFrameElseAWarning) {
    const QList<Screen> screens{test::FakeSystemScreens::screen("A", QRectF(0, 0, 1000, 800)),
                                test::FakeSystemScreens::screen("B", QRectF(1000, 0, 1000, 800))};
    QStringList lines;
    const auto log = [&lines](const QString& line) { lines.append(line); };
    EXPECT_EQ(screenContainingPointer({1000, 10}, screens, log)->m_localizedName, "B")
        << "a shared side belongs to the screen that starts there";
    EXPECT_EQ(screenContainingPointer({999.5, 0}, screens, log)->m_localizedName, "A");
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(screenContainingPointer({2000, 10}, screens, log));
    EXPECT_EQ(lines, QStringList{"Warning: Getting screen with mouse encountered an error, scanned 2 screens "
                                 "but mouse was not found on any screen!"});
}

} // namespace
} // namespace kestrup
